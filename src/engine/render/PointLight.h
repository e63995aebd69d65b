// A lamp: light from the object's position that fades out to nothing at
// `range` world units. One per scene is drawn (the first active one), with
// no shadows; it adds to the directional light.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class PointLight : public Component {
public:
    Color color{1.0f, 0.85f, 0.6f, 1.0f};
    float intensity = 1.0f;
    float range = 10.0f;  // world units
};

}  // namespace engine
