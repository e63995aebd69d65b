#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Tween& Tween::SetTarget(GameObject* target) {
    if (indexed_) manager_->Unindex(*this);
    target_ = target;
    hasTarget_ = target != nullptr;
    targetId_ = target ? target->InstanceId() : 0;
    if (manager_ && hasTarget_ && !nested_ && !finished_) manager_->Index(*this);
    return *this;
}

void Tween::EnsureStarted() {
    if (started_) return;
    started_ = true;
    Startup();
}

bool Tween::Step(double dt) {
    if (finished_) return false;
    if (hasTarget_ && !target_) {
        finished_ = true;  // its object is gone: nothing to animate, nobody to tell
        return false;
    }
    EnsureStarted();
    double from = elapsed_;
    double remaining = std::max(0.0, dt);
    for (;;) {
        const double to = elapsed_ + remaining;
        if (to < duration_) {
            elapsed_ = to;
            Advanced(from, to);
            if (finished_) return false;
            Apply(Evaluate(ease_, static_cast<float>(elapsed_ / duration_)));
            return true;
        }
        remaining = to - duration_;
        elapsed_ = duration_;
        Advanced(from, duration_);
        if (finished_) return false;  // a callback killed it
        Apply(1.0f);
        ++completedLoops_;
        if (loops_ > 0 && completedLoops_ >= loops_) {
            Finish(true);
            return false;
        }
        elapsed_ = 0.0;
        from = 0.0;
        Restarted();
        Apply(0.0f);
        // Position-0 callbacks of the new loop run now; a zero-length loop
        // advances one loop per step so it cannot spin.
        if (duration_ <= 0.0) {
            Advanced(0.0, 0.0);
            return !finished_;
        }
    }
}

void Tween::Goto(double time) {
    EnsureStarted();
    elapsed_ = std::clamp(time, 0.0, duration_);
    Apply(duration_ > 0.0 ? Evaluate(ease_, static_cast<float>(elapsed_ / duration_)) : 1.0f);
}

void Tween::Kill(bool complete) {
    if (finished_) return;
    if (complete) {
        EnsureStarted();
        elapsed_ = duration_;
        Apply(1.0f);
    }
    Finish(complete);
}

void Tween::Finish(bool completed) {
    if (finished_) return;
    finished_ = true;
    // Keep this tween alive while its callback runs; the callback may drop
    // the last outside reference.
    auto self = weak_from_this().lock();
    if (completed && onComplete_) onComplete_();
    if (!completed && onKill_) onKill_();
}

}  // namespace engine
