// Limb swings of the digger model by animator state and phase.
#include "diggers/DiggerPose.h"

#include <algorithm>
#include <cmath>

#include "diggers/DiggerModel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace stratum {

namespace {

constexpr float kTwoPi = 6.2831853f;

// 0 at a, 1 at b, smooth in between and clamped outside.
float Smooth(float a, float b, float t) {
    const float x = std::clamp((t - a) / (b - a), 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

}  // namespace

void DiggerPose::TakeRest() {
    const auto take = [](const engine::Ref<engine::GameObject>& limb, Rest& rest) {
        if (rest.taken) return;
        if (engine::GameObject* object = limb.Get()) {
            rest.rotation = object->transform().LocalRotation();
            rest.position = object->transform().LocalPosition();
            rest.taken = true;
        }
    };
    take(body, bodyRest);
    take(leftArm, leftArmRest);
    take(rightArm, rightArmRest);
    take(leftLeg, leftLegRest);
    take(rightLeg, rightLegRest);
}

// Positive pitch swings a hanging limb backward (toward -z, the character
// facing +z); negative swings it forward.
void DiggerPose::Turn(const engine::Ref<engine::GameObject>& limb, const Rest& rest, float pitchDegrees) {
    engine::GameObject* object = limb.Get();
    if (!object || !rest.taken) return;
    object->transform().SetLocalRotation(rest.rotation *
                                         glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1.0f, 0.0f, 0.0f)));
}

void DiggerPose::LateUpdate() {
    if (!gameObject().world().Presented()) {
        LateIdleUnpresented();
        return;
    }
    const engine::Animator* a = animator.Get();
    if (!a) return;
    Apply(a->CurrentStateName(), a->Phase());
}

void DiggerPose::Apply(const std::string& state, float phase) {
    TakeRest();
    float leftLegPitch = 0.0f, rightLegPitch = 0.0f, leftArmPitch = 0.0f, rightArmPitch = 0.0f, bob = 0.0f;
    const float wave = std::sin(phase * kTwoPi);

    if (state == DiggerModel::WalkState || state == DiggerModel::StairsState) {
        const float swing = state == DiggerModel::WalkState ? walkSwing : walkSwing * 0.7f;
        leftLegPitch = swing * wave;
        rightLegPitch = -leftLegPitch;
        leftArmPitch = -leftLegPitch * 0.8f;
        rightArmPitch = leftLegPitch * 0.8f;
        bob = bodyBob * std::fabs(wave);
    } else if (state == DiggerModel::ClimbState) {
        // Reaching up and pulling, knees high.
        leftLegPitch = -climbSwing * 0.5f * (1.0f + wave);
        rightLegPitch = -climbSwing * 0.5f * (1.0f - wave);
        leftArmPitch = -90.0f - climbSwing * 0.5f * wave;
        rightArmPitch = -90.0f + climbSwing * 0.5f * wave;
        bob = bodyBob * 2.0f * std::fabs(wave);
    } else if (state == DiggerModel::DigState) {
        // Drawn back slowly, then the blow lands at the end of the clip, when
        // the hit is dealt.
        const float raise = Smooth(0.0f, 0.7f, phase);
        const float strike = Smooth(0.7f, 0.95f, phase);
        rightArmPitch = -pickStrike + (pickRaise + pickStrike) * raise - (pickRaise + pickStrike) * strike;
        leftArmPitch = rightArmPitch * 0.5f;
        leftLegPitch = -10.0f;
        rightLegPitch = 10.0f;
    }

    Turn(leftLeg, leftLegRest, leftLegPitch);
    Turn(rightLeg, rightLegRest, rightLegPitch);
    Turn(leftArm, leftArmRest, leftArmPitch);
    Turn(rightArm, rightArmRest, rightArmPitch);
    if (engine::GameObject* b = body.Get(); b && bodyRest.taken)
        b->transform().SetLocalPosition(bodyRest.position + glm::vec3(0.0f, bob, 0.0f));
}

}  // namespace stratum
