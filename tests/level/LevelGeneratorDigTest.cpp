// Hitting and destroying blocks: block objects and their animation, the order
// of a destroyed block's steps, the payment, the redraw, completion, moving
// between levels and removing a level.
#include <gtest/gtest.h>

#include <utility>

#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "level/EnvironmentData.h"
#include "level/LevelWorldFixture.h"
#include "support/StoredKeys.h"

namespace stratum::testing {
namespace {

using Korvel::Save::SaveManager;

// The mesh in a layer's slot and its revision: a rebuild changes one of them.
std::pair<const engine::Mesh*, uint64_t> MeshState(const LayerData& layer) {
    // The pointer alone would miss a mesh rebuilt in place, and the revision alone could match
    // that of a different mesh. A layer without a mesh gives null and 0.
    const auto& mesh = layer.meshFilter->GetMesh();
    return {mesh.get(), mesh ? mesh->Revision() : 0};
}

TEST_F(LevelWorld, DigBlockLowersHealthAndDestroysAtZero) {
    LevelGenerator& g = StartOne({2, 2}, Level("L").Layer(1, 3, 3));
    const glm::ivec3 p{0, 0, 0};
    // This entry ties the block object to its cell, and through it DigBlock finds what to animate.
    g.DiggingCells()[p] = &g.CreateBlock(p);
    // Drops the calls of the start-up, so the checks below see only what the digging causes.
    journal.clear();

    // The result tells whether the cell is now empty: 3 - 1 = 2 health left, so false.
    EXPECT_FALSE(g.DigBlock(p, 1));
    EXPECT_EQ(g.Cells().Get(p), 2);
    EXPECT_TRUE(journal.empty());
    engine::GameObject* block = g.DiggingCells()[p].Get();
    ASSERT_NE(block, nullptr);
    // Frames are 1/60 s long, so seven of them last about 0.117 s.
    Frames(7);  // past the 0.1 s animation
    // The height follows the share of health left, 2 of 3.
    EXPECT_NEAR(block->transform().LocalScale().y, 2.0f / 3.0f, 1e-6f);
    // The level is one row high, so its floor is at -1. A block 2/3 high standing on it has its
    // centre 1/3 above that, at about -0.667.
    EXPECT_NEAR(block->transform().Position().y, -1.0f + 1.0f / 3.0f, 1e-6f);  // bottom on the floor

    // Two points of damage meet the two that are left, which destroys the block, releases its cell
    // and pays for it once.
    EXPECT_TRUE(g.DigBlock(p, 2));
    EXPECT_EQ(g.Cells().Get(p), 0);
    EXPECT_FALSE(g.DiggingCells().contains(p));
    EXPECT_EQ(g.CountSpawnedBlocks(), 3);
    EXPECT_EQ(Count("AddMoney 10"), 1);

    // An empty cell changes nothing.
    journal.clear();
    // An empty cell also answers true, with no second payment and no change to the count.
    EXPECT_TRUE(g.DigBlock(p, 5));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(g.CountSpawnedBlocks(), 3);
}

TEST_F(LevelWorld, ADestroyedBlocksObjectShrinksAwayOverTheAnimationTime) {
    LevelGenerator& g = StartOne({2, 2}, Level("L").Layer(2, 4, 4),
                                 [](LevelGenerator& gen) { gen.animationTimeDiggingBlock = 0.25f; });
    const glm::ivec3 p{1, 1, 0};
    engine::GameObject& block = g.CreateBlock(p);
    // A block sits at the middle of its cell, and the grid is lowered by its height: y is 1 + 0.5
    // - 2 = -0.5 in a level of two rows.
    EXPECT_EQ(block.transform().Position(), glm::vec3(1.5f, -0.5f, 0.5f));
    EXPECT_EQ(block.transform().Parent(), &g.transform());
    const auto* renderer = block.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->material.color, g.CurrentLevel()->layers[0].sideColor);
    EXPECT_EQ(renderer->material.GetColor("_UpColor"), g.CurrentLevel()->upColor);

