// A back button wired without code: a click plays "TapButton" and returns to
// the main screen; completeEvent runs when the main screen's show has ended.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Korvel::UI {

class UtilitBackToMainScreen : public engine::Component {
public:
    engine::Ref<engine::Button> buttonBackToMainScreen;
    engine::Event<> completeEvent;

    void Start() override;
};

}  // namespace Korvel::UI
