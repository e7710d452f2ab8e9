// Time of filling the data window's grid with the largest stream the data model holds: 257 lines
// holding 32,000 readings (124 or 125 a line), every value coloured by zone, some struck out, some
// with a comment, a scan now and then. Two parts are timed:
// - the grid image alone (GridView::Build: the walk, each cell's look, the labels and the cell map);
// - the whole fill of the window's grid (frmGrid::ShowGridData), in the normal and rotated layouts.
// The goal is a whole fill under 50 ms.
#include "LargestStream.h"
#include "data/GridShared.h"
#include "data/GridView.h"
#include "datawindow/frmGrid.h"
#include "link/DevScript.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace GridShared;
using LargestStream::FillLargestStream;

void SetRotated(bool rotated) {
    DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value = int32_t{rotated ? 0x2000 : 0};
}

void BM_BuildGridImage(benchmark::State& state) {
    FillLargestStream();
    SetRotated(false);
    const GridView::Settings settings = GridView::CurrentSettings(Workspace::get().slot(0));
    for (auto _ : state) benchmark::DoNotOptimize(GridView::Build(Workspace::get().slot(0), settings));
}
BENCHMARK(BM_BuildGridImage)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ShowGridData(benchmark::State& state) {
    FillLargestStream();
    SetRotated(state.range(0) != 0);
    auto window = std::make_unique<frmGrid>(Workspace::get());
    for (auto _ : state) window->ShowGridData(Workspace::get().slot(0), false);
    state.SetLabel(state.range(0) ? "rotated" : "normal");
}
BENCHMARK(BM_ShowGridData)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
