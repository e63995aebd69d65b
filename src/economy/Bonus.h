// A timed bonus: a queue of grants of which only the first is in force. The
// first grant counts down (its owner feeds it real seconds); when it runs out
// the next one takes over, and an empty queue gives the default value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/BonusElement.h"
#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace stratum {

class Bonus {
public:
    // Value while nothing is queued.
    float defaultValue = 1.0f;
    // The queue; elements[0] is in force.
    std::vector<BonusElement> elements;
    // Shown while the queue is non-empty; may be absent.
    engine::Ref<engine::GameObject> background;
    // Shows the time left of elements[0] after each countdown step; may be
    // absent.
    engine::Ref<engine::Text> timerView;

    // elements[0]'s value, or defaultValue with an empty queue. Queued values
    // are never combined.
    float Value() const;

    // Extends the first queued grant of the same value by `seconds`, silently;
    // otherwise queues a new grant, and when it is the only one it comes into
    // force at once (background shown, OnStart).
    void AddTimeBonus(float value, float seconds);
    // Counts elements[0] down by `time` real seconds. When it runs out it is
    // dropped (the overshoot is not carried over) and the next one comes into
    // force (OnStart), or the queue is empty (background hidden, OnFinish).
    void TakeTime(float time);

    // The queue under the bonus key `key`: key + "NumberBonusElements", then
    // "{key}{i}Value" and "{key}{i}Timer" per element, through the saved keys.
    void Save(std::string_view key) const;
    // Queues the saved elements one by one as fresh grants, so a bonus that
    // had any shows its background and fires OnStart. A damaged store (a
    // time or value that is not a finite number, a time that has run out, a
    // count beyond the stored elements) loses only the damaged elements.
    void Load(std::string_view key);

    // "m:ss": whole minutes (no hours) and whole seconds; a negative time
    // shows 0:00.
    static std::string TimerText(float timer);

    // An element came into force.
    engine::Event<>& OnStart() { return onStart; }
    // Each countdown step, with the seconds left truncated toward zero.
    engine::Event<int>& OnChangeTimer() { return onChangeTimer; }
    // The queue became empty.
    engine::Event<>& OnFinish() { return onFinish; }

    static std::string CountKey(std::string_view key);
    static std::string ValueKey(std::string_view key, int index);
    static std::string TimerKey(std::string_view key, int index);

private:
    void UpdateTimerView();
    void SetBackground(bool shown);

    engine::Event<> onStart;
    engine::Event<int> onChangeTimer;
    engine::Event<> onFinish;
    // The view and the whole minutes and seconds it was last written for:
    // the timer runs every frame, its text changes once a second.
    engine::Ref<engine::Text> timerShownOn_;
    int shownMinutes_ = 0;
    int shownSeconds_ = 0;
};

}  // namespace stratum
