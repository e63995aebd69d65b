// Beams: a box along any segment, straight along z included, with its faces
// turned outwards, nothing for a segment of no length, and placed by the
// builder's transform like every other part.
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Builds beams and boxes in one colour and measures the resulting meshes. Each vertex is split
// into a distance along the beam and a distance from its axis, so one set of checks serves every
// direction. Later tests cover a segment without length and a transform that stays set from one
// part to the next.
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

TEST(MeshBuilderTest, ABeamRunsFromEndToEndInAnyDirection) {
    struct Case {
        const char* what;
        glm::vec3 p0, p1;
    };
    const Case cases[] = {
        {"along x", {0, 0, 0}, {2, 0, 0}},
        {"along y", {1, 1, 1}, {1, 4, 1}},
        {"along z", {0, 0, 0}, {0, 0, 3}},
        {"along -z", {0, 1, 2}, {0, 1, -1}},
        {"nearly along z", {0, 0, 0}, {0.05f, -0.02f, 1}},
        {"slanting", {-1, 2, 0.5f}, {1, -1, 2}},
    };
    const float thickness = 0.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshBuilder builder;
        builder.AddBeam(c.p0, c.p1, thickness, kGrey);
        const auto mesh = builder.Build();
        // Triangles share no vertices: 6 faces x 2 triangles x 3 corners.
        ASSERT_EQ(mesh->vertices.size(), 36u) << "six faces of two triangles";
        const float length = glm::length(c.p1 - c.p0);
        const glm::vec3 axis = (c.p1 - c.p0) / length, middle = (c.p0 + c.p1) * 0.5f;
        // The minimum starts at the far end and the maxima at 0, so the vertices have to push them
        // to the values expected below.
        float lowest = length, highest = 0.0f, widest = 0.0f;
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            const glm::vec3 v = mesh->vertices[i], n = mesh->normals[i];
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << i;
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << i;
            const float along = glm::dot(v - c.p0, axis);
            lowest = std::min(lowest, along);
            highest = std::max(highest, along);
            // Removing the part along the axis leaves the offset from it, whose length is the
            // vertex's distance from the centre line.
            widest = std::max(widest, glm::length(v - c.p0 - axis * along));
        }
        EXPECT_NEAR(lowest, 0.0f, 1e-4f);
        EXPECT_NEAR(highest, length, 1e-4f);
        // The farthest points are the section's corners, half a diagonal out: 0.2 x 0.7071 =
        // 0.1414.
        EXPECT_NEAR(widest, thickness * std::sqrt(0.5f), 1e-4f) << "a square section, thickness across";
        // Every face looks away from the beam's middle.
        for (size_t t = 0; t < mesh->indices.size(); t += 3) {
            const glm::vec3 centroid = (mesh->vertices[mesh->indices[t]] + mesh->vertices[mesh->indices[t + 1]] +
                                        mesh->vertices[mesh->indices[t + 2]]) /
                                       3.0f;
            EXPECT_GT(glm::dot(mesh->normals[mesh->indices[t]], centroid - middle), 0.0f) << "triangle " << t / 3;
        }
    }
}

// Equal ends give no direction to normalise, so the builder must add no vertices rather than NaN
// ones.
TEST(MeshBuilderTest, ABeamOfNoLengthAddsNothing) {
    MeshBuilder builder;
    builder.AddBeam({1, 2, 3}, {1, 2, 3}, 0.5f, kGrey);
    EXPECT_TRUE(builder.Build()->vertices.empty());
}

TEST(MeshBuilderTest, ABeamIsPlacedByTheBuildersTransformAndKeepsIt) {
    MeshBuilder builder;
    builder.SetTransform(glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)));
    builder.AddBeam({0, 0, 0}, {0, 1, 0}, 0.2f, kGrey);
    // Added after the beam with no new SetTransform, so it lands around x = 10 only if the
    // transform was kept.
    builder.AddBox({0, 0, 0}, {1, 1, 1}, kGrey);
    const auto mesh = builder.Build();
    ASSERT_EQ(mesh->vertices.size(), 72u);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        // The first 36 vertices are the beam, half of 0.2 from its axis; the next 36 are the box,
        // half of its size 1 from the centre.
        const float half = i < 36 ? 0.1f : 0.5f;
        EXPECT_NEAR(mesh->vertices[i].x, 10.0f, half + 1e-5f) << i;
        EXPECT_NEAR(std::abs(mesh->vertices[i].x - 10.0f), half, 1e-5f) << i;
    }
}

}  // namespace
}  // namespace engine
