// The directional light: its direction is the object's forward axis. One per
// scene is drawn (the first active one); shadows come from a shadow map.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    // Light that reaches faces turned away from the sun (sky bounce).
    Color ambient{0.45f, 0.48f, 0.55f, 1.0f};
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.6f;
};

}  // namespace engine
