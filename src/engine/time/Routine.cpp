/*
 * Links nested coroutines into one chain and records what the chain waits for. Awaiting a routine
 * passes the shared state down and runs the child at once; its end resumes the parent directly. A
 * wait stores the innermost frame and its wake condition in that state, which the scheduler reads
 * to resume it.
 */
#include "engine/time/Routine.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/time/Clock.h"

namespace engine {

RoutineState::~RoutineState() { DestroyFrames(); }

void RoutineState::DestroyFrames() {
    if (root) {
        auto r = root;
        // Both handles are cleared before destroy, so a nested call made by a local's destructor
        // finds no root and does nothing.
        root = {};
        leaf = {};
        r.destroy();  // nested frames are owned by their parents and go with it
    }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // After an exception the parent is not resumed: the whole chain counts as finished, and its
    // frames are destroyed once control is back in the scheduler.
    if (p.continuation && !p.faulted) return p.continuation;
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    faulted = true;
    if (state) state->finished = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine", "routine threw: {}", e.what());
    } catch (...) {
        Log::Error("routine", "routine threw a non-standard exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    return handle_;
}

void RoutineWait::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state.get();
    if (!s || !s->clock) return;  // a routine resumed by hand outside a scheduler
    const Clock& clock = *s->clock;
    s->leaf = h;
    s->waitKind = kind;
    s->suspendedFrame = clock.FrameCount();
    s->condition = condition;
    // A 2 second wait begun at game time 10 wakes at 12.
    if (kind == WaitKind::GameTime) s->wakeAt = clock.GameTime() + seconds;
    if (kind == WaitKind::RealTime) s->wakeAt = clock.RealTime() + seconds;
}

}  // namespace engine
