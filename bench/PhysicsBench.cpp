// The treasure probe as the level build uses it: nine points per cell, a
// sphere of 0.04 units, a one-element buffer, over a level holding a few
// treasures (box and sphere volumes under a placed parent) and some colliders
// on other layers.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace {

constexpr int kSize = 31;
constexpr int kTotalHeight = 200;
constexpr int kTreasureLayer = 8;

// The nine probe points of every cell of `rows` rows, in build order.
std::vector<glm::vec3> ProbePoints(int rows) {
    std::vector<glm::vec3> points;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kSize; ++x)
            for (int z = 0; z < kSize; ++z) {
                const glm::vec3 c(static_cast<float>(x), static_cast<float>(y - kTotalHeight), static_cast<float>(z));
                for (const glm::vec3& d : {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0),
                                           glm::vec3(0, 0, 1), glm::vec3(1, 0, 1), glm::vec3(1, 1, 0),
                                           glm::vec3(0, 1, 1), glm::vec3(1, 1, 1), glm::vec3(0.5f, 0.5f, 0.5f)})
                    points.push_back(c + d);
            }
    return points;
}

// `treasures` treasure objects, each with one box, every fourth also with a
// sphere, turned and spread through the level; three colliders elsewhere.
void BuildLevel(int treasures) {
    engine::World::Current().SetLayerName(kTreasureLayer, "Treasure");
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& ground = engine::GameObject::Create("ground");
        ground.transform().SetPosition({15.5f, static_cast<float>(-i * 60), 15.5f});
        ground.AddComponent<engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(40, 1, 40));
    }
    engine::GameObject& parent = engine::GameObject::Create("treasuresParts");
    for (int i = 0; i < treasures; ++i) {
        engine::GameObject& t = engine::GameObject::Create("treasure", &parent.transform());
        t.SetLayer(kTreasureLayer);
        t.transform().SetLocalPosition(
            {3.5f + static_cast<float>((i * 7) % 25), -20.5f - static_cast<float>(i * 37 % 170), 5.5f + static_cast<float>((i * 11) % 20)});
        t.transform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f * static_cast<float>(i)), glm::vec3(0, 1, 0)));
        t.AddComponent<engine::BoxCollider>(glm::vec3(0, 0.25f, 0), glm::vec3(1.8f, 1.2f, 0.9f));
        if (i % 4 == 0) t.AddComponent<engine::SphereCollider>(glm::vec3(0.6f, 0, 0), 0.7f);
    }
}

void BM_TreasureProbe(benchmark::State& state) {
    engine::World world;
    BuildLevel(static_cast<int>(state.range(0)));
    const uint32_t mask = engine::LayerMask::GetMask("Treasure");
    const std::vector<glm::vec3> points = ProbePoints(kTotalHeight);
    std::array<engine::Collider*, 1> result{nullptr};
    size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        hits += engine::Physics::OverlapSphere(points[next], 0.04f, mask, result);
        result[0] = nullptr;
        if (++next == points.size()) next = 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TreasureProbe)->Arg(1)->Arg(4)->Arg(8)->Arg(16);

// The whole probe pass of one 31 x 31 x 200 level build with four treasures.
void BM_LevelBuildProbes(benchmark::State& state) {
    engine::World world;
    BuildLevel(4);
    const uint32_t mask = engine::LayerMask::GetMask("Treasure");
    const std::vector<glm::vec3> points = ProbePoints(kTotalHeight);
    std::array<engine::Collider*, 1> result{nullptr};
    for (auto _ : state) {
        int hits = 0;
        for (const glm::vec3& p : points) hits += engine::Physics::OverlapSphere(p, 0.04f, mask, result);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_LevelBuildProbes)->Unit(benchmark::kMillisecond);

}  // namespace
