/*
 * Sends the same designer-set event from OnClick, which BindTo attaches to a button, or from a
 * direct LogEvent call.
 */
#include "services/Analytics_OnClickSendEvent.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "services/AnalyticsEventer.h"

namespace Lumra {

void Analytics_OnClickSendEvent::OnClick() {
    AnalyticsEventer::AddLog(eventName, parameters);
}

void Analytics_OnClickSendEvent::LogEvent() {
    AnalyticsEventer::AddLog(eventName, parameters);
}

void Analytics_OnClickSendEvent::BindTo(engine::Button& button) {
    // The subscription is not removed here, so the Ref is tested on each click in case the
    // component has gone.
    button.onClick.Subscribe([self = engine::Ref<Analytics_OnClickSendEvent>(this)] {
        if (self) self->OnClick();
    });
}

}  // namespace Lumra
