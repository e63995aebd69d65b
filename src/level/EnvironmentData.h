// The scene dressing of a level, on the placed copy of its environment
// template: where diggers appear and the walks in and out of the pit.
#pragma once

#include <glm/vec2.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/core/Ref.h"
#include "level/LevelData.h"

namespace stratum {

class EnvironmentData : public engine::Component {
public:
    glm::ivec2 spawnPoint{0, 0};  // (x, z) column
    CharacterPath pathIn;         // spawn point to the stairs down
    CharacterPath pathOut;        // listed from the spawn side; walked last to first
    // The level's clock prop; its object is hidden unless an automatic-wake
    // bonus runs. Trigger "play" sets it going.
    engine::Ref<engine::Animator> clock;
};

}  // namespace stratum
