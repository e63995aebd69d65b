// The frame clock of one World: scaled game time and unscaled real time.
// Seconds are double for the running totals (a long session must not lose
// frames to float precision) and float for per-frame deltas.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    // Advances one frame by `realDelta` real seconds. The real delta fed to the
    // scaled clock is capped at maximumDeltaTime so a stall does not teleport
    // the game; the unscaled clock takes it uncapped.
    void Advance(double realDelta);

    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;

    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double GameTime() const { return time_; }
    double RealTime() const { return realTime_; }
    uint64_t FrameCount() const { return frameCount_; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double realTime_ = 0.0;
    uint64_t frameCount_ = 0;
};

}  // namespace engine
