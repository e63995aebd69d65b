// The tap panel over the play area: each tap speeds the game up for a moment.
// The acceleration time runs in real seconds, so the speed-up it causes does
// not stretch it.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace stratum {

// The event system delivers the panel's pointer-downs (or, made the play
// area's handler, every pointer-down that hits no widget) in the input step
// of the frame, before Update.
class TapInput : public engine::Component, public engine::PointerHandler {
public:
    // Real seconds of acceleration each tap adds.
    float timeToClick = 0.2f;
    // Cap on the acceleration time left, real seconds.
    float maxTimerValue = 0.5f;
    // The time-scale factor while accelerating.
    float accelerateTimeMultiplier = 1.1f;

    // A tap.
    void OnPointerDown(const engine::PointerEventData& eventData) override;

    // Real seconds of acceleration left; 0 when not accelerating.
    float Timer() const { return timer; }

    engine::Event<>& OnStartAcceleration() { return onStartAcceleration; }
    engine::Event<>& OnFinishAcceleration() { return onFinishAcceleration; }
    // Every tap, accelerating or not.
    engine::Event<>& OnTap() { return onTap; }

    void Update() override;

private:
    float timer = 0.0f;
    engine::Event<> onStartAcceleration;
    engine::Event<> onFinishAcceleration;
    engine::Event<> onTap;
};

}  // namespace stratum
