// Building a level: health ranges, the grid queries, walkability around
// treasures, the saved dug state, the build order and the start-up choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "level/EnvironmentData.h"
#include "level/LevelWorldFixture.h"
#include "support/StoredKeys.h"

namespace stratum::testing {
namespace {

using Korvel::Save::SaveManager;

// The three cases use ranges that hold one value or none, so the outcome needs no random seed. The
// test puts the same range on both layers of its level.
struct HealthCase {
    int minHealth, maxHealth;
    int expectedHealth;
};

class HealthRangeTest : public LevelWorld, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(HealthRangeTest, EveryBlockGetsTheLowerBoundOfAnEmptyRange) {
    const HealthCase c = GetParam();
    // Two layers of two rows on a 3 by 3 footprint give a height of 4 and 3 * 4 * 3 = 36 cells.
    LevelGenerator& g =
        StartOne({3, 3}, Level("L").Layer(2, c.minHealth, c.maxHealth).Layer(2, c.minHealth, c.maxHealth));
    ASSERT_EQ(g.TotalHeight(), 4);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 4; ++y)
            for (int z = 0; z < 3; ++z) {
                EXPECT_EQ(g.Cells().Get(x, y, z), c.expectedHealth);
                // The stored maximum has a floor of 1, so a cell built with health 0 still reports
                // a maximum of 1.
                EXPECT_EQ(g.MaxHealthCells().Get(x, y, z), std::max(c.expectedHealth, 1));
                // Walkability does not depend on health: without treasures, the cells of the 0 to
                // 0 case are walkable too.
                EXPECT_TRUE(g.MovementCells().Get(x, y, z));
            }
    EXPECT_EQ(g.CountSpawnedBlocks(), c.expectedHealth > 0 ? 36 : 0);
    // A level without blocks is complete as soon as it is built.
    EXPECT_EQ(IndexOf("ShowScreen CompleteScreen") >= 0, c.expectedHealth == 0);
    // The build ends on one of two screens: completion when nothing is left to dig, otherwise the
    // main screen.
    EXPECT_EQ(IndexOf("BackToMainScreen") >= 0, c.expectedHealth > 0);
}

// 7 to 7 is empty and falls back to its lower bound, 5 to 6 holds only 5 because the upper bound
// is excluded, and 0 to 0 gives a level without blocks.
INSTANTIATE_TEST_SUITE_P(Bounds, HealthRangeTest,
                         ::testing::Values(HealthCase{7, 7, 7}, HealthCase{5, 6, 5}, HealthCase{0, 0, 0}));

TEST_F(LevelWorld, HealthIsDrawnFromTheLayerOfTheRowWithTheUpperBoundExcluded) {
    // A fixed seed keeps the draws repeatable, since the test needs every possible value to turn
    // up among its 4 * 4 * 3 = 48 draws.
    engine::Random::Seed(7);
    // Rows 0 to 2 draw from 2 to 4, while row 3 can only get 50. The ranges lie far apart, so a
    // row that used the wrong layer would show at once.
    LevelGenerator& g = StartOne({4, 4}, Level("L").Layer(3, 2, 5).Layer(1, 50, 51));
    std::set<int> seen;
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 4; ++z) {
            for (int y = 0; y < 3; ++y) seen.insert(g.Cells().Get(x, y, z));
            EXPECT_EQ(g.Cells().Get(x, 3, z), 50);
        }
    // Comparing whole sets checks both ends: 2 and 4 must occur, and the excluded bound 5 must
    // not.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST_F(LevelWorld, LayerIndexQueriesWalkTheLayersBottomFirst) {
    // The layers cover rows 0 to 1, 2 to 4 and 5 to 8, counted from the bottom, for a height of 9.
    LevelGenerator& g = StartOne({2, 2}, Level("L").Layer(2, 1, 2).Layer(3, 1, 2).Layer(4, 1, 2));
    ASSERT_EQ(g.TotalHeight(), 9);
    // The two queries agree inside the grid and differ only above it, where one answers 0 and the
    // other -1.
    struct Row {
        int y, layer, layerForPosition;
    };
    // These are the first and last row of each layer, then the first row above the grid and one
    // far above it.
    for (const Row r : {Row{0, 0, 0}, Row{1, 0, 0}, Row{2, 1, 1}, Row{4, 1, 1}, Row{5, 2, 2}, Row{8, 2, 2},
                        Row{9, 0, -1}, Row{100, 0, -1}}) {
        EXPECT_EQ(g.GetIndexLayer(r.y), r.layer) << "row " << r.y;
        EXPECT_EQ(g.GetIndexLayerForPositionY(r.y), r.layerForPosition) << "row " << r.y;
    }
    // Below the grid the answer is layer 0 as well, so a result of 0 alone does not prove that the
    // row exists.
    EXPECT_EQ(g.GetIndexLayer(-1), 0);
}