    g.DiggingCells()[p] = &block;
    // The Ref turns false once the object is destroyed, whereas the plain reference must not be
    // used after that.
    const engine::Ref<engine::GameObject> watched = &block;
    g.DigBlock(p, 4);
    Frames(14);  // 0.233 s
    ASSERT_TRUE(watched);
    EXPECT_GT(watched->transform().LocalScale().y, 0.0f);
    // 16 frames make 0.267 s, just past the 0.25 s set for the animation.
    Frames(2);
    EXPECT_FALSE(watched);

    // A cell without a block object: nothing to animate.
    g.UpdateBlock({0, 0, 0}, 0.0f);
    EXPECT_EQ(world->tweens().ActiveCount(), 0u);
}

TEST_F(LevelWorld, CreateBlockTakesTheObjectLightningLeftInTheColumn) {
    LevelGenerator& g = StartOne({3, 3}, Level("L").Layer(3, 2, 3));
    engine::GameObject& elsewhere = g.CreateBlock({2, 2, 2});
    engine::GameObject& left = g.CreateBlock({1, 2, 1});
    // The object of the other column comes first in the list, so simply taking the first entry
    // would fail the test.
    g.SpawnedCellsLightning() = {&elsewhere, &left};

    // The column decides, not the row.
    EXPECT_EQ(&g.CreateBlock({1, 1, 1}), &left);
    EXPECT_EQ(g.SpawnedCellsLightning().size(), 1u);
    // The object was taken off the list when it was handed out, so a second request for the same
    // column creates a new one.
    EXPECT_NE(&g.CreateBlock({1, 1, 1}), &left);
}

TEST_F(LevelWorld, ADestroyedBlockTakesItsLightningLeftoverWithIt) {
    LevelGenerator& g = StartOne({3, 3}, Level("L").Layer(2, 2, 3));
    // This block is known only through the lightning list and has no entry in DiggingCells, so
    // DeleteBlock has to look there too.
    const engine::Ref<engine::GameObject> left = &g.CreateBlock({1, 1, 1});
    g.SpawnedCellsLightning() = {left};
    g.DeleteBlock({1, 1, 1});
    // The list is emptied at once, but the object itself needs a frame to go.
    EXPECT_TRUE(g.SpawnedCellsLightning().empty());
    Frames(1);
    EXPECT_FALSE(left);
}

TEST_F(LevelWorld, ADestroyedBlockRunsItsStepsInOrder) {
    // A sphere makes the block at (1, 1, 1) its treasure's only block.
    LevelGenerator& g = StartOne({3, 3}, Level("L").Layer(2, 1, 2).Bury(SphereTreasure({1, 1, 1})));
    // Multiplier and bonus both scale the level's pay of 10: 10 * 1.3 * 2 = 26.
    partners->profitMultiplier = 1.3f;
    partners->profitBonus = 2.0f;
    const glm::ivec3 p{1, 1, 1};
    // State from before the deletion, against which each step tells an old mesh from a new one.
    const auto meshBefore = MeshState(g.Dates()[0]);
    const int countBefore = g.CountSpawnedBlocks();

    std::vector<std::string> seen;
    // The spy runs inside each partner call, so it records how far the deletion has come at that
    // moment and not just the order of the calls.
    partners->spy = [&](const std::string& call) {
        seen.push_back(call + fmt::format(" cell={} mesh={} count={}", g.Cells().Get(p),
                                          MeshState(g.Dates()[0]) == meshBefore ? "old" : "new",
                                          g.CountSpawnedBlocks()));
    };
    g.OnDeleteBlock += [&] {
        seen.push_back(fmt::format("OnDeleteBlock cell={} mesh={} count={}", g.Cells().Get(p),
                                   MeshState(g.Dates()[0]) == meshBefore ? "old" : "new", g.CountSpawnedBlocks()));
    };
    g.DeleteBlock(p);

    const int c = countBefore;
    // The treasure is handed over while the cell still has its block, and the money is paid once
    // the cell is empty but before the redraw and the count. Listeners of OnDeleteBlock come last
    // and see all of it finished. Moving a step changes what the calls after it can read.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        fmt::format("SetObject Treasure 0.0 cell=1 mesh=old count={}", c),
                        fmt::format("AddMoney 26 cell=0 mesh=old count={}", c),
                        fmt::format("OnDeleteBlock cell=0 mesh=new count={}", c - 1),
                    }));
    ASSERT_EQ(partners->credited.size(), 1u);
    EXPECT_EQ(partners->credited[0], Number(26.0f, 0));
    // Its only block is gone, so the treasure leaves the list with it.
    EXPECT_TRUE(g.Treasures().empty());
}

