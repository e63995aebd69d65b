// A small animation state machine on an object: named parameters, states with
// clip lengths, transitions on parameter conditions, and a callback at every
// clip end. It drives no bones; the renderer poses procedural characters from
// the current state's name and phase, and game code hooks clip ends.
//
// Each Update, in this order: at most one transition is taken (the first, in
// declaration order, whose conditions all hold), then the current state's
// normalized time advances by frame seconds × Speed() × the state's rate /
// clip length, firing OnClipEnd for every clip end crossed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

// Game seconds (scaled by the time scale) or real seconds.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // clip seconds at rate 1; must be > 0
    bool loop = true;
    float speed = 1.0f;          // the state's own rate
    std::string speedParameter;  // float parameter multiplying the rate; empty for none

    static AnimatorState Looping(std::string name, float length, std::string speedParameter = {}) {
        AnimatorState s;
        s.name = std::move(name);
        s.length = length;
        s.speedParameter = std::move(speedParameter);
        return s;
    }
    static AnimatorState OneShot(std::string name, float length, std::string speedParameter = {}) {
        AnimatorState s = Looping(std::move(name), length, std::move(speedParameter));
        s.loop = false;
        return s;
    }
};

struct AnimatorCondition {
    enum class Kind { IntEquals, BoolEquals, Trigger };

    Kind kind = Kind::Trigger;
    std::string parameter;
    int intValue = 0;
    bool boolValue = true;

    static AnimatorCondition Equals(std::string parameter, int value) {
        return {Kind::IntEquals, std::move(parameter), value, true};
    }
    static AnimatorCondition If(std::string parameter, bool value = true) {
        return {Kind::BoolEquals, std::move(parameter), 0, value};
    }
    // Holds while the trigger is set; the transition that fires consumes it.
    static AnimatorCondition Triggered(std::string parameter) {
        return {Kind::Trigger, std::move(parameter), 0, true};
    }
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold; none: always
    // Also wait until the source state's normalized time reaches this (1 = the
    // end of a one-shot clip or of a loop's first pass).
    std::optional<double> exitTime;
    // Whether it may re-enter the state it leaves (restarting it); off, so an
    // any-state transition on a held parameter does not restart every frame.
    bool canTransitionToSelf = false;

    static AnimatorTransition Between(std::string from, std::string to, std::vector<AnimatorCondition> conditions = {}) {
        AnimatorTransition t;
        t.from = std::move(from);
        t.to = std::move(to);
        t.conditions = std::move(conditions);
        return t;
    }
    static AnimatorTransition FromAny(std::string to, std::vector<AnimatorCondition> conditions = {}) {
        return Between({}, std::move(to), std::move(conditions));
    }
    AnimatorTransition& AtExitTime(double normalizedTime) {
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& AllowingSelf() {
        canTransitionToSelf = true;
        return *this;
    }
};

struct AnimatorController {
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> transitions;
};

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(AnimatorController controller);

    // Replaces the state machine and enters its default state at time 0.
    // Parameters are kept. Bad entries are logged and left out.
    void SetController(AnimatorController controller);

    // Parameters of each kind live under their own names; an unknown name
    // reads as 0 / false.
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Playback multiplier for every state; 0 or below holds the clip.
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    // For an animator that only what is drawn reads (a character's limbs, a
    // prop): it is not advanced in a world nobody watches (World::Presented),
    // so its state and clip ends must not drive game logic.
    bool PosesOnly() const { return posesOnly_; }
    void SetPosesOnly(bool posesOnly);

    // Empty when the controller has no states.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return HasState() && CurrentStateName() == name; }
    // Since the state was entered, in clip lengths: the integer part counts
    // the clip ends passed.
    double NormalizedTime() const { return normalizedTime_; }
    // Where in the clip the pose is, 0..1: the fraction of the current loop,
    // or of the clip for a one-shot (held at 1 once it ended).
    float Phase() const;
    // Clip seconds of the current state at rate 1; 0 without states.
    float CurrentClipLength() const;

    // Jumps to `state` at `normalizedTime`; an unknown name is logged and ignored.
    void Play(std::string_view state, double normalizedTime = 0.0);

    // Fired with the state's name at each clip end: every loop end of a
    // looping state, once for a one-shot. A handler that changes the state
    // stops the ends still due this frame.
    Event<const std::string&> OnClipEnd;

    void Update() override;

private:
    // Parameters of one kind by slot: a name gets its slot the first time it
    // is set or named by the controller, reads 0 / false until set, and
    // keeps the slot, so the state machine reads them by index each frame.
    template <typename T>
    struct Slots {
        std::vector<std::string> names;
        std::vector<T> values;
        int Find(std::string_view name) const {
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == name) return static_cast<int>(i);
            return -1;
        }
        int Intern(std::string_view name) {
            const int found = Find(name);
            if (found >= 0) return found;
            names.emplace_back(name);
            values.push_back(T{});
            return static_cast<int>(names.size()) - 1;
        }
        T Get(std::string_view name) const {
            const int i = Find(name);
            return i < 0 ? T{} : values[static_cast<size_t>(i)];
        }
        void Set(std::string_view name, T value) { values[static_cast<size_t>(Intern(name))] = value; }
    };
    struct Condition {
        AnimatorCondition::Kind kind;
        int slot;  // in the kind's slots
        int intValue;
        bool boolValue;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        std::optional<double> exitTime;
        bool canTransitionToSelf;
    };

    bool HasState() const { return !states_.empty(); }
    int FindState(std::string_view name) const;
    bool Holds(const Condition& condition) const;
    void Enter(int state, double normalizedTime);
    void TakeTransition();
    void Advance(float seconds);

    std::vector<AnimatorState> states_;
    std::vector<int> speedSlots_;  // per state: its speed parameter's float slot, -1 for none
    std::vector<Transition> transitions_;
    int current_ = -1;
    double normalizedTime_ = 0.0;
    uint64_t entries_ = 0;  // bumped on every state entry, so clip-end handlers can be seen changing it

    Slots<int> ints_;
    Slots<float> floats_;
    Slots<bool> bools_;
    Slots<bool> triggers_;  // true while set

    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool posesOnly_ = false;
};

}  // namespace engine
