// The headless simulator with the bot on the shipped levels: game seconds
// per second, time per frame and per destroyed block (the block's whole
// share of the run: the frames, the diggers' walks, the save and the
// economy) are the figures to track, all in the game thread's CPU time.
// Two stretches:
//   - the first minutes (a fixed 600 game seconds from a new game, default
//     seed);
//   - late play: 600 game seconds (seed 1) from a game played for 12 hours,
//     many fresh starts in, with every track bought up to its cap, where the
//     story levels go by in minutes and blocks fall fastest.
// Start-up (designer data, sounds, the late game's first 12 hours) is outside
// the timing; `stratum sim --seconds 43200 --bot` prints the wall time of
// each game hour of a long run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/log/Log.h"
#include "run/Simulator.h"
#include "shell/GameAssets.h"

namespace {

using namespace stratum;
namespace fs = std::filesystem;

// A temp folder removed with its owner.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "stratum-sim-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    fs::path path;
};

// The calling thread's CPU seconds: the game runs on it alone, while the
// late game's file store syncs on a writer thread of its own, whose waits on
// the disk would otherwise swamp the figures.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs `options` once per iteration; `prepare` (outside the timing) may set
// its data folder up. The counters are per game thread CPU second.
template <typename Prepare>
void Measure(benchmark::State& state, const GameAssets& assets, SimOptions options, Prepare prepare) {
    double game = 0.0, cpu = 0.0;
    long frames = 0, blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare(options);
        state.ResumeTiming();
        const double start = ThreadSeconds();
        const SimReport report = Simulator::Run(assets, options);
        cpu += ThreadSeconds() - start;
        game += report.gameSeconds;
        frames += report.frames;
        blocks += report.blocksDestroyed;
    }
    state.counters["game s per s"] = cpu > 0.0 ? game / cpu : 0.0;
    state.counters["us per frame"] = frames > 0 ? cpu * 1e6 / static_cast<double>(frames) : 0.0;
    state.counters["us per block"] = blocks > 0 ? cpu * 1e6 / static_cast<double>(blocks) : 0.0;
    state.counters["blocks"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kAvgIterations);
}

bool LoadAssets(benchmark::State& state, GameAssets& assets) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    auto loaded = GameAssets::Load(GameAssets::DefaultFolder());
    if (!loaded) {
        state.SkipWithError(loaded.Error().Message().c_str());
        return false;
    }
    assets = loaded.Value();
    return true;
}

void BM_SimulatorWithBot(benchmark::State& state) {
    GameAssets assets;
    if (!LoadAssets(state, assets)) return;
    SimOptions options;
    options.seconds = static_cast<double>(state.range(0));
    options.bot = true;
    Simulator::Run(assets, options);  // sounds synthesised once per process, outside the timing
    Measure(state, assets, options, [](SimOptions&) {});
}
BENCHMARK(BM_SimulatorWithBot)->ArgName("seconds")->Arg(600)->Unit(benchmark::kMillisecond);

void BM_SimulatorLateGame(benchmark::State& state) {
    GameAssets assets;
    if (!LoadAssets(state, assets)) return;
    // Twelve hours of play, saved: the starting point of every iteration.
    const TempDir saved;
    SimOptions options;
    options.seconds = 12 * 3600.0;
    options.bot = true;
    options.seed = 1;
    options.dataDir = saved.path;
    const SimReport opening = Simulator::Run(assets, options);
    for (const auto& [track, figures] : opening.state["upgrades"].items())
        if (!figures.value("atCap", false)) state.SetLabel("not every track at its cap: " + track);

    const TempDir run;
    options.seconds = static_cast<double>(state.range(0));
    Measure(state, assets, options, [&](SimOptions& o) {
        fs::remove_all(run.path);
        fs::create_directories(run.path);
        fs::copy_file(saved.path / "settings.db", run.path / "settings.db");
        o.dataDir = run.path;
    });
}
BENCHMARK(BM_SimulatorLateGame)->ArgName("seconds")->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace
