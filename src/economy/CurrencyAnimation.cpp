// The fly routine of the currency icons and their tween sequences.
#include "economy/CurrencyAnimation.h"

#include <cmath>
#include <exception>
#include <numbers>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/VibrateManager.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Korvel::Currency {

namespace {

// Seconds of each half of the display's pulse.
constexpr float kPulseTime = 0.05f;

// Calls onDone exactly once: at the end of the play, or when the play's
// routine is stopped before that and its frame goes away.
class DoneOnce {
public:
    explicit DoneOnce(std::function<void()> onDone) : onDone(std::move(onDone)) {}
    DoneOnce(const DoneOnce&) = delete;
    DoneOnce& operator=(const DoneOnce&) = delete;
    // Destroying the routine's frame lands here. Nothing may escape a destructor, since that would
    // end the program, so a throwing callback is logged instead.
    ~DoneOnce() {
        try {
            Run();
        } catch (const std::exception& e) {
            engine::Log::Error("currency", "crediting a stopped play threw: {}", e.what());
        } catch (...) {
            engine::Log::Error("currency", "crediting a stopped play threw");
        }
    }
    void Run() {
        if (!onDone) return;
        // Emptied before the call, because a moved-from std::function has no guaranteed state. A
        // callback that throws or comes back into Run cannot be called a second time by the
        // destructor.
        std::function<void()> call = std::move(onDone);
        onDone = nullptr;
        call();
    }

private:
    std::function<void()> onDone;
};

// Uniform over the unit disc.
glm::vec2 InsideUnitCircle() {
    const float angle = engine::Random::Cosmetic().Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // The square root evens out the density, as area grows with the radius squared: a draw of 0.25
    // gives radius 0.5, so a quarter of the points fall in the inner quarter of the area.
    const float radius = std::sqrt(engine::Random::Cosmetic().Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace

// False means onDone was neither kept nor called, and Currency::Add then credits the value itself.
// After true, the routine owes the call.
bool CurrencyAnimation::Play(std::function<void()> onDone, engine::Transform* startPosition) {
    // A routine cannot run on an inactive object.
    if (!IsAlive() || !gameObject().ActiveInHierarchy()) return false;
    // Held as a Ref because the start object may be destroyed during the waits between icons.
    engine::Ref<engine::GameObject> start =
        startPosition ? engine::Ref<engine::GameObject>(&startPosition->gameObject()) : defaultStartTransform;
    StartRoutine(Fly(std::move(onDone), std::move(start)));
    return true;
}

engine::Routine CurrencyAnimation::Fly(std::function<void()> onDone, engine::Ref<engine::GameObject> start) {
    // Declared ahead of the event and the loop, so a subscriber that throws or a routine stopped
    // between icons still leads to the credit.
    DoneOnce done(std::move(onDone));
    OnSpawnViewCurrency.Invoke();
    for (int i = 0; i < countSpawnedIcons; ++i) {
        SpawnIcon(start);
        // The wait follows the last icon too: 5 icons at 0.1 s credit after about 0.5 s. With no
        // icons to send, the credit comes at once.
        co_await engine::Wait(timeBetweenSpawn);
    }
    // Pays once the icons are sent, though some may still be flying; their landing pays nothing.
    done.Run();
}

void CurrencyAnimation::SpawnIcon(const engine::Ref<engine::GameObject>& start) {
    // Skips only the visible icon; Fly keeps its waits, so the credit comes at the same moment.
    if (!iconPrefab || !gameObject().world().Presented()) return;
    // A start that has gone away: the burst comes from the animation itself.
    const glm::vec3 from = PointOf(start ? *start : gameObject());

    engine::GameObject& icon = iconPrefab();
    engine::Transform& iconTransform = icon.transform();
    iconTransform.SetParent(&transform(), false);
    iconTransform.SetLocalPosition(glm::vec3(0.0f));
    iconTransform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::RectTransform* iconRect = icon.GetComponent<engine::RectTransform>();
    const engine::RectTransform* finishRect =
        finishTransform ? finishTransform->GetComponent<engine::RectTransform>() : nullptr;
    if (iconRect && finishRect) {
        // Set before the first WorldPositionFor, which measures from the icon's canvas position,
        // so every offset is taken with the anchors the icon keeps.
        iconRect->SetAnchorMin(finishRect->AnchorMin());
        iconRect->SetAnchorMax(finishRect->AnchorMax());
    }
    iconTransform.SetPosition(WorldPositionFor(icon, from));
    iconTransform.SetLocalScale(glm::vec3(0.0f));

    // Drawn in this order so a seeded run places the same burst.
    const float burstTime = engine::Random::Cosmetic().Range(spawnTime - deviationTime, spawnTime + deviationTime);
    // Keep deviationTime no larger than spawnTime or flyTime, or a duration can fall below zero. A
    // flyTime of 0.6 with a deviation of 0.1 gives 0.5 to 0.7 s.
    const float flightTime = engine::Random::Cosmetic().Range(flyTime - deviationTime, flyTime + deviationTime);
    const glm::vec2 u = InsideUnitCircle();

    const glm::vec3 burst =
        WorldPositionFor(icon, glm::vec3(from.x + u.x * circleRadius, from.y + u.y * circleRadius, 0.0f));
    // Worked out once at spawn, so an icon does not follow a finish that moves during its flight.
    const glm::vec3 to = WorldPositionFor(icon, PointOf(finishTransform ? *finishTransform : gameObject()));

    engine::SequencePtr sequence = engine::Tweens::Sequence();
    sequence->Append(engine::Tweens::Move(iconTransform, burst, burstTime));
    // Joined to the burst move, so the icon grows from nothing while it spreads out; the flight
    // starts after both.
    sequence->Join(engine::Tweens::Scale(iconTransform, glm::vec3(1.0f), burstTime));
    sequence->Append(engine::Tweens::Move(iconTransform, to, flightTime));
    sequence->SetTarget(&icon);
    // The icon or this component may be gone by the time the sequence completes, so the callback
    // holds Refs and checks each.
    engine::Ref<engine::GameObject> iconRef = &icon;
    engine::Ref<CurrencyAnimation> self = this;
    sequence->OnComplete([iconRef, self] {
        if (engine::GameObject* arrived = iconRef.Get()) engine::Destroy(*arrived);
        CurrencyAnimation* animation = self.Get();
        if (!animation) return;
        animation->OnFinishFlyViewCurrency.Invoke();
        Korvel::Vibrate::VibrateManager::VibratePop();
        animation->Pulse();
    });
}

glm::vec3 CurrencyAnimation::PointOf(const engine::GameObject& object) {
    const glm::vec3 position = object.transform().Position();
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
        const glm::vec2 point = rect->CanvasPosition();
        return {point.x, point.y, position.z};
    }
    return position;
}

// With a canvas position of (100, 50), a point of (130, 90) and a local position of (10, 0, 0),
// the offset is (30, 40) and the local target (40, 40, 0). The point's z is used only when the
// icon has no rect or no parent.
glm::vec3 CurrencyAnimation::WorldPositionFor(const engine::GameObject& icon, const glm::vec3& point) {
    const auto* rect = icon.GetComponent<engine::RectTransform>();
    const engine::Transform* parent = icon.transform().Parent();
    if (!rect || !parent) return point;
    // The canvas point moves with the local position one for one; the
    // parent's pose turns the local target into a world one.
    const glm::vec2 offset = glm::vec2(point) - rect->CanvasPosition();
    const glm::vec3 local = icon.transform().LocalPosition() + glm::vec3(offset, 0.0f);
    return parent->TransformPoint(local);
}

// Both scales are absolute, so a pulse started while another runs still heads back to 1 instead of
// building on an enlarged icon. The whole pulse takes 0.1 s.
void CurrencyAnimation::Pulse() {
    engine::GameObject* icon = finishIcon.Get();
    if (!icon) return;
    engine::SequencePtr pulse = engine::Tweens::Sequence();
    pulse->Append(engine::Tweens::Scale(icon->transform(), glm::vec3(finishScale), kPulseTime));
    pulse->Append(engine::Tweens::Scale(icon->transform(), glm::vec3(1.0f), kPulseTime));
    pulse->SetTarget(icon);
}

}  // namespace Korvel::Currency
