// Designer values of the main screen's offers and gift and of the screen
// manager's timings, the "screens" section of assets/game.json. Checked
// once; an error names the file, the field and the rule. Apply hands them to
// the components before they start up.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/DataResult.h"

namespace Korvel::UI {
class UIManager;
}

namespace stratum {

class MainScreen;

struct ScreenData {
    // The main screen's rewarded-ad offers: each multiplier and its seconds.
    float profitMultiplierValue = 3.0f;
    int secondsBonusProfit = 300;
    float damageBonusValue = 2.0f;
    int secondsDamageBonus = 120;
    float speedBonusValue = 2.0f;
    int secondsSpeedBonus = 120;
    // Real seconds on the main screen between gift falls.
    int secondsGiftDelay = 60;
    // The offer rotation, real seconds: how long an offer stays, and the
    // pause before each next one.
    float timeShowingBonus = 1.0f;
    float timeSwitchBonus = 2.0f;

    // The screen manager: game seconds a notification stays; real seconds
    // of a screen's, a window's and the notification's show or hide.
    float timeNotification = 1.0f;
    float timeAnimationScreen = 0.2f;
    float timeAnimationWindow = 0.2f;
    float timeAnimationNotification = 0.2f;
    // Real seconds after a window appears (and at least its fade-in) before
    // its buttons take a press.
    float windowPressDelay = 0.3f;

    static engine::DataResult<ScreenData> Load(const std::filesystem::path& gameFile);
    static engine::DataResult<ScreenData> Parse(std::string_view text, const std::string& fileName);

    void Apply(MainScreen& screen) const;
    void Apply(Korvel::UI::UIManager& manager) const;
};

}  // namespace stratum
