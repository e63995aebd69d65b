// Where the diggers' feet may rest, as a plain query over the grid: on top of
// a block, on the bedrock under the last row, on the ground ring around the
// pit (every column outside the grid, at the surface), or on the scaffolding
// drawn in the stair columns (from the surface down to the column's floor).
// The scenery draws the scaffolding from the same stair columns, the data
// check keeps the walks in and out on the ground ring, and the soak test asks
// Supported for every digger in every frame.
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "level/Grid3.h"
#include "level/LevelData.h"

namespace stratum {

class Walkways {
public:
    // Feet may be this far above their support: one row, a hop down into a
    // cell just emptied or a step up onto a block.
    static constexpr float StepHeight = 1.05f;
    // Columns of ground ring around the grid on which the walks may run.
    static constexpr int RingWidth = 6;
    // Half the width of a digger's footprint, in world units.
    static constexpr float FootRadius = 0.45f;

    // The first column (x, z) over the pit that the walk from the spawn point
    // through the intermediate points to the stair point crosses, apart from
    // the stair column itself; none when the walk stays on the ground ring.
    static std::optional<glm::ivec2> FirstColumnOverPit(glm::ivec2 spawnPoint, const CharacterPath& path,
                                                        glm::ivec2 size);
    // Whether (x, z) is one of the grid's columns.
    static bool InGrid(glm::ivec2 column, glm::ivec2 size);
    // Whether (x, z) is a column on the grid's edge, against the pit wall.
    static bool OnEdge(glm::ivec2 column, glm::ivec2 size);

    // World height of what holds up feet at world point `feet` within its own
    // column (x, z): the highest block top at or below the feet, the bedrock
    // (-totalHeight), the surface (0) outside the grid, or the feet's own
    // height in a stair column between its floor and the surface.
    static float Support(const Grid3<int>& cells, int totalHeight, const LevelEnvironment& environment,
                         glm::ivec2 column, float feetHeight);
    // Whether feet at `feet` stand on something: the highest support under
    // the footprint lies at most StepHeight below them.
    static bool Supported(const Grid3<int>& cells, int totalHeight, const LevelEnvironment& environment,
                          const glm::vec3& feet);
};

}  // namespace stratum
