// The dug state reaches the store in the frame its blocks are destroyed, so
// the write-behind carries it with the money they paid: a game killed
// without a pause does not bring those blocks back to pay again.
#include <gtest/gtest.h>

#include "LevelWorldFixture.h"

namespace stratum::testing {
namespace {

TEST_F(LevelWorld, DestroyedBlocksAreInTheStoreByTheEndOfTheFrame) {
    LevelGenerator& g = StartOne({2, 2}, Level("L").Layer(3, 3, 3));
    Frames(1);
    const int before = g.CountSpawnedBlocks();
    // Two blocks of the top row, dug out by hand as the diggers would.
    for (const glm::ivec3 p : {glm::ivec3{0, 2, 0}, glm::ivec3{1, 2, 1}}) {
        g.DiggingCells()[p] = &g.CreateBlock(p);
        ASSERT_TRUE(g.DigBlock(p, 100));
    }
    Frames(1);  // no pause, no quit: only the frame's own saving
    const Grid3<bool> picture = Picture(g);

    // A restart from what the store held then, as after a kill.
    Boot(world->store().Entries());
    LevelGenerator& again = StartOne({2, 2}, Level("L").Layer(3, 3, 3));
    EXPECT_EQ(again.CountSpawnedBlocks(), before - 2);
    EXPECT_TRUE(Picture(again) == picture);
}

}  // namespace
}  // namespace stratum::testing
