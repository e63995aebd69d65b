// What the level world and the crushing scene need of the screen and window
// manager: the one interface to that partner.
#pragma once

namespace engine {
class GameObject;
}

namespace stratum {

class IScreenManager {
public:
    virtual ~IScreenManager() = default;
    // Back to the main screen, with no completion function.
    virtual void BackToMainScreen() = 0;
    // Shows the level-complete screen: no back-button view, the money view
    // hidden, no settings view, no completion function.
    virtual void ShowLevelCompleteScreen(engine::GameObject& completeScreen) = 0;
    // Hides every window, so a found treasure part flies in over the main
    // screen, keeping them to be opened again by RestoreWindows once the
    // part has landed: a window may hold a reward not yet paid.
    virtual void SetAsideWindows() = 0;
    virtual void RestoreWindows() = 0;
};

}  // namespace stratum