TEST_F(LevelWorld, APartnerWhoseObjectIsDestroyedCountsAsAbsent) {
    LevelGenerator& g = StartOne({2, 2}, Level("L").Layer(1, 1, 2));
    journal.clear();
    // Destroyed at once rather than at the end of a frame, so the very next call already meets the
    // missing partner.
    engine::DestroyImmediate(partners->gameObject());
    partners = nullptr;
    g.DigBlock({0, 0, 0}, 1);
    g.ExplosionBombs(1);
    Frames(3);
    g.NextLevel();
    // Only the services that are still there hear of it.
    EXPECT_EQ(journal, (Journal{"play bomb", "event CompleteEndlessLevel"}));
    // One block was dug before the move, so four blocks show that a whole level was built without
    // the partner.
    EXPECT_EQ(g.CountSpawnedBlocks(), 4);
}

// Paying or counting a block twice would skew money and the completion.
TEST_F(LevelWorld, DeletingACellWithoutABlockPaysAndCountsNothing) {
    // Two blocks, so that deleting one does not complete the level. If the repeated call below
    // counted again, the count would reach 0 and bring up the completion screen.
    LevelGenerator& g = StartOne({2, 1}, Level("L").Layer(1, 1, 2));
    g.DeleteBlock({0, 0, 0});
    ASSERT_EQ(partners->credited.size(), 1u);
    ASSERT_EQ(g.CountSpawnedBlocks(), 1);
    g.DeleteBlock({0, 0, 0});
    // Outside the grid the call is ignored, just as it is for an empty cell.
    g.DeleteBlock({5, 0, 0});
    // Outside the grid there is no block to hit.
    EXPECT_TRUE(g.DigBlock({-1, 0, 0}, 1));
    EXPECT_TRUE(g.DigBlock({2, 0, 0}, 1));
    EXPECT_EQ(partners->credited.size(), 1u);
    EXPECT_EQ(g.CountSpawnedBlocks(), 1);
    EXPECT_EQ(IndexOf("ShowScreen CompleteScreen"), -1);
}

TEST_F(LevelWorld, TheLastBlockCompletesTheLevelBeforeOnDeleteBlockFires) {
    LevelGenerator& g = StartOne({1, 1}, Level("L").Layer(2, 1, 2));
    // Writes the event into the same journal as the partner calls, which makes their order
    // comparable.
    g.OnDeleteBlock += [this] { journal.push_back("OnDeleteBlock"); };
    // The upper block goes first and its calls are cleared, so the journal holds only the steps of
    // the last block.
    g.DigBlock({0, 1, 0}, 1);
    journal.clear();
    g.DigBlock({0, 0, 0}, 1);
    EXPECT_EQ(journal, (Journal{"AddMoney 10", "ShowScreen CompleteScreen", "play finish", "OnDeleteBlock"}));
    // Saved before the screen shows: a restart finds the level dug out.
    EXPECT_EQ(SaveManager::GetKey("LDontDiggingHeight", -1), 0);
    EXPECT_EQ(SaveManager::GetKey("LRow0Line0", -1), 0);
}

// The flags run from the bottom layer to the top one.
struct RedrawCase {
    int row;
    std::vector<bool> rebuilt;  // per layer
};

