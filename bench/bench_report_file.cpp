// Time of writing and reading the largest report, 50 pages as full as a page gets, with its data
// (".rpd"), each beside the raw time of its bytes in the same run (an atomic write of the same bytes,
// a read of the file's bytes), alternating, so a busy machine slows both alike: goals under 10x the
// raw time and under 150 ms. And the time of printing its fullest page to a PDF file (under 1 s on a
// 2-core machine, run with `taskset -c 0,1`).
#include "FullReport.h"
#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "mainwindow/ResetAll.h"
#include "platform/Files.h"
#include "platform/Printer.h"
#include "reports/ReportContent.h"
#include "reports/ReportPrint.h"
#include "reports/ReportShared.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace ReportShared;

void FillLargestReport() {
    ResetAll();
    for (int n = 0; n <= 1000; ++n) LanguageManager::LangText[n] = QStringLiteral("T%1").arg(n);
    const QImage picture = ImageLists::ReportPicture();
    for (int16_t page = 1; page <= MaxPage; ++page) FullReport::FillPage(page, picture);
    RptPageCount = MaxPage;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Report(benchmark::State& state, const std::vector<double>& program, const std::vector<double>& raw,
            const char* programName) {
    state.counters[programName] = Median(program);
    state.counters["raw_ms"] = Median(raw);
    state.counters["ratio"] = Median(program) / Median(raw);
}

QByteArray BytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_WriteLargestReport(benchmark::State& state) {
    FillLargestReport();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest.rpd"));
    const QString copy = dir.filePath(QStringLiteral("copy.rpd"));
    if (!RptSaveFile(path, false)) state.SkipWithError("the report could not be written");
    const QByteArray bytes = BytesOf(path);
    std::vector<double> program, raw;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!RptSaveFile(path, false)) state.SkipWithError("the report could not be written");
        program.push_back(clock.nsecsElapsed() / 1e6);
        clock.start();
        if (!Files::WriteFileAtomically(copy, bytes)) state.SkipWithError("the bytes could not be written");
        raw.push_back(clock.nsecsElapsed() / 1e6);
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    Report(state, program, raw, "write_ms");
}
BENCHMARK(BM_WriteLargestReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

void BM_ReadLargestReport(benchmark::State& state) {
    FillLargestReport();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest.rpd"));
    if (!RptSaveFile(path, false)) state.SkipWithError("the report could not be written");
    std::vector<double> program, raw;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!RptLoadFile(path, false)) state.SkipWithError("the report could not be read");
        program.push_back(clock.nsecsElapsed() / 1e6);
        clock.start();
        benchmark::DoNotOptimize(BytesOf(path).size());
        raw.push_back(clock.nsecsElapsed() / 1e6);
    }
    Report(state, program, raw, "read_ms");
}
BENCHMARK(BM_ReadLargestReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

void BM_PrintFullestPageToPdf(benchmark::State& state) {
    FillLargestReport();
    QTemporaryDir dir;
    PrintSources sources;
    sources.infoText = [](int16_t page, int16_t index) {
        ReportContent::InfoInputs in = ReportContent::CurrentInfoInputs();
        in.page = page;
        return ReportContent::ComposeInfo(RptObjs[page][KindInfo + index], index, in);
    };
    const ReportContent::ChartAlarms alarms = ReportContent::ReadChartAlarms(true, true);
    sources.graphImage = [&alarms](int16_t page, int16_t index, QSize pixels) {
        return ReportContent::PrintedGraph(page, index, pixels, alarms, false);
    };
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
        ::Printer::SetUp(printer, RptPageFormat);
        ::Printer device(printer);
        if (!device.begin() || !RptPrintPages(device, 1, 1, 1, sources) || !device.end())
            state.SkipWithError("the page could not be printed");
    }
}
BENCHMARK(BM_PrintFullestPageToPdf)->Unit(benchmark::kMillisecond);

} // namespace
