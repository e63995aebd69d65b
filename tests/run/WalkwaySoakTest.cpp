// Every shipped level played at its top, half-way down and near its bottom,
// with as many diggers as the level allows: in every frame, every digger
// stands on something (a block, the bedrock, the ground ring or the
// scaffolding of a stair column), never on air.
#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "diggers/CharacterManager.h"
#include "diggers/Digger.h"
#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "level/LevelGenerator.h"
#include "level/Walkways.h"
#include "run/HeadlessPlatform.h"
#include "shell/GameScene.h"
#include "shell/ShellFixture.h"

namespace stratum::test {
namespace {

// Plays `level` from a grid dug down to `row` (half of `row` too) with
// `diggers` diggers for `seconds` game seconds; the first digger found on air.
std::string FirstOnAir(const GameAssets& assets, int levelIndex, int row, int diggers, double seconds) {
    engine::Random::Seed(static_cast<uint32_t>(11 + levelIndex * 7 + row));
    engine::World world;
    engine::Application app(world, std::make_unique<HeadlessPlatform>());
    GameScene::Register(world, assets);
    world.LoadScene(GameScene::Name);
    LevelGenerator* generator = world.FindObjectOfType<LevelGenerator>();
    CharacterManager* characters = world.FindObjectOfType<CharacterManager>();
    if (!generator || !characters) return "no scene";
    const LevelData& level =
        levelIndex < 0 ? generator->endlessLevel : generator->levels[static_cast<size_t>(levelIndex)];
    generator->CreateLevel(level);
    Grid3<int>& cells = generator->Cells();
    for (int y = generator->TotalHeight() - 1; y >= row; --y)
        for (int x = 0; x < cells.GetLength(0); ++x)
            for (int z = 0; z < cells.GetLength(2); ++z)
                if (y > row || (x * 3 + z) % 4 == 0) cells.Set(x, y, z, 0);
    for (const LayerData& layer : generator->Dates()) generator->UpdateMesh(layer);
    for (int i = 0; i < diggers; ++i) characters->NewDigger();

    const double frame = 1.0 / 30.0;
    int bad = 0, frames = 0;
    std::string first;
    for (int f = 0; world.clock().GameTime() < seconds; ++f) {
        app.RunFrame(frame);
        ++frames;
        if (!generator->CurrentLevel() || generator->CurrentLevel()->name != level.name) break;
        for (Digger* digger : world.FindObjectsOfType<Digger>()) {
            const glm::vec3 p = digger->transform().Position();
            if (!Walkways::Supported(generator->Cells(), generator->TotalHeight(), level.environmentPrefab, p)) {
                ++bad;
                if (first.empty()) first = fmt::format("frame {}: a digger at ({:.2f}, {:.2f}, {:.2f}) stands on air", f, p.x, p.y, p.z);
            }
        }
    }
    if (bad) first += fmt::format(" ({} digger-frames on air in {} frames)", bad, frames);
    return first;
}

TEST(WalkwaySoakTest, NoDiggerStandsOnAirInAnyShippedLevel) {
    const GameAssets assets = LoadAssets(ShippedAssets());
    const int story = static_cast<int>(assets.levels.levels.size());
    for (int i = -1; i < story; ++i) {
        const LevelData& level = i < 0 ? assets.levels.endlessLevel : assets.levels.levels[static_cast<size_t>(i)];
        const int height = level.TotalHeight();
        for (const int row : {height - 1, height / 2, 1}) {
            SCOPED_TRACE(fmt::format("{} dug to row {}", level.name, row));
            EXPECT_EQ(FirstOnAir(assets, i, row, std::min(8, level.maxCountWorkers), 90.0), "");
        }
    }
}

}  // namespace
}  // namespace stratum::test