// A row counts when at least one of its cells has health and no entry in DiggingCells. The search
// result is the highest such row.
TEST_F(LevelWorld, GetLastLevelIsTheTopRowWithABlockNobodyDigs) {
    LevelGenerator& g = StartOne({2, 2}, Level("L").Layer(3, 1, 2));
    EXPECT_EQ(g.GetLastLevel(), 2);

    // Occupied blocks are skipped: with the whole top row being dug, the row below counts.
    for (int x = 0; x < 2; ++x)
        for (int z = 0; z < 2; ++z) g.DiggingCells()[{x, 2, z}] = nullptr;
    // The entries made above hold nullptr, so it is the key in the map that marks a cell as
    // occupied, not a live object.
    EXPECT_EQ(g.GetLastLevel(), 1);
    // Freeing one of the four cells is enough to make row 2 count again.
    g.DiggingCells().erase({1, 2, 1});
    EXPECT_EQ(g.GetLastLevel(), 2);
    g.DiggingCells().clear();

    // Row 0 as the top row with a block, and no block at all, both give 0.
    for (int x = 0; x < 2; ++x)
        for (int z = 0; z < 2; ++z) {
            // Writing health directly changes only the grid, without the payment, counting and
            // redraw that DeleteBlock brings.
            g.Cells().Set(x, 1, z, 0);
            g.Cells().Set(x, 2, z, 0);
        }
    EXPECT_EQ(g.GetLastLevel(), 0);
    for (int x = 0; x < 2; ++x)
        for (int z = 0; z < 2; ++z) g.Cells().Set(x, 0, z, 0);
    // Callers cannot tell a last level of 0 from an empty grid by this value alone.
    EXPECT_EQ(g.GetLastLevel(), 0);
}

TEST_F(LevelWorld, CheckCellAndCanMoveAnswerFalseOutsideTheGrid) {
    // Width 3 and depth 4 differ on purpose: x = 3 is outside while z = 3 is inside, so swapped
    // axes would fail here.
    LevelGenerator& g = StartOne({3, 4}, Level("L").Layer(2, 1, 2));
    const int t = g.TotalHeight();
    // Each position lies one step beyond one of the six faces of the grid.
    for (const glm::ivec3 p : {glm::ivec3{-1, 0, 0}, glm::ivec3{0, -1, 0}, glm::ivec3{0, 0, -1},
                               glm::ivec3{3, 0, 0}, glm::ivec3{0, t, 0}, glm::ivec3{0, 0, 4}}) {
        EXPECT_FALSE(g.CheckCell(p, false)) << p.x << "," << p.y << "," << p.z;
        EXPECT_FALSE(g.CheckCell(p, true)) << p.x << "," << p.y << "," << p.z;
        EXPECT_FALSE(g.CanMove(p)) << p.x << "," << p.y << "," << p.z;
    }
    // The far corner holds the last valid index on all three axes, which catches a bound that is
    // one too small.
    EXPECT_TRUE(g.CheckCell({2, t - 1, 3}, true));
    EXPECT_TRUE(g.CanMove({2, t - 1, 3}));
    // With the health gone, CheckCell answers false inside the grid too, even when occupation is
    // ignored.
    g.Cells().Set(2, t - 1, 3, 0);
    EXPECT_FALSE(g.CheckCell({2, t - 1, 3}, false));
}

