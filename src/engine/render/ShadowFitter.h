// Where the directional light's shadow map goes: an orthographic view along
// the light that holds every caster in depth, but across only the part of
// the scene some camera sees, at the texel size a map of `maxSize` over the
// whole scene would have. So a view of part of the scene shades fewer
// shadow texels, never coarser ones. Plain math, no GL.
#pragma once

#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct ShadowFit {
    glm::mat4 viewProj{1.0f};  // world to the map's clip space
    int width = 1, height = 1;  // texels
};

class ShadowFitter {
public:
    // `boundsMin`..`boundsMax`: world bounds of everything drawn (not empty).
    // `toLight`: unit, towards the light. `cameras`: the world-to-clip
    // matrices of the cameras that draw the scene; none: the whole scene.
    static ShadowFit Fit(const glm::vec3& boundsMin, const glm::vec3& boundsMax, const glm::vec3& toLight,
                         std::span<const glm::mat4> cameras, int maxSize);
};

}  // namespace engine
