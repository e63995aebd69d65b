// One headless frame (1/60 s) of 20, 50 and 100 diggers at work in a 31 x 31
// level: the game logic only (routines, moves, cell choice, path searches, hits and the
// level's block updates), no drawing. Sleepers are woken each frame so the
// crowd stays at work. "us per digger" staying level from 20 to 100 says no
// per-event scan grows with the crowd.
#include <benchmark/benchmark.h>

#include "core/SaveManager.h"
#include "diggers/CharacterManager.h"
#include "diggers/Digger.h"
#include "economy/UpgradeManager.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "level/LevelGenerator.h"

namespace {

using namespace stratum;

LevelData BenchLevel() {
    LevelData level;
    level.name = "Bench";
    for (int i = 0; i < 4; ++i) {
        LayerView layer;
        layer.height = 5;
        layer.minHealthBlock = 3 + i;
        layer.maxHealthBlock = 9 + i;
        level.layers.push_back(layer);
    }
    level.environmentPrefab.spawnPoint = {15, 0};
    level.environmentPrefab.pathIn = {{{15, 1}}, {15, 3}};
    level.environmentPrefab.pathOut = {{{16, 1}}, {16, 3}};
    return level;
}

void BM_FrameOfDiggers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Random::Seed(5);
    engine::World world;
    Korvel::Save::SaveManager::SetKey(UpgradeManager::WorkersKey, count);
    engine::GameObject::Create("Upgrades").AddComponent<UpgradeManager>();
    auto& manager = engine::GameObject::Create("Characters").AddComponent<CharacterManager>();
    engine::GameObject& levelObject = engine::GameObject::Create("Level");
    levelObject.SetActive(false);
    auto& level = levelObject.AddComponent<LevelGenerator>();
    level.size = {31, 31};
    level.levels = {BenchLevel()};
    level.characterManager = &manager;
    levelObject.SetActive(true);

    // Until all of them have come in and started digging (coarse frames: the
    // logic is the same, only the frames are fewer).
    for (int i = 0; i < 600; ++i) {
        world.Step(0.25);
        if (manager.CountSleepDiggers() > 0) manager.Wake();
    }

    for (auto _ : state) {
        world.Step(1.0 / 60.0);
        if (manager.CountSleepDiggers() > 0) manager.Wake();
    }
    const auto diggers = static_cast<double>(world.FindObjectsOfType<Digger>().size());
    state.counters["diggers"] = diggers;
    state.counters["us per digger"] =
        benchmark::Counter(diggers * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["blocksLeft"] = static_cast<double>(level.CountSpawnedBlocks());
    if (level.CountSpawnedBlocks() == 0) state.SkipWithError("the level ran out of blocks");
}
BENCHMARK(BM_FrameOfDiggers)->ArgName("diggers")->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
