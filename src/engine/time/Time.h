// Static view of the running World's clock, for game code.
#pragma once

#include <cstdint>

namespace engine {

class Clock;

class Time {
public:
    // The clock the view reads: the World attaches its own for its lifetime.
    static void Attach(Clock& clock);
    static void Detach();

    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // Scaled game seconds of this frame.
    static float deltaTime();
    // Real seconds of this frame.
    static float unscaledDeltaTime();
    // Scaled game seconds since the World started.
    static double time();
    // Real seconds since the World started.
    static double unscaledTime();
    static uint64_t frameCount();
};

}  // namespace engine
