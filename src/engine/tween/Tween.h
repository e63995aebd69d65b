// One animation over time: a value tween, a path, a sequence or a delayed
// call. Tweens are owned by the World's TweenManager; callers keep a
// std::shared_ptr<Tween> only to configure or kill it. Times are in seconds of
// game time (scaled) unless SetRealTime(true).
//
// Start values are taken at the tween's first step, so a tween made right
// after another one ends starts from where that one left its target.
// A tween made during a frame gets a zero-length first step in that frame
// (position-0 callbacks run at once) and advances from the next frame.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
class TweenManager;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    explicit Tween(float duration) : duration_(duration < 0.0f ? 0.0 : duration) {}
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease) {
        ease_ = ease;
        return *this;
    }
    Tween& SetRealTime(bool realTime) {
        realTime_ = realTime;
        return *this;
    }
    // Plays `loops` times (-1: without end), restarting from the start values.
    Tween& SetLoops(int loops) {
        loops_ = loops == 0 ? 1 : loops;
        return *this;
    }
    // The object killed-by-target calls match; a tween on a transform has its
    // object as target already. A tween whose target is destroyed is dropped
    // without any callback.
    Tween& SetTarget(GameObject* target);
    // After the last loop, or on Kill(true).
    Tween& OnComplete(std::function<void()> callback) {
        onComplete_ = std::move(callback);
        return *this;
    }
    // When killed before its end (Kill(false), KillAll, kill by target): the
    // cancel callback of a timer.
    Tween& OnKill(std::function<void()> callback) {
        onKill_ = std::move(callback);
        return *this;
    }

    // complete = true jumps to the end value and runs OnComplete.
    void Kill(bool complete = false);
    bool IsActive() const { return !finished_; }
    bool IsRealTime() const { return realTime_; }
    double Duration() const { return duration_; }
    // Seconds into the current loop.
    double Elapsed() const { return elapsed_; }
    int CompletedLoops() const { return completedLoops_; }
    GameObject* Target() const { return target_.Get(); }
    bool HasTarget() const { return hasTarget_; }

    // Advances by `dt` seconds; returns false once finished. Used by the
    // manager and by sequences.
    bool Step(double dt);
    // Puts the tween at `time` seconds of its current loop (sequences use it).
    void Goto(double time);

protected:
    // Reads the start values from the target (once, before the first Apply).
    virtual void Startup() {}
    // Applies the eased progress of one loop, 0..1.
    virtual void Apply(float progress) = 0;
    // Sequences fire their callbacks between `from` and `to` (seconds).
    virtual void Advanced(double /*from*/, double /*to*/) {}
    // Back to the start of a loop.
    virtual void Restarted() {}
    void SetDuration(double duration) { duration_ = duration < 0.0 ? 0.0 : duration; }

    Ease ease_ = Ease::OutQuad;

private:
    friend class TweenManager;
    void Finish(bool completed);
    void EnsureStarted();

    // Double, like the World clock, so a tween and a Wait of the same length
    // end in the same frame.
    double duration_;
    double elapsed_ = 0.0;
    int loops_ = 1;
    int completedLoops_ = 0;
    bool realTime_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool hasTarget_ = false;
    bool nested_ = false;   // inside a sequence, which steps it
    bool indexed_ = false;  // listed under its target by the manager
    uint64_t createdFrame_ = 0;
    TweenManager* manager_ = nullptr;  // the one it was registered with
    uint64_t serial_ = 0;              // registration order there
    uint64_t targetId_ = 0;            // the target's instance id
    Ref<GameObject> target_;
    std::function<void()> onComplete_;
    std::function<void()> onKill_;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
