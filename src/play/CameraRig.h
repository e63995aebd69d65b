// Keeps the working row and the diggers in view at any depth. The camera
// looks down into the pit from above the +x/+z corner (the side whose block
// faces are drawn) and descends with the working row, smoothly, in real time;
// the scenery cuts its near walls away a little below that row (see
// EnvironmentDecor), so nothing stands between the camera and the diggers.
// The distance frames the pit's width in portrait; in a landscape window,
// whose UI stands above and below the pit, the view is drawn back and
// lowered so the working row's block lies between the top bar and the
// upgrade keys. A warm lamp hangs over the working row (the diggers' helmet
// lamps, as it were), fading in as the pit deepens, so the dark lower
// strata still read. A vertical drag on the play area looks up the dug part
// of the pit (never below the working row, never above the surface) and
// eases back after a while; the mouse wheel, the Up and Down keys and a
// controller's left stick and pad move the view the same way.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class PointLight;
class RectTransform;
}  // namespace engine

namespace stratum {

class LevelGenerator;

class CameraRig : public engine::Component {
public:
    // Seconds (real) for most of a follow.
    float followTime = 0.6f;
    // Real seconds after a drag before the view eases back.
    float holdTime = 3.0f;
    // World units of the pit's width kept in view across the screen.
    float framedWidth = 14.5f;
    // World units kept in view from the pit's near edge to its far edge, up
    // the screen.
    float framedHeight = 21.0f;
    // In a landscape window the pit is framed below each of `framedUnder`
    // (the top bar, the pit's label) and above each of `framedOver` (the
    // upgrade keys), wherever the layout puts them. Set by the shell;
    // without them a landscape window is framed as a portrait one.
    std::vector<engine::Ref<engine::RectTransform>> framedUnder, framedOver;

    // Moves the view by `canvasDelta` canvas units of vertical drag.
    void Pan(float canvasDelta);
    // World height the view is centred on (the working row's top, plus the
    // drag), and the height of the working row's top.
    float FocusHeight() const { return focusY_ + pan_; }
    static float WorkingHeight(const LevelGenerator* generator);

    // The camera's distance from its focus for a screen of `aspect` (width
    // over height) and a vertical field of view of `fieldOfView` degrees.
    float Distance(float aspect, float fieldOfView) const;
    // Unit vector from the focus toward the camera.
    static glm::vec3 Direction();

    // A landscape framing: the camera's distance from its focus and how far
    // it is lowered along the view's up axis (world units).
    struct Framing {
        float distance = 0.0f;
        float lowered = 0.0f;
    };
    // The nearest framing that shows the working row's block of a pit of
    // `pitSize` columns between the heights `bottom` and `top` of the frame
    // (-1 at its foot, 1 at its head), centred between them, and within
    // `halfWidth` of the middle across (same measure).
    static Framing FrameBetween(glm::vec2 pitSize, float aspect, float fieldOfView, float bottom, float top,
                                float halfWidth);

    void Start() override;
    void LateUpdate() override;

private:
    void Place(float focusY);
    // The room between the framing widgets, as heights of the frame; false
    // when there is none to frame in.
    bool LandscapeRoom(float& bottom, float& top) const;

    struct FramingFor {
        glm::vec2 pitSize{0.0f};
        float aspect = 0.0f, fieldOfView = 0.0f, bottom = 0.0f, top = 0.0f;
        bool operator==(const FramingFor&) const = default;
    };
    FramingFor framedFor_;
    Framing framing_;

    engine::Ref<LevelGenerator> generator_;
    engine::Ref<engine::PointLight> lamp_;
    float focusY_ = 0.0f;
    float pan_ = 0.0f;
    float sincePan_ = 1e9f;
};

}  // namespace stratum
