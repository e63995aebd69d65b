// The device of a headless run (driver, bot): nothing is drawn and nothing
// comes from a window, but touches and keys queued here reach the game at the
// next frame's input step exactly as a window's would, through Input and the
// EventSystem.
#pragma once

#include <string>
#include <vector>

#include "engine/app/Platform.h"
#include "engine/input/Input.h"

namespace stratum {

class HeadlessPlatform final : public engine::Platform {
public:
    // Delivered, in queue order, at the next frame's step (1).
    void QueuePointer(const engine::PointerEvent& event);
    // A press and release at `pixel` (window pixels, origin top-left) in one frame.
    void QueueTap(glm::vec2 pixel, int pointerId = 0);
    void QueueKey(std::string key);
    // Wheel notches, positive away from the player.
    void QueueScroll(float notches) { scroll_ += notches; }
    bool HasQueued() const { return !pointers_.empty() || !keys_.empty() || scroll_ != 0.0f; }

    void PollEvents(engine::World& world) override;
    void Render(engine::World&) override {}
    bool QuitRequested() const override { return false; }

private:
    std::vector<engine::PointerEvent> pointers_;
    std::vector<std::string> keys_;
    std::vector<std::string> released_;  // held during the last frame only
    float scroll_ = 0.0f;
};

}  // namespace stratum
