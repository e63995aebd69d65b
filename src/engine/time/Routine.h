// Routines: C++20 coroutines started on a component and resumed by the World
// once per frame (after Update). Inside one:
//   co_await Wait(seconds);          // game seconds (scaled)
//   co_await WaitRealtime(seconds);  // real seconds, runs at time scale 0
//   co_await NextFrame();
//   co_await WaitUntil([&] { return done; });
//   co_await OtherRoutine();         // runs a nested routine to its end
// A wait never resumes in the frame it began. Stopping a routine destroys its
// frames (and nested ones); a routine that stops itself ends at its next wait.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>

#include "engine/core/Ref.h"

namespace engine {

class Clock;
class Object;

enum class WaitKind { None, GameTime, RealTime, Frame, Condition };

// Shared by the chain of nested coroutines of one started routine.
struct RoutineState {
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;  // the innermost suspended frame
    Ref<Object> owner;  // the component that started it
    const Clock* clock = nullptr;  // its scheduler's, for the waits
    WaitKind waitKind = WaitKind::None;
    double wakeAt = 0.0;
    uint64_t suspendedFrame = 0;
    std::function<bool()> condition;
    bool running = false;
    bool finished = false;
    bool stopped = false;

    ~RoutineState();
    void DestroyFrames();
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::shared_ptr<RoutineState> state;
        std::coroutine_handle<> continuation;
        bool faulted = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it nested, sharing the caller's lifetime.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    // Hands the frame over (used when starting it on a component).
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Returned by StartRoutine; empty once the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->finished && !s->stopped;
    }
    std::shared_ptr<RoutineState> State() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

// Base of the awaitables: records the wait on the routine's shared state.
struct RoutineWait {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline RoutineWait Wait(double gameSeconds) { return {WaitKind::GameTime, gameSeconds, {}}; }
inline RoutineWait WaitRealtime(double realSeconds) { return {WaitKind::RealTime, realSeconds, {}}; }
inline RoutineWait NextFrame() { return {WaitKind::Frame, 0.0, {}}; }
inline RoutineWait WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Condition, 0.0, std::move(condition)};
}

}  // namespace engine
