// The frame loop around a World: steps frames of a given real length (the
// headless runs use a fixed step so they are exact and repeatable) and
// delivers pause, resume and quit to the components, which save on them.
#pragma once

#include <memory>

#include "engine/app/Platform.h"

namespace engine {

class World;

class Application {
public:
    Application(World& world, std::unique_ptr<Platform> platform = std::make_unique<NullPlatform>());

    // One frame: platform events, the World's frame, drawing.
    void RunFrame(double realSeconds);
    // `count` frames of `realSeconds` each.
    void RunFrames(long count, double realSeconds);

    // Pausing twice (or resuming twice) delivers once.
    void Pause();
    void Resume();
    bool Paused() const { return paused_; }
    // Delivers OnApplicationQuit (the store is flushed, synced). Idempotent.
    void Quit();
    bool HasQuit() const { return quit_; }

    World& world() { return world_; }
    Platform& platform() { return *platform_; }

private:
    World& world_;
    std::unique_ptr<Platform> platform_;
    bool paused_ = false;
    bool quit_ = false;
};

}  // namespace engine
