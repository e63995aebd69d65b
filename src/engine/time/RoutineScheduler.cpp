#include "engine/time/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/time/Clock.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Object* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto state = std::make_shared<RoutineState>();
    state->root = h;
    state->leaf = h;
    state->owner = owner;
    state->clock = &clock_;
    h.promise().state = state;
    routines_.push_back(state);
    Run(*state);  // up to its first wait, at once
    return RoutineHandle(state);
}

void RoutineScheduler::Run(RoutineState& state) {
    state.running = true;
    state.waitKind = WaitKind::None;
    state.leaf.resume();
    state.running = false;
    if (state.finished || state.stopped) state.DestroyFrames();
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->stopped) return;
    state->stopped = true;
    // A routine that stops itself is still on the stack; its frames go when it
    // next suspends (see Run).
    if (!state->running) state->DestroyFrames();
}

void RoutineScheduler::StopAllOf(const Object* owner) {
    // By index, without a copy of the list: a stopped routine's frames may
    // start others as they go (not visited: they are not this call's).
    const size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        if (routines_[i]->owner.Get() != owner) continue;
        const std::shared_ptr<RoutineState> s = routines_[i];
        Stop(s);
    }
}

void RoutineScheduler::StopAll() {
    for (const auto& s : std::vector(routines_)) Stop(s);
    routines_.clear();
}

bool RoutineScheduler::Due(const RoutineState& s) const {
    // A wait begun in frame 7 is first due in frame 8, even for zero seconds.
    if (clock_.FrameCount() <= s.suspendedFrame) return false;
    switch (s.waitKind) {
        case WaitKind::GameTime: return clock_.GameTime() >= s.wakeAt;
        case WaitKind::RealTime: return clock_.RealTime() >= s.wakeAt;
        case WaitKind::Frame: return true;
        case WaitKind::Condition: return !s.condition || s.condition();
        case WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::Resume() {
    // By index over the routines there are now; those started meanwhile are
    // appended and wait. Nothing but the erase below (and StopAll, never
    // called from a routine) frees a state, so no reference is taken.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        const std::shared_ptr<RoutineState>& listed = routines_[i];
        if (listed->finished || listed->stopped) continue;
        if (!listed->owner) {  // its component was destroyed
            Stop(listed);
            continue;
        }
        if (!Due(*listed)) continue;
        Run(*listed);  // the list may grow (and move) while it runs: no reference into it
    }
    std::erase_if(routines_, [](const auto& s) { return s->finished || s->stopped; });
}

}  // namespace engine
