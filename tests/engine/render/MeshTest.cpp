// Normals computed from triangles, and list upkeep between rebuilds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

TEST(MeshTest, FacesWithOwnVerticesAreFlat) {
    // Two quads of a box corner, each with its own four vertices; the first
    // is twice as large as the second to show size does not tilt them.
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0},   // faces -z
                     {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}};  // faces -x
    mesh.indices = {1, 3, 0, 0, 3, 2, 5, 7, 4, 4, 7, 6};
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals.size(), 8u);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(mesh.normals[v], glm::vec3(0, 0, -1)) << v;
    for (int v = 4; v < 8; ++v) EXPECT_EQ(mesh.normals[v], glm::vec3(-1, 0, 0)) << v;
}

TEST(MeshTest, SharedVerticesAverageTheirTrianglesByArea) {
    Mesh mesh;
    // Vertex 0 is shared by a triangle facing +z (area 2) and one facing +x
    // (area 0.5).
    mesh.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 1, 0}, {0, 0, 1}};
    mesh.indices = {0, 1, 2, 0, 3, 4};
    mesh.RecalculateNormals();
    const glm::vec3 expected = glm::normalize(glm::vec3(0.5f, 0.0f, 2.0f));
    EXPECT_NEAR(mesh.normals[0].x, expected.x, 1e-6f);
    EXPECT_NEAR(mesh.normals[0].y, expected.y, 1e-6f);
    EXPECT_NEAR(mesh.normals[0].z, expected.z, 1e-6f);
    EXPECT_EQ(mesh.normals[1], glm::vec3(0, 0, 1));
    EXPECT_EQ(mesh.normals[4], glm::vec3(1, 0, 0));
}

TEST(MeshTest, DegenerateAndUnusedVerticesGetZeroNormals) {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}};
    mesh.indices = {0, 1, 2};
    mesh.RecalculateNormals();
    for (const glm::vec3& n : mesh.normals) EXPECT_EQ(n, glm::vec3(0.0f));
}

TEST(MeshTest, ClearKeepsCapacity) {
    Mesh mesh;
    mesh.vertices.assign(100, glm::vec3(1.0f));
    mesh.indices.assign(150, 0u);
    mesh.RecalculateNormals();
    mesh.Clear();
    EXPECT_TRUE(mesh.vertices.empty() && mesh.normals.empty() && mesh.indices.empty() && mesh.colors.empty());
    EXPECT_GE(mesh.vertices.capacity(), 100u);
    EXPECT_GE(mesh.indices.capacity(), 150u);
}

}  // namespace
}  // namespace engine
