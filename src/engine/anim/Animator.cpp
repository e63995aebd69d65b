// The animator's state machine, parameters and clip clock.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {
Animator::Animator(AnimatorController controller) { SetController(std::move(controller)); }

void Animator::SetController(AnimatorController controller) {
    ++entries_;
    states_.clear();
    speedSlots_.clear();
    transitions_.clear();
    for (AnimatorState& state : controller.states) {
        if (state.name.empty() || FindState(state.name) >= 0) {
            Log::Warning("anim", "state '{}' is unnamed or repeated; left out", state.name);
            continue;
        }
        if (!(state.length > 0.0f) || !std::isfinite(state.length)) {
            Log::Warning("anim", "state '{}' has clip length {}; it plays as a one-shot that ends at once",
                         state.name, state.length);
            state.length = 0.0f;
            state.loop = false;
        }
        speedSlots_.push_back(state.speedParameter.empty() ? -1 : floats_.Intern(state.speedParameter));
        states_.push_back(std::move(state));
    }
    for (AnimatorTransition& t : controller.transitions) {
        const int from = t.from.empty() ? -1 : FindState(t.from);
        const int to = FindState(t.to);
        if ((!t.from.empty() && from < 0) || to < 0) {
            Log::Warning("anim", "transition '{}' -> '{}' names an unknown state; left out", t.from, t.to);
            continue;
        }
        std::vector<Condition> conditions;
        for (const AnimatorCondition& c : t.conditions) {
            const int slot = c.kind == AnimatorCondition::Kind::IntEquals    ? ints_.Intern(c.parameter)
                             : c.kind == AnimatorCondition::Kind::BoolEquals ? bools_.Intern(c.parameter)
                                                                             : triggers_.Intern(c.parameter);
            conditions.push_back({c.kind, slot, c.intValue, c.boolValue});
        }
        transitions_.push_back({from, to, std::move(conditions), t.exitTime, t.canTransitionToSelf});
    }
    current_ = -1;
    normalizedTime_ = 0.0;
    if (states_.empty()) return;
    int initial = controller.defaultState.empty() ? 0 : FindState(controller.defaultState);
    if (initial < 0) {
        Log::Warning("anim", "default state '{}' does not exist; starting in '{}'", controller.defaultState,
                     states_.front().name);
        initial = 0;
    }
    Enter(initial, 0.0);
}

void Animator::SetInteger(std::string_view name, int value) { ints_.Set(name, value); }
int Animator::GetInteger(std::string_view name) const { return ints_.Get(name); }
void Animator::SetFloat(std::string_view name, float value) { floats_.Set(name, value); }
float Animator::GetFloat(std::string_view name) const { return floats_.Get(name); }
void Animator::SetBool(std::string_view name, bool value) { bools_.Set(name, value); }
bool Animator::GetBool(std::string_view name) const { return bools_.Get(name); }

void Animator::SetTrigger(std::string_view name) { triggers_.Set(name, true); }

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = triggers_.Find(name); i >= 0) triggers_.values[static_cast<size_t>(i)] = false;
}

bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.Get(name); }

const std::string& Animator::CurrentStateName() const {
    // A static gives the returned reference something that outlives the call.
    static const std::string none;
    return HasState() ? states_[static_cast<size_t>(current_)].name : none;
}

float Animator::Phase() const {
    if (!HasState()) return 0.0f;
    // A one-shot's time keeps growing after its end, so it is capped here: 1.7 reads as 1, while a
    // loop at 2.25 reads as 0.25.
    if (!states_[static_cast<size_t>(current_)].loop) return static_cast<float>(std::min(normalizedTime_, 1.0));
    return static_cast<float>(normalizedTime_ - std::floor(normalizedTime_));
}

float Animator::CurrentClipLength() const { return HasState() ? states_[static_cast<size_t>(current_)].length : 0.0f; }

void Animator::Play(std::string_view state, double normalizedTime) {
    const int index = FindState(state);
    if (index < 0) {
        Log::Warning("anim", "no state '{}' to play", state);
        return;
    }
    // Ends before the starting point are not fired: a loop started at 2.5 first reports when it
    // reaches 3, and a one-shot started at 1 or later reports none.
    Enter(index, normalizedTime < 0.0 ? 0.0 : normalizedTime);
}

void Animator::SetPosesOnly(bool posesOnly) {
    posesOnly_ = posesOnly;
    // Out of the frame loop while it was idle unwatched: it has work again.
    if (!posesOnly_) gameObject().world().ResumeUpdates(*this);
}

void Animator::Update() {
    if (!HasState()) return;
    if (posesOnly_ && !gameObject().world().Presented()) {
        IdleUnpresented();
        return;
    }
    TakeTransition();
    Advance(updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::Holds(const Condition& condition) const {
    const auto slot = static_cast<size_t>(condition.slot);
    switch (condition.kind) {
        case AnimatorCondition::Kind::IntEquals: return ints_.values[slot] == condition.intValue;
        case AnimatorCondition::Kind::BoolEquals: return bools_.values[slot] == condition.boolValue;
        case AnimatorCondition::Kind::Trigger: return triggers_.values[slot];
    }
    return false;
}

// Re-entering the current state counts as an entry too, which is how Advance notices a restart
// that leaves current_ unchanged.
void Animator::Enter(int state, double normalizedTime) {
    current_ = state;
    normalizedTime_ = normalizedTime;
    ++entries_;
}

void Animator::TakeTransition() {
    for (const Transition& t : transitions_) {
        if (t.from >= 0 && t.from != current_) continue;
        if (t.to == current_ && !t.canTransitionToSelf) continue;
        if (t.exitTime && normalizedTime_ < *t.exitTime) continue;
        bool holds = true;
        for (const Condition& c : t.conditions) holds = holds && Holds(c);
        if (!holds) continue;
        for (const Condition& c : t.conditions)
            if (c.kind == AnimatorCondition::Kind::Trigger) triggers_.values[static_cast<size_t>(c.slot)] = false;
        Enter(t.to, 0.0);
        return;
    }
}

void Animator::Advance(float seconds) {
    const AnimatorState& state = states_[static_cast<size_t>(current_)];
    const int speedSlot = speedSlots_[static_cast<size_t>(current_)];
    const float parameterRate = speedSlot < 0 ? 1.0f : floats_.values[static_cast<size_t>(speedSlot)];
    const double rate = static_cast<double>(speed_) * state.speed * parameterRate;
    if (!(rate > 0.0) || !(seconds > 0.0f)) return;

    const double before = normalizedTime_;
    const double after = state.length > 0.0f ? before + seconds * rate / state.length : std::max(before, 1.0);
    normalizedTime_ = after;

    double ends = 0.0;
    if (state.loop)
        ends = std::floor(after) - std::floor(before);
    else if (before < 1.0 && after >= 1.0)
        ends = 1.0;
    // Handlers may replace the controller, so the name is held by value.
    const std::string name = state.name;
    const uint64_t entry = entries_;
    for (double i = 0.0; i < ends; i += 1.0) {
        OnClipEnd.Invoke(name);
        if (entries_ != entry) return;
    }
}

}  // namespace engine
