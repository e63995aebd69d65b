// The screen partner of the level generator and of the crushing scene: their
// calls go to the screen and window manager with the states the game gives
// them. Lives on the UI's root object, so the partner reads as gone once the
// UI is.
#pragma once

#include "engine/scene/Component.h"
#include "level/IScreenManager.h"

namespace stratum {

class ScreenManagerPartner : public engine::Component, public IScreenManager {
public:
    // Back to the main screen: back hidden, money and settings shown.
    void BackToMainScreen() override;
    // The level-complete screen: the money view hidden, back and settings none.
    void ShowLevelCompleteScreen(engine::GameObject& completeScreen) override;
    void SetAsideWindows() override;
    void RestoreWindows() override;
};

}  // namespace stratum
