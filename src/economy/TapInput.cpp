// Tap acceleration: the timer each tap feeds and its real-time run-down.
#include "economy/TapInput.h"

#include "engine/time/Time.h"

namespace stratum {

void TapInput::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
    if (timer == 0.0f) onStartAcceleration.Invoke();
    // Read again: a subscriber may have tapped too.
    timer += timeToClick;
    if (timer > maxTimerValue) timer = maxTimerValue;
    onTap.Invoke();
}

void TapInput::Update() {
    if (timer <= 0.0f) return;
    timer -= engine::Time::unscaledDeltaTime();
    if (timer <= 0.0f) {
        timer = 0.0f;
        onFinishAcceleration.Invoke();
    }
}

}  // namespace stratum
