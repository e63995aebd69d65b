#include "play/CameraRig.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/PointLight.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "level/LevelGenerator.h"

namespace stratum {
namespace {

glm::vec2 PitCenter(const LevelGenerator* g) {
    if (!g) return {5.0f, 5.0f};
    return {static_cast<float>(g->size.x) * 0.5f, static_cast<float>(g->size.y) * 0.5f};
}

// Canvas units of drag per world unit of view.
constexpr float kDragPerUnit = 50.0f;
// World units of view a wheel notch moves, and a second of a held arrow key
// or a stick pushed all the way.
constexpr float kUnitsPerNotch = 1.0f;
constexpr float kUnitsPerSecond = 8.0f;
constexpr float kStickDeadZone = 0.25f;

// The wheel, the arrow keys and a controller's stick and pad, as canvas
// units of drag this frame: up (away, forward) looks up the pit as a drag
// down does.
float SteerFromInput(float dt) {
    using engine::Input;
    float units = Input::Scroll() * kUnitsPerNotch;
    float held = 0.0f;
    if (Input::GetKey("Up") || Input::GetKey("PadUp")) held += 1.0f;
    if (Input::GetKey("Down") || Input::GetKey("PadDown")) held -= 1.0f;
    const float stick = Input::GetAxis("PadLeftY");
    if (std::abs(stick) > kStickDeadZone) held -= stick;  // the stick's up is negative
    units += std::clamp(held, -1.0f, 1.0f) * kUnitsPerSecond * dt;
    return -units * kDragPerUnit;
}

}  // namespace

float CameraRig::WorkingHeight(const LevelGenerator* g) {
    if (!g || g->TotalHeight() <= 0) return 0.0f;
    return static_cast<float>(g->GetLastLevel() + 1 - g->TotalHeight());
}

glm::vec3 CameraRig::Direction() {
    // About 50 degrees above the horizon: steep enough to see the floor of a
    // deep pit over its cut near edge, shallow enough to read the walls.
    return glm::normalize(glm::vec3(1.0f, 1.7f, 1.0f));
}

float CameraRig::Distance(float aspect, float fieldOfView) const {
    const float tanHalf = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float byWidth = framedWidth * 0.5f / std::max(tanHalf * std::max(aspect, 0.1f), 0.01f);
    const float byHeight = framedHeight * 0.5f / std::max(tanHalf, 0.01f);
    return std::max(byWidth, byHeight);
}

void CameraRig::Pan(float canvasDelta) {
    // Dragging down (a negative canvas delta) pulls the view up the pit: from the working row to the
    // surface, nothing beyond.
    const float top = std::max(0.0f - focusY_, 0.0f);
    pan_ = std::clamp(pan_ - canvasDelta / kDragPerUnit, 0.0f, top);
    sincePan_ = 0.0f;
}

void CameraRig::Start() {
    generator_ = engine::FindObjectOfType<LevelGenerator>();
    engine::GameObject& lamp = engine::GameObject::Create("PitLamp");
    lamp_ = &lamp.AddComponent<engine::PointLight>();
    focusY_ = WorkingHeight(generator_.Get());
    Place(focusY_);
}

void CameraRig::LateUpdate() {
    if (!gameObject().world().Presented()) return;
    const float dt = engine::Time::unscaledDeltaTime();
    if (const float steer = SteerFromInput(dt); steer != 0.0f) Pan(steer);
    const float k = 1.0f - std::exp(-dt * 3.0f / std::max(followTime, 0.01f));
    focusY_ += (WorkingHeight(generator_.Get()) - focusY_) * k;
    sincePan_ += dt;
    if (sincePan_ > holdTime) pan_ += (0.0f - pan_) * k * 0.5f;
    // The dug range shrinks from below only when a level is rebuilt.
    pan_ = std::clamp(pan_, 0.0f, std::max(0.0f - focusY_, 0.0f));
    Place(focusY_ + pan_);
    if (engine::PointLight* lamp = lamp_.Get()) {
        const glm::vec2 c = PitCenter(generator_.Get());
        lamp->transform().SetPosition({c.x, focusY_ + 3.0f, c.y});
        lamp->range = 11.0f;
        // World units below the surface over which the lamp fades in.
        lamp->intensity = 0.6f * std::clamp(-focusY_ / 6.0f, 0.0f, 1.0f);
    }
}

void CameraRig::Place(float focusY) {
    const glm::vec2 c = PitCenter(generator_.Get());
    const glm::vec2 screen = engine::Canvas::ScreenSize();
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 0.5625f;
    const engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    const float fov = camera ? camera->fieldOfView : 48.0f;
    // The diggers stand on the working row; the view is centred a little
    // above it, so the strata of the walls behind them show too.
    const glm::vec3 focus(c.x, focusY + 0.5f, c.y);
    const glm::vec3 eye = focus + Direction() * Distance(aspect, fov);
    transform().SetPosition(eye);
    transform().SetRotation(glm::quatLookAtLH(glm::normalize(focus - eye), glm::vec3(0, 1, 0)));
}

}  // namespace stratum