TEST_F(LevelWorld, AnOccupiedBlockCountsOnlyWhenOccupationIsIgnored) {
    LevelGenerator& g = StartOne({2, 2}, Level("L").Layer(2, 1, 2));
    // An entry in DiggingCells is what makes a block occupied. Its health stays untouched, so only
    // the second argument of CheckCell can change the answer.
    g.DiggingCells()[{0, 1, 0}] = &g.CreateBlock({0, 1, 0});
    EXPECT_FALSE(g.CheckCell({0, 1, 0}, true));
    EXPECT_TRUE(g.CheckCell({0, 1, 0}, false));
    // Occupation belongs to a single cell and does not spread to the block beside it.
    EXPECT_TRUE(g.CheckCell({1, 1, 0}, true));
}

TEST_F(LevelWorld, WithoutTreasuresEveryCellHoldsABlockAndIsWalkable) {
    // Both ranges hold a single value, 3 and 1, so no cell can start empty by chance.
    LevelGenerator& g = StartOne({4, 3}, Level("L").Layer(2, 3, 4).Layer(1, 1, 2));
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 3; ++z) {
                EXPECT_GT(g.Cells().Get(x, y, z), 0);
                EXPECT_TRUE(g.MovementCells().Get(x, y, z));
            }
    // 4 wide, 3 rows high and 3 deep makes 36 blocks.
    EXPECT_EQ(g.CountSpawnedBlocks(), 36);
    EXPECT_TRUE(g.Treasures().empty());
}

TEST_F(LevelWorld, ATreasureFillingItsCellIsSurroundedByTheBlocksThatTouchIt) {
    // The treasure sits far enough from every wall that all 26 neighbours lie inside the 5 by 4 by
    // 5 grid.
    LevelGenerator& g = StartOne({5, 5}, Level("L").Layer(4, 1, 2).Bury(BoxTreasure({2, 1, 2})));
    EXPECT_EQ(g.Cells().Get(2, 1, 2), 0);
    // The treasure cell has no block, yet its maximum keeps the floor of 1.
    EXPECT_EQ(g.MaxHealthCells().Get(2, 1, 2), 1);
    // Below the top row a filled cell is an obstacle.
    EXPECT_FALSE(g.CanMove({2, 1, 2}));
    // 5 * 4 * 5 = 100 cells, less the one the treasure fills, leaves 99 blocks.
    EXPECT_EQ(g.CountSpawnedBlocks(), 5 * 4 * 5 - 1);

    ASSERT_EQ(g.Treasures().size(), 1u);
    std::vector<glm::ivec3> expected;  // the 26 neighbours, in build order
    // The loops run y, then x, then z, because the vector comparison below checks the order as
    // well as the members.
    for (int y = 0; y <= 2; ++y)
        for (int x = 1; x <= 3; ++x)
            for (int z = 1; z <= 3; ++z)
                if (glm::ivec3{x, y, z} != glm::ivec3{2, 1, 2}) expected.push_back({x, y, z});
    EXPECT_EQ(g.Treasures()[0].blocks, expected);
    EXPECT_EQ(g.Treasures()[0].obj->Name(), "Treasure 0.0");
}

TEST_F(LevelWorld, ASphereInsideItsBlockMakesThatOneBlockTheTreasures) {
    LevelGenerator& g = StartOne({4, 4}, Level("L").Layer(3, 1, 2).Bury(SphereTreasure({1, 1, 2})));
    // Unlike the box, the sphere leaves its cell a block, with health and walkable. That block
    // alone then belongs to the treasure, and no neighbour is listed.
    EXPECT_GT(g.Cells().Get(1, 1, 2), 0);
    EXPECT_TRUE(g.CanMove({1, 1, 2}));
    ASSERT_EQ(g.Treasures().size(), 1u);
    EXPECT_EQ(g.Treasures()[0].blocks, (std::vector<glm::ivec3>{{1, 1, 2}}));
}

