// Time of writing and reading the largest report, 50 pages as full as a page gets, with its data
// (".rpd"), and of printing its fullest page to a PDF file: each under 1 s on a 2-core machine (run
// with `taskset -c 0,1`).
#include "FullReport.h"
#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "mainwindow/ResetAll.h"
#include "platform/Printer.h"
#include "reports/ReportContent.h"
#include "reports/ReportPrint.h"
#include "reports/ReportShared.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace ReportShared;

void FillLargestReport() {
    ResetAll();
    for (int n = 0; n <= 1000; ++n) LanguageManager::LangText[n] = QStringLiteral("T%1").arg(n);
    const QImage picture = ImageLists::ReportPicture();
    for (int16_t page = 1; page <= MaxPage; ++page) FullReport::FillPage(page, picture);
    RptPageCount = MaxPage;
}

void BM_WriteLargestReport(benchmark::State& state) {
    FillLargestReport();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest.rpd"));
    for (auto _ : state)
        if (!RptSaveFile(path, false)) state.SkipWithError("the report could not be written");
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_WriteLargestReport)->Unit(benchmark::kMillisecond);

void BM_ReadLargestReport(benchmark::State& state) {
    FillLargestReport();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest.rpd"));
    if (!RptSaveFile(path, false)) state.SkipWithError("the report could not be written");
    for (auto _ : state)
        if (!RptLoadFile(path, false)) state.SkipWithError("the report could not be read");
}
BENCHMARK(BM_ReadLargestReport)->Unit(benchmark::kMillisecond);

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