class RedrawTest : public LevelWorld, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(RedrawTest, OnlyTheCellsLayerAndTheLayerBelowItsFirstRowAreRebuilt) {
    const RedrawCase c = GetParam();
    // The layers cover rows 0 to 1, 2 to 3 and 4 to 5.
    LevelGenerator& g = StartOne({2, 2}, Level("L").Layer(2, 1, 2).Layer(2, 1, 2).Layer(2, 1, 2));
    std::vector<std::pair<const engine::Mesh*, uint64_t>> before;
    // Taken for all layers before the deletion, so that a needless rebuild is noticed as well as a
    // missing one.
    for (const LayerData& d : g.Dates()) before.push_back(MeshState(d));
    g.DeleteBlock({0, c.row, 0});
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(MeshState(g.Dates()[i]) != before[i], c.rebuilt[i]) << "layer " << i << ", row " << c.row;
}

// Row 4 is the first row of the top layer, so removing its block uncovers the top of the layer
// below and both are rebuilt. Row 5 touches only its own layer, and row 0 has no layer below it.
INSTANTIATE_TEST_SUITE_P(Rows, RedrawTest,
                         ::testing::Values(RedrawCase{5, {false, false, true}}, RedrawCase{4, {false, true, true}},
                                           RedrawCase{3, {false, true, false}}, RedrawCase{2, {true, true, false}},
                                           RedrawCase{0, {true, false, false}}));

TEST_F(LevelWorld, ASurvivingHitTakesTheBlockOutOfItsLayerMeshAndTheNextLeavesItAlone) {
    LevelGenerator& g = StartOne({1, 1}, Level("L").Layer(1, 4, 4));
    // Three faces of two triangles with three indices each make 18. The other faces are not built,
    // even for a block standing alone.
    ASSERT_EQ(g.Dates()[0].meshFilter->GetMesh()->indices.size(), 18u);  // +x, +z and top
    g.DigBlock({0, 0, 0}, 1);
    // With 3 of 4 health left the block still exists, but the layer mesh no longer draws it.
    EXPECT_TRUE(g.Dates()[0].meshFilter->GetMesh()->indices.empty());
    // Already damaged: nothing in the mesh can change.
    const auto damaged = MeshState(g.Dates()[0]);
    // Health goes from 3 to 2, and the block is already out of the mesh, so a rebuild would be
    // wasted work.
    g.DigBlock({0, 0, 0}, 1);
    EXPECT_EQ(MeshState(g.Dates()[0]), damaged);
    g.DigBlock({0, 0, 0}, 2);
    EXPECT_EQ(g.Cells().Get({0, 0, 0}), 0);
    // Destroying the block rebuilds the layer even though its mesh was already empty.
    EXPECT_NE(MeshState(g.Dates()[0]), damaged);
}

// ---------------------------------------------------------------- progression

class ProgressionTest : public LevelWorld {
protected:
    // The levels are 1, 2, 3 and 4 rows high, so the height or block count alone tells which one
    // was built. Arguments left out keep their keys unwritten, as on a first start.
    LevelGenerator& StartThree(std::optional<int> index = std::nullopt, std::optional<int> last = std::nullopt) {
        if (index) SaveManager::SetKey(StoredKey::IndexCurrentLevel, *index);
        if (last) SaveManager::SetKey(StoredKey::IndexLastStoryLevel, *last);
        return Start({2, 2},
                     {Level("A").Layer(1, 1, 2), Level("B").Layer(2, 1, 2), Level("C").Layer(3, 1, 2)},
                     Level("Endless").Layer(4, 1, 2));
    }
    // The default of -100 is far from the stored indices, so a missing key cannot pass for the -1
    // of the endless level.
    static int Key(std::string_view key) { return SaveManager::GetKey(key, -100); }
};

TEST_F(ProgressionTest, NextLevelFromAStoryLevelGoesToTheNextOne) {
    LevelGenerator& g = StartThree();
    journal.clear();
    g.NextLevel();
    EXPECT_EQ(g.CurrentLevel()->name, "B");
    EXPECT_EQ(g.TotalHeight(), 2);
    EXPECT_EQ(Key(StoredKey::IndexCurrentLevel), 1);
    EXPECT_EQ(Key(StoredKey::IndexLastStoryLevel), 1);
    // The event names the index of the level just finished, 0. The old diggers go before the build
    // calls Init, and the player's level and experience are reset after it.
    EXPECT_EQ(journal, (Journal{"event CompleteLevel0", "DeleteAllDiggers", "Init", "BackToMainScreen", "SetLevel 0",
                                "SetCurrentExpirience 0"}));
}

