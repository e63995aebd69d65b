// Mesh list upkeep and normals from triangles.
#include "engine/render/Mesh.h"

#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    indices.clear();
}

void Mesh::RecalculateNormals() {
    assert(indices.size() % 3 == 0);
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        assert(a < vertices.size() && b < vertices.size() && c < vertices.size());
        // Area-weighted: a large triangle pulls a shared vertex harder.
        const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float length = glm::length(n);
        // A vertex of degenerate triangles only keeps a zero normal, never NaN.
        if (length > 0.0f) n /= length;
    }
}

}  // namespace engine