// The build and CanCreateCell must give the same answer for each cell, both on whether a block
// fits and on which treasure it belongs to.
TEST_F(LevelWorld, TheBuildAgreesWithTheCellProbeEverywhere) {
    // The shifted centre and unequal extents make this box cut cells unevenly. Along x it spans
    // 0.3 - 0.9 = -0.6 to 0.3 + 0.9 = 1.2 in local units, so it reaches further to one side.
    BuriedTreasure offCentre = BoxTreasure({5, 2, 1}, 2);
    offCentre.colliders[0].center = {0.3f, -0.2f, 0.45f};
    offCentre.colliders[0].halfExtents = {0.9f, 0.4f, 0.7f};
    LevelGenerator& g = StartOne({8, 6}, Level("L")
                                             .Layer(5, 1, 2)
                                             .Bury(BoxTreasure({1, 1, 1}, 0))
                                             .Bury(SphereTreasure({4, 3, 4}, 1))
                                             .Bury(offCentre));
    ASSERT_EQ(g.Treasures().size(), 3u);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 5; ++y)
            for (int z = 0; z < 6; ++z) {
                const glm::ivec3 cell{x, y, z};
                // Reset for each cell, so that a treasure found for the previous cell cannot pass
                // as this one's answer.
                engine::GameObject* treasure = nullptr;
                const bool creatable = g.CanCreateCell(cell, treasure);
                EXPECT_EQ(creatable, g.MovementCells().Get(cell)) << x << "," << y << "," << z;
                EXPECT_EQ(creatable, g.Cells().Get(cell) > 0) << x << "," << y << "," << z;
                const LevelGenerator::Treasure* owner = nullptr;
                // The block lists are searched in full, which turns the treasure-to-blocks
                // relation around into an owner per cell. A cell in no list keeps a null owner.
                for (const auto& t : g.Treasures())
                    if (std::find(t.blocks.begin(), t.blocks.end(), cell) != t.blocks.end()) owner = &t;
                // The probe's treasure counts only where a block can be created. For the other
                // cells the test demands that no treasure lists them.
                EXPECT_EQ(owner ? owner->obj.Get() : nullptr, creatable ? treasure : nullptr)
                    << x << "," << y << "," << z;
            }
}

TEST_F(LevelWorld, TheStandardTreasuresLieOnTheLayerTheProbeLooksAt) {
    // The layer needs its name before the start, because the callback below looks the mask up by
    // that name.
    world->SetLayerName(12, "Treasure");
    LevelGenerator& g =
        StartOne({4, 4}, Level("L").Layer(3, 1, 2).Bury(SphereTreasure({1, 1, 2})),
                 [](LevelGenerator& gen) { gen.treasureLayer = engine::LayerMask::GetMask("Treasure"); });
    ASSERT_EQ(g.Treasures().size(), 1u);
    // The generator is given a mask, while an object carries a layer index. The index must be the
    // one the mask was made from, or the probe would miss the treasure.
    EXPECT_EQ(g.Treasures()[0].obj->Layer(), 12);
}

TEST_F(LevelWorld, ATreasureCellAboveTheTopBlockIsWalkableAndAnUntouchedTreasureIsRemoved) {
    // Rows 0 and 1 are kept, rows 2 and 3 were dug before the restart.
    Grid3<int> dug(6, 4, 6, 0);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 6; ++z) dug.Set(x, y, z, 1);
    // The last argument matches the highest row kept whole in this grid, row 1.
    saver->Save("L", dug, 1);

    // One treasure lies among the kept rows and the other in the dug ones, so a single build shows
    // both outcomes.
    LevelGenerator& g = StartOne(
        {6, 6}, Level("L").Layer(4, 1, 2).Bury(BoxTreasure({1, 1, 1}, 0)).Bury(BoxTreasure({4, 3, 4}, 1)));
    EXPECT_EQ(g.GetLastLevel(), 1);
    EXPECT_FALSE(g.CanMove({1, 1, 1}));  // at or below the top row: an obstacle
    EXPECT_TRUE(g.CanMove({4, 3, 4}));   // above it: open air
    // Two kept rows of 6 by 6 make 72 cells, less the one filled by the lower treasure.
    EXPECT_EQ(g.CountSpawnedBlocks(), 6 * 2 * 6 - 1);

    // The upper treasure touches only dug cells: no entry, and its object goes.
    ASSERT_EQ(g.Treasures().size(), 1u);
    EXPECT_EQ(g.Treasures()[0].obj->Name(), "Treasure 0.0");
    // Row 0 gives 9 neighbours and row 1 gives 8, as its middle cell is the treasure itself. The 9
    // in row 2 were already dug.
    EXPECT_EQ(g.Treasures()[0].blocks.size(), 17u);  // rows 0 and 1 of the 26
    // The unused treasure's object goes only once a frame has run, so the lookup has to wait for
    // it.
    Frames(1);
    EXPECT_EQ(world->Find("Treasures/Treasure 0.1"), nullptr);
    EXPECT_NE(world->Find("Treasures/Treasure 0.0"), nullptr);
}

