#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <iterator>

#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"

namespace engine {

TweenManager::~TweenManager() {
    // Dropped silently: a World going away has nobody left to tell. A tween
    // someone still holds must not reach back into this manager.
    for (const TweenPtr& t : tweens_) {
        t->manager_ = nullptr;
        t->indexed_ = false;
    }
    byTarget_.clear();
    tweens_.clear();
}

void TweenManager::Register(const TweenPtr& tween) {
    if (!tween) return;
    tween->createdFrame_ = clock_.FrameCount();
    tween->manager_ = this;
    tween->serial_ = nextSerial_++;
    tweens_.push_back(tween);
    if (tween->hasTarget_) Index(*tween);
}

void TweenManager::Index(Tween& tween) {
    std::vector<Tween*>& list = byTarget_[tween.targetId_];
    // Nearly always the newest; a target set late may land before others.
    const auto at = std::upper_bound(list.begin(), list.end(), tween.serial_,
                                     [](uint64_t serial, const Tween* t) { return serial < t->serial_; });
    list.insert(at, &tween);
    tween.indexed_ = true;
}

void TweenManager::Unindex(Tween& tween) {
    tween.indexed_ = false;
    const auto entry = byTarget_.find(tween.targetId_);
    if (entry == byTarget_.end()) return;
    std::vector<Tween*>& list = entry->second;
    const auto at = std::find(list.begin(), list.end(), &tween);
    if (at != list.end()) list.erase(at);
    if (list.empty()) byTarget_.erase(entry);
}

void TweenManager::Adopt(Tween& tween) {
    tween.nested_ = true;
    if (tween.indexed_) Unindex(tween);
}

void TweenManager::Advance(float gameDelta, float realDelta) {
    // By index over the tweens there were at the start: callbacks may add
    // tweens (they start next frame) or kill all of them while we walk. Only
    // KillAll takes tweens out meanwhile, and it keeps them alive until the
    // walk ends (dropped_).
    advancing_ = true;
    const size_t count = tweens_.size();
    const uint64_t killAlls = killAlls_;
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        if (t.nested_ || !t.IsActive()) continue;
        // Made during this frame: a zero step to take its start values and run
        // its position-0 callbacks, then time from the next frame.
        const bool madeThisFrame = t.createdFrame_ == clock_.FrameCount();
        t.Step(madeThisFrame ? 0.0 : static_cast<double>(t.IsRealTime() ? realDelta : gameDelta));
        if (killAlls_ != killAlls) break;  // every tween of this walk was stopped
    }
    advancing_ = false;
    dropped_.clear();
    std::erase_if(tweens_, [this](const TweenPtr& t) {
        if (!t->nested_ && t->IsActive()) return false;
        if (t->indexed_) Unindex(*t);
        return true;
    });
}

int TweenManager::Kill(const GameObject& target, bool complete) {
    const auto entry = byTarget_.find(target.InstanceId());
    if (entry == byTarget_.end()) return 0;
    // Held while their callbacks run: those may add tweens (not this call's),
    // kill others or kill them all.
    std::vector<TweenPtr> matched;
    matched.reserve(entry->second.size());
    for (Tween* t : entry->second)
        if (t->IsActive()) matched.push_back(t->shared_from_this());
    int killed = 0;
    for (const TweenPtr& t : matched) {
        if (t->nested_ || !t->IsActive() || t->Target() != &target) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

void TweenManager::KillAll() {
    std::vector<TweenPtr> all;
    all.swap(tweens_);
    for (const TweenPtr& t : all) t->indexed_ = false;
    byTarget_.clear();
    ++killAlls_;
    for (const TweenPtr& t : all)
        if (!t->nested_) t->Kill(false);
    if (advancing_) std::move(all.begin(), all.end(), std::back_inserter(dropped_));
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [](const TweenPtr& t) { return !t->nested_ && t->IsActive(); }));
}

}  // namespace engine
