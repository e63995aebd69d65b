// The headless simulator with the bot, a fixed 600 game seconds on the
// shipped levels with the default seed: game seconds per wall second is
// the figure to track (`stratum sim --seconds 3600 --bot` runs the same
// frames for longer). Start-up (designer data, sounds) is outside the loop.
#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "run/Simulator.h"
#include "shell/GameAssets.h"

namespace {

using namespace stratum;

void BM_SimulatorWithBot(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    auto loaded = GameAssets::Load(GameAssets::DefaultFolder());
    if (!loaded) {
        state.SkipWithError(loaded.Error().Message().c_str());
        return;
    }
    const GameAssets assets = loaded.Value();
    SimOptions options;
    options.seconds = static_cast<double>(state.range(0));
    options.bot = true;
    Simulator::Run(assets, options);  // sounds synthesised once per process, outside the timing
    double game = 0.0, wall = 0.0;
    long frames = 0;
    for (auto _ : state) {
        const SimReport report = Simulator::Run(assets, options);
        game += report.gameSeconds;
        wall += report.wallSeconds;
        frames += report.frames;
    }
    state.counters["game s per wall s"] = wall > 0.0 ? game / wall : 0.0;
    state.counters["us per frame"] = frames > 0 ? wall * 1e6 / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_SimulatorWithBot)->ArgName("seconds")->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace
