// The keyboard's Escape (the phone's back button): closes the top window the
// way its close button does, else leaves a screen for the main screen the
// way its back button does. It reacts only while the UI takes input, like
// the buttons it stands for. Screens listed in `staysOnScreens` (the
// level-complete screen, whose only way on is its next-level button) ignore
// it.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace stratum {

class BackKey : public engine::Component {
public:
    // Names of the close and back buttons looked for inside the window or screen.
    static constexpr const char* CloseButtonName = "buttonClose";
    static constexpr const char* BackButtonName = "buttonBack";

    std::vector<engine::Ref<engine::GameObject>> staysOnScreens;

    void Update() override;
    // What one press does now.
    void Press();

    // The first active object named `name` at or below `root` that has a Button.
    static engine::Button* FindButton(engine::GameObject& root, const char* name);
};

}  // namespace stratum
