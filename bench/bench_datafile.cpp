// The largest data file (257 lines, 32,000 readings) beside plain references timed in the same run,
// alternating, so a busy machine slows both alike:
// - opening it: reading the file into a slot and filling the data window's grid, beside reading its
//   bytes and filling a plain QTableWidget with the same texts (goal: at most 1.5x);
// - saving it: the whole save, beside an atomic write of the same bytes (goal: at most 2x).
// Counters: *_ms the median of each, ratio the program's over the reference's.
#include "LargestStream.h"
#include "data/DataFile.h"
#include "data/GridShared.h"
#include "data/GridView.h"
#include "graphs/frmGrid.h"
#include "platform/Files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace GridShared;

const QString Name = QStringLiteral("LARGEST.wxx");

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Report(benchmark::State& state, const std::vector<double>& program, const std::vector<double>& reference,
            const char* programName, const char* referenceName) {
    state.counters[programName] = Median(program);
    state.counters[referenceName] = Median(reference);
    state.counters["ratio"] = Median(program) / Median(reference);
}

// The largest stream written to folder; the texts its grid shows.
bool WriteLargest(const QString& folder, std::vector<std::vector<QString>>& texts) {
    LargestStream::FillLargestStream();
    for (int i = 0; i < 3; ++i) Workspace::get().slot(0).Scans[i] = static_cast<float>(i + 1);
    Workspace::get().slot(0).Scans[3] = ScanEnd;
    Workspace::get().slot(0).ScanCount = 4;
    const GridView::Content grid =
        GridView::Build(Workspace::get().slot(0), GridView::CurrentSettings(Workspace::get().slot(0)));
    texts.assign(static_cast<size_t>(grid.rows), std::vector<QString>(static_cast<size_t>(grid.cols)));
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.cols; ++c)
            if (const GridView::CellLook* cell = grid.at(r, c)) texts[r][c] = cell->text;
    return WriteDataFile(Workspace::get().slot(0), folder, Name).ok;
}

void BM_OpenLargestFile(benchmark::State& state) {
    QTemporaryDir folder;
    std::vector<std::vector<QString>> texts;
    if (!WriteLargest(folder.path(), texts)) {
        state.SkipWithError("the file could not be written");
        return;
    }
    auto window = std::make_unique<frmGrid>(Workspace::get());
    std::vector<double> program, reference;
    for (auto _ : state) {
        Workspace::get().slot(0).FileInfo = FileInfoRec();
        FreeSlot(Workspace::get().slot(0));
        QElapsedTimer clock;
        clock.start();
        if (!ReadDataFile(Workspace::get().slot(0), folder.path(), Name).ok) {
            state.SkipWithError("the file could not be read");
            return;
        }
        window->ShowGridData(Workspace::get().slot(0), false);
        program.push_back(clock.nsecsElapsed() / 1e6);

        auto table = std::make_unique<QTableWidget>();
        clock.start();
        QFile file(QDir(folder.path()).filePath(Name));
        if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("the file could not be read");
        benchmark::DoNotOptimize(file.readAll().size());
        table->setRowCount(static_cast<int>(texts.size()));
        table->setColumnCount(static_cast<int>(texts.front().size()));
        for (size_t r = 0; r < texts.size(); ++r)
            for (size_t c = 0; c < texts[r].size(); ++c)
                if (!texts[r][c].isEmpty())
                    table->setItem(static_cast<int>(r), static_cast<int>(c),
                                   new QTableWidgetItem(texts[r][c]));
        reference.push_back(clock.nsecsElapsed() / 1e6);
    }
    Report(state, program, reference, "open_ms", "table_ms");
}
BENCHMARK(BM_OpenLargestFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

void BM_SaveLargestFile(benchmark::State& state) {
    QTemporaryDir folder;
    std::vector<std::vector<QString>> texts;
    if (!WriteLargest(folder.path(), texts)) {
        state.SkipWithError("the file could not be written");
        return;
    }
    QFile file(QDir(folder.path()).filePath(Name));
    if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("the file could not be read");
    const QByteArray bytes = file.readAll();
    const QString copy = QDir(folder.path()).filePath(QStringLiteral("COPY.wxx"));
    std::vector<double> program, reference;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!WriteDataFile(Workspace::get().slot(0), folder.path(), Name).ok)
            state.SkipWithError("the file could not be saved");
        program.push_back(clock.nsecsElapsed() / 1e6);
        clock.start();
        if (!Files::WriteFileAtomically(copy, bytes)) state.SkipWithError("the bytes could not be written");
        reference.push_back(clock.nsecsElapsed() / 1e6);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    Report(state, program, reference, "save_ms", "write_ms");
}
BENCHMARK(BM_SaveLargestFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

} // namespace