TEST_F(LevelWorld, ALevelSavedFullyDugIsCompletedAsSoonAsItIsBuilt) {
    saver->Save("L", Grid3<int>(3, 2, 3, 0), 0);
    // The handler is attached in the callback, which runs before the build, as the event fires
    // during it.
    LevelGenerator& g = StartOne({3, 3}, Level("L").Layer(2, 4, 6), [this](LevelGenerator& gen) {
        gen.OnUpdateLevel += [this] { journal.push_back("OnUpdateLevel"); };
    });
    EXPECT_EQ(g.CountSpawnedBlocks(), 0);
    // The update event still comes after Init and before the completion screen, and the main
    // screen is never asked for.
    EXPECT_EQ(journal, (Journal{"Init", "OnUpdateLevel", "ShowScreen CompleteScreen", "play finish"}));
    // Completing saved the picture again: still fully dug.
    EXPECT_EQ(SaveManager::GetKey("LDontDiggingHeight", -1), 0);
}

TEST_F(LevelWorld, BuildingPlacesTheLevelsObjectsAndEndsOnTheMainScreen) {
    LevelData level = Level("L").Layer(2, 1, 2).Layer(3, 1, 2).Bury(BoxTreasure({1, 1, 1}));
    // A recognisable value, so that the check further down can tell that the environment was made
    // from this level's prefab.
    level.environmentPrefab.spawnPoint = {0, 2};
    LevelGenerator& g = StartOne({4, 4}, level, [this](LevelGenerator& gen) {
        gen.OnUpdateLevel += [this] { journal.push_back("OnUpdateLevel"); };
    });
    EXPECT_EQ(journal, (Journal{"Init", "OnUpdateLevel", "BackToMainScreen"}));
    EXPECT_EQ(camera->backgroundColor, level.backgroundColor);
    ASSERT_NE(g.CurrentLevel(), nullptr);
    EXPECT_EQ(g.CurrentLevel()->name, "L");

    ASSERT_NE(g.CurrentEnvironmentData(), nullptr);
    EXPECT_EQ(g.CurrentEnvironmentData()->spawnPoint, glm::ivec2(0, 2));
    ASSERT_TRUE(g.CurrentEnvironmentData()->clock);
    // The clock stays hidden as long as no clock bonus is running.
    EXPECT_FALSE(g.CurrentEnvironmentData()->clock->gameObject().ActiveSelf());

    ASSERT_EQ(g.Dates().size(), 2u);
    // lastIndexY is one past the layer's last row: two rows give 0 to 2, and the next three rows
    // give 2 to 5.
    const int rows[2][2] = {{0, 2}, {2, 5}};
    for (size_t i = 0; i < 2; ++i) {
        const LayerData& d = g.Dates()[i];
        EXPECT_EQ(d.firstIndexY, rows[i][0]);
        EXPECT_EQ(d.lastIndexY, rows[i][1]);
        ASSERT_TRUE(d.meshFilter);
        engine::GameObject& layerObject = d.meshFilter->gameObject();
        EXPECT_EQ(layerObject.transform().Parent(), &g.transform());
        // The layers are lowered by the total height of 2 + 3 = 5 rows, which puts the top of an
        // undug level at y = 0.
        EXPECT_EQ(layerObject.transform().Position(), glm::vec3(0.0f, -5.0f, 0.0f));
        ASSERT_TRUE(d.meshFilter->GetMesh());
        EXPECT_EQ(d.meshFilter->GetMesh()->name, "Grid");
        EXPECT_FALSE(d.meshFilter->GetMesh()->indices.empty());
        const auto* renderer = layerObject.GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // The side colour comes from each layer, while the top colour is shared by the whole
        // level.
        EXPECT_EQ(renderer->material.color, level.layers[i].sideColor);
        EXPECT_EQ(renderer->material.GetColor("_UpColor"), level.upColor);
    }
}

