// The strike effect: a bright jagged bolt from high above down onto the top
// of the struck block, a flash where it lands and a spray of sparks. Placed
// at the cell's lower corner; the bolt lands on the middle of the cell's top.
// Its tweens run in game time; the caller destroys the object.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace stratum {

class LightningEffect {
public:
    // World units above the block top where the bolt starts.
    static constexpr float BoltHeight = 14.0f;
    // Game seconds the bolt and the flash take to fade.
    static constexpr float FadeTime = 0.35f;

    static engine::GameObject& Create(engine::Transform* parent);
};

}  // namespace stratum
