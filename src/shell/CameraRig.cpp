/*
 * Eases a focus height towards the working row each LateUpdate(), adds the drag offset from Pan(),
 * and lets Place() set the camera from the sum.
 */
#include "shell/CameraRig.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "level/LevelGenerator.h"

namespace stratum {
namespace {

// World height of the top of the highest row that still holds a block.
float WorkingHeight(const LevelGenerator* g) {
    if (!g || g->TotalHeight() <= 0) return 0.0f;
    // The top of a full pit lies at height 0: of 10 rows, top row 9 gives 0 and row 4 gives -5.
    return static_cast<float>(g->GetLastLevel() + 1 - g->TotalHeight());
}

glm::vec2 PitCenter(const LevelGenerator* g) {
    if (!g) return {5.0f, 5.0f};
    return {static_cast<float>(g->size.x) * 0.5f, static_cast<float>(g->size.y) * 0.5f};
}

}  // namespace

void CameraRig::Pan(float canvasDelta) {
    const float depth = generator_ ? static_cast<float>(generator_->TotalHeight()) : 0.0f;
    // The limits are relative to focusY_, so the sum of both stays between the pit's floor and 4
    // units above its rim.
    pan_ = std::clamp(pan_ - canvasDelta * 0.02f, -depth - focusY_, 4.0f - focusY_);
    sincePan_ = 0.0f;
}

void CameraRig::Start() {
    generator_ = engine::FindObjectOfType<LevelGenerator>();
    focusY_ = WorkingHeight(generator_.Get());
    Place(focusY_);
}

void CameraRig::LateUpdate() {
    const float dt = engine::Time::unscaledDeltaTime();
    // The exponential makes the follow independent of frame rate; after followTime seconds about
    // 95% of the gap is closed (1 - e^-3).
    const float k = 1.0f - std::exp(-dt * 3.0f / std::max(followTime, 0.01f));
    focusY_ += (WorkingHeight(generator_.Get()) - focusY_) * k;
    sincePan_ += dt;
    if (sincePan_ > holdTime) pan_ += (0.0f - pan_) * k * 0.5f;
    Place(focusY_ + pan_);
}

void CameraRig::Place(float focusY) {
    const glm::vec2 c = PitCenter(generator_.Get());
    const glm::vec3 focus(c.x, focusY - 1.5f, c.y);
    const glm::vec3 direction = glm::normalize(glm::vec3(1.0f, 1.15f, 1.0f));
    const glm::vec3 eye = focus + direction * distance;
    transform().SetPosition(eye);
    transform().SetRotation(glm::quatLookAtLH(glm::normalize(focus - eye), glm::vec3(0, 1, 0)));
}

}  // namespace stratum
