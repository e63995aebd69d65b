// The screen of the three secondary upgrades (damage, stamina, critical
// chance), shown as a screen from the main screen's upgrade button. Its
// first frame (the first time it is shown) wires it; from then on its texts
// and backgrounds follow money, levels and level changes, shown or not.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"
#include "screens/MainScreen.h"
#include "screens/UpgradeTrackView.h"

namespace stratum {

class LevelGenerator;

class UpgradeWindow : public engine::Component {
public:
    MainScreen::ButtonUpgrade buttonDamage, buttonStamina, buttonCriticalChance;
    std::string possibleButton = "keyGreen";
    std::string noPossibleButton = "keyGrey";
    // The level whose caps apply; found in the scene when not set.
    engine::Ref<LevelGenerator> levelGenerator;

    void Start() override;

    void ButtonDamage();
    void ButtonStamina();
    void ButtonCriticalChance();
    // Writes a track's widgets only when its level, cap or affordability
    // moved since the last call.
    void UpdateButtonsUpgrade();

    // "level " and the level counted from 1.
    static std::string LevelText(int level);

private:
    LevelGenerator* Generator();
    void UpdateCosts();

    // Damage, stamina, critical chance: what each button last showed.
    UpgradeTrackView shown_[3];
};

}  // namespace stratum
