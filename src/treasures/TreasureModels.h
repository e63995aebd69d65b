// The procedural treasures: four exhibits (an amphora, a fossil skeleton, a
// golden idol and the royal regalia), each built from six part meshes in the
// exhibit's own coordinates (origin on the plinth top, y up, the front toward
// -z, about 1.6 units tall), so an exhibit shows exactly its found parts. The
// same part mesh is what lies buried in the level and flies to the camera.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace stratum {

class TreasureModels {
public:
    static constexpr int CategoryCount = 4;
    static constexpr int PartsPerCategory = 6;

    // "amphora.shard1", "fossil.skull", ... as the level files name them.
    static std::string ModelId(int category, int part);
    // The category and part of a model id; nothing for an unknown id.
    static std::optional<std::pair<int, int>> FromId(std::string_view id);
    // The category's name as the gallery shows it.
    static std::string CategoryName(int category);

    // The part in exhibit coordinates; shared, built once per part. Nothing
    // for indexes out of range.
    static std::shared_ptr<engine::Mesh> PartMesh(int category, int part);
    // The middle of the part's bounds, in exhibit coordinates.
    static glm::vec3 PartCenter(int category, int part);
};

}  // namespace stratum
