// LevelGrid without a World: the layer look-ups, the top row with a free
// block, cell and walk tests at and past the grid's edges, the block nearest
// the middle, and a randomised match of the top-row query against the plain
// scan it shortcuts.
#include "level/LevelGrid.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <random>
#include <string>
#include <vector>

namespace stratum {
namespace {

using glm::ivec3;

// A grid of the given layers (bottom first) and size, holding a block of
// health 1 in each listed cell, with the listed cells being dug.
LevelGrid MakeGrid(std::vector<int> heights, int sizeX, int sizeZ, const std::vector<ivec3>& blocks,
                   const std::vector<ivec3>& digging = {}) {
    LevelGrid grid;
    grid.SetLayers(std::move(heights));
    grid.CreateGrids(sizeX, sizeZ);
    for (const ivec3& cell : blocks) {
        grid.Cells().Set(cell, 1);
        grid.MaxHealthCells().Set(cell, 1);
    }
    for (const ivec3& cell : digging) grid.DiggingCells()[cell];
    return grid;
}

std::string Show(const ivec3& c) { return fmt::format("({}, {}, {})", c.x, c.y, c.z); }

TEST(LevelGridTest, LayerLookUpsWalkTheRunningSumOfHeights) {
    struct Case {
        std::vector<int> heights;
        int row;
        int layer;          // GetIndexLayer
        int layerOrNone;    // GetIndexLayerForPositionY
    };
    const std::vector<Case> cases{
        // Three layers of 2, 3 and 4 rows: 9 rows in all.
        {{2, 3, 4}, 0, 0, 0},
        {{2, 3, 4}, 1, 0, 0},
        {{2, 3, 4}, 2, 1, 1},
        {{2, 3, 4}, 4, 1, 1},
        {{2, 3, 4}, 5, 2, 2},
        {{2, 3, 4}, 8, 2, 2},
        {{2, 3, 4}, 9, 0, -1},    // above the top
        {{2, 3, 4}, 100, 0, -1},
        {{2, 3, 4}, -1, 0, 0},    // below the bottom: the first running sum exceeds it
        {{2, 0, 3}, 2, 2, 2},     // a layer of no rows holds none
        {{2, 0, 3}, 1, 0, 0},
        {{}, 0, 0, -1},           // no layers at all
        {{}, -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("heights {} row {}", fmt::join(c.heights, ","), c.row));
        LevelGrid grid;
        grid.SetLayers(c.heights);
        EXPECT_EQ(grid.GetIndexLayer(c.row), c.layer);
        EXPECT_EQ(grid.GetIndexLayerForPositionY(c.row), c.layerOrNone);
    }
}

TEST(LevelGridTest, TotalHeightIsTheSumAndSizesTheGrids) {
    LevelGrid grid;
    EXPECT_EQ(grid.TotalHeight(), 0);
    EXPECT_TRUE(grid.Cells().Empty());
    grid.SetLayers({2, 3, 4});
    EXPECT_EQ(grid.TotalHeight(), 9);
    EXPECT_TRUE(grid.Cells().Empty()) << "the grids wait for CreateGrids";
    grid.CreateGrids(3, 5);
    for (const Grid3<int>* g : {&grid.Cells(), &grid.MaxHealthCells()}) {
        EXPECT_EQ(g->GetLength(0), 3);
        EXPECT_EQ(g->GetLength(1), 9);
        EXPECT_EQ(g->GetLength(2), 5);
    }
    EXPECT_EQ(grid.MovementCells().GetLength(1), 9);
    EXPECT_FALSE(grid.MovementCells().Get(2, 8, 4));
    // A negative size makes an empty grid rather than a huge one.
    grid.CreateGrids(-2, 4);
    EXPECT_TRUE(grid.Cells().Empty());
    EXPECT_EQ(grid.Cells().GetLength(0), 0);
    // Dropping the layers leaves the grids for the caller to replace.
    grid.SetLayers({});
    EXPECT_EQ(grid.TotalHeight(), 0);
}

TEST(LevelGridTest, GetLastLevelIsTheTopRowWithABlockNobodyDigs) {
    struct Case {
        const char* name;
        std::vector<ivec3> blocks;
        std::vector<ivec3> digging;
        int expected;
    };
    // Three layers of one row each, 3 x 3 cells.
    const std::vector<Case> cases{
        {"no blocks", {}, {}, 0},
        {"a block on the bottom row only", {{1, 0, 1}}, {}, 0},
        {"the top row", {{0, 2, 0}, {1, 1, 1}}, {}, 2},
        {"the top row's only block is dug", {{0, 2, 0}, {1, 1, 1}}, {{0, 2, 0}}, 1},
        {"every block dug", {{0, 2, 0}, {1, 1, 1}}, {{0, 2, 0}, {1, 1, 1}}, 0},
        {"one of two top blocks dug", {{0, 2, 0}, {2, 2, 2}}, {{0, 2, 0}}, 2},
        // As many cells dug as the row has blocks, but one of them elsewhere.
        {"a dug cell in another row", {{0, 2, 0}, {1, 1, 1}}, {{1, 1, 1}}, 2},
        // A dug key over an empty cell covers no block.
        {"a dug key over an empty cell", {{0, 2, 0}}, {{1, 2, 1}, {0, 2, 0}}, 0},
        {"a dug key outside the grid", {{0, 2, 0}}, {{5, 2, 5}}, 2},
        {"the last free block on the bottom", {{0, 2, 0}, {2, 0, 2}}, {{0, 2, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeGrid({1, 1, 1}, 3, 3, c.blocks, c.digging).GetLastLevel(), c.expected);
    }
}

TEST(LevelGridTest, GetLastLevelOfAnEmptyGridIsTheBottom) {
    EXPECT_EQ(LevelGrid{}.GetLastLevel(), 0);
    EXPECT_EQ(MakeGrid({4}, 0, 0, {}).GetLastLevel(), 0);
    EXPECT_EQ(MakeGrid({}, 3, 3, {}).GetLastLevel(), 0);
}

// The query skips rows by their block count; it must still answer what the
// plain scan gives: rows from the top, the first cell with health above 0
// whose coordinate is not being dug.
TEST(LevelGridTest, GetLastLevelMatchesThePlainScan) {
    const auto plain = [](const LevelGrid& grid) {
        const Grid3<int>& cells = grid.Cells();
        for (int y = cells.GetLength(1) - 1; y >= 0; --y)
            for (int x = 0; x < cells.GetLength(0); ++x)
                for (int z = 0; z < cells.GetLength(2); ++z)
                    if (cells.Get(x, y, z) > 0 && !grid.DiggingCells().contains({x, y, z})) return y;
        return 0;
    };
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const int sizeX = 1 + static_cast<int>(random() % 4);
        const int sizeZ = 1 + static_cast<int>(random() % 4);
        const int rows = 1 + static_cast<int>(random() % 5);
        LevelGrid grid = MakeGrid({rows}, sizeX, sizeZ, {});
        // Sparse blocks in the upper rows, many diggers: the counts often tie.
        const unsigned blockChance = 1 + random() % 4;
        for (int x = 0; x < sizeX; ++x)
            for (int y = 0; y < rows; ++y)
                for (int z = 0; z < sizeZ; ++z) {
                    if (random() % blockChance == 0) grid.Cells().Set(x, y, z, 1 + static_cast<int>(random() % 3));
                    if (random() % 3 == 0) grid.DiggingCells()[{x, y, z}];
                }
        SCOPED_TRACE(fmt::format("round {}", round));
        ASSERT_EQ(grid.GetLastLevel(), plain(grid));
        // Blocks going and coming back (a level restored), asked after each.
        for (int change = 0; change < 40; ++change) {
            const int x = static_cast<int>(random() % sizeX), y = static_cast<int>(random() % rows),
                      z = static_cast<int>(random() % sizeZ);
            grid.Cells().Set(x, y, z, random() % 3 == 0 ? 1 + static_cast<int>(random() % 3) : 0);
            ASSERT_EQ(grid.GetLastLevel(), plain(grid)) << "after change " << change;
        }
    }
}

TEST(LevelGridTest, CheckCellHoldsOnlyInsideTheGridOnABlock) {
    // 2 layers of 1 and 2 rows (3 in all), 4 x 5 cells; blocks at the corners
    // of the grid's box, one of them being dug.
    const std::vector<ivec3> blocks{{0, 0, 0}, {3, 2, 4}, {3, 0, 0}, {0, 2, 4}};
    const LevelGrid grid = MakeGrid({1, 2}, 4, 5, blocks, {{3, 0, 0}});
    struct Case {
        ivec3 cell;
        bool free;      // CheckCell(cell, true)
        bool anyBlock;  // CheckCell(cell, false)
    };
    const std::vector<Case> cases{
        {{0, 0, 0}, true, true},     // the bottom corner
        {{3, 2, 4}, true, true},     // the far top corner
        {{3, 0, 0}, false, true},    // being dug
        {{1, 1, 1}, false, false},   // no block
        {{-1, 0, 0}, false, false},  // past each edge
        {{0, -1, 0}, false, false},
        {{0, 0, -1}, false, false},
        {{4, 0, 0}, false, false},   // x = size.x
        {{0, 3, 0}, false, false},   // y = TotalHeight
        {{0, 0, 5}, false, false},   // z = size.y
        {{0, 2, 5}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.cell));
        EXPECT_EQ(grid.CheckCell(c.cell, true), c.free);
        EXPECT_EQ(grid.CheckCell(c.cell, false), c.anyBlock);
    }
    // A damaged block still counts; health at or below 0 does not.
    LevelGrid damaged = MakeGrid({1}, 2, 2, {});
    damaged.Cells().Set(0, 0, 0, -3);
    damaged.Cells().Set(1, 0, 1, 2);
    EXPECT_FALSE(damaged.CheckCell({0, 0, 0}, false));
    EXPECT_TRUE(damaged.CheckCell({1, 0, 1}, true));
    EXPECT_FALSE(LevelGrid{}.CheckCell({0, 0, 0}, false));
}

TEST(LevelGridTest, CanMoveHoldsOnlyInsideTheGridOnAWalkableCell) {
    LevelGrid grid = MakeGrid({2}, 3, 4, {});
    grid.MovementCells().Set(0, 0, 0, true);
    grid.MovementCells().Set(2, 1, 3, true);
    struct Case {
        ivec3 cell;
        bool expected;
    };
    const std::vector<Case> cases{
        {{0, 0, 0}, true},   {{2, 1, 3}, true},   {{1, 0, 1}, false}, {{0, 0, 4}, false},
        {{3, 0, 0}, false},  {{0, 2, 0}, false},  {{-1, 0, 0}, false}, {{0, -1, 0}, false},
        {{0, 0, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.cell));
        EXPECT_EQ(grid.CanMove(c.cell), c.expected);
    }
    EXPECT_FALSE(LevelGrid{}.CanMove({0, 0, 0}));
}

TEST(LevelGridTest, GetNearestBlockTakesTheFreeBlockNearestTheMiddle) {
    const auto fullRow = [](int sizeX, int sizeZ, int y) {
        std::vector<ivec3> cells;
        for (int x = 0; x < sizeX; ++x)
            for (int z = 0; z < sizeZ; ++z) cells.push_back({x, y, z});
        return cells;
    };
    struct Case {
        const char* name;
        int sizeX, sizeZ;
        std::vector<ivec3> blocks;
        std::vector<ivec3> digging;
        int row;
        ivec3 expected;
    };
    std::vector<ivec3> tenWithoutMiddle = fullRow(10, 10, 1);
    std::erase(tenWithoutMiddle, ivec3{4, 1, 4});
    const std::vector<Case> cases{
        // Four cells tie at the middle of a 10 x 10 row: the first in x, then z.
        {"10 x 10, full", 10, 10, fullRow(10, 10, 1), {}, 1, {4, 1, 4}},
        {"10 x 10, the first taken", 10, 10, tenWithoutMiddle, {}, 1, {4, 1, 5}},
        {"10 x 10, the first being dug", 10, 10, fullRow(10, 10, 1), {{4, 1, 4}}, 1, {4, 1, 5}},
        {"3 x 3: the centre cell", 3, 3, fullRow(3, 3, 0), {}, 0, {1, 0, 1}},
        {"1 x 1", 1, 1, {{0, 1, 0}}, {}, 1, {0, 1, 0}},
        {"a corner only", 4, 6, {{3, 0, 5}}, {}, 0, {3, 0, 5}},
        {"the other row's blocks", 4, 4, fullRow(4, 4, 0), {}, 1, LevelGrid::NoCell},
        {"every block dug", 2, 2, {{0, 0, 0}}, {{0, 0, 0}}, 0, LevelGrid::NoCell},
        {"a row below the bottom", 2, 2, fullRow(2, 2, 0), {}, -1, LevelGrid::NoCell},
        {"a row above the top", 2, 2, fullRow(2, 2, 1), {}, 2, LevelGrid::NoCell},
        {"no cells", 0, 0, {}, {}, 0, LevelGrid::NoCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(MakeGrid({1, 1}, c.sizeX, c.sizeZ, c.blocks, c.digging).GetNearestBlock(c.row)),
                  Show(c.expected));
    }
    EXPECT_EQ(Show(LevelGrid{}.GetNearestBlock(0)), Show(LevelGrid::NoCell));
}

}  // namespace
}  // namespace stratum
