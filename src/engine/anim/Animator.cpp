// The animator's state machine, parameters and clip clock.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// The maps compare with std::less<>, so find takes the string_view directly and no key string is
// built. A missing name gives a value-initialised result (0, 0.0f or false) and inserts nothing,
// which lets the const getters use it.
template <typename Map>
auto Lookup(const Map& map, std::string_view name) -> typename Map::mapped_type {
    auto it = map.find(name);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

// Builds an owning std::string only the first time a name is stored; later writes change the value
// in place.
template <typename Map, typename Value>
void Store(Map& map, std::string_view name, Value value) {
    auto it = map.find(name);
    if (it == map.end())
        map.emplace(std::string(name), value);
    else
        it->second = value;
}

}  // namespace

Animator::Animator(AnimatorController controller) { SetController(std::move(controller)); }

void Animator::SetController(AnimatorController controller) {
    // Enter also bumps this, but it is not reached when the new controller has no states. Counting
    // here makes a clip-end loop in Advance stop in that case too.
    ++entries_;
    states_.clear();
    transitions_.clear();
    for (AnimatorState& state : controller.states) {
        // FindState sees only the states kept so far, so the first of two equal names wins.
        if (state.name.empty() || FindState(state.name) >= 0) {
            Log::Warning("anim", "state '{}' is unnamed or repeated; left out", state.name);
            continue;
        }
        // The negated comparison also catches NaN, which would pass a plain `<= 0` test; isfinite
        // catches infinity.
        if (!(state.length > 0.0f) || !std::isfinite(state.length)) {
            Log::Warning("anim", "state '{}' has clip length {}; it plays as a one-shot that ends at once",
                         state.name, state.length);
            state.length = 0.0f;
            state.loop = false;
        }
        states_.push_back(std::move(state));
    }
    for (AnimatorTransition& t : controller.transitions) {
        // Names become indexes into states_ here, so that list must not be reordered afterwards.
        // An empty source turns into -1, the same value FindState gives for an unknown name, hence
        // the extra emptiness test below.
        const int from = t.from.empty() ? -1 : FindState(t.from);
        const int to = FindState(t.to);
        if ((!t.from.empty() && from < 0) || to < 0) {
            Log::Warning("anim", "transition '{}' -> '{}' names an unknown state; left out", t.from, t.to);
            continue;
        }
        transitions_.push_back({from, to, std::move(t.conditions), t.exitTime, t.canTransitionToSelf});
    }
    // Cleared before the early return, so a controller without states leaves no index or time from
    // the previous one.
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

void Animator::SetInteger(std::string_view name, int value) { Store(ints_, name, value); }
int Animator::GetInteger(std::string_view name) const { return Lookup(ints_, name); }
void Animator::SetFloat(std::string_view name, float value) { Store(floats_, name, value); }
float Animator::GetFloat(std::string_view name) const { return Lookup(floats_, name); }
void Animator::SetBool(std::string_view name, bool value) { Store(bools_, name, value); }
bool Animator::GetBool(std::string_view name) const { return Lookup(bools_, name); }

void Animator::SetTrigger(std::string_view name) {
    if (triggers_.find(name) == triggers_.end()) triggers_.emplace(name);
}

void Animator::ResetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end()) triggers_.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.find(name) != triggers_.end(); }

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

void Animator::Update() {
    if (!HasState()) return;
    // Runs before Advance, so a state entered this frame already moves by this frame's time.
    TakeTransition();
    Advance(updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    switch (condition.kind) {
        case AnimatorCondition::Kind::IntEquals: return GetInteger(condition.parameter) == condition.intValue;
        case AnimatorCondition::Kind::BoolEquals: return GetBool(condition.parameter) == condition.boolValue;
        case AnimatorCondition::Kind::Trigger: return IsTriggerSet(condition.parameter);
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
        // Compared with the total time since entry, not the phase, so an exit time of 2 on a loop
        // waits for two full passes.
        if (t.exitTime && normalizedTime_ < *t.exitTime) continue;
        bool holds = true;
        for (const AnimatorCondition& c : t.conditions) holds = holds && Holds(c);
        if (!holds) continue;
        // Triggers are consumed only once every condition has held; a trigger paired with a false
        // bool stays set for a later frame.
        for (const AnimatorCondition& c : t.conditions)
            if (c.kind == AnimatorCondition::Kind::Trigger) ResetTrigger(c.parameter);
        Enter(t.to, 0.0);
        return;
    }
}

void Animator::Advance(float seconds) {
    const AnimatorState& state = states_[static_cast<size_t>(current_)];
    // A speed parameter that was never set reads as 0 and therefore holds the clip.
    const float parameterRate = state.speedParameter.empty() ? 1.0f : GetFloat(state.speedParameter);
    const double rate = static_cast<double>(speed_) * state.speed * parameterRate;
    if (!(rate > 0.0) || !(seconds > 0.0f)) return;

    const double before = normalizedTime_;
    // With length 0.5, rate 2 and 0.1 seconds, the time grows by 0.4, so 0.9 becomes 1.3. A zero
    // length cannot be divided by, so the clip jumps straight to its end.
    const double after = state.length > 0.0f ? before + seconds * rate / state.length : std::max(before, 1.0);
    // Stored before any handler runs, so handlers read the new time and a Play made by one is not
    // overwritten.
    normalizedTime_ = after;

    double ends = 0.0;
    // A long frame can cross several ends: going from 0.9 to 3.1 gives 3 - 0 = 3 calls. A one-shot
    // counts only the step that crosses 1.
    if (state.loop)
        ends = std::floor(after) - std::floor(before);
    else if (before < 1.0 && after >= 1.0)
        ends = 1.0;
    // Handlers may replace the controller, so the name is held by value.
    const std::string name = state.name;
    // After a handler runs, `state` may refer to a destroyed element, so the loop relies only on
    // local copies and this count.
    const uint64_t entry = entries_;
    for (double i = 0.0; i < ends; i += 1.0) {
        OnClipEnd.Invoke(name);
        if (entries_ != entry) return;
    }
}

}  // namespace engine
