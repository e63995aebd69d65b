// Keeps a window's buttons from catching taps meant for what lay under it.
// A window that opens under a tapping finger would otherwise take the next
// tap as a press of whatever button now lies there (a level-up's Collect,
// say, taking away the player's choice of its offers). Armed each time the
// window appears, it lets the window's buttons take only presses that began
// once the window is fully faded in and at least `minimumShownSeconds` after
// it appeared. Real time throughout, so a paused game changes nothing.
#pragma once

#include "engine/scene/Component.h"

namespace Korvel::UI {

class WindowPressGuard : public engine::Component {
public:
    // Real seconds.
    float minimumShownSeconds = 0.3f;

    // The window appears now: presses begun from here on wait.
    void Arm();
    // Whether a press beginning now would count.
    bool Ready() const;

    void Update() override;

private:
    double appearedAt_ = 0.0;
    bool waiting_ = false;
};

}  // namespace Korvel::UI
