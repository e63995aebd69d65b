// A perspective camera. Cameras draw in ascending depth; one that clears
// depth only draws over the ones before it (an overlay). Whether it draws is
// the component's enabled flag.
#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags { SolidColor, DepthOnly };

class Camera : public Component {
public:
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Draw order among cameras: lower first.
    float depth = 0.0f;
    // Bit n set: objects on layer n are drawn.
    uint32_t cullingMask = 0xFFFFFFFFu;
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    // World units from the camera.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // Whether objects on `layer` (0-31) are drawn by this camera.
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0; }
};

}  // namespace engine
