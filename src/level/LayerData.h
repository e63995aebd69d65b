// One layer's mesh record: the slot its mesh goes into and the rows it draws.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/MeshFilter.h"
#include "engine/core/Ref.h"

namespace stratum {

// How many faces each cell of a layer wrote into its mesh at the last build,
// so a change to one cell can rewrite its neighbourhood's faces in place.
// It describes one mesh at one revision; anything else rebuilds in full.
struct LayerSkin {
    const engine::Mesh* mesh = nullptr;
    uint64_t revision = 0;
    int yBegin = 0, sizeX = 0, rows = 0, sizeZ = 0;
    bool hideBackSides = false;
    std::vector<uint8_t> cellFaces;   // per cell, in build order (row, x, z)
    std::vector<uint32_t> lineFaces;  // per line (row, x): the sum of its cells
};

struct LayerData {
    // The mesh slot of the placed layer object; receives every rebuilt mesh.
    // Empty once the layer object is destroyed.
    engine::Ref<engine::MeshFilter> meshFilter;
    int firstIndexY = 0;  // first row, inclusive
    int lastIndexY = 0;   // end row, exclusive
    // Kept by LayerMesher; shared by copies of this record.
    std::shared_ptr<LayerSkin> skin = std::make_shared<LayerSkin>();
};

}  // namespace stratum
