// Settings store speed: the in-memory write every game change goes through,
// the main thread's cost of handing a frame's changes to the writer thread,
// and the transactions that carry changes to the SQLite file. Goals: a synced
// flush of 10,000 changed keys within 5 ms on the writer thread, a frame that
// queues 100 changed keys within 20 us of main-thread time.
#include "engine/log/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteBackend.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// `count` keys shaped like the game's.
std::vector<std::string> BenchKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("Level" + std::to_string(i) + "Row" + std::to_string(i % 40));
    return keys;
}

// A file-backed store in a fresh temp folder holding `count` int keys,
// removed with its folder afterwards.
class BenchStore {
public:
    explicit BenchStore(int count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "stratum-store-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        store = engine::SettingsStore::OpenFile((dir_ / "settings.db").string());
        if (!store->IsPersistent()) std::abort();
        keys = BenchKeys(count);
        for (const std::string& key : keys) store->SetInt(key, 0);
        store->Flush();
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::filesystem::path& Dir() const { return dir_; }

    std::unique_ptr<engine::SettingsStore> store;
    std::vector<std::string> keys;

private:
    std::filesystem::path dir_;
};

// Repeated changes between two writes: the steady state of play.
void BM_SetIntPending(benchmark::State& state) {
    BenchStore bench(1000);
    std::size_t i = 0;
    int32_t value = 1;
    for (auto _ : state) {
        bench.store->SetInt(bench.keys[i], value++);
        if (++i == bench.keys.size()) i = 0;
    }
    benchmark::DoNotOptimize(bench.store->GetInt(bench.keys[0]));
}
BENCHMARK(BM_SetIntPending);

// The first change of each key after a write, which also queues the key.
void BM_SetIntAfterWrite(benchmark::State& state) {
    BenchStore bench(1000);
    std::size_t i = 0;
    int32_t value = 1;
    for (auto _ : state) {
        bench.store->SetInt(bench.keys[i], value++);
        if (++i == bench.keys.size()) {
            i = 0;
            state.PauseTiming();
            bench.store->Flush();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SetIntAfterWrite);

void ChangeAll(BenchStore& bench, int32_t value) {
    for (const std::string& key : bench.keys) bench.store->SetInt(key, value);
}

// Pause or quit with 10,000 changed keys: one fully synced transaction.
void BM_Flush10000(benchmark::State& state) {
    BenchStore bench(10000);
    int32_t value = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeAll(bench, value++);
        state.ResumeTiming();
        bench.store->Flush();
    }
}
BENCHMARK(BM_Flush10000)->Unit(benchmark::kMillisecond);

// The writer thread's own part of that flush: the synced transaction of
// 10,000 changed keys on the SQLite file, without the hand-over.
void BM_DurableWrite10000(benchmark::State& state) {
    BenchStore bench(0);
    auto backend = engine::SqliteBackend::Open((bench.Dir() / "direct.db").string());
    if (!backend) std::abort();
    const std::vector<std::string> keys = BenchKeys(10000);
    std::vector<engine::SettingsValue> values(keys.size(), engine::SettingsValue(int32_t{0}));
    engine::SettingsBatch batch;
    for (std::size_t i = 0; i < keys.size(); ++i) batch.writes.emplace_back(keys[i], &values[i]);
    if (!backend->Write(batch, true)) std::abort();
    backend->Tidy();
    int32_t value = 1;
    for (auto _ : state) {
        state.PauseTiming();
        for (engine::SettingsValue& v : values) v = value;
        ++value;
        state.ResumeTiming();
        if (!backend->Write(batch, true)) std::abort();
        // The journal's upkeep follows the answer on the writer thread.
        state.PauseTiming();
        backend->Tidy();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DurableWrite10000)->Unit(benchmark::kMillisecond);

// The write-behind transaction of the same 10,000 keys (not synced), from
// the hand-over until the writer thread has committed it.
void BM_WriteBehind10000(benchmark::State& state) {
    BenchStore bench(10000);
    int32_t value = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeAll(bench, value++);
        state.ResumeTiming();
        bench.store->Tick(engine::SettingsStore::WriteIntervalSeconds);
        bench.store->WaitWritten();
    }
}
BENCHMARK(BM_WriteBehind10000)->Unit(benchmark::kMillisecond);

// A frame of play on the main thread: 100 keys change and the write-behind
// is due, so Tick hands them to the writer. The write itself runs on the
// writer thread and is left out (waited for with the clock paused).
void BM_FrameQueuing100(benchmark::State& state) {
    BenchStore bench(1000);
    int32_t value = 1;
    // The main thread's own CPU time: on a busy machine wall time mostly
    // measures the scheduler.
    auto threadSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    for (auto _ : state) {
        const double start = threadSeconds();
        for (int i = 0; i < 100; ++i) bench.store->SetInt(bench.keys[static_cast<std::size_t>(i)], value);
        ++value;
        bench.store->Tick(engine::SettingsStore::WriteIntervalSeconds);
        state.SetIterationTime(threadSeconds() - start);
        bench.store->WaitWritten();
    }
}
// Each iteration waits for its write (about a millisecond of wall time) while
// the reported time counts microseconds, so the library's own choice of
// iterations would run for minutes: a fixed count keeps a run to about a second.
BENCHMARK(BM_FrameQueuing100)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
