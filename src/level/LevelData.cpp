// Small derived values of the level data.
#include "level/LevelData.h"

namespace stratum {

// The top of the level is world y 0 and rows lie below it: row 9 of 10 has its centre at -0.5.
glm::vec3 BuriedTreasure::WorldCenter(int totalHeight) const {
    return {static_cast<float>(position.x) + 0.5f, static_cast<float>(position.y - totalHeight) + 0.5f,
            static_cast<float>(position.z) + 0.5f};
}

// No layers give 0.
int LevelData::TotalHeight() const {
    int total = 0;
    for (const LayerView& layer : layers) {
        total += layer.height;
    }
    return total;
}

TreasureCatalogue TreasureCatalogue::Default() { return TreasureCatalogue{{6, 6, 6, 6}}; }

}  // namespace stratum
