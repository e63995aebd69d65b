#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/time/Clock.h"

namespace engine {

TweenManager::~TweenManager() {
    // Dropped silently: a World going away has nobody left to tell.
    tweens_.clear();
}

void TweenManager::Register(const TweenPtr& tween) {
    if (!tween) return;
    tween->createdFrame_ = clock_.FrameCount();
    tweens_.push_back(tween);
}

void TweenManager::Adopt(Tween& tween) {
    tween.nested_ = true;
}

void TweenManager::Advance(float gameDelta, float realDelta) {
    // A snapshot: callbacks may add tweens (they start next frame) or kill
    // all of them while we walk the list.
    stepping_.assign(tweens_.begin(), tweens_.end());
    for (const TweenPtr& t : stepping_) {
        if (t->nested_ || !t->IsActive()) continue;
        // Made during this frame: a zero step to take its start values and run
        // its position-0 callbacks, then time from the next frame.
        const bool madeThisFrame = t->createdFrame_ == clock_.FrameCount();
        t->Step(madeThisFrame ? 0.0 : static_cast<double>(t->IsRealTime() ? realDelta : gameDelta));
    }
    stepping_.clear();
    std::erase_if(tweens_, [](const TweenPtr& t) { return t->nested_ || !t->IsActive(); });
}

int TweenManager::Kill(const GameObject& target, bool complete) {
    // By index, without a copy of the list: a kill's callbacks may add
    // tweens (not visited: they are not this call's) or kill them all.
    int killed = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
        if (tweens_[i]->nested_ || !tweens_[i]->IsActive() || tweens_[i]->Target() != &target) continue;
        const TweenPtr t = tweens_[i];  // the list may move while its callbacks run
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

void TweenManager::KillAll() {
    std::vector<TweenPtr> all;
    all.swap(tweens_);
    for (const TweenPtr& t : all)
        if (!t->nested_) t->Kill(false);
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [](const TweenPtr& t) { return !t->nested_ && t->IsActive(); }));
}

}  // namespace engine
