// Where a finger goes to reach something on screen: the middle of a named UI
// object, provided a touch there reaches it and would react (it is shown and
// not transparent, no other widget lies on top of it, and it and the opacity
// groups above it are interactable: not while the UI fades), or a spot of the
// play area that no widget covers. The driver and the bot touch the game only
// through these points, so their clicks and taps go through the same
// hit-testing as a player's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace stratum {

class TouchPoints {
public:
    struct Result {
        std::optional<glm::vec2> pixel;  // window pixels, origin top-left
        std::string error;               // why there is none
    };

    // The object at the '/'-separated path of names from its root; a path
    // may also start at any object below a root (a screen or window of the
    // UI: "MainScreen/buttonWorker"), the first such object in creation order.
    // The object found is kept for the next call while it still answers the
    // path (alive, same names up its parents).
    static engine::GameObject* Find(engine::World& world, std::string_view path);
    static Result Widget(engine::World& world, std::string_view path);
    static Result Widget(engine::World& world, engine::GameObject& widget);
    // A spot no widget covers; a touch there goes to the play area. None when
    // widgets cover every spot tried.
    static std::optional<glm::vec2> FreeSpot(engine::World& world);
};

}  // namespace stratum
