// Routes the frame's pointer events to the UI: each down goes to the top-most
// raycast target under it (later siblings and higher canvases on top), then up
// its parents to the first PointerHandler. A pointer that hits no widget goes
// to the play area handler, so taps and drags on empty space reach the game.
// A press of a pointer that is still held (its release was lost) first ends
// the old one: up, end of drag, no click.
// Runs at frame step (1), after the platform has filled Input.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

namespace engine {

class World;
class Component;
class GameObject;
class Canvas;

class EventSystem {
public:
    static void Dispatch(World& world);
    // Receives pointers that hit no widget; `handler` must also be a PointerHandler.
    static void SetPlayArea(Component* handler);
    // The widget object a pointer at `pixel` (window pixels) would hit, or nullptr.
    static GameObject* Raycast(World& world, glm::vec2 pixel);
    // Canvas units per the first canvas, for handlers that need them.
    static glm::vec2 ToCanvas(World& world, glm::vec2 pixel);
    // Movement beyond this many canvas units turns a press into a drag.
    static constexpr float DragThreshold = 12.0f;
};

}  // namespace engine
