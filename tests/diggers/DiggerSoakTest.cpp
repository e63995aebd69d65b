// Whole levels dug out by diggers alone in stepped time, sleepers woken by
// hand, with the invariants checked after every frame: every worker is a
// digger object, asleep or queued; no cell is taken by two diggers and none
// is left taken by nobody; no digger's feet are ever inside a block (beyond
// the corner a step up or down between a floor and a block top cuts, and not
// at all while it stands still); and every digger ends asleep. Fixture levels made in code, with a treasure
// wall that cuts rows in two, and the shipped first level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <fmt/format.h>

#include "DiggerScene.h"
#include "engine/core/Random.h"
#include "level/LevelDataLoader.h"
#include "support/TestAssets.h"

namespace stratum {
namespace {

using testing::BlockTreasure;
using testing::DiggerScene;
using testing::kFrame;
using testing::LevelBuilder;

// How deep the feet are in a block: empty when they are in none. A step up
// from the floor of an empty cell onto the top of the next block runs along
// a slope on which sideways depth + depth below the top is 0.5; anything
// deeper walks through the block.
std::optional<std::string> InsideABlock(const Digger& digger, const LevelGenerator& level) {
    constexpr float kSlack = 1e-3f;
    const glm::vec3 p = digger.transform().Position();
    const int totalHeight = level.TotalHeight();
    const glm::ivec3 c{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)) + totalHeight,
                       static_cast<int>(std::floor(p.z))};
    if (!level.Cells().Contains(c) || level.Cells().Get(c) <= 0) return std::nullopt;
    const float side = std::min({p.x - static_cast<float>(c.x), static_cast<float>(c.x + 1) - p.x,
                                 p.z - static_cast<float>(c.z), static_cast<float>(c.z + 1) - p.z});
    const float below = static_cast<float>(c.y + 1 - totalHeight) - p.y;
    if (side <= kSlack || below <= kSlack || side + below <= 0.5f + kSlack) return std::nullopt;
    return fmt::format("feet ({}, {}, {}) are {} inside the block ({}, {}, {}) and {} below its top", p.x, p.y, p.z,
                       side, c.x, c.y, c.z, below);
}

// The first invariant that does not hold, or empty.
std::optional<std::string> Broken(const DiggerScene& scene) {
    const CharacterManager& manager = *scene.manager;
    const LevelGenerator& level = *scene.level;
    const std::vector<Digger*> diggers = scene.world.FindObjectsOfType<Digger>();

    const int total = static_cast<int>(diggers.size()) + manager.CountSleepDiggers() + manager.currentQueue;
    if (total != UpgradeManager::CountWorkers())
        return fmt::format("{} digger objects + {} asleep + {} queued != {} workers", diggers.size(),
                           manager.CountSleepDiggers(), manager.currentQueue, UpgradeManager::CountWorkers());
    int listed = 0;
    for (const auto& spawned : manager.spawnedDiggers) listed += spawned ? 1 : 0;
    if (listed != static_cast<int>(diggers.size()))
        return fmt::format("{} listed diggers but {} digger objects", listed, diggers.size());

    std::map<glm::ivec3, int, CellLess> holders;
    for (const Digger* digger : diggers) {
        if (digger->DiggingCell()) {
            const glm::ivec3 cell = *digger->DiggingCell();
            if (++holders[cell] > 1) return fmt::format("cell ({}, {}, {}) taken twice", cell.x, cell.y, cell.z);
            if (!level.DiggingCells().contains(cell))
                return fmt::format("cell ({}, {}, {}) held but not in DiggingCells", cell.x, cell.y, cell.z);
        }
        if (auto inside = InsideABlock(*digger, level)) return inside;
        // Standing still, the feet are in an empty cell (or above the level).
        const bool moving = digger->CurrentMove() && digger->CurrentMove()->IsActive();
        const glm::ivec3 feet = digger->GetPosition();
        if (!moving && level.Cells().Contains(feet) && level.Cells().Get(feet) > 0)
            return fmt::format("standing in the block ({}, {}, {})", feet.x, feet.y, feet.z);
    }
    for (const auto& [cell, block] : level.DiggingCells())
        if (!holders.contains(cell))
            return fmt::format("cell ({}, {}, {}) in DiggingCells with no digger on it", cell.x, cell.y, cell.z);
    return std::nullopt;
}

struct Outcome {
    bool completed = false;
    bool allAsleep = false;
    std::string broken;  // the first broken invariant, with its game time
};

