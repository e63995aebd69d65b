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
#include "engine/ui/RectTransform.h"
#include "level/LevelGenerator.h"
#include "ui/PortraitColumn.h"

namespace stratum {
namespace {

glm::vec2 PitCenter(const LevelGenerator* g) {
    if (!g) return {5.0f, 5.0f};
    return {static_cast<float>(g->size.x) * 0.5f, static_cast<float>(g->size.y) * 0.5f};
}

// The view is centred this far above the working row's top (world units).
constexpr float kFocusLift = 0.5f;
// In landscape: the gap kept between the pit and the widgets around it, and
// the share of the frame's half width the pit may take, clear of the side
// buttons (heights and widths of the frame, -1..1).
constexpr float kLandscapeGap = 0.03f;
constexpr float kLandscapeHalfWidth = 0.7f;
// Less room than this between the widgets frames the pit as in portrait.
constexpr float kLeastRoom = 0.2f;

// The view's up axis for the fixed direction.
glm::vec3 ViewUp() {
    const glm::vec3 forward = -CameraRig::Direction();
    return glm::normalize(glm::vec3(0, 1, 0) - forward.y * forward);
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

CameraRig::Framing CameraRig::FrameBetween(glm::vec2 pitSize, float aspect, float fieldOfView, float bottom,
                                           float top, float halfWidth) {
    const glm::vec3 forward = -Direction();
    const glm::vec3 up = ViewUp();
    const glm::vec3 across = glm::cross(up, forward);
    const float tanHalf = std::max(std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f), 0.01f);
    aspect = std::max(aspect, 0.1f);
    // The working row's block about the focus, in the view's axes: depth
    // (before the distance is added), height and offset across.
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p((i & 1 ? 0.5f : -0.5f) * pitSize.x, (i & 2 ? 0.0f : -1.0f) - kFocusLift,
                          (i & 4 ? 0.5f : -0.5f) * pitSize.y);
        corners[i] = {glm::dot(p, forward), glm::dot(p, up), glm::dot(p, across)};
    }
    // The block's lowest and highest frame heights and its widest reach at
    // a distance and a lowering: lowering the camera raises every point.
    struct Extent {
        float low, high, wide;
    };
    const auto extent = [&](float distance, float lowered) {
        Extent e{1e9f, -1e9f, 0.0f};
        for (const glm::vec3& c : corners) {
            const float depth = (c.x + distance) * tanHalf;
            e.low = std::min(e.low, (c.y + lowered) / depth);
            e.high = std::max(e.high, (c.y + lowered) / depth);
            e.wide = std::max(e.wide, std::abs(c.z) / (depth * aspect));
        }
        return e;
    };
    const float middle = (bottom + top) * 0.5f;
    const auto centred = [&](float distance) {
        float lo = -distance, hi = distance;
        for (int i = 0; i < 40; ++i) {
            const float mid = (lo + hi) * 0.5f;
            const Extent e = extent(distance, mid);
            ((e.low + e.high) * 0.5f < middle ? lo : hi) = mid;
        }
        return (lo + hi) * 0.5f;
    };
    // The nearest distance at which the centred block fits; the far end
    // of the search fits any room worth framing in.
    float nearest = 0.0f;
    for (const glm::vec3& c : corners) nearest = std::max(nearest, 1.0f - c.x);
    float lo = nearest, hi = nearest + 1000.0f;
    for (int i = 0; i < 40; ++i) {
        const float mid = (lo + hi) * 0.5f;
        const Extent e = extent(mid, centred(mid));
        (e.high - e.low <= top - bottom && e.wide <= halfWidth ? hi : lo) = mid;
    }
    return {hi, centred(hi)};
}

bool CameraRig::LandscapeRoom(float& bottom, float& top) const {
    // A widget's rectangle as heights of the frame, through its own canvas.
    const auto heights = [](const engine::RectTransform& rect, float& low, float& high) {
        const engine::Canvas* canvas = nullptr;
        for (const engine::Transform* t = &rect.transform(); t && !canvas; t = t->Parent())
            canvas = t->gameObject().GetComponent<engine::Canvas>();
        const float height = canvas ? canvas->CanvasSize().y : 0.0f;
        if (height <= 0.0f) return false;
        const engine::Rect r = rect.CanvasRect();
        low = r.min.y / height * 2.0f - 1.0f;
        high = r.Max().y / height * 2.0f - 1.0f;
        return true;
    };
    bottom = -1.0f;
    top = 1.0f;
    bool any = false;
    float low = 0.0f, high = 0.0f;
    for (const auto& widget : framedUnder)
        if (widget && heights(*widget, low, high)) top = std::min(top, low), any = true;
    for (const auto& widget : framedOver)
        if (widget && heights(*widget, low, high)) bottom = std::max(bottom, high), any = true;
    bottom += kLandscapeGap;
    top -= kLandscapeGap;
    return any && top - bottom >= kLeastRoom;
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
    const glm::vec3 focus(c.x, focusY + kFocusLift, c.y);
    float bottom = 0.0f, top = 0.0f;
    if (PortraitColumn::Landscape(screen) && LandscapeRoom(bottom, top)) {
        const FramingFor wanted{c * 2.0f, aspect, fov, bottom, top};
        if (!(wanted == framedFor_)) {
            framing_ = FrameBetween(wanted.pitSize, aspect, fov, bottom, top, kLandscapeHalfWidth);
            framedFor_ = wanted;
        }
        transform().SetPosition(focus + Direction() * framing_.distance - ViewUp() * framing_.lowered);
        transform().SetRotation(glm::quatLookAtLH(-Direction(), glm::vec3(0, 1, 0)));
        return;
    }
    const glm::vec3 eye = focus + Direction() * Distance(aspect, fov);
    transform().SetPosition(eye);
    transform().SetRotation(glm::quatLookAtLH(glm::normalize(focus - eye), glm::vec3(0, 1, 0)));
}

}  // namespace stratum
