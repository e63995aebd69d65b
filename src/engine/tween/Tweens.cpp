/*
 * Implements the tweens behind the static factories and hands each one to the current World's
 * TweenManager, which steps it from then on. The transform tweens take their start value in
 * Startup, at the first step, and Apply writes a blend of start and end back to the object.
 * Startup runs once, so each loop replays from that same start value. The object is held through a
 * Ref and checked before use, so a destroyed one is left alone.
 */
#include "engine/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Interpolates a vector property of a transform from its value at start-up.
class VectorTween : public Tween {
public:
    using Getter = glm::vec3 (*)(const Transform&);
    using Setter = void (*)(Transform&, const glm::vec3&);

    VectorTween(Transform& t, glm::vec3 target, float duration, Getter get, Setter set)
        : Tween(duration), object_(&t.gameObject()), target_(target), get_(get), set_(set) {
        // Lets kill by target find this tween, and lets Step drop it once the object is destroyed.
        // A later SetTarget changes only that link: object_ still decides which transform moves.
        SetTarget(&t.gameObject());
    }

protected:
    void Startup() override {
        if (object_) start_ = get_(object_->transform());
    }
    // From 2 to 10 at p = 0.25 this writes 4. From p = 1 on, the target itself is written, so
    // rounding in the blend cannot leave the end value slightly off.
    void Apply(float p) override {
        if (object_) set_(object_->transform(), p >= 1.0f ? target_ : start_ + (target_ - start_) * p);
    }

private:
    Ref<GameObject> object_;
    glm::vec3 start_{0.0f};
    glm::vec3 target_;
    Getter get_;
    Setter set_;
};

class RotateTween : public Tween {
public:
    // The angles come in degrees, while the glm quaternion constructor takes radians.
    RotateTween(Transform& t, const glm::vec3& eulerDegrees, float duration)
        : Tween(duration), object_(&t.gameObject()), target_(glm::quat(glm::radians(eulerDegrees))) {
        SetTarget(&t.gameObject());
    }

protected:
    void Startup() override {
        if (object_) start_ = object_->transform().Rotation();
    }
    // slerp takes the shorter arc: from no rotation, a target of 270 degrees about one axis turns
    // 90 degrees the other way.
    void Apply(float p) override {
        if (object_) object_->transform().SetRotation(p >= 1.0f ? target_ : glm::slerp(start_, target_, p));
    }

private:
    Ref<GameObject> object_;
    glm::quat start_{1, 0, 0, 0};
    glm::quat target_;
};

// Unlike the transform tweens, its start is fixed at construction and it has no target, so kill by
// target misses it unless the caller uses SetTarget.
class FloatTween : public Tween {
public:
    FloatTween(float from, float to, float duration, std::function<void(float)> setter)
        : Tween(duration), from_(from), to_(to), setter_(std::move(setter)) {}

protected:
    void Apply(float p) override {
        if (setter_) setter_(p >= 1.0f ? to_ : from_ + (to_ - from_) * p);
    }

private:
    float from_, to_;
    std::function<void(float)> setter_;
};

// Changes nothing while it runs; only its length and its OnComplete matter.
class DelayTween : public Tween {
public:
    explicit DelayTween(float seconds) : Tween(seconds) { ease_ = Ease::Linear; }

protected:
    void Apply(float) override {}
};

// Looked up at each call, so a tween belongs to the World that is current when it is made.
TweenManager& Manager() { return World::Current().tweens(); }

}  // namespace

// The lambdas capture nothing, which is what lets them convert to the plain function pointers
// VectorTween stores.
TweenPtr Tweens::Move(Transform& transform, const glm::vec3& worldTarget, float duration) {
    return Manager().Add(std::make_shared<VectorTween>(
        transform, worldTarget, duration, [](const Transform& t) { return t.Position(); },
        [](Transform& t, const glm::vec3& v) { t.SetPosition(v); }));
}

TweenPtr Tweens::LocalMove(Transform& transform, const glm::vec3& localTarget, float duration) {
    return Manager().Add(std::make_shared<VectorTween>(
        transform, localTarget, duration, [](const Transform& t) { return t.LocalPosition(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); }));
}

PathTweenPtr Tweens::MovePath(Transform& transform, std::vector<glm::vec3> waypoints, float duration) {
    return Manager().Add(std::make_shared<PathTween>(transform, std::move(waypoints), duration));
}

TweenPtr Tweens::Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return Manager().Add(std::make_shared<RotateTween>(transform, eulerDegrees, duration));
}

TweenPtr Tweens::Scale(Transform& transform, const glm::vec3& target, float duration) {
    return Manager().Add(std::make_shared<VectorTween>(
        transform, target, duration, [](const Transform& t) { return t.LocalScale(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); }));
}

TweenPtr Tweens::Float(float from, float to, float duration, std::function<void(float)> setter) {
    return Manager().Add(std::make_shared<FloatTween>(from, to, duration, std::move(setter)));
}

// The type needs its namespace here, because inside this class plain Sequence names this function.
SequencePtr Tweens::Sequence() { return Manager().Add(std::make_shared<engine::Sequence>()); }

// The callback is the tween's OnComplete, so Kill(true) runs it at once and Kill(false) drops it.
// With 0 seconds it still waits for the manager's next Advance and does not run inside this call.
TweenPtr Tweens::DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
    auto t = Manager().Add(std::make_shared<DelayTween>(seconds));
    t->SetRealTime(realTime).OnComplete(std::move(callback));
    return t;
}

int Tweens::Kill(const GameObject& target, bool complete) { return Manager().Kill(target, complete); }

void Tweens::KillAll() { Manager().KillAll(); }

}  // namespace engine
