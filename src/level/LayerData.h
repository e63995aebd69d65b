// One layer's mesh record: the slot its mesh goes into and the rows it draws.
#pragma once

#include "engine/render/MeshFilter.h"
#include "engine/scene/Ref.h"

namespace stratum {

struct LayerData {
    // The mesh slot of the placed layer object; receives every rebuilt mesh.
    // Empty once the layer object is destroyed.
    engine::Ref<engine::MeshFilter> meshFilter;
    int firstIndexY = 0;  // first row, inclusive
    int lastIndexY = 0;   // end row, exclusive
};

}  // namespace stratum
