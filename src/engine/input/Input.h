// Input of the current frame: pointers (mouse = pointer 0, touches 1..n) and
// the keys pressed this frame. The platform fills it at frame step (1); the
// headless driver injects into it the same way, so taps and clicks take one
// path through the game.
#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0.0f};  // window pixels, origin top-left
};

class Input {
public:
    // Called by the platform before each frame's events.
    static void BeginFrame();

    static void PushPointer(const PointerEvent& event);
    static void PushKey(std::string key);

    // This frame's pointer events, in arrival order.
    static const std::vector<PointerEvent>& PointerEvents();
    // Pointers held down now, with their latest positions.
    static const std::vector<PointerEvent>& ActivePointers();
    // Key names as the platform reports them ("P", "Space", "Escape").
    static bool GetKeyDown(std::string_view key);

    static void Reset();
};

}  // namespace engine
