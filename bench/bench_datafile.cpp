// The largest data file (257 lines, 32,000 readings) beside plain references timed in the same run,
// alternating, so a busy machine slows both alike:
// - opening it: reading the file into a slot and filling the data window's grid, beside reading its
//   bytes and filling a plain QTableWidget with the same texts (goal: at most 1.5x);
// - saving it: the whole save, beside an atomic write of the same bytes (goal: at most 2x);
// - exporting it as CSV (with its title line and scan lines): the whole export, beside an atomic write
//   of the same bytes (goal: at most 3x). The export replaces its file safely as a save does (a new
//   file flushed to the disk, then put in the old one's place), so the least any program must do for
//   it is that write of the bytes it gives; plain_write_ms shows a write that neither replaces safely
//   nor flushes, for the disk's share (flushed afterwards, untimed, so that the program's next flush
//   does not carry its bytes too).
// Counters: *_ms the median of each, ratio the program's over the reference's.
#include "LargestStream.h"
#include "core/ConfigManager.h"
#include "core/SettingNames.h"
#include "data/DataFile.h"
#include "data/GridShared.h"
#include "data/GridView.h"
#include "datawindow/frmGrid.h"
#include "platform/Files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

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

// The largest stream written to folder; the texts its grid shows. False (the bench told) when it
// could not be written.
bool WriteLargest(benchmark::State& state, const QString& folder, std::vector<std::vector<QString>>& texts) {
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
    if (WriteDataFile(Workspace::get().slot(0), folder, Name).ok) return true;
    state.SkipWithError("the file could not be written");
    return false;
}

void BM_OpenLargestFile(benchmark::State& state) {
    QTemporaryDir folder;
    std::vector<std::vector<QString>> texts;
    if (!WriteLargest(state, folder.path(), texts)) return;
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
    state.counters["ratio_goal"] = 1.5;
}
BENCHMARK(BM_OpenLargestFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

// The program's write of a file beside an atomic write of the bytes it gave, alternating; also a
// plain write of those bytes (no replacing, nothing flushed to the disk), to show the disk's share.
void AgainstWrite(benchmark::State& state, const QString& path, const std::function<bool()>& write,
                  const char* name, double goal) {
    if (!write()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("the file could not be read");
    const QByteArray bytes = file.readAll();
    const QString copy = path + QStringLiteral(".copy");
    std::vector<double> program, reference, plain;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!write()) state.SkipWithError("the file could not be written");
        program.push_back(clock.nsecsElapsed() / 1e6);
        clock.start();
        if (!Files::WriteFileAtomically(copy, bytes)) state.SkipWithError("the bytes could not be written");
        reference.push_back(clock.nsecsElapsed() / 1e6);
        clock.start();
        QFile plainFile(copy);
        if (!plainFile.open(QIODevice::WriteOnly) || plainFile.write(bytes) != bytes.size())
            state.SkipWithError("the bytes could not be written");
        plainFile.close();
        plain.push_back(clock.nsecsElapsed() / 1e6);
        // Its bytes put on the disk outside the timing, so that the next flush does not take them.
        if (plainFile.open(QIODevice::ReadOnly)) ::fsync(plainFile.handle());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["plain_write_ms"] = Median(plain);
    Report(state, program, reference, name, "write_ms");
    state.counters["ratio_goal"] = goal;
}

void BM_SaveLargestFile(benchmark::State& state) {
    QTemporaryDir folder;
    std::vector<std::vector<QString>> texts;
    if (!WriteLargest(state, folder.path(), texts)) return;
    AgainstWrite(
        state, QDir(folder.path()).filePath(Name),
        [&folder] { return WriteDataFile(Workspace::get().slot(0), folder.path(), Name).ok; }, "save_ms", 2);
}
BENCHMARK(BM_SaveLargestFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

void BM_ExportLargestCsv(benchmark::State& state) {
    QTemporaryDir folder;
    std::vector<std::vector<QString>> texts;
    if (!WriteLargest(state, folder.path(), texts)) return;
    using ConfigManager::CfgInt;
    CfgInt[CfgI::CsvSeparator] = 1;
    CfgInt[CfgI::CsvTitleLine] = 1;
    CfgInt[CfgI::CsvScans] = 1;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("LARGEST.csv"));
    AgainstWrite(
        state, path, [&path] { return ExportCsv(Workspace::get().slot(0), path).ok; }, "export_ms", 3);
}
BENCHMARK(BM_ExportLargestCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

} // namespace
