/*
 * Turns the exhibit while InputX is non-zero and remembers the speed of that turn, which then
 * fades out over the frames after release. It runs on unscaled time.
 */
#include "treasures/RotateObject.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/time/Time.h"
#include "engine/ui/UiPreferences.h"
#include "treasures/InputPanel.h"

namespace stratum {

void RotateObject::Update() {
    const InputPanel* panel = inputPanel.Get();
    const float dt = engine::Time::unscaledDeltaTime();
    float degrees = 0.0f;
    if (panel && panel->InputX != 0.0f) {
        degrees = -speedRotate * panel->InputX;
        // With speedRotate 90, an InputX of 0.1 turns -9 degrees; over 0.02 s that is -450 degrees
        // per second.
        if (dt > 0.0f) coastSpeed = degrees / dt;
    } else if ((panel && panel->Held()) || engine::UiPreferences::ReducedMotion()) {
        // Held still, or the player asked for less motion: no coasting.
        coastSpeed = 0.0f;
    } else if (coastSpeed != 0.0f && dt > 0.0f) {
        // Exponential decay keeps the slowdown independent of frame rate: about 37% of the speed
        // is left after coastTime.
        coastSpeed *= std::exp(-dt / (coastTime > 0.0f ? coastTime : 1e-3f));
        // Decay alone would never reach zero.
        if (std::abs(coastSpeed) < 1.0f) coastSpeed = 0.0f;
        degrees = coastSpeed * dt;
    }
    if (degrees == 0.0f) return;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    // Multiplying from the left keeps the turn about the vertical even when the exhibit is tilted.
    transform().SetRotation(turn * transform().Rotation());
}

}  // namespace stratum
