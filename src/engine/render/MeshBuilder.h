// Builds low-poly models in code: boxes, beams, prisms and cones with a colour
// per part, flat-shaded (no shared vertices between faces). Characters, props,
// treasures and effects are made with it.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name = "Model");

    // Every part added from now on is placed by `transform` (model space).
    void SetTransform(const glm::mat4& transform) { transform_ = transform; }
    void ResetTransform() { transform_ = glm::mat4(1.0f); }

    // An axis-aligned box centred on `center` with full extents `size`.
    void AddBox(const glm::vec3& center, const glm::vec3& size, const Color& color);
    // A prism of `sides` around the y axis, from `baseY` up `height`;
    // topRadius 0 makes a cone (or pyramid).
    void AddPrism(const glm::vec3& baseCenter, float bottomRadius, float topRadius, float height, int sides,
                  const Color& color);
    // A box `thickness` square across with its long axis from p0 to p1, in
    // any direction (straight along z included); nothing when p0 is p1.
    void AddBeam(const glm::vec3& p0, const glm::vec3& p1, float thickness, const Color& color);
    // A low-poly ball (an octahedron split once).
    void AddBall(const glm::vec3& center, float radius, const Color& color);
    // One flat quad (a, b, c, d counter-clockwise seen from its front).
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const Color& color);
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const Color& color);

    std::shared_ptr<Mesh> Build();

private:
    std::shared_ptr<Mesh> mesh_;
    glm::mat4 transform_{1.0f};
};

}  // namespace engine
