// The shipped levels in a headless scene: each is built, dug out block by
// block the way diggers do it (a block object per dug cell, hits through
// DigBlock) and completed; and a restart from the saved keys rebuilds the
// picture that was left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "level/LevelDataLoader.h"
#include "level/LevelWorldFixture.h"
#include "support/StoredKeys.h"
#include "support/TestAssets.h"

namespace stratum::testing {
namespace {

using Korvel::Save::SaveManager;

class ShippedLevelsTest : public LevelWorld {
protected:
    void SetUp() override {
        auto loaded = LevelDataLoader::LoadLevelSet(ShippedAssetsDir());
        ASSERT_TRUE(loaded) << loaded.Error().Message();
        set = std::move(loaded).Value();
    }

    LevelGenerator& StartShipped() {
        return Start(set.generator.size, {}, {}, [this](LevelGenerator& g) { g.SetDesignerData(set); });
    }

    // One block the way a digger takes it: the nearest free block of the top
    // row, marked as being dug with its block object, hit twice (the first
    // hit leaves it standing when its health allows).
    static void DigOne(LevelGenerator& g) {
        const glm::ivec3 p = g.GetNearestBlock(g.GetLastLevel());
        ASSERT_NE(p, glm::ivec3(-1, -1, -1));
        g.DiggingCells()[p] = &g.CreateBlock(p);
        const int health = g.Cells().Get(p);
        if (health > 1) {
            ASSERT_FALSE(g.DigBlock(p, health / 2));
        }
        ASSERT_TRUE(g.DigBlock(p, health));
        ASSERT_FALSE(g.DiggingCells().contains(p));
    }

    LevelSet set;
};

TEST_F(ShippedLevelsTest, EveryLevelIsDugOutBlockByBlockAndCompleted) {
    LevelGenerator& g = StartShipped();
    std::vector<std::string> played;
    for (size_t round = 0; round <= set.levels.size() + 1; ++round) {
        ASSERT_NE(g.CurrentLevel(), nullptr);
        const std::string name = g.CurrentLevel()->name;
        played.push_back(name);
        const int blocks = g.CountSpawnedBlocks();
        ASSERT_GT(blocks, 0) << name;
        const size_t treasures = g.Treasures().size();
        EXPECT_GE(treasures, 1u) << name << ": every shipped level buries treasures";
        const size_t foundBefore = partners->found.size();
        journal.clear();

        for (int dug = 0; dug < blocks; ++dug) {
            ASSERT_NO_FATAL_FAILURE(DigOne(g)) << name << " block " << dug;
            if (dug % 25 == 0) Frames(1);
        }
        EXPECT_EQ(g.CountSpawnedBlocks(), 0) << name;
        EXPECT_EQ(Count("ShowScreen CompleteScreen"), 1) << name;
        EXPECT_EQ(Count("play finish"), 1) << name;
        EXPECT_EQ(static_cast<int>(partners->credited.size()), blocks) << name;
        partners->credited.clear();
        // Every treasure was handed over at its last block.
        EXPECT_TRUE(g.Treasures().empty()) << name;
        EXPECT_EQ(partners->found.size() - foundBefore, treasures) << name;
        EXPECT_EQ(g.GetLastLevel(), 0) << name;

        Frames(10);  // block animations end, their objects go
        g.NextLevel();
    }
    std::vector<std::string> expected = set.generator.levels;
    expected.push_back(set.generator.endlessLevel);
    expected.push_back(set.generator.endlessLevel);
    EXPECT_EQ(played, expected);
}

TEST_F(ShippedLevelsTest, ARestartRebuildsThePictureThatWasSaved) {
    const int count = static_cast<int>(set.levels.size());
    for (int index = -1; index < count; ++index) {
        Boot();
        SaveManager::SetKey(StoredKey::IndexCurrentLevel, index);
        LevelGenerator& first = StartShipped();
        const std::string name = first.CurrentLevel()->name;
        // The top row and half of the next one.
        const int rows = first.TotalHeight();
        const int take = set.generator.size.x * set.generator.size.y * 3 / 2;
        for (int i = 0; i < take && first.GetLastLevel() >= rows - 2; ++i) ASSERT_NO_FATAL_FAILURE(DigOne(first));
        Frames(2);
        world->ApplicationPause(true);
        const Grid3<bool> picture = Picture(first);
        const std::vector<LevelGenerator::Treasure> treasures = first.Treasures();
        const int left = first.CountSpawnedBlocks();

        Boot(world->store().Entries());
        LevelGenerator& second = StartShipped();
        ASSERT_EQ(second.CurrentLevel()->name, name);
        EXPECT_TRUE(Picture(second) == picture) << name;
        EXPECT_EQ(second.CountSpawnedBlocks(), left) << name;
        ASSERT_EQ(second.Treasures().size(), treasures.size()) << name;
        for (size_t i = 0; i < treasures.size(); ++i)
            EXPECT_EQ(second.Treasures()[i].blocks, treasures[i].blocks) << name << " treasure " << i;
    }
}

}  // namespace
}  // namespace stratum::testing
