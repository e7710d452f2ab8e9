// Time of opening the largest file the data model holds (257 lines, 32,000 readings) from disk into
// the data window's grid and computing the statistics and alarm zones of all its cells, as a
// selection of the whole grid does. The goal is under 100 ms.
#include "LargestStream.h"
#include "data/DataFile.h"
#include "data/GridShared.h"
#include "data/GridStats.h"
#include "datawindow/frmGrid.h"
#include "platform/FlexGrid.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace GridShared;

void BM_OpenFileAndComputeAllCells(benchmark::State& state) {
    LargestStream::FillLargestStream();
    // Every scan of the stream shows the same three points.
    for (int i = 0; i < 3; ++i) Workspace::get().slot(0).Scans[i] = static_cast<float>(i + 1);
    Workspace::get().slot(0).Scans[3] = ScanEnd;
    Workspace::get().slot(0).ScanCount = 4;
    QTemporaryDir folder;
    const QString name = QStringLiteral("LARGEST.wxx");
    const FileResult written = WriteDataFile(Workspace::get().slot(0), folder.path(), name);
    if (!written.ok) {
        state.SkipWithError(("the file could not be written: " + written.failure).toStdString().c_str());
        return;
    }
    auto window = std::make_unique<frmGrid>(Workspace::get());
    FlexGrid* grid = window->MSHGridMain[0];
    for (auto _ : state) {
        state.PauseTiming();
        Workspace::get().slot(0).FileInfo = FileInfoRec();
        FreeSlot(Workspace::get().slot(0));
        state.ResumeTiming();
        if (!ReadDataFile(Workspace::get().slot(0), folder.path(), name).ok) {
            state.SkipWithError("the file could not be read");
            return;
        }
        window->ShowGridData(Workspace::get().slot(0), false);
        ComputeSelectionStats(Workspace::get().slot(0), 1, 1, grid->Rows() - 1, grid->Cols() - 1,
                              StatValues | StatZones, IsGridRotated());
    }
    state.SetLabel(Workspace::get().slot(0).SelStats[5].toStdString() + " readings");
}
BENCHMARK(BM_OpenFileAndComputeAllCells)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
