// Start-up of the program beside a reference started the same way in the same run, alternating, so a
// busy machine slows both alike. Each start is a process of its own.
// - The program's own binary (tarnovista) to its first paint, and its peak memory (goals: at most
//   1.1x the time and 1.1x the memory), against startup_reference: plain Qt building a main window
//   of the same size with the same menu bar, labels and status texts in the same fonts: what any Qt
//   program showing the same must load, build and draw, text and fonts included, so the difference is
//   the program's own.
//   A hook loaded into both (first_paint_hook) ends each after its first paint, and gives the
//   program's window's description to the reference.
// - The peak memory of the program holding the largest data file with the graph of its 40,001-point
//   scan (startup_probe), against the same reference window holding the same texts in a table and
//   the same points as a cosmetic-pen polyline, as a good plotter draws them (goal: at most 1.2x).
// Counters: *_ms the median time to first paint, *_MiB the median peak resident size, *_ratio the
// program's figure over the reference's, beside its goal.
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
#include <cstring>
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

std::string InBin(const char* name) {
    return (QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name)).toStdString();
}

// A process to start: its program and arguments, and whether the first-paint hook goes in.
struct Launch {
    std::vector<std::string> args;
    bool hooked = false;
    std::string describe; // where the hook writes the window's description
};

// Starts the process and waits for its "painted" line and its end.
Start Run(const Launch& launch) {
    std::vector<char*> argv;
    for (const std::string& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "STARTUP_DESCRIBE=", 17) != 0)
            variables.emplace_back(*e);
    if (launch.hooked) variables.push_back("LD_PRELOAD=" + InBin("libfirst_paint_hook.so"));
    if (!launch.describe.empty()) variables.push_back("STARTUP_DESCRIBE=" + launch.describe);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const double start = NowMs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Start result;
    if (spawned == 0) {
        // Lines until "painted" (whatever else the process prints) or the end of its output.
        bool painted = false;
        std::string line;
        char c = 0;
        while (!painted && read(out[0], &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            painted = line == "painted";
            line.clear();
        }
        result.ms = NowMs() - start;
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        result.ok = painted && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

void Compare(benchmark::State& state, const Launch& program, const Launch& reference, double timeGoal,
             double memoryGoal) {
    std::vector<double> programMs, referenceMs, programMiB, referenceMiB;
    for (auto _ : state) {
        const Start p = Run(program);
        const Start r = Run(reference);
        if (!p.ok || !r.ok) {
            state.SkipWithError("a start did not paint");
            return;
        }
        programMs.push_back(p.ms);
        referenceMs.push_back(r.ms);
        programMiB.push_back(p.mib);
        referenceMiB.push_back(r.mib);
    }
    if (timeGoal > 0) {
        state.counters["program_ms"] = Median(programMs);
        state.counters["reference_ms"] = Median(referenceMs);
        state.counters["time_ratio"] = Median(programMs) / Median(referenceMs);
        state.counters["time_ratio_goal"] = timeGoal;
    }
    state.counters["program_MiB"] = Median(programMiB);
    state.counters["reference_MiB"] = Median(referenceMiB);
    state.counters["memory_ratio"] = Median(programMiB) / Median(referenceMiB);
    state.counters["memory_ratio_goal"] = memoryGoal;
}

// The description of the program's window, from one start of the program.
std::string Describe(const ProgramFolder& folder) {
    const std::string description = QDir(folder.path()).filePath(QStringLiteral("window.txt")).toStdString();
    return Run({{InBin("tarnovista")}, true, description}).ok ? description : std::string();
}

void BM_StartupToFirstPaint(benchmark::State& state) {
    ProgramFolder folder;
    const std::string description = Describe(folder);
    if (description.empty()) {
        state.SkipWithError("the program did not paint");
        return;
    }
    Compare(state, {{InBin("tarnovista")}, true, {}}, {{InBin("startup_reference"), description}, true, {}},
            1.1, 1.1);
}
BENCHMARK(BM_StartupToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

// The largest file (257 lines, 32,000 readings) whose one scan holds 40,000 points; beside it, for
// the reference window, the same content as plain text: "rows cols", a "row col text" line a filled cell,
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
    const std::string description = Describe(folder);
    if (description.empty()) {
        state.SkipWithError("the program did not paint");
        return;
    }
    Compare(
        state, {{InBin("startup_probe"), "program-file", file.toStdString()}, false, {}},
        {{InBin("startup_reference"), description, (file + QStringLiteral(".txt")).toStdString()}, true, {}},
        0, 1.2);
}
BENCHMARK(BM_LargestFileAndScanGraphMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
