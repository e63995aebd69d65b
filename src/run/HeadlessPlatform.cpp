#include "run/HeadlessPlatform.h"

#include <utility>

namespace stratum {

void HeadlessPlatform::QueuePointer(const engine::PointerEvent& event) {
    pointers_.push_back(event);
}

void HeadlessPlatform::QueueTap(glm::vec2 pixel, int pointerId) {
    QueuePointer({pointerId, engine::PointerPhase::Down, pixel});
    QueuePointer({pointerId, engine::PointerPhase::Up, pixel});
}

void HeadlessPlatform::QueueKey(std::string key) {
    keys_.push_back(std::move(key));
}

void HeadlessPlatform::PollEvents(engine::World& /*world*/) {
    // Last frame's events are over; this frame sees only what was queued since.
    engine::Input::BeginFrame();
    for (const engine::PointerEvent& event : pointers_) engine::Input::PushPointer(event);
    // A queued key is held for its one frame.
    for (const std::string& key : released_) engine::Input::KeyUp(key);
    released_ = keys_;
    for (std::string& key : keys_) engine::Input::PushKey(std::move(key));
    if (scroll_ != 0.0f) engine::Input::PushScroll(std::exchange(scroll_, 0.0f));
    pointers_.clear();
    keys_.clear();
}

}  // namespace stratum