TEST_F(LevelWorld, ARunningClockBonusShowsTheNewLevelsClock) {
    // Set before the start, because the build decides whether the clock shows.
    partners->clockBonuses = 1;
    LevelGenerator& g = StartOne({2, 2}, Level("L").Layer(1, 1, 2));
    ASSERT_NE(g.CurrentEnvironmentData(), nullptr);
    EXPECT_TRUE(g.CurrentEnvironmentData()->clock->gameObject().ActiveInHierarchy());
}

// An empty optional leaves its key unwritten, which is different from storing 0. The name becomes
// part of the test's name.
struct StartCase {
    const char* name;
    std::optional<int> indexCurrentLevel;
    std::optional<int> indexLastStoryLevel;
    int storyLevels;
    std::string expectedLevel;
    bool newLevelButton;
    int savedIndexAfter;  // "indexCurrentLevel" after the start-up (-2: absent)
    // It is -1 whenever the endless level plays, whatever number is saved. With 7 saved and three
    // story levels it reports -1 while the key keeps 7.
    int reportedIndex;    // IndexCurrentLevel() while it plays
};

class StartUpTest : public LevelWorld, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUpTest, TheSavedIndexChoosesTheLevel) {
    const StartCase c = GetParam();
    // The keys have to be in place before Start, since the start-up reads them to choose the
    // level.
    if (c.indexCurrentLevel) SaveManager::SetKey(StoredKey::IndexCurrentLevel, *c.indexCurrentLevel);
    if (c.indexLastStoryLevel) SaveManager::SetKey(StoredKey::IndexLastStoryLevel, *c.indexLastStoryLevel);
    // The levels are named A, B, C by position, so an expected name of C means index 2.
    std::vector<LevelData> story;
    for (int i = 0; i < c.storyLevels; ++i)
        story.push_back(LevelBuilder(std::string(1, char('A' + i))).Pays(10).Layer(1, 1, 2));
    LevelGenerator& g = Start({2, 2}, story, Level("Endless").Layer(2, 1, 2));
    ASSERT_NE(g.CurrentLevel(), nullptr);
    EXPECT_EQ(g.CurrentLevel()->name, c.expectedLevel);
    // The button appears when the endless level plays although the story goes on: last story level
    // 0 of 3 leaves index 1 to play, last story level 2 of 3 leaves nothing.
    EXPECT_EQ(IndexOf("ShowButtonNewLevel") >= 0, c.newLevelButton);
    // None of the cases stores -2, so it can stand for a missing key. The fresh start expects it,
    // which shows that starting up does not write the index.
    EXPECT_EQ(SaveManager::HasKey(StoredKey::IndexCurrentLevel)
                  ? SaveManager::GetKey(StoredKey::IndexCurrentLevel, 0)
                  : -2,
              c.savedIndexAfter);
    EXPECT_EQ(LevelGenerator::IndexCurrentLevel(), c.reportedIndex);
}

