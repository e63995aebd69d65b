// Culled-face meshing of one layer of the level grid.
#include "level/LayerMesher.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <utility>

#include <glm/vec3.hpp>

namespace stratum {

namespace {

// Appends one quad: corners A, B, C, D, then the triangles B, D, A and A, D,
// C. With the corners in the order the callers give, cross(D - B, A - B)
// points out of the block: that is `normal`, the axis the face looks along.
// Writing it here gives exactly what normals computed from the two
// triangles give (the face shares no vertex), without a square root per
// vertex on every rebuild.
void EmitFace(engine::Mesh& mesh, glm::vec3 normal, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const auto n = static_cast<uint32_t>(mesh.vertices.size()) + 4;
    mesh.vertices.push_back(a);
    mesh.vertices.push_back(b);
    mesh.vertices.push_back(c);
    mesh.vertices.push_back(d);
    for (int i = 0; i < 4; ++i) mesh.normals.push_back(normal);
    const uint32_t ia = n - 4, ib = n - 3, ic = n - 2, id = n - 1;
    mesh.indices.push_back(ib);
    mesh.indices.push_back(id);
    mesh.indices.push_back(ia);
    mesh.indices.push_back(ia);
    mesh.indices.push_back(id);
    mesh.indices.push_back(ic);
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
    if (yBegin >= yEnd || sizeX == 0 || sizeZ == 0) {
        mesh.MarkModified();
        return;
    }

    // The cell tests of one line (fixed x and y, every z), read once and
    // kept for the neighbouring lines instead of asking the grids again for
    // every face. A side neighbour shows through when its health is below
    // full: no block, or a damaged one drawn by its own block object. An
    // intact block has its full health. The flags are bool, not bytes: a
    // byte store may alias the grids, which would make every read reload
    // them.
    const auto szZ = static_cast<size_t>(sizeZ);
    const auto scratch = std::make_unique<bool[]>(6 * szZ);
    bool* intact = scratch.get();       // line x
    bool* nextIntact = intact + szZ;    // line x + 1
    bool* previousShows = nextIntact + szZ;  // line x - 1; read only when x > 0
    bool* shows = previousShows + szZ;       // line x
    bool* nextShows = shows + szZ;           // line x + 1
    bool* emptyAbove = nextShows + szZ;      // line x, row y + 1

    const auto readLine = [&](int x, int y, bool* intactOut, bool* showsOut) {
        for (int z = 0; z < sizeZ; ++z) {
            const int health = cells.Get(x, y, z);
            const int full = maxHealthCells.Get(x, y, z);
            intactOut[z] = health > 0 && health == full;
            showsOut[z] = health < full;
        }
    };

    for (int y = yBegin; y < yEnd; ++y) {
        const auto fy = static_cast<float>(y);
        const float y1 = fy + 1.0f;
        const bool topRow = y == totalHeight - 1;
        readLine(0, y, intact, shows);
        for (int x = 0; x < sizeX; ++x) {
            const auto fx = static_cast<float>(x);
            const float x1 = fx + 1.0f;
            const bool lastX = x == sizeX - 1;
            if (!lastX) readLine(x + 1, y, nextIntact, nextShows);
            // Only an empty cell uncovers the top: a damaged block above
            // still hides it.
            for (int z = 0; z < sizeZ; ++z) emptyAbove[z] = topRow || cells.Get(x, y + 1, z) == 0;

            for (int z = 0; z < sizeZ; ++z) {
                if (!intact[z]) continue;
                const auto fz = static_cast<float>(z);
                const float z1 = fz + 1.0f;

                if (!hideBackSides && (x == 0 || previousShows[z])) {
                    EmitFace(mesh, {-1, 0, 0}, {fx, fy, fz}, {fx, fy, z1}, {fx, y1, fz}, {fx, y1, z1});
                }
                if (lastX || nextShows[z]) {
                    EmitFace(mesh, {1, 0, 0}, {x1, fy, fz}, {x1, y1, fz}, {x1, fy, z1}, {x1, y1, z1});
                }
                if (!hideBackSides && (z == 0 || shows[z - 1])) {
                    EmitFace(mesh, {0, 0, -1}, {fx, fy, fz}, {fx, y1, fz}, {x1, fy, fz}, {x1, y1, fz});
                }
                if (z == sizeZ - 1 || shows[z + 1]) {
                    EmitFace(mesh, {0, 0, 1}, {fx, fy, z1}, {x1, fy, z1}, {fx, y1, z1}, {x1, y1, z1});
                }
                if (emptyAbove[z]) {
                    EmitFace(mesh, {0, 1, 0}, {fx, y1, fz}, {fx, y1, z1}, {x1, y1, fz}, {x1, y1, z1});
                }
            }

            // Slide one line along x.
            std::swap(previousShows, shows);
            std::swap(shows, nextShows);
            std::swap(intact, nextIntact);
        }
    }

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
    if (current) {
        // One hit changes the skin by a few faces: start at the old size.
        fresh->vertices.reserve(current->vertices.size());
        fresh->normals.reserve(current->normals.size());
        fresh->indices.reserve(current->indices.size());
    }
    Build(cells, maxHealthCells, layerData.firstIndexY, layerData.lastIndexY, hideBackSides, *fresh);
    filter->SetMesh(std::move(fresh));
}

}  // namespace stratum
