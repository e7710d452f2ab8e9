// Time and heap of filling the flexible grid the way the data window fills it: the current cell moved
// to each value, its text, background and strike-out set, then the labels, with the grid hidden and
// its signals blocked. Three shapes:
// - the largest stream the data model holds (32,000 readings) as 257 lines of 125 in the normal layout;
// - the same readings as one line in the rotated layout, the line last (258 rows x 32,001 columns,
//   every column holding a label and one value far from it);
// - every cell of a 257 x 32,000 grid filled with text, far beyond what a file can give, to show the
//   cost a cell has when nothing is sparse.
// "heap_MiB" is the heap the filled grid holds, "bytes_per_cell" that divided by the cells filled.
#include "platform/FlexGrid.h"

#include <QSignalBlocker>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// Times fill on a fresh grid with its signals blocked, and reports the heap the filled grid holds.
template <typename Fill> void Measure(benchmark::State& state, double cells, Fill fill) {
    size_t heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = HeapInUse();
        auto g = std::make_unique<FlexGrid>();
        state.ResumeTiming();
        {
            const QSignalBlocker quiet(g.get());
            fill(*g);
        }
        state.PauseTiming();
        heap = HeapInUse() - before;
        g.reset();
        state.ResumeTiming();
    }
    state.counters["heap_MiB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
    state.counters["bytes_per_cell"] = static_cast<double>(heap) / cells;
}

void FillValue(FlexGrid& g, int row, int col, int n) {
    g.SetRow(row);
    g.SetCol(col);
    g.SetTextMatrix(row, col, QString::number(n * 0.25, 'g', 7));
    g.SetCellBackColor(n % 5 == 0 ? 0x0000FF : 0xC0FFC0);
    g.SetCellFontStrikeThrough(n % 97 == 0);
}

void FillLabels(FlexGrid& g) {
    for (int c = 1; c < g.Cols(); ++c) {
        g.SetTextMatrix(0, c, QString::number(c));
        g.SetRow(0);
        g.SetCol(c);
        g.SetCellFontBold(true);
        g.SetCellAlignment(FlexGrid::AlignCenterCenter);
    }
    for (int r = 1; r < g.Rows(); ++r) {
        g.SetTextMatrix(r, 0, QString::number(r));
        g.SetRow(r);
        g.SetCol(0);
        g.SetCellFontBold(true);
        g.SetCellAlignment(FlexGrid::AlignCenterCenter);
    }
}

void BM_FillNormalLayout(benchmark::State& state) {
    constexpr int Lines = 257, PerLine = 125;
    Measure(state, Lines * PerLine + Lines + PerLine, [](FlexGrid& g) {
        g.Clear();
        g.SetCols(Lines + 1);
        g.SetRows(PerLine + 1);
        for (int line = 1; line <= Lines; ++line)
            for (int p = 1; p <= PerLine; ++p) FillValue(g, p, line, line * PerLine + p);
        FillLabels(g);
    });
}
BENCHMARK(BM_FillNormalLayout)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FillRotatedLongLine(benchmark::State& state) {
    constexpr int Lines = 257, Length = 32000;
    Measure(state, Length * 2 + Lines, [](FlexGrid& g) {
        g.Clear();
        g.SetRows(Lines + 1);
        g.SetCols(Length + 1);
        for (int p = 1; p <= Length; ++p) FillValue(g, Lines, p, p);
        FillLabels(g);
    });
}
BENCHMARK(BM_FillRotatedLongLine)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FillEveryCellWithText(benchmark::State& state) {
    constexpr int Cols = 257, Rows = 32000;
    Measure(state, double(Cols) * Rows, [](FlexGrid& g) {
        g.SetCols(Cols);
        g.SetRows(Rows);
        for (int c = 0; c < Cols; ++c)
            for (int r = 0; r < Rows; ++r) g.SetTextMatrix(r, c, QString::number((r + c) * 0.5));
    });
}
BENCHMARK(BM_FillEveryCellWithText)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