// GoogleTest builds each test name from the last argument, so the names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Keys, StartUpTest,
    ::testing::Values(StartCase{"Fresh", std::nullopt, std::nullopt, 3, "A", false, -2, 0},
                      StartCase{"Story2", 2, 2, 3, "C", false, 2, 2},
                      StartCase{"EndlessWithStoryAdded", -1, 0, 3, "Endless", true, -1, -1},
                      StartCase{"EndlessAfterLastStory", -1, 2, 3, "Endless", false, -1, -1},
                      // Saved by a build with more story levels: the endless
                      // level now, the key kept for a build that has level 7.
                      StartCase{"IndexBeyondStory", 7, 7, 3, "Endless", false, 7, -1},
                      StartCase{"NegativeIndex", -5, 2, 3, "Endless", false, -5, -1},
                      StartCase{"NoStoryLevels", std::nullopt, std::nullopt, 0, "Endless", false, -2, -1}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// A manager of the default order that reads its keys in its start-up.
struct KeyReader : engine::Component {
    // The pointer is assigned after AddComponent returns, so this relies on the scene load holding
    // Awake back until its objects are set up.
    void Awake() override { journal->push_back("KeyReader awake"); }
    Journal* journal = nullptr;
};

TEST_F(LevelWorld, InALoadedSceneTheLevelIsBuiltAfterTheOtherManagersStartUp) {
    world->RegisterScene("Main", [this](engine::SceneSteps& steps) {
        steps.Add([this] {
            engine::GameObject::Create("SaveManager").AddComponent<Korvel::Save::SaveManager>().nameProject = "Test";
            // Made first, started last.
            LevelGenerator& g = engine::GameObject::Create("LevelGenerator").AddComponent<LevelGenerator>();
            // The fields are filled in after the component is added, and the start-up build must
            // not run before they are.
            g.size = {5, 5};
            g.levels = {Level("L").Layer(4, 1, 2).Bury(BoxTreasure({2, 1, 2}))};
            g.endlessLevel = Level("E").Layer(1, 1, 2);
            partners = &engine::GameObject::Create("Partners").AddComponent<RecordingPartners>();
            partners->journal = &journal;
            g.characterManager = partners;
            g.screenManager = partners;
            engine::GameObject::Create("Managers").AddComponent<KeyReader>().journal = &journal;
        });
    });
    world->LoadScene("Main");
    LevelGenerator& g = LevelGenerator::Instance();
    // The reader's Awake comes before Init, the first trace of the build, although the generator
    // was created earlier.
    EXPECT_EQ(journal, (Journal{"KeyReader awake", "Init", "BackToMainScreen"}));
    ASSERT_NE(g.CurrentLevel(), nullptr);
    // The treasure volumes answered the probe during the start-up build.
    ASSERT_EQ(g.Treasures().size(), 1u);
    EXPECT_EQ(g.Treasures()[0].blocks.size(), 26u);
    EXPECT_EQ(g.Cells().Get(2, 1, 2), 0);
}

TEST_F(LevelWorld, WithNoLevelDataTheStartUpBuildsNothingAndSaysSo) {
    std::vector<std::string> errors;
    // Only errors tagged "level" are collected, so messages from other parts cannot disturb the
    // count.
    engine::Log::SetCapture([&](engine::LogLevel level, std::string_view tag, std::string_view message) {
        if (level == engine::LogLevel::Error && tag == "level") errors.emplace_back(message);
    });
    LevelGenerator& g = Start({2, 2}, {}, LevelData{});
    // The capture refers to a local vector, so it is removed as soon as the start-up is over.
    engine::Log::SetCapture({});
    EXPECT_EQ(g.CurrentLevel(), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    // Without a level not even Init is called.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(g.GetLastLevel(), 0);
    EXPECT_FALSE(g.CheckCell({0, 0, 0}, false));
    // True means that no block is left to dig, so a digger is not kept busy by a level that does
    // not exist.
    EXPECT_TRUE(g.DigBlock({0, 0, 0}, 1));
}

TEST_F(LevelWorld, PauseAndQuitSaveTheDugState) {
    LevelGenerator& g = StartOne({2, 2}, Level("L").Layer(3, 1, 2));
    // The deletion alone writes no save, as the missing key after the resume below shows.
    g.DeleteBlock({0, 2, 0});
    // False means the application resumes, and only going into a pause saves.
    world->ApplicationPause(false);
    EXPECT_FALSE(SaveManager::HasKey("LDontDiggingHeight"));
    world->ApplicationPause(true);
    EXPECT_EQ(SaveManager::GetKey("LDontDiggingHeight", -1), 1);
    // A dug cell is saved as 0, so one set bit in a line of two is the block beside the deleted
    // one. Saved row 1 therefore stands for grid row 2 here, not grid row 1.
    EXPECT_EQ(SaveManager::GetKey("LRow1Line0", -1), 0b01);

    // Removing the key forces the quit to write it again, so the pause's save cannot pass for it.
    SaveManager::DeleteKey("LDontDiggingHeight");
    world->ApplicationQuit();
    EXPECT_EQ(SaveManager::GetKey("LDontDiggingHeight", -1), 1);
}

}  // namespace
}  // namespace stratum::testing
