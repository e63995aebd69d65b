// Marks a treasure object buried in a level with its designer record (which
// part of which category, how far in front of the crushing camera it comes to
// rest, the id of its procedural model).
#pragma once

#include "engine/scene/Component.h"
#include "level/LevelData.h"

namespace stratum {

class BuriedTreasureInfo : public engine::Component {
public:
    BuriedTreasure treasure;
};

}  // namespace stratum