// Wakes sleepers while blocks remain; once the level is dug out, lets every
// digger find nothing and go to sleep.
Outcome Soak(DiggerScene& scene, double seconds) {
    Outcome outcome;
    const auto check = [&] {
        if (!outcome.broken.empty()) return;
        if (auto broken = Broken(scene)) outcome.broken = fmt::format("at {} s: {}", scene.Time(), *broken);
    };
    outcome.completed = scene.StepUntil(
        [&] {
            check();
            if (scene.level->CountSpawnedBlocks() == 0) return true;
            if (scene.manager->CountSleepDiggers() > 0) scene.manager->Wake();
            return false;
        },
        seconds);
    outcome.allAsleep = scene.StepUntil(
        [&] {
            check();
            return scene.manager->CountSleepDiggers() == UpgradeManager::CountWorkers();
        },
        300.0);
    scene.Step(2);
    check();
    return outcome;
}

void ExpectDugOutAndAsleep(const DiggerScene& scene, const Outcome& outcome) {
    EXPECT_TRUE(outcome.completed) << scene.level->CountSpawnedBlocks() << " blocks left";
    EXPECT_TRUE(outcome.allAsleep);
    EXPECT_EQ(outcome.broken, "");
    EXPECT_EQ(scene.LiveDiggers(), 0);
    EXPECT_EQ(scene.manager->currentQueue, 0);
    EXPECT_TRUE(scene.level->DiggingCells().empty());
}

TEST(DiggerSoakTest, TenDiggersDigAFixtureLevelToTheEnd) {
    for (const uint64_t seed : {1u, 2u, 3u}) {
        engine::Random::Seed(seed);
        DiggerScene scene({.workers = 10});
        LevelData data = LevelBuilder().Layer(2, 3, 6).Layer(2, 2, 5).Layer(2, 1, 4);
        data.environmentPrefab.spawnPoint = {0, 3};
        data.environmentPrefab.pathIn = {{{1, 3}}, {2, 3}};
        data.environmentPrefab.pathOut = {{{1, 4}}, {2, 4}};
        // A treasure two cells tall makes a column nobody walks through.
        data.treasuresParts = {BlockTreasure({5, 1, 5}, {5, 2, 5}), BlockTreasure({2, 0, 6}, {2, 0, 6})};
        LevelGenerator& level = scene.Build({data}, {8, 8});
        ASSERT_FALSE(level.MovementCells().Get(5, 1, 5));
        ASSERT_EQ(level.CountSpawnedBlocks(), 8 * 8 * 6 - 3);

        const Outcome outcome = Soak(scene, 1200.0);
        SCOPED_TRACE(fmt::format("seed {}", seed));
        ExpectDugOutAndAsleep(scene, outcome);
    }
}

TEST(DiggerSoakTest, DiggersGetPastATreasureWallThatCutsTheLowerRows) {
    for (const uint64_t seed : {1u, 2u, 3u}) {
        engine::Random::Seed(seed);
        DiggerScene scene({.workers = 6});
        LevelData data = LevelBuilder().Layer(5, 1, 3);
        data.environmentPrefab.spawnPoint = {0, 2};
        data.environmentPrefab.pathIn = {{}, {1, 2}};
        data.environmentPrefab.pathOut = {{}, {1, 3}};
        // Rows 0-3 of x = 3 are treasure: rows 0-2 are cut in two.
        data.treasuresParts = {BlockTreasure({3, 0, 0}, {3, 3, 5})};
        LevelGenerator& level = scene.Build({data}, {8, 6});
        ASSERT_FALSE(level.MovementCells().Get(3, 2, 3));
        ASSERT_FALSE(level.MovementCells().Get(3, 3, 3));

        const Outcome outcome = Soak(scene, 1200.0);
        SCOPED_TRACE(fmt::format("seed {}", seed));
        ExpectDugOutAndAsleep(scene, outcome);
    }
}

TEST(DiggerSoakTest, ShippedFirstLevelIsDugOutByAFewDiggersAlone) {
    const std::filesystem::path dir = testing::ShippedAssetsDir();
    const auto set = LevelDataLoader::LoadLevelSet(dir);
    ASSERT_TRUE(set.Ok()) << set.Error().Message();
    ASSERT_EQ(set.Value().levels.front().name, "Meadow");

    engine::Random::Seed(11);
    DiggerScene scene({.workers = 3});
    scene.Build(set.Value().levels, set.Value().generator.size, true, set.Value().endlessLevel);
    ASSERT_EQ(scene.level->CurrentLevel()->name, "Meadow");
    ASSERT_GT(scene.level->CountSpawnedBlocks(), 1000);

    const Outcome outcome = Soak(scene, 4.0 * 3600.0);
    ExpectDugOutAndAsleep(scene, outcome);
    // Completed: the level's own ending ran.
    EXPECT_NE(std::find(scene.feedback.begin(), scene.feedback.end(), "play finish"), scene.feedback.end());
}

}  // namespace
}  // namespace stratum
