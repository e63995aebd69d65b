// The composition root: registers the scene "Main" built from the designer
// data, with every reference between the managers wired here and nowhere else.
#pragma once

#include <functional>

#include "shell/GameAssets.h"

namespace engine {
class SceneSteps;
class World;
}

namespace stratum {

class ServiceClients;

class GameScene {
public:
    static constexpr const char* Name = "Main";

    // `assets` must outlive the World's use of the scene.
    // With `clients` (which must outlive the World), the scene gets its ads,
    // analytics and crash-report objects and the ad panel; without, ads stay
    // off and events are dropped.
    // `prepare` adds steps before the scene's own (the window's loading waits
    // there for work it started on worker threads).
    static void Register(engine::World& world, const GameAssets& assets, ServiceClients* clients = nullptr,
                         std::function<void(engine::SceneSteps&)> prepare = {});
};

}  // namespace stratum
