// One engine frame over many idle objects: the fixed cost the frame loop adds
// before any game logic.
#include <benchmark/benchmark.h>

#include "engine/scene/World.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tweens.h"

namespace {

// Measures what World::Step costs when game objects have next to nothing to do. One benchmark
// fills the world with objects carrying three empty components each; the other gives each object a
// waiting routine and a tween. Both step once before timing, so start-up work stays out of the
// measured frames.
struct Idle : engine::Component {
    void Update() override {}
    void LateUpdate() override {}
};

void BM_FrameIdleObjects(benchmark::State& state) {
    engine::World world;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        engine::GameObject& o = engine::GameObject::Create("o");
        for (int c = 0; c < 3; ++c) o.AddComponent<Idle>();
    }
    world.Step(1.0 / 60);  // starts
    for (auto _ : state) world.Step(1.0 / 60);
    // Counts component instances, not objects: 1000 objects with three components give 3000 items
    // per frame.
    state.SetItemsProcessed(state.iterations() * objects * 3);
}
BENCHMARK(BM_FrameIdleObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

engine::Routine Forever() {
    // The routine never finishes, so it stays scheduled for the whole run. At 1/60 s per frame a
    // 0.5 s wait spans about 30 frames, so most frames find it still waiting.
    for (;;) co_await engine::Wait(0.5);
}

void BM_FrameRoutinesAndTweens(benchmark::State& state) {
    engine::World world;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        engine::GameObject& o = engine::GameObject::Create("o");
        o.AddComponent<Idle>().StartRoutine(Forever());
        engine::Tweens::Move(o.transform(), {1, 0, 0}, 1e9f);
    }
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_FrameRoutinesAndTweens)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
