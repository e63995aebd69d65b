/*
 * Forwards each call to the clock of World::Current(), looked up anew every time, so the values
 * follow whichever World is current. The setters write the clock's fields directly; a new scale
 * shows in deltaTime() only after the next Clock::Advance.
 */
#include "engine/time/Time.h"

#include "engine/scene/World.h"

namespace engine {

float Time::timeScale() { return World::Current().clock().timeScale; }
void Time::SetTimeScale(float scale) { World::Current().clock().timeScale = scale; }
float Time::maximumDeltaTime() { return World::Current().clock().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { World::Current().clock().maximumDeltaTime = seconds; }
float Time::deltaTime() { return World::Current().clock().DeltaTime(); }
float Time::unscaledDeltaTime() { return World::Current().clock().UnscaledDeltaTime(); }
double Time::time() { return World::Current().clock().GameTime(); }
double Time::unscaledTime() { return World::Current().clock().RealTime(); }
uint64_t Time::frameCount() { return World::Current().clock().FrameCount(); }

}  // namespace engine
