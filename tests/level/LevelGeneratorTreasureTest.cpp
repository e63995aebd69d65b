// Treasures in the grid (the probe, the hand-over at the last block) and bomb
// series (order, pause, early end, the bombs button).
#include <gtest/gtest.h>

#include <algorithm>

#include "level/LevelWorldFixture.h"

namespace stratum::testing {
namespace {

TEST_F(LevelWorld, TheTreasureProbeReachesFourHundredthsOfAUnit) {
    LevelGenerator& g = StartOne({3, 3}, Level("L").Layer(2, 1, 2).Bury(SphereTreasure({1, 1, 1})));
    const glm::vec3 surface{1.5f + 0.45f, -0.5f, 1.5f};  // on the sphere of radius 0.45
    engine::GameObject& sentinel = engine::GameObject::Create("Sentinel");

    engine::GameObject* treasure = &sentinel;
    EXPECT_FALSE(g.ChestPosition(surface + glm::vec3(0.05f, 0, 0), treasure));
    EXPECT_EQ(treasure, &sentinel);  // a miss leaves it alone

    EXPECT_TRUE(g.ChestPosition(surface + glm::vec3(0.035f, 0, 0), treasure));
    ASSERT_NE(treasure, &sentinel);
    EXPECT_EQ(treasure->Name(), "Treasure 0.0");

    // Only volumes on the treasure layer answer.
    g.treasureLayer = engine::LayerMask::FromLayer(3);
    treasure = &sentinel;
    EXPECT_FALSE(g.ChestPosition(surface, treasure));
    EXPECT_EQ(treasure, &sentinel);
}

// A block stands unless eight or more of the nine probes (the eight corners
// and the centre) hit a treasure. Small spheres on chosen probes give any
// number of hits.
TEST_F(LevelWorld, ACellWithEightOfNineProbesInATreasureHasNoBlock) {
    struct Case {
        const char* name;
        int corners;  // the first this many corners carry a sphere
        bool centre;
        bool block;
    };
    const Case cases[] = {
        {"all nine", 8, true, false},       {"eight corners", 8, false, false},
        {"seven corners and the centre", 7, true, false},
        {"seven corners", 7, false, true},  {"the centre alone", 0, true, true},
    };
    const glm::vec3 offsets[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                                  {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, -0.5f},
                                  {-0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuriedTreasure t;
        t.position = {1, 1, 1};
        t.model = "fossil.skull";
        for (int i = 0; i < c.corners; ++i)
            t.colliders.push_back({TreasureColliderShape::Sphere, offsets[i], {0.5f, 0.5f, 0.5f}, 0.1f});
        if (c.centre) t.colliders.push_back({TreasureColliderShape::Sphere, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0.1f});
        Boot();
        LevelGenerator& g = StartOne({3, 3}, Level("L").Layer(3, 1, 2).Bury(t));
        engine::GameObject* treasure = nullptr;
        EXPECT_EQ(g.CanCreateCell({1, 1, 1}, treasure), c.block);
        EXPECT_NE(treasure, nullptr) << "the last probe that hit names it";
        EXPECT_EQ(g.Cells().Get({1, 1, 1}) > 0, c.block) << "as the build decided";
    }
}

struct HandOverCase {
    const char* name;
    bool bySphere;  // one block inside the treasure, or the 26 around a box
};

class TreasureHandOverTest : public LevelWorld, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(TreasureHandOverTest, TheTreasureGoesToTheCrushingSceneExactlyAtItsLastBlock) {
    const HandOverCase c = GetParam();
    const glm::ivec3 at{2, 1, 2};
    LevelGenerator& g =
        StartOne({5, 5}, Level("L").Layer(4, 2, 3).Bury(c.bySphere ? SphereTreasure(at) : BoxTreasure(at)));
    ASSERT_EQ(g.Treasures().size(), 1u);
    const std::vector<glm::ivec3> blocks = g.Treasures()[0].blocks;
    ASSERT_EQ(blocks.size(), c.bySphere ? 1u : 26u);

    // Cells of no treasure change nothing.
    g.DigBlock({0, 3, 0}, 10);
    g.DigBlock({4, 3, 4}, 10);
    EXPECT_EQ(g.Treasures()[0].blocks, blocks);

    // Back to front, half of them by hits that leave the block standing first.
    for (size_t i = blocks.size(); i-- > 0;) {
        EXPECT_TRUE(partners->found.empty()) << "before block " << i;
        if (i % 2 == 0) {
            EXPECT_FALSE(g.DigBlock(blocks[i], 1));
        }
        EXPECT_TRUE(g.DigBlock(blocks[i], 10));
    }
    ASSERT_EQ(partners->found.size(), 1u);
    ASSERT_TRUE(partners->found[0]);
    EXPECT_EQ(partners->found[0]->Name(), "Treasure 0.0");
    EXPECT_TRUE(g.Treasures().empty());
    EXPECT_EQ(Count("SetObject Treasure 0.0"), 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TreasureHandOverTest,
                         ::testing::Values(HandOverCase{"Sphere", true}, HandOverCase{"Box", false}),
                         [](const ::testing::TestParamInfo<HandOverCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------- bombs

class BombTest : public LevelWorld {
protected:
    // Steps frames until the series has shown the button again (or `limit`
    // frames), noting the order in which top-row cells emptied.
    std::vector<glm::ivec3> RunSeries(LevelGenerator& g, int limit = 200) {
        std::vector<glm::ivec3> order;
        Grid3<bool> before = Picture(g);
        for (int frame = 0; frame < limit && IndexOf("SetShowBomb true") < 0; ++frame) {
            Frames(1);
            const Grid3<bool> now = Picture(g);
            for (int x = 0; x < now.GetLength(0); ++x)
                for (int y = 0; y < now.GetLength(1); ++y)
                    for (int z = 0; z < now.GetLength(2); ++z)
                        if (before.Get(x, y, z) && !now.Get(x, y, z)) order.push_back({x, y, z});
            before = now;
        }
        return order;
    }
};

TEST_F(BombTest, BombsEatTheTopRowFromTheMiddleOutward) {
    LevelGenerator& g = StartOne({10, 10}, Level("L").Layer(2, 1, 2));
    journal.clear();
    g.ExplosionBombs(3);
    EXPECT_EQ(journal, (Journal{"SetShowBomb false"}));

    Frames(1);  // the first blast comes with the first step
    EXPECT_EQ(g.Cells().Get(4, 1, 4), 0);
    engine::GameObject* effect = world->Find("Explosion");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().Position(), glm::vec3(4.5f, -0.5f, 4.5f));

    const std::vector<glm::ivec3> rest = RunSeries(g);
    EXPECT_EQ(rest, (std::vector<glm::ivec3>{{4, 1, 5}, {5, 1, 4}}));
    EXPECT_EQ(Count("play bomb"), 3);
    EXPECT_EQ(Count("AddMoney 10"), 3);
    EXPECT_EQ(journal.back(), "SetShowBomb true");
    EXPECT_EQ(Count("SetShowBomb true"), 1);
    EXPECT_EQ(g.CountSpawnedBlocks(), 200 - 3);

    // The effects go after two game seconds.
    Frames(121);
    EXPECT_EQ(world->Find("Explosion"), nullptr);
}

TEST_F(BombTest, BlastsArePausedByThreeHundredthsOfAGameSecond) {
    LevelGenerator& g = StartOne({10, 10}, Level("L").Layer(1, 1, 2));
    g.ExplosionBombs(4);
    // Frames of 1/64 s: a blast with the first step, then one each time
    // another 0.03 s have passed (at 0.03125, 0.0625 and 0.09375 s of the
    // frames' time), and the series ends after its fourth pause (0.12 s).
    const int expected[] = {1, 2, 2, 3, 3, 4, 4, 4};
    for (int frame = 0; frame < 8; ++frame) {
        EXPECT_EQ(IndexOf("SetShowBomb true"), -1) << "before frame " << frame + 1;
        world->Step(1.0 / 64.0);
        EXPECT_EQ(Count("play bomb"), expected[frame]) << "after frame " << frame + 1;
    }
    EXPECT_NE(IndexOf("SetShowBomb true"), -1);
}

TEST_F(BombTest, ASeriesStopsWhenNoUnoccupiedBlockIsLeft) {
    Grid3<int> three(10, 1, 10, 0);
    three.Set(0, 0, 0, 1);
    three.Set(9, 0, 9, 1);
    three.Set(3, 0, 6, 1);
    saver->Save("L", three, 0);
    LevelGenerator& g = StartOne({10, 10}, Level("L").Layer(1, 1, 2));
    ASSERT_EQ(g.CountSpawnedBlocks(), 3);
    journal.clear();

    g.ExplosionBombs(5);
    const std::vector<glm::ivec3> order = RunSeries(g);
    EXPECT_EQ(order, (std::vector<glm::ivec3>{{3, 0, 6}, {0, 0, 0}, {9, 0, 9}}));
    EXPECT_EQ(Count("play bomb"), 3);
    EXPECT_EQ(g.CountSpawnedBlocks(), 0);
    EXPECT_LT(IndexOf("ShowScreen CompleteScreen"), IndexOf("SetShowBomb true"));
    EXPECT_EQ(journal.back(), "SetShowBomb true");
    Frames(10);
    EXPECT_EQ(Count("SetShowBomb true"), 1);
    EXPECT_EQ(Count("play bomb"), 3);
}

TEST_F(BombTest, BombsSkipOccupiedBlocksAndNeverStartWithoutBlocks) {
    LevelGenerator& g = StartOne({10, 10}, Level("L").Layer(1, 1, 2));
    EXPECT_EQ(g.GetNearestBlock(0), glm::ivec3(4, 0, 4));
    g.DiggingCells()[{4, 0, 4}] = nullptr;
    EXPECT_EQ(g.GetNearestBlock(0), glm::ivec3(4, 0, 5));
    EXPECT_EQ(g.GetNearestBlock(1), glm::ivec3(-1, -1, -1));
    EXPECT_EQ(g.GetNearestBlock(-1), glm::ivec3(-1, -1, -1));

    // Every block being dug: the first blast ends the series.
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z) g.DiggingCells()[{x, 0, z}] = nullptr;
    journal.clear();
    g.ExplosionBombs(5);
    RunSeries(g, 20);
    EXPECT_EQ(journal, (Journal{"SetShowBomb false", "SetShowBomb true"}));
    EXPECT_EQ(g.CountSpawnedBlocks(), 100);

    journal.clear();
    g.ExplosionBombs(0);
    EXPECT_EQ(journal, (Journal{"SetShowBomb false", "SetShowBomb true"}));
}

TEST_F(BombTest, ALevelChangeMidSeriesEndsItAndShowsTheButton) {
    LevelGenerator& g = StartOne({10, 10}, Level("L").Layer(2, 1, 2));
    g.ExplosionBombs(50);
    Frames(3);
    const long blasts = Count("play bomb");
    g.NextLevel();
    EXPECT_EQ(Count("SetShowBomb true"), 1);
    Frames(10);
    EXPECT_EQ(Count("play bomb"), blasts);
}

}  // namespace
}  // namespace stratum::testing
