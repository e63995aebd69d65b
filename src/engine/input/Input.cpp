/*
 * Collects pushed input in one shared state that game code reads back through static queries.
 * BeginFrame must run before a frame's pushes, since it drops the previous frame's events, pressed
 * keys and scroll. Active pointers, held keys and axes outlast the frame, until a release,
 * ReleaseAll or Reset changes them. There is no locking, so pushes and queries must not overlap
 * across threads.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace engine {
namespace {

struct InputState {
    std::vector<PointerEvent> events;
    std::vector<PointerEvent> active;
    std::vector<std::string> keys;
    std::vector<std::string> held;
    float scroll = 0.0f;
    std::vector<std::pair<std::string, float>> axes;
};

InputState& State() {
    static InputState state;
    // A static initialiser runs once, so the first use of the state subscribes a single time and
    // each world reset then clears the input.
    static const bool resetOnNewWorld = (World::OnReset().Subscribe([] { Input::Reset(); }), true);
    (void)resetOnNewWorld;
    return state;
}

}  // namespace

void Input::BeginFrame() {
    InputState& s = State();
    s.events.clear();
    s.keys.clear();
    s.scroll = 0.0f;
}

// The event list receives every event, but only a Down starts an active pointer, so a hovering
// mouse's moves stay out of that list. A repeated Down for an active id just updates its position,
// and the stored phase remains Down.
void Input::PushPointer(const PointerEvent& event) {
    InputState& s = State();
    s.events.push_back(event);
    auto it = std::find_if(s.active.begin(), s.active.end(),
                           [&](const PointerEvent& p) { return p.pointerId == event.pointerId; });
    if (event.phase == PointerPhase::Up) {
        if (it != s.active.end()) s.active.erase(it);
    } else if (it != s.active.end()) {
        it->position = event.position;
    } else if (event.phase == PointerPhase::Down) {
        s.active.push_back(event);
    }
}

void Input::PushKey(std::string key) {
    InputState& s = State();
    // `held` gets its copy before `key` is moved away. A repeated press adds no second held entry
    // but does count as down again in this frame.
    if (std::find(s.held.begin(), s.held.end(), key) == s.held.end()) s.held.push_back(key);
    s.keys.push_back(std::move(key));
}

// The pressed list is left alone: a key pressed and released within one frame still answers
// GetKeyDown, while GetKey is already false.
void Input::KeyUp(std::string_view key) {
    auto& held = State().held;
    held.erase(std::remove(held.begin(), held.end(), key), held.end());
}

void Input::PushScroll(float notches) { State().scroll += notches; }

void Input::SetAxis(std::string name, float value) {
    auto& axes = State().axes;
    for (auto& [axis, v] : axes)
        if (axis == name) {
            v = value;
            return;
        }
    axes.emplace_back(std::move(name), value);
}

void Input::ReleaseAll() {
    State().held.clear();
    State().axes.clear();
}

bool Input::GetKey(std::string_view key) {
    const auto& held = State().held;
    return std::find(held.begin(), held.end(), key) != held.end();
}

float Input::Scroll() { return State().scroll; }

float Input::GetAxis(std::string_view name) {
    for (const auto& [axis, v] : State().axes)
        if (axis == name) return v;
    return 0.0f;
}

// Both references are to the live lists, which later pushes, BeginFrame or Reset can change.
const std::vector<PointerEvent>& Input::PointerEvents() { return State().events; }
const std::vector<PointerEvent>& Input::ActivePointers() { return State().active; }

bool Input::GetKeyDown(std::string_view key) {
    const auto& keys = State().keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::AnyKeyDown() { return !State().keys.empty(); }

void Input::Reset() {
    InputState& s = State();
    s.events.clear();
    s.active.clear();
    s.keys.clear();
    s.held.clear();
    s.scroll = 0.0f;
    s.axes.clear();
}

}  // namespace engine
