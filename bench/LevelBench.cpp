// The level generator's two heavy paths: building a level (nine treasure
// probes per cell, the grids, every layer mesh) and destroying one block with
// its payment and the redraw of its layer (two layers at a layer's first row).
#include "level/LevelGenerator.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace {

using stratum::LevelData;
using stratum::LevelGenerator;

LevelData Level(int layers, int rowsPerLayer, std::vector<glm::ivec3> treasures) {
    LevelData level;
    level.name = "Bench";
    for (int i = 0; i < layers; ++i) {
        stratum::LayerView layer;
        layer.height = rowsPerLayer;
        layer.minHealthBlock = 5 + i;
        layer.maxHealthBlock = 10 + 2 * i;
        layer.profit = stratum::Number::Raw(10.0f * static_cast<float>(i + 1), 0);
        layer.sideColor = {0.1f * static_cast<float>(i % 10), 0.2f, 0.3f, 1.0f};
        level.layers.push_back(layer);
    }
    for (const glm::ivec3& at : treasures) {
        stratum::BuriedTreasure t;
        t.position = at;
        t.colliders = {{stratum::TreasureColliderShape::Box, {0, 0, 0}, {0.55f, 0.55f, 0.55f}, 0.5f}};
        t.model = "amphora.shard1";
        level.treasuresParts.push_back(t);
    }
    return level;
}

LevelGenerator& Generator(glm::ivec2 size) {
    engine::Log::SetConsole(false);  // its start-up finds no level and says so
    engine::GameObject& object = engine::GameObject::Create("LevelGenerator");
    object.SetActive(false);
    LevelGenerator& generator = object.AddComponent<LevelGenerator>();
    generator.size = size;
    object.SetActive(true);  // no levels: nothing is built at start-up
    return generator;
}

// 31 x 31 x 200 in ten layers, four treasures in the lower half.
void BM_CreateLevel_31x31x200(benchmark::State& state) {
    engine::World world;
    LevelGenerator& generator = Generator({31, 31});
    const LevelData level = Level(10, 20, {{5, 20, 5}, {25, 40, 7}, {8, 60, 24}, {20, 90, 15}});
    for (auto _ : state) {
        generator.CreateLevel(level);
        benchmark::DoNotOptimize(generator.CountSpawnedBlocks());
        state.PauseTiming();
        world.Step(1.0 / 60.0);  // the replaced level's objects go at the end of a frame
        state.ResumeTiming();
    }
    state.counters["cells"] = 31.0 * 31.0 * 200.0;
}
BENCHMARK(BM_CreateLevel_31x31x200)->Unit(benchmark::kMillisecond);

// 10 x 10 x 60 in six layers, dug top down the way bombs take it; the level
// is rebuilt (untimed) when it runs out.
void BM_DeleteBlock_10x10x60(benchmark::State& state) {
    engine::World world;
    LevelGenerator& generator = Generator({10, 10});
    const LevelData level = Level(6, 10, {});
    generator.CreateLevel(level);
    std::vector<glm::ivec3> order;
    for (int y = 59; y >= 0; --y)
        for (int x = 0; x < 10; ++x)
            for (int z = 0; z < 10; ++z) order.push_back({x, y, z});
    size_t next = 0;
    for (auto _ : state) {
        generator.DeleteBlock(order[next++]);
        if (next == order.size()) {
            state.PauseTiming();
            generator.CreateLevel(level);
            world.Step(1.0 / 60.0);
            next = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DeleteBlock_10x10x60)->Unit(benchmark::kMicrosecond);

}  // namespace