TEST_F(ProgressionTest, NextLevelFromTheLastStoryLevelGoesToTheEndlessLevel) {
    LevelGenerator& g = StartThree(2, 2);
    ASSERT_EQ(g.CurrentLevel()->name, "C");
    journal.clear();
    g.NextLevel();
    EXPECT_EQ(g.CurrentLevel()->name, "Endless");
    EXPECT_EQ(Key(StoredKey::IndexCurrentLevel), -1);
    // The last story level stays on record, because it decides where the story goes on if more
    // levels are added.
    EXPECT_EQ(Key(StoredKey::IndexLastStoryLevel), 2);
    EXPECT_EQ(journal.front(), "event CompleteEndlessLevel");
}

TEST_F(ProgressionTest, NextLevelFromTheEndlessLevelStartsAFreshOne) {
    // The endless level was left half dug.
    Grid3<int> half(2, 4, 2, 0);
    // One block is left of 2 * 4 * 2 = 16, so a restored level and a fresh one cannot be confused.
    half.Set(0, 0, 0, 1);
    saver->Save("Endless", half, 0);
    LevelGenerator& g = StartThree(-1, 2);
    ASSERT_EQ(g.CountSpawnedBlocks(), 1);
    journal.clear();
    g.NextLevel();
    EXPECT_EQ(g.CurrentLevel()->name, "Endless");
    EXPECT_EQ(g.CountSpawnedBlocks(), 16);
    EXPECT_EQ(Key(StoredKey::IndexCurrentLevel), -1);
    EXPECT_EQ(Key(StoredKey::IndexLastStoryLevel), 2);
    EXPECT_EQ(journal.front(), "event CompleteEndlessLevel");
    // The saved state has to go as well, or the build would load the half-dug grid again.
    EXPECT_FALSE(SaveManager::HasKey("EndlessDontDiggingHeight"));
}

TEST_F(ProgressionTest, NextStoryLevelLeavesTheEndlessLevelForTheNextStoryLevel) {
    LevelGenerator& g = StartThree(-1, 0);
    // Position 2 is the third entry, after Init and BackToMainScreen.
    ASSERT_EQ(IndexOf("ShowButtonNewLevel"), 2);  // after the build's own calls
    journal.clear();
    g.NextStoryLevel();
    EXPECT_EQ(g.CurrentLevel()->name, "B");
    EXPECT_EQ(Key(StoredKey::IndexCurrentLevel), 1);
    EXPECT_EQ(Key(StoredKey::IndexLastStoryLevel), 1);
    // Unlike NextLevel, this move sends no completion event and leaves the experience alone, since
    // the endless level was left and not finished.
    EXPECT_EQ(journal, (Journal{"DeleteAllDiggers", "Init", "BackToMainScreen", "SetLevel 0"}));

    // With no story level left there is nowhere to go: nothing changes.
    SaveManager::SetKey(StoredKey::IndexLastStoryLevel, 2);
    journal.clear();
    g.NextStoryLevel();
    EXPECT_EQ(g.CurrentLevel()->name, "B");
    EXPECT_TRUE(journal.empty());
}

// The diggers the build spawns read the index for their hats: both moves
// store it before the build.
TEST_F(ProgressionTest, TheNewLevelsIndexIsStoredBeforeItsFirstDiggersComeIn) {
    // The member pointer lets one loop run both moves, and the expected value is the index that
    // must already be stored when Init is called.
    struct Move {
        const char* name;
        int index;
        int last;
        void (LevelGenerator::*call)();
        int expected;
    };
    for (const Move& m : {Move{"NextLevel", 0, 0, &LevelGenerator::NextLevel, 1},
                          Move{"NextStoryLevel", -1, 0, &LevelGenerator::NextStoryLevel, 1},
                          Move{"NextLevel to endless", 2, 2, &LevelGenerator::NextLevel, -1}}) {
        SCOPED_TRACE(m.name);
        // Each move starts over, so nothing from the one before it reaches the next.
        Boot();
        LevelGenerator& g = StartThree(m.index, m.last);
        std::vector<int> seenAtInit;
        // The spy is attached after the start-up, so only the Init of the move itself is recorded.
        partners->spy = [&](const std::string& line) {
            if (line == "Init") seenAtInit.push_back(LevelGenerator::IndexCurrentLevel());
        };
        (g.*m.call)();
        EXPECT_EQ(seenAtInit, std::vector<int>{m.expected});
    }
}

