// Builds the mesh of one layer from the level's grids: the outer skin of the
// layer's intact blocks, one quad of four own vertices per visible face, in
// cell coordinates (the layer object's placement puts it into the world).
#pragma once

#include "engine/render/Mesh.h"
#include "level/Grid3.h"
#include "level/LayerData.h"

namespace stratum {

class LayerMesher {
public:
    // The name every layer mesh carries.
    static constexpr const char* MeshName = "Grid";

    // Rebuilds `mesh` in place from the rows [firstIndexY, lastIndexY) (rows
    // outside the grid are skipped). A block is intact when its health equals
    // its full health; `cells` and `maxHealthCells` have the same extents.
    // Neighbour tests look across the whole grid, so faces toward the next
    // layer are right. With `hideBackSides` no face looks toward -x or -z; no
    // face ever looks toward -y. Ends with flat normals and MarkModified; the
    // mesh's lists keep their capacity, so a rebuild allocates only when the
    // skin has grown.
    // With `skin`, also records how many faces each cell wrote.
    static void Build(const Grid3<int>& cells, const Grid3<int>& maxHealthCells, int firstIndexY, int lastIndexY,
                      bool hideBackSides, engine::Mesh& mesh, LayerSkin* skin = nullptr);

    // Rebuilds the mesh in `layerData`'s slot. The slot's mesh is rebuilt in
    // place when the slot is its only holder; otherwise (or when the slot is
    // empty) the slot receives a new mesh and other holders keep the old one.
    // Does nothing when the slot's object is gone.
    static void UpdateMesh(const Grid3<int>& cells, const Grid3<int>& maxHealthCells, const LayerData& layerData,
                           bool hideBackSides);

    // After `cell` alone changed since the slot's mesh was last built or
    // updated: rewrites only the faces of that cell and of the neighbours
    // whose faces look at it (the cells beside it and the one below), those
    // within the layer's rows. The mesh comes out exactly as a full build
    // would make it, face order and indices included. Falls back to
    // UpdateMesh when the slot's mesh is not the one last built here, or is
    // held elsewhere.
    static void UpdateCell(const Grid3<int>& cells, const Grid3<int>& maxHealthCells, const LayerData& layerData,
                           bool hideBackSides, const glm::ivec3& cell);
};

}  // namespace stratum
