/*
 * Forwards static calls to the one attached clock, held as a plain pointer without ownership.
 * Attach must come before any getter or setter, and the clock must outlive its attachment. A
 * second Attach replaces the first, and setters change the clock itself, so its other users see
 * the new value.
 */
#include "engine/time/Time.h"

#include <cassert>

#include "engine/time/Clock.h"

namespace engine {
namespace {
Clock* attached = nullptr;

Clock& Current() {
    assert(attached && "no World's clock is attached");
    return *attached;
}
}  // namespace

void Time::Attach(Clock& clock) { attached = &clock; }
void Time::Detach() { attached = nullptr; }

float Time::timeScale() { return Current().timeScale; }
void Time::SetTimeScale(float scale) { Current().timeScale = scale; }
float Time::maximumDeltaTime() { return Current().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { Current().maximumDeltaTime = seconds; }
float Time::deltaTime() { return Current().DeltaTime(); }
float Time::unscaledDeltaTime() { return Current().UnscaledDeltaTime(); }
double Time::time() { return Current().GameTime(); }
double Time::unscaledTime() { return Current().RealTime(); }
uint64_t Time::frameCount() { return Current().FrameCount(); }

}  // namespace engine
