// The composition root: registers the scene "Main" built from the designer
// data, with every reference between the managers wired here and nowhere else.
#pragma once

#include "shell/GameAssets.h"

namespace engine {
class World;
}

namespace stratum {

class GameScene {
public:
    static constexpr const char* Name = "Main";

    // `assets` must outlive the World's use of the scene.
    static void Register(engine::World& world, const GameAssets& assets);
};

}  // namespace stratum
