// The bonus queue, its countdown, its timer text and its saved keys.
#include "economy/Bonus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "core/SaveManager.h"
#include "engine/log/Log.h"

namespace stratum {
namespace {

using Korvel::Save::SaveManager;

// Truncation toward zero that stays defined for any float (a NaN gives 0).
int TruncateToInt(float seconds) {
    if (std::isnan(seconds)) return 0;
    constexpr float lowest = static_cast<float>(std::numeric_limits<int>::min());
    // The largest float below 2^31: INT_MAX itself is not a float.
    constexpr float highest = 2147483520.0f;
    return static_cast<int>(std::clamp(seconds, lowest, highest));
}

}  // namespace

float Bonus::Value() const { return elements.empty() ? defaultValue : elements.front().value; }

void Bonus::AddTimeBonus(float value, float seconds) {
    const BonusElement added{value, seconds};
    const auto same = std::find(elements.begin(), elements.end(), added);
    if (same != elements.end()) {
        same->timer += seconds;
        return;
    }
    elements.push_back(added);
    if (elements.size() == 1) {
        SetBackground(true);
        onStart.Invoke();
    }
}

void Bonus::TakeTime(float time) {
    if (elements.empty()) return;
    BonusElement& current = elements.front();
    current.timer -= time;
    UpdateTimerView();
    onChangeTimer.Invoke(TruncateToInt(elements.front().timer));
    // A subscriber may have changed the queue; look again.
    if (elements.empty() || elements.front().timer > 0.0f) return;
    elements.erase(elements.begin());
    if (!elements.empty()) {
        onStart.Invoke();
    } else {
        SetBackground(false);
        onFinish.Invoke();
    }
}

void Bonus::Save(std::string_view key) const {
    SaveManager::SetKey(CountKey(key), static_cast<int>(elements.size()));
    for (size_t i = 0; i < elements.size(); ++i) {
        const int index = static_cast<int>(i);
        SaveManager::SetKey(ValueKey(key, index), elements[i].value);
        SaveManager::SetKey(TimerKey(key, index), elements[i].timer);
    }
}

void Bonus::Load(std::string_view key) {
    const int count = SaveManager::GetKey(CountKey(key), 0);
    for (int i = 0; i < count; ++i) {
        const std::string valueKey = ValueKey(key, i);
        const std::string timerKey = TimerKey(key, i);
        if (!SaveManager::HasKey(valueKey) && !SaveManager::HasKey(timerKey)) {
            engine::Log::Warning("bonus", "{} counts {} elements but only {} are stored", CountKey(key), count, i);
            return;
        }
        const float value = SaveManager::GetKey(valueKey, 0.0f);
        const float timer = SaveManager::GetKey(timerKey, 0.0f);
        // Such an element never ends (a NaN time) or poisons every payment
        // (a NaN value); one without time left would only flash on and off.
        if (!std::isfinite(value) || !std::isfinite(timer) || timer <= 0.0f) {
            engine::Log::Warning("bonus", "skipping saved element {} of {}: value {}, timer {}", i, key, value, timer);
            continue;
        }
        AddTimeBonus(value, timer);
    }
}

namespace {

// Whole minutes and the seconds past them; only the overshoot of the last
// step can make the timer negative, and it reads as run out.
std::pair<int, int> ClockOf(float timer) {
    const float shown = timer > 0.0f ? timer : 0.0f;
    return {TruncateToInt(shown) / 60, TruncateToInt(std::fmod(shown, 60.0f))};
}

std::string ClockText(std::pair<int, int> clock) {
    return fmt::format("{}:{}{}", clock.first, clock.second <= 9 ? "0" : "", clock.second);
}

}  // namespace

std::string Bonus::TimerText(float timer) { return ClockText(ClockOf(timer)); }

std::string Bonus::CountKey(std::string_view key) { return fmt::format("{}NumberBonusElements", key); }

std::string Bonus::ValueKey(std::string_view key, int index) { return fmt::format("{}{}Value", key, index); }

std::string Bonus::TimerKey(std::string_view key, int index) { return fmt::format("{}{}Timer", key, index); }

void Bonus::UpdateTimerView() {
    engine::Text* view = timerView.Get();
    if (!view || elements.empty()) return;
    const auto [minutes, seconds] = ClockOf(elements.front().timer);
    if (view == timerShownOn_.Get() && minutes == shownMinutes_ && seconds == shownSeconds_) return;
    view->text = ClockText({minutes, seconds});
    timerShownOn_ = view;
    shownMinutes_ = minutes;
    shownSeconds_ = seconds;
}

void Bonus::SetBackground(bool shown) {
    if (engine::GameObject* object = background.Get()) object->SetActive(shown);
}

}  // namespace stratum
