// A triangle mesh as the renderer draws it: positions, per-vertex normals,
// optional vertex colours and a triangle index list. Plain data with no
// device state; a backend uploads it and re-uploads whenever Revision() has
// moved on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/math/Color.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    // One per vertex once RecalculateNormals has run; unit length.
    std::vector<glm::vec3> normals;
    // One per vertex, or empty for a mesh without vertex colours.
    std::vector<Color> colors;
    // Three per triangle, into vertices. A triangle (a, b, c) faces along
    // cross(b - a, c - a).
    std::vector<uint32_t> indices;

    // Empties the lists but keeps their capacity, so a rebuild of a similar
    // mesh does not allocate.
    void Clear();

    // Each vertex gets the normalised sum of the normals of the triangles
    // that use it. Faces that share no vertices come out flat-shaded.
    void RecalculateNormals();

    // Call after changing the lists in place; a backend compares revisions to
    // know its copy is stale.
    void MarkModified() { ++revision_; }
    uint64_t Revision() const { return revision_; }

private:
    uint64_t revision_ = 0;
};

}  // namespace engine
