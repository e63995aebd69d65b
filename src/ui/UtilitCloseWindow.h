// A close button wired without code: a click plays "TapButton", runs
// closeEvent, then closes the top window.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Korvel::UI {

class UtilitCloseWindow : public engine::Component {
public:
    engine::Ref<engine::Button> buttonCloseWindow;
    engine::Event<> closeEvent;

    void Start() override;
};

}  // namespace Korvel::UI
