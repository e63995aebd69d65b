// Flying currency icons: a burst of icons around a start point that fly one
// after another to the currency's display, which pulses as each arrives.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Transform;
}

namespace Korvel::Currency {

// Positions are canvas positions for UI objects (anchors included) and world
// positions for any other object; the burst radius is in the same units.
// Icons take the finish's anchors when both are UI objects. Durations are
// seconds of scaled game time.
class CurrencyAnimation : public engine::Component {
public:
    // Builds one icon object; the animation parents and places it.
    using IconTemplate = std::function<engine::GameObject&()>;

    // Designer: where icons start when the caller gives no start.
    engine::Ref<engine::GameObject> defaultStartTransform;
    // Designer: where icons fly to.
    engine::Ref<engine::GameObject> finishTransform;
    int countSpawnedIcons = 10;
    // Designer: the icon to copy; without it no icon is placed, but the play
    // keeps its timing and still ends with onDone.
    IconTemplate iconPrefab;
    // Radius of the burst around the start, in the units of the positions.
    float circleRadius = 300.0f;
    // Designer: pulses when an icon arrives; may be absent.
    engine::Ref<engine::GameObject> finishIcon;
    float finishScale = 1.2f;
    float timeBetweenSpawn = 0.1f;
    float spawnTime = 0.5f;
    float flyTime = 0.5f;
    // Random spread of both durations, either way.
    float deviationTime = 0.1f;

    // Once, when a play begins.
    engine::Event<> OnSpawnViewCurrency;
    // Each time an icon arrives.
    engine::Event<> OnFinishFlyViewCurrency;

    // Starts a play from `startPosition` (null: defaultStartTransform) and
    // calls onDone once the last icon has been sent. Several plays may run
    // at once. Returns false when the play cannot start (the object is
    // inactive); onDone has then not run. A play stopped part-way (its
    // object deactivated or destroyed) still calls onDone at once, so an
    // amount waiting on it is never lost.
    bool Play(std::function<void()> onDone, engine::Transform* startPosition = nullptr);

private:
    engine::Routine Fly(std::function<void()> onDone, engine::Ref<engine::GameObject> start);
    void SpawnIcon(const engine::Ref<engine::GameObject>& start);
    void Pulse();
    // Where an object is, in the icons' units: the canvas position of a UI
    // object (its anchors included), the world position of any other.
    static glm::vec3 PointOf(const engine::GameObject& object);
    // The world position that puts `icon` at `point` (as PointOf measures).
    static glm::vec3 WorldPositionFor(const engine::GameObject& icon, const glm::vec3& point);
};

}  // namespace Korvel::Currency
