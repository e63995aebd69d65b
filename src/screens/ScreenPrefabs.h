// The game's screens and windows as object trees, laid out in the 1080 x 1920
// portrait column: the main screen, the upgrade screen, the top bar, the
// settings window, the level-complete screen and the level-up window. Each
// builder makes the widgets, names them after the fields that hold them (the
// driver's paths: "MainScreen/buttonWorker") and fills the component's
// widget fields; the composition root wires the partners. Screens and
// windows other than the main screen and the top bar start inactive: the
// screen and window manager shows them.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace stratum {

class BonusesManager;
class CompleteLevelScreen;
class ExpirienceManager;
class MainScreen;
class SettingsWindow;
class UpBar;
class UpgradeWindow;

class ScreenPrefabs {
public:
    // With `bonuses`, the bonus timers beside the ad buttons are its bonuses'
    // backgrounds and timer texts.
    static MainScreen& BuildMainScreen(engine::GameObject& parent, BonusesManager* bonuses);
    static UpgradeWindow& BuildUpgradeWindow(engine::GameObject& parent);
    // With `expirience`, the experience bar and its label are its bar and text.
    static UpBar& BuildUpBar(engine::GameObject& parent, ExpirienceManager* expirience);
    static SettingsWindow& BuildSettingsWindow(engine::GameObject& parent);
    static CompleteLevelScreen& BuildCompleteLevelScreen(engine::GameObject& parent);
    // A level's name as the player reads it: "CrystalCaves" is "Crystal Caves".
    static std::string DisplayName(const std::string& name);
    // The level-up window of `expirience`: the reward, collect (the close
    // button), the ad and crystal offers.
    static engine::GameObject& BuildLevelUpWindow(engine::GameObject& parent, ExpirienceManager& expirience);
};

}  // namespace stratum
