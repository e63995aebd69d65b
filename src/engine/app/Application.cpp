/*
 * Drives the World one frame at a time, with input gathered and dispatched before the step so that
 * the same frame's logic and drawing can use it. Once the quit flag is set, frames, pauses and
 * resumes do nothing.
 */
#include "engine/app/Application.h"

#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

namespace engine {

Application::Application(World& world, std::unique_ptr<Platform> platform)
    : world_(world), platform_(platform ? std::move(platform) : std::make_unique<NullPlatform>()) {}

void Application::RunFrame(double realSeconds) {
    if (quit_) return;
    platform_->PollEvents(world_);
    EventSystem::Dispatch(world_);
    world_.Step(realSeconds);
    platform_->Render(world_);
}

void Application::RunFrames(long count, double realSeconds) {
    for (long i = 0; i < count && !quit_; ++i) RunFrame(realSeconds);
}

void Application::Pause() {
    if (paused_ || quit_) return;
    paused_ = true;
    world_.ApplicationPause(true);
}

void Application::Resume() {
    if (!paused_ || quit_) return;
    paused_ = false;
    world_.ApplicationPause(false);
}

void Application::Quit() {
    if (quit_) return;
    // Set before the World is told, so a nested Quit returns at once.
    quit_ = true;
    world_.ApplicationQuit();
}

}  // namespace engine
