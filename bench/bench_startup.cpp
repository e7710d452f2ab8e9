// Start-up to first paint and peak memory of the program beside a bare Qt main window of the same
// size, started the same way in the same run (goals: at most 1.3x the time and 1.3x the memory);
// and the peak memory of the program holding the largest data file with the graph of a 40,001-point
// scan beside a bare window holding the same content (goal: at most 1.5x). Each start is a process of
// its own (startup_probe), alternating program and reference, so a busy machine slows both alike.
// Counters: *_ms the median time to first paint, *_MiB the median peak resident size, *_ratio the
// program's figure over the reference's.
#include "LargestStream.h"
#include "data/DataFile.h"
#include "data/GridShared.h"
#include "data/GridView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Start {
    bool ok = false;
    double ms = 0;
    double mib = 0;
};

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Launches the probe and waits for its "painted" line and its end.
Start RunProbe(const std::vector<std::string>& args) {
    const std::string probe =
        (QCoreApplication::applicationDirPath() + QStringLiteral("/startup_probe")).toStdString();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(probe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const double start = NowMs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Start result;
    if (spawned == 0) {
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        result.ms = NowMs() - start;
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        result.ok = line == "painted" && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        result.mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    close(out[0]);
    return result;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A program folder of its own holding the program's files, so no start writes into the build's.
class ProgramFolder {
public:
    ProgramFolder() {
        const QDir bin(QCoreApplication::applicationDirPath());
        for (const char* name : {"Lang_00.lng", "basics.uni", "Tarnovista.cfg"})
            QFile::copy(bin.filePath(QLatin1String(name)), dir_.filePath(QLatin1String(name)));
        qputenv("TARNOVISTA_HOME", dir_.path().toLocal8Bit());
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

void Compare(benchmark::State& state, const std::vector<std::string>& program,
             const std::vector<std::string>& reference, bool timeCounts) {
    std::vector<double> programMs, referenceMs, programMiB, referenceMiB;
    for (auto _ : state) {
        const Start p = RunProbe(program);
        const Start r = RunProbe(reference);
        if (!p.ok || !r.ok) {
            state.SkipWithError("a start did not paint");
            return;
        }
        programMs.push_back(p.ms);
        referenceMs.push_back(r.ms);
        programMiB.push_back(p.mib);
        referenceMiB.push_back(r.mib);
    }
    if (timeCounts) {
        state.counters["program_ms"] = Median(programMs);
        state.counters["bare_ms"] = Median(referenceMs);
        state.counters["time_ratio"] = Median(programMs) / Median(referenceMs);
    }
    state.counters["program_MiB"] = Median(programMiB);
    state.counters["bare_MiB"] = Median(referenceMiB);
    state.counters["memory_ratio"] = Median(programMiB) / Median(referenceMiB);
}

void BM_StartupToFirstPaint(benchmark::State& state) {
    ProgramFolder folder;
    Compare(state, {"program"}, {"bare"}, true);
}
BENCHMARK(BM_StartupToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

// The largest file (257 lines, 32,000 readings) whose one scan holds 40,000 points; beside it, for
// the bare window, the same content as plain text: "rows cols", a "row col text" line a filled cell,
// then the scan's points, one a line.
QString WriteLargestFileWithLongScan(const QString& folder) {
    using namespace GridShared;
    LargestStream::FillLargestStreamWithLongScan();
    const QString name = QStringLiteral("LARGEST.wxx");
    bool written = WriteDataFile(Workspace::get().slot(0), folder, name).ok;
    const GridView::Content grid =
        GridView::Build(Workspace::get().slot(0), GridView::CurrentSettings(Workspace::get().slot(0)));
    QByteArray content = QByteArray::number(grid.rows) + ' ' + QByteArray::number(grid.cols) + '\n';
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.cols; ++c)
            if (const GridView::CellLook* cell = grid.at(r, c); cell && !cell->text.isEmpty())
                content +=
                    QByteArray::number(r) + ' ' + QByteArray::number(c) + ' ' + cell->text.toUtf8() + '\n';
    for (int k = 0; k < MaxScans; ++k)
        content += QByteArray::number(Workspace::get().slot(0).Scans[k]) + '\n';
    QFile text(QDir(folder).filePath(name + QStringLiteral(".txt")));
    written = written && text.open(QIODevice::WriteOnly) && text.write(content) == content.size();
    FreeSlot(Workspace::get().slot(0));
    return written ? QDir(folder).filePath(name) : QString();
}

void BM_LargestFileAndScanGraphMemory(benchmark::State& state) {
    ProgramFolder folder;
    const QString file = WriteLargestFileWithLongScan(folder.path());
    if (file.isEmpty()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    Compare(state, {"program-file", file.toStdString()}, {"bare-file", file.toStdString()}, false);
}
BENCHMARK(BM_LargestFileAndScanGraphMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
