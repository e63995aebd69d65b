// Culled-face meshing of one layer of the level grid.
#include "level/LayerMesher.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include <glm/vec3.hpp>

namespace stratum {

namespace {

// Appends one quad: corners A, B, C, D, then the triangles B, D, A and A, D,
// C. With the corners in the order the callers give, cross(D - B, A - B)
// points out of the block.
void EmitFace(engine::Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const auto n = static_cast<uint32_t>(mesh.vertices.size()) + 4;
    mesh.vertices.push_back(a);
    mesh.vertices.push_back(b);
    mesh.vertices.push_back(c);
    mesh.vertices.push_back(d);
    const uint32_t ia = n - 4, ib = n - 3, ic = n - 2, id = n - 1;
    mesh.indices.insert(mesh.indices.end(), {ib, id, ia, ia, id, ic});
}

}  // namespace

void LayerMesher::Build(const Grid3<int>& cells, const Grid3<int>& maxHealthCells, int firstIndexY, int lastIndexY,
                        bool hideBackSides, engine::Mesh& mesh) {
    assert(cells.GetLength(0) == maxHealthCells.GetLength(0) && cells.GetLength(1) == maxHealthCells.GetLength(1) &&
           cells.GetLength(2) == maxHealthCells.GetLength(2));
    mesh.Clear();
    mesh.name = MeshName;

    const int sizeX = cells.GetLength(0);
    const int totalHeight = cells.GetLength(1);
    const int sizeZ = cells.GetLength(2);
    const int yBegin = std::max(firstIndexY, 0);
    const int yEnd = std::min(lastIndexY, totalHeight);

    // A side neighbour shows through unless it is an intact block: no block,
    // or a damaged one drawn by its own block object.
    const auto showsThrough = [&](int x, int y, int z) { return cells.Get(x, y, z) < maxHealthCells.Get(x, y, z); };

    for (int y = yBegin; y < yEnd; ++y) {
        const auto fy = static_cast<float>(y);
        for (int x = 0; x < sizeX; ++x) {
            const auto fx = static_cast<float>(x);
            for (int z = 0; z < sizeZ; ++z) {
                const int health = cells.Get(x, y, z);
                if (health <= 0 || health != maxHealthCells.Get(x, y, z)) continue;
                const auto fz = static_cast<float>(z);
                const float x1 = fx + 1.0f, y1 = fy + 1.0f, z1 = fz + 1.0f;

                if (!hideBackSides && (x == 0 || showsThrough(x - 1, y, z))) {
                    EmitFace(mesh, {fx, fy, fz}, {fx, fy, z1}, {fx, y1, fz}, {fx, y1, z1});
                }
                if (x == sizeX - 1 || showsThrough(x + 1, y, z)) {
                    EmitFace(mesh, {x1, fy, fz}, {x1, y1, fz}, {x1, fy, z1}, {x1, y1, z1});
                }
                if (!hideBackSides && (z == 0 || showsThrough(x, y, z - 1))) {
                    EmitFace(mesh, {fx, fy, fz}, {fx, y1, fz}, {x1, fy, fz}, {x1, y1, fz});
                }
                if (z == sizeZ - 1 || showsThrough(x, y, z + 1)) {
                    EmitFace(mesh, {fx, fy, z1}, {x1, fy, z1}, {fx, y1, z1}, {x1, y1, z1});
                }
                // Only an empty cell uncovers the top: a damaged block above
                // still hides it.
                if (y == totalHeight - 1 || cells.Get(x, y + 1, z) == 0) {
                    EmitFace(mesh, {fx, y1, fz}, {fx, y1, z1}, {x1, y1, fz}, {x1, y1, z1});
                }
            }
        }
    }

    mesh.RecalculateNormals();
    mesh.MarkModified();
}

void LayerMesher::UpdateMesh(const Grid3<int>& cells, const Grid3<int>& maxHealthCells, const LayerData& layerData,
                             bool hideBackSides) {
    engine::MeshFilter* filter = layerData.meshFilter.Get();
    if (!filter) return;
    const std::shared_ptr<engine::Mesh>& current = filter->GetMesh();
    if (current && current.use_count() == 1) {
        Build(cells, maxHealthCells, layerData.firstIndexY, layerData.lastIndexY, hideBackSides, *current);
        return;
    }
    auto fresh = std::make_shared<engine::Mesh>();
    Build(cells, maxHealthCells, layerData.firstIndexY, layerData.lastIndexY, hideBackSides, *fresh);
    filter->SetMesh(std::move(fresh));
}

}  // namespace stratum
