// Poses the digger model from its animator: swings the arms and legs for
// walking, climbing and the stairs, and raises and brings down the pickaxe
// arm for digging, by the current state's clip phase. It only turns the child
// transforms about their joints (shoulders, hips) and bobs the body; the
// digger's own transform belongs to its moves.
#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"

namespace stratum {

class DiggerPose : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> body;  // carries the head
    engine::Ref<engine::GameObject> leftArm;
    engine::Ref<engine::GameObject> rightArm;  // holds the pickaxe
    engine::Ref<engine::GameObject> leftLeg;
    engine::Ref<engine::GameObject> rightLeg;

    // Greatest swings, in degrees.
    float walkSwing = 30.0f;
    float climbSwing = 45.0f;
    float pickRaise = 130.0f;  // the pickaxe arm drawn back
    float pickStrike = 20.0f;  // past the vertical at the blow
    float bodyBob = 0.015f;    // world units of the walking bob

    // After the animator has advanced this frame.
    void LateUpdate() override;

    // The pose for a state and clip phase (0..1); for tests and the pose
    // above. Unknown states stand at rest.
    void Apply(const std::string& state, float phase);

private:
    struct Rest {
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 position{0.0f};
        bool taken = false;
    };
    void TakeRest();
    static void Turn(const engine::Ref<engine::GameObject>& limb, const Rest& rest, float pitchDegrees);

    Rest bodyRest, leftArmRest, rightArmRest, leftLegRest, rightLegRest;
};

}  // namespace stratum
