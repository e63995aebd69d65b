// A haptic motor on the desktop: a game controller's rumble. Strength runs
// from 0 to 1; durations are real milliseconds.
#pragma once

#include <cstdint>

namespace engine {

class Rumble {
public:
    virtual ~Rumble() = default;
    // Replaces whatever runs now. False when no motor took it.
    virtual bool Play(float strength, uint32_t milliseconds) = 0;
    virtual void Stop() = 0;
};

}  // namespace engine
