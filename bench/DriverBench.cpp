// `stratum drive` throughput: state requests answered per second, parsing,
// the snapshot and the reply's text included. Goal: at least 10,000 a second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/log/Log.h"
#include "run/Driver.h"
#include "shell/GameAssets.h"

namespace {

void BM_DriverStateLines(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    auto assets = stratum::GameAssets::Load(stratum::GameAssets::DefaultFolder());
    if (!assets) {
        state.SkipWithError("no designer data");
        return;
    }
    stratum::DriverOptions options;
    options.ephemeral = true;
    options.seed = 1;
    stratum::Driver driver(assets.Value(), options);
    driver.Handle(R"({"op":"step","seconds":5})");
    const std::string line = R"({"op":"state","id":7})";
    for (auto _ : state) {
        const std::string reply = driver.Handle(line).dump();
        benchmark::DoNotOptimize(reply.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DriverStateLines);

}  // namespace
