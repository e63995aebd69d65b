// One engine frame over many idle objects: the fixed cost the frame loop adds
// before any game logic; and the UI rectangle queries game code makes each frame.
#include <benchmark/benchmark.h>

#include "engine/scene/World.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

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

// A canvas and a chain of `depth` nested rectangles, every other one scaled,
// with a plain grouping object halfway; returns the innermost.
engine::RectTransform& NestedRects(int depth) {
    engine::GameObject& canvas = engine::GameObject::Create("canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::Transform* parent = &canvas.transform();
    engine::RectTransform* leaf = nullptr;
    for (int i = 0; i < depth; ++i) {
        if (i == depth / 2) parent = &engine::GameObject::Create("group", parent).transform();
        engine::GameObject& o = engine::GameObject::Create("rect", parent);
        leaf = &o.AddComponent<engine::RectTransform>();
        leaf->Anchor({0.5f, 0.5f}, {400.0f - i * 20.0f, 300.0f - i * 10.0f}, {5.0f, -3.0f});
        if (i % 2) o.transform().SetLocalScale({0.9f, 0.95f, 1.0f});
        parent = &o.transform();
    }
    return *leaf;
}

// What the scrollbar, touch points and flying coins ask every frame, with
// nothing in the layout changing between.
void BM_CanvasRectUnchanged(benchmark::State& state) {
    engine::World world;
    const engine::RectTransform& leaf = NestedRects(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(leaf.CanvasRect());
}
BENCHMARK(BM_CanvasRectUnchanged)->Arg(8)->Unit(benchmark::kNanosecond);

// The same query after its parent moved, as a tween moves one every frame:
// the price of recomputing.
void BM_CanvasRectAfterMove(benchmark::State& state) {
    engine::World world;
    engine::RectTransform& leaf = NestedRects(static_cast<int>(state.range(0)));
    engine::Transform& parent = *leaf.transform().Parent();
    float x = 0.0f;
    for (auto _ : state) {
        parent.SetLocalPosition({x += 0.01f, 0.0f, 0.0f});
        benchmark::DoNotOptimize(leaf.CanvasRect());
    }
}
BENCHMARK(BM_CanvasRectAfterMove)->Arg(8)->Unit(benchmark::kNanosecond);

}  // namespace