TEST_F(ProgressionTest, DeleteCurrentLevelRemovesEverythingOfTheLevel) {
    LevelGenerator& g =
        Start({3, 3}, {Level("A").Layer(3, 2, 3).Bury(BoxTreasure({1, 1, 1}))}, Level("E").Layer(1, 1, 2));
    // The Refs are taken before the deletion, because the lists they come from are empty
    // afterwards.
    const engine::Ref<engine::GameObject> layer = &g.Dates()[0].meshFilter->gameObject();
    const engine::Ref<engine::GameObject> environment = &g.CurrentEnvironmentData()->gameObject();
    const engine::Ref<engine::GameObject> treasure = g.Treasures()[0].obj;
    const glm::ivec3 p{0, 2, 0};
    const engine::Ref<engine::GameObject> digging = &g.CreateBlock(p);
    g.DiggingCells()[p] = digging;
    // One point of the block's 2 health, so it survives and its object is still in DiggingCells
    // when the level is deleted.
    g.DigBlock(p, 1);  // its animation runs
    const engine::Ref<engine::GameObject> left = &g.CreateBlock({2, 2, 2});
    g.SpawnedCellsLightning() = {left};
    journal.clear();

    g.DeleteCurrentLevel();
    EXPECT_EQ(g.TotalHeight(), 0);
    EXPECT_EQ(g.CountSpawnedBlocks(), 0);
    EXPECT_TRUE(g.Treasures().empty());
    EXPECT_TRUE(g.Dates().empty());
    EXPECT_TRUE(g.DiggingCells().empty());
    EXPECT_TRUE(g.SpawnedCellsLightning().empty());
    EXPECT_FALSE(environment);  // at once
    EXPECT_FALSE(treasure);
    EXPECT_EQ(journal, (Journal{"DeleteAllDiggers"}));
    // The running animation is stopped along with the level, so it cannot go on working on an
    // object that is about to go.
    EXPECT_EQ(world->tweens().ActiveCount(), 0u);
    // The layer, the block being dug and the lightning leftover are gone after one frame, while
    // the environment and the treasure went at once.
    Frames(1);
    EXPECT_FALSE(layer);
    EXPECT_FALSE(digging);
    EXPECT_FALSE(left);
}

// A destroyed block shrinks for animationTimeDiggingBlock before its object
// goes; a level change in between must not leave it over the next level.
TEST_F(ProgressionTest, ABlockStillShrinkingAtALevelChangeGoesWithTheLevel) {
    // The run without a level change is the control: the block must also vanish by itself when its
    // animation ends.
    for (const bool changeLevel : {false, true}) {
        SCOPED_TRACE(changeLevel ? "level changed at once" : "same level");
        Boot();
        LevelGenerator& g = StartThree();
        const glm::ivec3 p{0, 0, 0};
        const engine::Ref<engine::GameObject> block = &g.CreateBlock(p);
        g.DiggingCells()[p] = block;
        // The damage is far above the block's health of 1, so the block is destroyed and its
        // object begins to shrink.
        ASSERT_TRUE(g.DigBlock(p, 100));
        Frames(1);
        ASSERT_TRUE(block) << "still shrinking";
        // The cell is already empty at this point, so the level change has to clear an object
        // whose block no longer exists.
        if (changeLevel) g.NextLevel();
        Frames(30);  // half a second, five shrink times
        EXPECT_FALSE(block);
    }
}

}  // namespace
}  // namespace stratum::testing
