// A save with one picture beside 60 data files of several MB that share its images folder (the
// manual's daily naming, 2026.12.0 to 2026.12.60, all in 2026_Images), against the same save in a
// folder that holds nothing else, alternating in one run so a busy machine slows both alike. A save
// reads no other data file and takes no turn on the folder, so the files beside it cost nothing:
// goal at most 1.2x. The picture (3 MB) is already in the images folder, as it is when a file is
// saved again; the largest data file is saved.
// Counters: beside_ms and alone_ms the medians, ratio the first over the second, beside_files and
// beside_file_bytes what lies beside.
#include "LargestStream.h"
#include "data/DataFile.h"
#include "data/GridShared.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace GridShared;

constexpr int Beside = 60;
// Spare records after the end that make each file beside several MB.
constexpr int SpareRecords = 150000;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The largest stream, its scans ended.
void FillLargest() {
    LargestStream::FillLargestStream();
    FileSlot& fs = Workspace::get().slot(0);
    for (int i = 0; i < 3; ++i) fs.Scans[i] = static_cast<float>(i + 1);
    fs.Scans[3] = ScanEnd;
    fs.ScanCount = 4;
}

// The largest stream with one picture (source) on its first reading.
void FillWithPicture(const QString& source) {
    FillLargest();
    FileSlot& fs = Workspace::get().slot(0);
    for (CellRec& r : fs.Cells)
        if (KindOf(r) == ItemValue) {
            r.Flags |= MarkPicture;
            r.ImageIdx = 1;
            break;
        }
    fs.ImagePaths[1] = source;
    fs.ImageCount = 2;
}

void BM_SaveBesideSixtyFilesOfOneImagesFolder(benchmark::State& state) {
    QTemporaryDir root;
    const QString beside = root.filePath("beside");
    const QString alone = root.filePath("alone");
    QDir().mkpath(beside);
    QDir().mkpath(alone);
    const QString source = root.filePath("IMG_0001.jpg");
    {
        QFile picture(source);
        if (!picture.open(QIODevice::WriteOnly) || picture.write(QByteArray(3 * 1024 * 1024, 'j')) < 0) {
            state.SkipWithError("the picture could not be written");
            return;
        }
    }
    // The files beside: one written by the program, the others its copies.
    FillLargest();
    for (int k = 0; k < SpareRecords; ++k)
        Workspace::get().slot(0).Cells.push_back(CellRec{static_cast<float>(k), 0, ItemEmpty, 0, 0, 0});
    if (!WriteDataFile(Workspace::get().slot(0), beside, QStringLiteral("2026.12.1")).ok) {
        state.SkipWithError("a file beside could not be written");
        return;
    }
    const QString first = QDir(beside).filePath(QStringLiteral("2026.12.1"));
    for (int k = 2; k <= Beside; ++k)
        if (!QFile::copy(first, QDir(beside).filePath(QStringLiteral("2026.12.%1").arg(k)))) {
            state.SkipWithError("a file beside could not be copied");
            return;
        }
    const qint64 besideBytes = QFileInfo(first).size();
    FillWithPicture(source);
    const QString name = QStringLiteral("2026.12.0");
    for (const QString& folder : {beside, alone})
        if (!WriteDataFile(Workspace::get().slot(0), folder, name).ok) {
            state.SkipWithError("the file could not be saved");
            return;
        }
    std::vector<double> besideMs, aloneMs;
    for (auto _ : state) {
        for (const QString& folder : {beside, alone}) {
            QElapsedTimer clock;
            clock.start();
            if (!WriteDataFile(Workspace::get().slot(0), folder, name).ok)
                state.SkipWithError("the file could not be saved");
            (folder == beside ? besideMs : aloneMs).push_back(clock.nsecsElapsed() / 1e6);
        }
    }
    state.counters["beside_files"] = Beside;
    state.counters["beside_file_bytes"] = static_cast<double>(besideBytes);
    state.counters["beside_ms"] = Median(besideMs);
    state.counters["alone_ms"] = Median(aloneMs);
    state.counters["ratio"] = Median(besideMs) / Median(aloneMs);
    state.counters["ratio_goal"] = 1.2;
}
BENCHMARK(BM_SaveBesideSixtyFilesOfOneImagesFolder)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(15);

} // namespace
