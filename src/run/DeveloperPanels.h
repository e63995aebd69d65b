// The developer overlay's panels (F1 in the window): frame figures, and the
// saved keys with the saved-keys object's three debug operations.
#pragma once

namespace engine {
class SdlPlatform;
class World;
}  // namespace engine

namespace stratum {

class DeveloperPanels {
public:
    // Draws with Dear ImGui; call inside the overlay's frame.
    static void Draw(engine::World& world, const engine::SdlPlatform& platform);
};

}  // namespace stratum
