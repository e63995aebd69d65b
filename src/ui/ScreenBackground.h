// On a screen that wants the shared backdrop: the picture and tint the
// backdrop takes while this screen is current.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace Korvel::UI {

class ScreenBackground : public engine::Component {
public:
    std::string sprite;  // atlas sprite name
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};

    // Puts the sprite and tint on the Image of `background` (none: nothing).
    void SetBackground(engine::GameObject& background) const;
};

}  // namespace Korvel::UI
