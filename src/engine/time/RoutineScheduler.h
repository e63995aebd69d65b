// Owns the running routines of a World and resumes those whose wait is over.
#pragma once

#include <memory>
#include <vector>

#include "engine/time/Routine.h"

namespace engine {

class Clock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    RoutineHandle Start(Object* owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAllOf(const Object* owner);
    void StopAll();
    // Resumes every routine whose wait is over; those started meanwhile wait
    // for the next frame.
    void Resume();
    size_t Count() const { return routines_.size(); }

    const Clock& clock() const { return clock_; }

private:
    void Run(RoutineState& state);
    bool Due(const RoutineState& state) const;

    const Clock& clock_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
