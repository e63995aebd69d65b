// The digger character template and its dig effect, built in code: a
// low-poly figure about 0.7 cell tall (legs, body, head, two arms, a pickaxe
// in the right hand) with the five level hats hidden on its head, an animator
// with the states the digger's "stateIndex" selects, and the pose component
// that swings the limbs. The origin of the character is the point under its
// feet.
#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace stratum {

class DiggerModel {
public:
    // Names of the animator states, by "stateIndex" 0..3.
    static constexpr const char* WalkState = "Walk";
    static constexpr const char* ClimbState = "Climb";
    static constexpr const char* DigState = "Dig";
    static constexpr const char* StairsState = "Stairs";
    // Hats in story order: a helmet with a lamp, a straw hat, a fur hat, a
    // fire helmet, a crystal crown. The endless level wears any of them.
    static constexpr int HatCount = 5;

    // Places a digger under `parent` (nullptr: a scene root) at the parent's
    // origin; the caller positions it.
    static engine::GameObject& Create(engine::Transform* parent);
    // A puff of dust that swells, shrinks away and destroys itself.
    static engine::GameObject& DigEffect(engine::Transform* parent);

    // One swing per clip at "diggingSpeed" 1; the walking clips run at
    // "walkingSpeed".
    static engine::AnimatorController Controller();

    // Game seconds the dust puff swells and then shrinks.
    static constexpr float PuffGrowTime = 0.12f;
    static constexpr float PuffFadeTime = 0.45f;
};

}  // namespace stratum
