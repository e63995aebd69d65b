// The seam between the frame loop and the device: events and input before the
// frame's game logic, drawing after it. Headless runs use NullPlatform; the
// desktop window implements the same interface.
#pragma once

namespace engine {

class World;

class Platform {
public:
    virtual ~Platform() = default;
    // Frame step (1): platform events, input, pointer events to the UI.
    virtual void PollEvents(World& world) = 0;
    // Frame step (9).
    virtual void Render(World& world) = 0;
    // True once the user asked to close (window closed, signal).
    virtual bool QuitRequested() const = 0;
};

class NullPlatform final : public Platform {
public:
    void PollEvents(World&) override {}
    void Render(World&) override {}
    bool QuitRequested() const override { return false; }
};

}  // namespace engine
