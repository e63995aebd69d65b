// Checks of one level's data that is legal but probably not what the designer
// meant: layers that hold nothing to dig or pay nothing, a track whose cap
// leaves nothing to buy, a treasure whose volume touches no block (the level
// drops it when it is built). Plain: a parsed LevelData in, warnings out,
// each naming the file, the field and the reason.
#pragma once

#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "level/LevelData.h"

namespace stratum {

class LevelWarnings {
public:
    static std::vector<engine::DataError> Check(const LevelData& level, const std::string& fileName);

    // Whether some cell of the level would hold a block belonging to the
    // treasure: one that 1 to 7 of its 9 probe points (corners and centre)
    // find within `probeRadius` of the treasure's volume. Other treasures are
    // not taken into account.
    static bool EnclosedByABlock(const BuriedTreasure& treasure, const LevelData& level, float probeRadius);
};

}  // namespace stratum
