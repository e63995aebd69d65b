// What the crushing scene needs of the screen and window manager: close every
// window and return to the main screen before a found part flies in.
#pragma once

namespace stratum {

class IWindowManager {
public:
    virtual ~IWindowManager() = default;
    virtual void HideAllWindows() = 0;
    // With no completion function.
    virtual void BackToMainScreen() = 0;
};

}  // namespace stratum
