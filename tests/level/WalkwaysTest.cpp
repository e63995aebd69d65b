// Where feet may rest, and which walks stay off the pit.
#include <gtest/gtest.h>

#include "level/Walkways.h"

namespace stratum {
namespace {

// A 3 x 3 grid four rows deep: column (1, 1) dug down to row 1, column (2, 1)
// dug out entirely, every other column intact. Stairs at (0, 1).
struct Pit {
    // Row 3 is the top one and the surface lies at height 0, so the top of row r is at r + 1 - 4:
    // row 0, left standing in column (1, 1), gives a floor at -3, and an empty column bottoms out
    // at -4.
    Grid3<int> cells{3, 4, 3};
    LevelEnvironment env;
    Pit() {
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 4; ++y)
                for (int z = 0; z < 3; ++z) cells.Set(x, y, z, 1);
        for (int y = 1; y < 4; ++y) cells.Set(1, y, 1, 0);
        for (int y = 0; y < 4; ++y) cells.Set(2, y, 1, 0);
        // The stair column is emptied as well, so the scaffolding cases can't pass by resting on a
        // block.
        for (int y = 0; y < 4; ++y) cells.Set(0, y, 1, 0);
        env.pathIn.stairPoint = {0, 1};
        env.pathOut.stairPoint = {0, 1};
    }
    bool At(float x, float y, float z) const { return Walkways::Supported(cells, 4, env, {x, y, z}); }
};

TEST(WalkwaysTest, FeetRestOnBlocksTheRingTheBedrockAndTheScaffolding) {
    const Pit pit;
    struct Case {
        const char* what;
        glm::vec3 feet;
        bool supported;
    } cases[] = {
        {"on an intact column's top", {0.5f, 0.0f, 0.5f}, true},
        {"on the ground ring", {-1.5f, 0.0f, 1.5f}, true},
        {"on the floor of a dug column", {1.5f, -3.0f, 1.5f}, true},
        {"on the bedrock of a column dug out", {2.5f, -4.0f, 1.5f}, true},
        {"one row over a floor (a hop down)", {1.5f, -2.0f, 1.5f}, true},
        {"two rows over a floor", {1.5f, -1.0f, 1.5f}, false},
        {"at the surface over a dug column", {2.5f, 0.0f, 1.5f}, false},
        {"on the scaffolding half-way down the stairs", {0.5f, -2.5f, 1.5f}, true},
        {"on the scaffolding at the surface", {0.5f, 0.0f, 1.5f}, true},
        {"stepping from a block top toward a dug column", {1.9f, 0.0f, 0.6f}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(pit.At(c.feet.x, c.feet.y, c.feet.z), c.supported) << c.what;
}

TEST(WalkwaysTest, AWalkMustStayOnTheGroundUpToTheStairs) {
    const glm::ivec2 size{10, 10};
    CharacterPath along;
    along.intermediatePoints = {{-1, 5}, {-1, 4}, {-1, 3}};
    along.stairPoint = {0, 3};
    // The route keeps x below 0 until its last leg into (0, 3); the stair column itself doesn't
    // count as pit.
    EXPECT_FALSE(Walkways::FirstColumnOverPit({-2, 5}, along, size));

    CharacterPath across = along;
    // This replaces all three ring points, so the first leg runs straight along z = 5. The answer
    // is the first column it enters, (0, 5), not the point (2, 5) it heads for.
    across.intermediatePoints = {{2, 5}};  // a point in the pit
    EXPECT_EQ(Walkways::FirstColumnOverPit({-2, 5}, across, size), glm::ivec2(0, 5));

    CharacterPath diagonal;
    diagonal.stairPoint = {0, 3};  // straight from the spawn point, cutting the corner of (0, 4)
    // From column centre to column centre the leg goes one over and two back, so it crosses into x
    // = 0 at z = 4.5, inside (0, 4), before reaching the stairs.
    EXPECT_EQ(Walkways::FirstColumnOverPit({-1, 5}, diagonal, size), glm::ivec2(0, 4));

    EXPECT_TRUE(Walkways::OnEdge({0, 3}, size));
    EXPECT_TRUE(Walkways::OnEdge({9, 9}, size));
    EXPECT_FALSE(Walkways::OnEdge({4, 4}, size));
    // Next to the border but outside the grid is not an edge.
    EXPECT_FALSE(Walkways::OnEdge({-1, 4}, size));
}

}  // namespace
}  // namespace stratum
