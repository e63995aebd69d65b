// Layer meshes of a 31 x 31 layer of 10 rows on top of the level: a full
// build (a new level, a loaded one) and the rewrite of the faces around one
// destroyed block, which is what play pays for.
#include "level/LayerMesher.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/LayerData.h"
#include "level/Grid3.h"

namespace {

using stratum::Grid3;
using stratum::LayerMesher;

constexpr int kSize = 31;
constexpr int kLayerRows = 10;
constexpr int kTotalRows = 20;  // the layer sits on a second, untouched one
constexpr int kFirst = kTotalRows - kLayerRows;

struct Level {
    Grid3<int> cells{kSize, kTotalRows, kSize, 4};
    Grid3<int> maxHealthCells{kSize, kTotalRows, kSize, 4};
};

// range(0) == 0: untouched. 1: the top three rows dug in a scattered
// pattern, some blocks damaged, as in mid-play: more faces per cell.
Level MakeLevel(int64_t dug) {
    Level level;
    if (dug == 0) return level;
    uint32_t seed = 12345u;
    for (int y = kTotalRows - 3; y < kTotalRows; ++y) {
        for (int x = 0; x < kSize; ++x) {
            for (int z = 0; z < kSize; ++z) {
                seed = seed * 1664525u + 1013904223u;
                const uint32_t roll = seed >> 28;
                if (roll < 7) level.cells.Set(x, y, z, 0);
                else if (roll < 9) level.cells.Set(x, y, z, 2);
            }
        }
    }
    return level;
}

void BM_UpdateMesh(benchmark::State& state) {
    const Level level = MakeLevel(state.range(0));
    engine::Mesh mesh;
    LayerMesher::Build(level.cells, level.maxHealthCells, kFirst, kTotalRows, true, mesh);  // warm capacity
    const auto faces = static_cast<double>(mesh.indices.size() / 6);
    for (auto _ : state) {
        LayerMesher::Build(level.cells, level.maxHealthCells, kFirst, kTotalRows, true, mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
        benchmark::ClobberMemory();
    }
    state.counters["faces"] = faces;
    state.counters["faces/s"] = benchmark::Counter(faces, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_UpdateMesh)->ArgName("dug")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Through the layer's mesh slot while something else (a renderer's upload,
// a test) keeps every previous mesh alive: each rebuild goes into a new mesh.
void BM_UpdateMeshHeldElsewhere(benchmark::State& state) {
    const Level level = MakeLevel(state.range(0));
    engine::World world;
    const stratum::LayerData layer{&engine::GameObject::Create("Layer").AddComponent<engine::MeshFilter>(), kFirst,
                                   kTotalRows};
    LayerMesher::UpdateMesh(level.cells, level.maxHealthCells, layer, true);
    const auto faces = static_cast<double>(layer.meshFilter->GetMesh()->indices.size() / 6);
    for (auto _ : state) {
        const std::shared_ptr<engine::Mesh> held = layer.meshFilter->GetMesh();
        LayerMesher::UpdateMesh(level.cells, level.maxHealthCells, layer, true);
        benchmark::DoNotOptimize(layer.meshFilter->GetMesh().get());
    }
    state.counters["faces/s"] = benchmark::Counter(faces, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_UpdateMeshHeldElsewhere)->ArgName("dug")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What a destroyed block costs the mesh in play: a block just below the dug
// rows goes (and comes back, so every iteration is the same change), through
// the layer's slot as LevelGenerator does it.
void BM_RemeshAfterDestroyedBlock(benchmark::State& state) {
    Level level = MakeLevel(1);
    engine::World world;
    const stratum::LayerData layer{&engine::GameObject::Create("Layer").AddComponent<engine::MeshFilter>(), kFirst,
                                   kTotalRows};
    constexpr int x = 15, y = kTotalRows - 4, z = 15;  // below the dug rows: an intact block
    LayerMesher::UpdateMesh(level.cells, level.maxHealthCells, layer, true);
    for (auto _ : state) {
        level.cells.Set(x, y, z, 0);
        LayerMesher::UpdateCell(level.cells, level.maxHealthCells, layer, true, {x, y, z});
        level.cells.Set(x, y, z, 4);
        LayerMesher::UpdateCell(level.cells, level.maxHealthCells, layer, true, {x, y, z});
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["us per remesh"] =
        benchmark::Counter(2e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RemeshAfterDestroyedBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
