/*
 * Breaks every shape down into triangles that all pass through AddTriangle, which applies the
 * current transform and appends to one growing mesh. Boxes go there as quads, a beam as a box
 * under a temporary transform, prisms and balls as pieces computed around their centre. Each shape
 * orders its corners so that cross(b - a, c - a) points outward, which settles both winding and
 * normal. Build hands the mesh over and starts an empty one, but the transform stays in force.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine {

MeshBuilder::MeshBuilder(std::string name) : mesh_(std::make_shared<Mesh>()) { mesh_->name = std::move(name); }

// The normal is taken from the transformed points, so it stays right under a non-uniform scale
// without an inverse-transpose matrix. A mirroring transform turns winding and normal around
// together, and closed shapes then face inward.
void MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const Color& color) {
    const glm::vec3 pa = glm::vec3(transform_ * glm::vec4(a, 1.0f));
    const glm::vec3 pb = glm::vec3(transform_ * glm::vec4(b, 1.0f));
    const glm::vec3 pc = glm::vec3(transform_ * glm::vec4(c, 1.0f));
    glm::vec3 n = glm::cross(pb - pa, pc - pa);
    const float len = glm::length(n);
    // A triangle without area gets an up normal instead of a division by zero.
    n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    // Read before the vertices go in: the second triangle finds three there and gets indices 3, 4,
    // 5.
    const auto base = static_cast<uint32_t>(mesh_->vertices.size());
    for (const glm::vec3& p : {pa, pb, pc}) {
        mesh_->vertices.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->colors.push_back(color);
    }
    mesh_->indices.insert(mesh_->indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                          const Color& color) {
    // Split along a-c; if the corners are not in one plane, each half gets its own normal.
    AddTriangle(a, b, c, color);
    AddTriangle(a, c, d, color);
}

void MeshBuilder::AddBox(const glm::vec3& center, const glm::vec3& size, const Color& color) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 lo = center - h, hi = center + h;
    auto p = [&](int x, int y, int z) { return glm::vec3(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z); };
    AddQuad(p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0), color);  // top
    AddQuad(p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1), color);  // bottom
    AddQuad(p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1), color);  // +z
    AddQuad(p(1, 0, 0), p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), color);  // -z
    AddQuad(p(1, 0, 1), p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), color);  // +x
    AddQuad(p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0), color);  // -x
}

void MeshBuilder::AddBeam(const glm::vec3& p0, const glm::vec3& p1, float thickness, const Color& color) {
    const glm::vec3 axis = p1 - p0;
    const float length = glm::length(axis);
    if (!(length > 0.0f)) return;
    const glm::vec3 y = axis / length;
    // The sides come from crossing the axis with z, or with x for a beam
    // (nearly) along z, where that cross product would vanish.
    const glm::vec3 helper = std::abs(y.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, y));
    // With z as cross(x, y) the frame is a pure rotation, so the box's faces still point outward.
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 frame(1.0f);
    frame[0] = glm::vec4(x, 0.0f);
    frame[1] = glm::vec4(y, 0.0f);
    frame[2] = glm::vec4(z, 0.0f);
    frame[3] = glm::vec4((p0 + p1) * 0.5f, 1.0f);
    const glm::mat4 placed = transform_;
    // The frame acts first, then the caller's transform. A beam from (0, 0, 0) to (0, 4, 0) is a
    // box from -2 to 2 along the frame's y, centred at (0, 2, 0). Without the restore below, later
    // parts would land in the beam's frame.
    transform_ = placed * frame;
    AddBox({0, 0, 0}, {thickness, length, thickness}, color);
    transform_ = placed;
}

void MeshBuilder::AddPrism(const glm::vec3& baseCenter, float bottomRadius, float topRadius, float height,
                           int sides, const Color& color) {
    sides = std::max(3, sides);
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(sides);
    const glm::vec3 top = baseCenter + glm::vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        // Angles start at +z and turn towards +x, so four sides put the corners on the axes, not
        // the faces.
        const glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        const glm::vec3 b0 = baseCenter + d0 * bottomRadius, b1 = baseCenter + d1 * bottomRadius;
        const glm::vec3 t0 = top + d0 * topRadius, t1 = top + d1 * topRadius;
        if (topRadius > 0.0f) {
            AddQuad(b0, b1, t1, t0, color);
            AddTriangle(top, t0, t1, color);
        } else {
            AddTriangle(b0, b1, top, color);
        }
        if (bottomRadius > 0.0f) AddTriangle(baseCenter, b1, b0, color);
    }
}

void MeshBuilder::AddBall(const glm::vec3& center, float radius, const Color& color) {
    const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // The eight faces of an octahedron, each split into four.
    const int faces[8][3] = {{2, 4, 0}, {2, 0, 5}, {2, 5, 1}, {2, 1, 4}, {3, 0, 4}, {3, 5, 0}, {3, 1, 5}, {3, 4, 1}};
    for (const auto& f : faces) {
        const glm::vec3 a = axes[f[0]], b = axes[f[1]], c = axes[f[2]];
        // Pushing the edge midpoints out to unit length rounds the shape: (1, 1, 0) becomes about
        // (0.707, 0.707, 0). The 32 triangles take 96 vertices.
        const glm::vec3 ab = glm::normalize(a + b), bc = glm::normalize(b + c), ca = glm::normalize(c + a);
        auto s = [&](const glm::vec3& v) { return center + v * radius; };
        AddTriangle(s(a), s(ab), s(ca), color);
        AddTriangle(s(ab), s(b), s(bc), color);
        AddTriangle(s(ca), s(bc), s(c), color);
        AddTriangle(s(ab), s(bc), s(ca), color);
    }
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
    auto mesh = std::move(mesh_);
    mesh->MarkModified();
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = mesh->name;
    return mesh;
}

}  // namespace engine
