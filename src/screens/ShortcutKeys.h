// Keyboard and controller play: a key presses the button it stands for in
// the top window, else on the current screen, as a click on it would: a
// hidden button or one under a window takes no press, none does while the
// UI fades, and one switched off refuses it. Escape and the controller's B are
// the back key (BackKey); Space keeps the screenshot (ScreenShot).
//
//   1, X   profit (main screen), damage (upgrade screen)
//   2, Y   speed, stamina
//   3, A   workers, critical chance; on the level-complete screen, the next level
//   U, Start   the upgrade screen
//   W, right shoulder   wake the sleeping diggers
//   Enter  the next level
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Button;
}

namespace stratum {

class ShortcutKeys : public engine::Component {
public:
    struct Binding {
        std::vector<std::string> keys;     // any of them
        std::vector<std::string> buttons;  // the first one shown in the top window or screen
    };
    // The bindings listed above.
    static const std::vector<Binding>& Bindings();

    void Update() override;
    // The button a press of `key` would click now; null when none would.
    static engine::Button* Target(const std::string& key);
};

}  // namespace stratum
