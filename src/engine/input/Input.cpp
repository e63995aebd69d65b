/*
 * Gathers pointer events and key presses in one shared state that the static Input methods read
 * and change. BeginFrame must run before the frame's pushes, since it empties the events and keys;
 * held pointers survive it until their Up event or a Reset.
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
};

InputState& State() {
    static InputState state;
    // A function-local static, so the first use of State() subscribes exactly once.
    static const bool resetOnNewWorld = (World::OnReset().Subscribe([] { Input::Reset(); }), true);
    (void)resetOnNewWorld;
    return state;
}

}  // namespace

void Input::BeginFrame() {
    InputState& s = State();
    s.events.clear();
    s.keys.clear();
}

void Input::PushPointer(const PointerEvent& event) {
    InputState& s = State();
    s.events.push_back(event);
    auto it = std::find_if(s.active.begin(), s.active.end(),
                           [&](const PointerEvent& p) { return p.pointerId == event.pointerId; });
    if (event.phase == PointerPhase::Up) {
        if (it != s.active.end()) s.active.erase(it);
    } else if (it != s.active.end()) {
        // Only the position changes, so a held pointer's entry keeps the Down phase it was added
        // with. A Move from a pointer that is not held appears in the frame's events alone.
        it->position = event.position;
    } else if (event.phase == PointerPhase::Down) {
        s.active.push_back(event);
    }
}

void Input::PushKey(std::string key) { State().keys.push_back(std::move(key)); }

const std::vector<PointerEvent>& Input::PointerEvents() { return State().events; }
const std::vector<PointerEvent>& Input::ActivePointers() { return State().active; }

bool Input::GetKeyDown(std::string_view key) {
    const auto& keys = State().keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Input::Reset() {
    InputState& s = State();
    s.events.clear();
    s.active.clear();
    s.keys.clear();
}

}  // namespace engine
