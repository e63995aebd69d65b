// Input of the current frame: pointers (mouse = pointer 0, touches 1..n),
// the keys pressed this frame and those held down, the mouse wheel's turn
// and a game controller's sticks. A controller's buttons are keys named
// "PadA", "PadB", "PadX", "PadY", "PadStart", "PadBack", "PadUp", "PadDown",
// "PadLeft", "PadRight", "PadLeftShoulder", "PadRightShoulder". The platform fills it at frame step (1); the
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
    // A key pressed: down this frame, and held until KeyUp.
    static void PushKey(std::string key);
    static void KeyUp(std::string_view key);
    // Wheel notches turned this frame; positive away from the player.
    static void PushScroll(float notches);
    // A stick's position, -1..1 (up and left negative), until set again.
    static void SetAxis(std::string name, float value);
    // Lets go of every key and centres every stick (the window lost focus,
    // so their releases will not come).
    static void ReleaseAll();

    // This frame's pointer events, in arrival order.
    static const std::vector<PointerEvent>& PointerEvents();
    // Pointers held down now, with their latest positions.
    static const std::vector<PointerEvent>& ActivePointers();
    // Key names as the platform reports them ("P", "Space", "Escape").
    static bool GetKeyDown(std::string_view key);
    // Whether any key went down this frame (most frames none does).
    static bool AnyKeyDown();
    // Whether the key is held down now.
    static bool GetKey(std::string_view key);
    static float Scroll();
    // "PadLeftY", "PadLeftX", ...; 0 when never set.
    static float GetAxis(std::string_view name);

    static void Reset();
};

}  // namespace engine
