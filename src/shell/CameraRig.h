// Keeps the working row in view: the camera looks into the pit from above
// the +x/+z corner (the side whose walls are drawn) and follows the top row
// that still holds blocks, smoothly, in real time. A vertical drag on the
// play area looks up or down the pit and springs back after a while.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace stratum {

class LevelGenerator;

class CameraRig : public engine::Component {
public:
    // World units from the focus point.
    float distance = 32.0f;
    // Seconds (real) for most of a follow.
    float followTime = 0.6f;
    // Real seconds after a drag before the view springs back.
    float holdTime = 3.0f;

    // Moves the view by `canvasDelta` canvas units of vertical drag.
    void Pan(float canvasDelta);

    void Start() override;
    void LateUpdate() override;

private:
    void Place(float focusY);

    engine::Ref<LevelGenerator> generator_;
    float focusY_ = 0.0f;
    float pan_ = 0.0f;
    float sincePan_ = 1e9f;
};

}  // namespace stratum
