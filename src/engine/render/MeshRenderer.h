// Draws the mesh of its object's MeshFilter with its own material. Whether it
// draws is the component's enabled flag.
#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
public:
    // Owned by this renderer: changing it changes this object only.
    Material material;
    // Whether the mesh throws a shadow from the directional light.
    bool castShadows = true;
    bool receiveShadows = true;
};

}  // namespace engine
