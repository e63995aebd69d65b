// Owns the running top-level tweens of a World and advances them at frame
// step (5), each on game or real time.
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Clock;
class GameObject;

class TweenManager {
public:
    explicit TweenManager(const Clock& clock) : clock_(clock) {}
    ~TweenManager();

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
    void Register(const TweenPtr& tween);

    const Clock& clock_;
    std::vector<TweenPtr> tweens_;
    std::vector<TweenPtr> stepping_;
};

}  // namespace engine
