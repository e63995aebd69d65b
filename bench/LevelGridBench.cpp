// The grid queries every digger, lightning strike and bomb asks, on a
// 31 x 31 x 200 grid with twenty cells being dug: the top row with a free
// block (full, half dug out, and a top row whose few blocks are all taken, so
// the dug cells are counted), the free block nearest the middle of a row, and
// the cell test. No World: the grid is a plain object.
#include "level/LevelGrid.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using stratum::LevelGrid;

constexpr int Side = 31;
constexpr int Rows = 200;
constexpr int Diggers = 20;

// Every cell a block up to (not including) row `top`; twenty dug cells spread
// over the top row that has blocks.
LevelGrid Grid(int top) {
    LevelGrid grid;
    grid.SetLayers(std::vector<int>(10, Rows / 10));
    grid.CreateGrids(Side, Side);
    for (int x = 0; x < Side; ++x)
        for (int y = 0; y < top; ++y)
            for (int z = 0; z < Side; ++z) grid.Cells().Set(x, y, z, 5);
    for (int i = 0; i < Diggers; ++i) grid.DiggingCells()[{(i * 7) % Side, top - 1, (i * 11) % Side}];
    return grid;
}

void BM_GetLastLevel_Full(benchmark::State& state) {
    const LevelGrid grid = Grid(Rows);
    for (auto _ : state) benchmark::DoNotOptimize(grid.GetLastLevel());
}
BENCHMARK(BM_GetLastLevel_Full);

void BM_GetLastLevel_HalfDugOut(benchmark::State& state) {
    const LevelGrid grid = Grid(Rows / 2);
    for (auto _ : state) benchmark::DoNotOptimize(grid.GetLastLevel());
}
BENCHMARK(BM_GetLastLevel_HalfDugOut);

// The top row keeps only the twenty cells being dug: it is counted cell by
// cell before the row below answers.
void BM_GetLastLevel_TopRowTaken(benchmark::State& state) {
    LevelGrid grid = Grid(Rows);
    for (int x = 0; x < Side; ++x)
        for (int z = 0; z < Side; ++z)
            if (!grid.DiggingCells().contains({x, Rows - 1, z})) grid.Cells().Set(x, Rows - 1, z, 0);
    if (grid.GetLastLevel() != Rows - 2) state.SkipWithError("the top row should be taken");
    for (auto _ : state) benchmark::DoNotOptimize(grid.GetLastLevel());
}
BENCHMARK(BM_GetLastLevel_TopRowTaken);

void BM_GetNearestBlock_31x31(benchmark::State& state) {
    const LevelGrid grid = Grid(Rows);
    for (auto _ : state) benchmark::DoNotOptimize(grid.GetNearestBlock(Rows - 1));
}
BENCHMARK(BM_GetNearestBlock_31x31);

// One call per cell of the top row, occupied cells included.
void BM_CheckCell_Row(benchmark::State& state) {
    const LevelGrid grid = Grid(Rows);
    for (auto _ : state) {
        int free = 0;
        for (int x = 0; x < Side; ++x)
            for (int z = 0; z < Side; ++z) free += grid.CheckCell({x, Rows - 1, z}, true) ? 1 : 0;
        benchmark::DoNotOptimize(free);
    }
    state.SetItemsProcessed(state.iterations() * Side * Side);
}
BENCHMARK(BM_CheckCell_Row);

}  // namespace
