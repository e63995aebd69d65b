// Owns the running top-level tweens of a World and advances them at frame
// step (5), each on game or real time. Tweens with a target are also listed
// under it, so a kill by target costs the target's tweens, not a pass over
// every tween.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Clock;
class GameObject;

class TweenManager {
public:
    explicit TweenManager(const Clock& clock) : clock_(clock) {}
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Starts `tween` running from the next step (factories call this).
    template <typename T>
    std::shared_ptr<T> Add(std::shared_ptr<T> tween) {
        Register(tween);
        return tween;
    }
    // A tween placed in a sequence is stepped by the sequence, not by us.
    void Adopt(Tween& tween);

    void Advance(float gameDelta, float realDelta);
    // Kills every top-level tween whose target is `target`; returns how many.
    int Kill(const GameObject& target, bool complete = false);
    // Stops everything without completing (OnKill runs, OnComplete does not).
    void KillAll();
    size_t ActiveCount() const;

private:
    friend class Tween;

    void Register(const TweenPtr& tween);
    // Lists a registered top-level tween under its target, in registration
    // order; Unindex takes it out again.
    void Index(Tween& tween);
    void Unindex(Tween& tween);

    const Clock& clock_;
    std::vector<TweenPtr> tweens_;  // registration order
    // Top-level tweens by their target's instance id (ids are never reused,
    // so a dead target's entry cannot be mistaken for a new object's).
    std::unordered_map<uint64_t, std::vector<Tween*>> byTarget_;
    // Tweens a KillAll dropped while Advance walks the list: kept until the
    // walk is over, since one of them may be the tween being stepped.
    std::vector<TweenPtr> dropped_;
    uint64_t nextSerial_ = 0;
    uint64_t killAlls_ = 0;
    bool advancing_ = false;
};

}  // namespace engine
