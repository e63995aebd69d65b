/*
 * Advances both time totals once per frame: by default, a 2 s stall adds 1/3 s of game time but 2
 * s of real time.
 */
#include "engine/time/Clock.h"

#include <algorithm>

namespace engine {

void Clock::Advance(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    const double capped = std::min(realDelta, static_cast<double>(maximumDeltaTime));
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    deltaTime_ = static_cast<float>(capped * timeScale);
    time_ += static_cast<double>(deltaTime_);
    realTime_ += realDelta;
    ++frameCount_;
}

}  // namespace engine
