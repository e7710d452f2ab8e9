// Bad report files and the pictures a report names, each refused or read within bounds of time
// and memory, on a 2-core machine (run with `taskset -c 0,1`; "peak_rss_mb" is the process's peak so
// far, so run one benchmark at a time with --benchmark_filter to read it for that one):
// - a file of 100 MB is refused before it is read: under 1 ms and 50 MB;
// - a file as large as a report may be, of one text or of texts that are no tags, is read in one
//   pass: under 3 s and 300 MB;
// - twenty image objects naming one 73 KB PNG of 5000 x 5000 pixels decode it once: under 2 s and
//   300 MB;
// - fifty images naming fifty such pictures stay within one picture's memory bound: under 2 s and
//   300 MB.
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "mainwindow/ResetAll.h"
#include "reports/Report.h"
#include "reports/ReportFile.h"
#include "reports/ReportShared.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using namespace ReportShared;

void Start() {
    ResetAll();
    for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
    General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{0}; });
}

void PeakMemory(benchmark::State& state) {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_RefuseHundredMegabyteFile(benchmark::State& state) {
    Start();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.rpd"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(100 * 1024 * 1024)) state.SkipWithError("no file");
    file.close();
    for (auto _ : state)
        if (Report::get().RptLoadFile(path, false)) state.SkipWithError("a 100 MB file was read");
    PeakMemory(state);
}
BENCHMARK(BM_RefuseHundredMegabyteFile)->Unit(benchmark::kMillisecond);

// A report at the size limit whose one object holds a text of every remaining byte.
void BM_ReadLargestOneTextReport(benchmark::State& state) {
    Start();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.rpd"));
    SetCreationDefaults(Report::get().RptObjs[1][KindText], KindText, 0, QImage());
    const qsizetype room = ReportFile::MaxFileBytes - ReportFile::Compose(Report::get(), false).size();
    Report::get().RptObjs[1][KindText].Caption = QString(room, QLatin1Char('x'));
    if (!Report::get().RptSaveFile(path, false)) state.SkipWithError("the report could not be written");
    for (auto _ : state)
        if (!Report::get().RptLoadFile(path, false)) state.SkipWithError("the report could not be read");
    PeakMemory(state);
}
BENCHMARK(BM_ReadLargestOneTextReport)->Unit(benchmark::kMillisecond);

// A file at the size limit of short texts each ended as a tag would be, which the reader keeps
// gathering in capitals: read in one pass, not once more at every end.
void BM_ReadLargestFileOfNoTags(benchmark::State& state) {
    Start();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notags.rpd"));
    QByteArray bytes = ReportFile::Compose(Report::get(), false);
    bytes.reserve(ReportFile::MaxFileBytes);
    while (bytes.size() + 2 <= ReportFile::MaxFileBytes) bytes.append("x\xFB", 2);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) state.SkipWithError("no file");
    file.close();
    for (auto _ : state) benchmark::DoNotOptimize(Report::get().RptLoadFile(path, false));
    PeakMemory(state);
}
BENCHMARK(BM_ReadLargestFileOfNoTags)->Unit(benchmark::kMillisecond);

// Image objects naming `files` pictures of 5000 x 5000 pixels (a 73 KB PNG each), `objects` in all.
void ReadManyPictures(benchmark::State& state, int objects, int files) {
    Start();
    QTemporaryDir dir;
    QImage picture(5000, 5000, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    if (!picture.save(dir.filePath(QStringLiteral("p0.png")))) state.SkipWithError("no picture");
    picture = QImage();
    for (int k = 1; k < files; ++k)
        QFile::copy(dir.filePath(QStringLiteral("p0.png")), dir.filePath(QStringLiteral("p%1.png").arg(k)));
    for (int n = 0; n < objects; ++n) {
        const int page = 1 + n / 5;
        const int index = n % 5;
        RptObject& r = Report::get().RptObjs[page][KindImage + index];
        SetCreationDefaults(r, KindImage, static_cast<int16_t>(index), QImage());
        r.Caption = QStringLiteral("p%1.png").arg(n % files);
        Report::get().RptPageCount = static_cast<int16_t>(page);
    }
    const QString path = dir.filePath(QStringLiteral("pictures.rpt"));
    if (!Report::get().RptSaveFile(path, true)) state.SkipWithError("the report could not be written");
    for (auto _ : state)
        if (!Report::get().RptLoadFile(path, true)) state.SkipWithError("the report could not be read");
    PeakMemory(state);
}

void BM_TwentyImagesOnePicture(benchmark::State& state) {
    ReadManyPictures(state, 20, 1);
}
BENCHMARK(BM_TwentyImagesOnePicture)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FiftyImagesFiftyPictures(benchmark::State& state) {
    ReadManyPictures(state, 50, 50);
}
BENCHMARK(BM_FiftyImagesFiftyPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
