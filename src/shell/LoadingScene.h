// The scene the app starts in: a picture, a progress bar and "LOADING n%"
// while StartLoadingScreen loads the game scene. The device utilities live
// on one object kept across scene loads.
#pragma once

#include <filesystem>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace stratum {

class LoadingScene {
public:
    static constexpr const char* Name = "Loading";

    // Registers the scene; it loads `next` (the game scene "Main").
    static void Register(engine::World& world, const char* next);

    // The object "Device", kept across loads: the notch manager, the frame
    // time display, the screen kept awake, and screenshots into
    // `screenshots` (none when empty).
    static engine::GameObject& CreateDeviceObject(engine::World& world, const std::filesystem::path& screenshots);
};

}  // namespace stratum
