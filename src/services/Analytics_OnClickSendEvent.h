// Sends a designer-named event with designer-set parameters on each press
// of the control it is bound to.
// Not placed in the shipped screens: kept so a designer can bind it to a control.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "services/AnalyticsEventer_Parameter.h"

namespace engine {
class Button;
}

namespace Lumra {

class Analytics_OnClickSendEvent : public engine::Component {
public:
    std::string eventName;
    std::vector<AnalyticsEventer_Parameter> parameters;

    void OnClick();
    void LogEvent();
    // Binds OnClick to `button`'s clicks.
    void BindTo(engine::Button& button);
};

}  // namespace Lumra
