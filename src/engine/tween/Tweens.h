// Factories for the common tweens, registered with the current World's
// TweenManager. Durations in seconds (game time unless SetRealTime(true)).
#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/PathTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;
class GameObject;

class Tweens {
public:
    static TweenPtr Move(Transform& transform, const glm::vec3& worldTarget, float duration);
    static TweenPtr LocalMove(Transform& transform, const glm::vec3& localTarget, float duration);
    static PathTweenPtr MovePath(Transform& transform, std::vector<glm::vec3> waypoints, float duration);
    // To Euler angles in degrees (about x, y, z), by the shortest turn.
    static TweenPtr Rotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
    static TweenPtr Scale(Transform& transform, const glm::vec3& target, float duration);
    static TweenPtr Float(float from, float to, float duration, std::function<void(float)> setter);
    static SequencePtr Sequence();
    // A timer: calls `callback` after `seconds`. OnKill on the result is its
    // cancel callback.
    static TweenPtr DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);

    static int Kill(const GameObject& target, bool complete = false);
    static void KillAll();
};

}  // namespace engine
