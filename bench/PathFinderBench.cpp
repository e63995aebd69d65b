// PathFinder::Find corner to corner on a 31 x 31 row, open and as a maze.
// Queries alternate between the two directions so that the repeated-question
// answer is never what is measured.
#include <benchmark/benchmark.h>

#include "diggers/PathFinder.h"
#include "level/Grid3.h"

namespace {

constexpr int Side = 31;

stratum::Grid3<bool> OpenRow() {
    return stratum::Grid3<bool>(Side, 2, Side, true);
}

// Walls along z at every odd x, each open at one end, alternating ends: the
// only way from corner to corner zig-zags through every corridor, so the
// search visits nearly every walkable node.
stratum::Grid3<bool> MazeRow() {
    stratum::Grid3<bool> grid(Side, 2, Side, true);
    for (int x = 0; x < Side; ++x) {
        for (int z = 0; z < Side; ++z) grid.Set(x, 1, z, false);
    }
    for (int x = 1; x < Side; x += 2) {
        const int gap = (x / 2) % 2 == 0 ? Side - 1 : 0;
        for (int z = 0; z < Side; ++z) {
            if (z != gap) grid.Set(x, 0, z, false);
        }
    }
    return grid;
}

void FindAlternating(benchmark::State& state, const stratum::Grid3<bool>& grid) {
    stratum::PathFinder finder(grid, 0);
    const glm::ivec2 a{0, 0};
    const glm::ivec2 b{Side - 1, Side - 1};
    bool forward = true;
    size_t length = 0;
    for (auto _ : state) {
        auto path = forward ? finder.Find(a, b) : finder.Find(b, a);
        if (!path) state.SkipWithError("no path");
        length = path ? path->size() : 0;
        benchmark::DoNotOptimize(path);
        forward = !forward;
    }
    state.counters["pathLength"] = static_cast<double>(length);
}

void FindWithNewFinder(benchmark::State& state, const stratum::Grid3<bool>& grid) {
    for (auto _ : state) {
        stratum::PathFinder finder(grid, 0);
        auto path = finder.Find({0, 0}, {Side - 1, Side - 1});
        if (!path) state.SkipWithError("no path");
        benchmark::DoNotOptimize(path);
    }
}

void BM_FindOpen(benchmark::State& state) {
    FindAlternating(state, OpenRow());
}
void BM_FindMaze(benchmark::State& state) {
    FindAlternating(state, MazeRow());
}
void BM_NewFinderAndFindOpen(benchmark::State& state) {
    FindWithNewFinder(state, OpenRow());
}
void BM_NewFinderAndFindMaze(benchmark::State& state) {
    FindWithNewFinder(state, MazeRow());
}

}  // namespace

BENCHMARK(BM_FindOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindMaze)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewFinderAndFindOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewFinderAndFindMaze)->Unit(benchmark::kMicrosecond);
