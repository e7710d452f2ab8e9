// Time of writing and reading the largest report, 50 pages as full as a page gets, with its data
// (".rpd"), each beside a reference timed in the same run, alternating, so a busy machine slows both
// alike. Writing: beside the raw time of its bytes (an atomic write of the same bytes): goals under
// 10x that and under 150 ms. Reading: under 150 ms, and at most 2.5x the least any reader of the
// format must do with the file: read its bytes, cut them into fields at the field and record ends
// (250, 251), and convert every field that holds a number (a digit, a sign or a point past leading
// blanks and line breaks) with the standard library's conversion, the values summed so that none
// is skipped. That is the floor of a parse: the program's read does all of it and more (checks
// each field, keeps the values, builds the report's objects and pictures), whereas a read of the
// bytes alone (raw_ms, shown beside) leaves out the conversion that is most of the work.
// And printing it to a PDF file, on a 2-core machine (make bench runs it pinned to two cores): its
// fullest page (under 1 s), and all 50 pages (at most 1.5x the reference).
// The reference for the 50 pages is the least any program must do to put the same marks into a PDF:
// Qt's PDF writer with the page size, resolution and grey scale of the printout (a QPrinter writing
// PDF: QPdfWriter's engine, which alone cannot print in grey; grey changes how every picture is
// stored), in the same twips, given the very texts, lines, rectangles and pictures that printing
// drew (recorded once, charts included as the bitmaps printing made of them), each text drawn at its
// baseline without a layout, nothing composed again.
#include "FullReport.h"
#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "data/Workspace.h"
#include "mainwindow/ResetAll.h"
#include "platform/Files.h"
#include "platform/Printer.h"
#include "reports/Report.h"
#include "reports/ReportContent.h"
#include "reports/ReportPrint.h"
#include "reports/ReportShared.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <variant>
#include <vector>

namespace {

using namespace ReportShared;

void FillLargestReport() {
    ResetAll();
    for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
    const QImage picture = ImageLists::ReportPicture();
    for (int16_t page = 1; page <= MaxPage; ++page) FullReport::FillPage(page, picture);
    Report::get().RptPageCount = MaxPage;
}

// The processor time of the whole process so far (every thread), in milliseconds.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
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
    state.counters["ratio_goal"] = 10;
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
    if (!Report::get().RptSaveFile(path, false)) state.SkipWithError("the report could not be written");
    const QByteArray bytes = BytesOf(path);
    std::vector<double> program, raw;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!Report::get().RptSaveFile(path, false)) state.SkipWithError("the report could not be written");
        program.push_back(clock.nsecsElapsed() / 1e6);
        clock.start();
        if (!Files::WriteFileAtomically(copy, bytes)) state.SkipWithError("the bytes could not be written");
        raw.push_back(clock.nsecsElapsed() / 1e6);
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    Report(state, program, raw, "write_ms");
}
BENCHMARK(BM_WriteLargestReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

// The reference read: the file's bytes, and every number in them converted (see the top).
double ConvertEveryNumber(const QString& path, int* numbers) {
    const QByteArray bytes = BytesOf(path);
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    double sum = 0;
    *numbers = 0;
    while (p < end) {
        const char* field = p;
        while (p < end && static_cast<uint8_t>(*p) != 250 && static_cast<uint8_t>(*p) != 251) ++p;
        while (field < p && (static_cast<uint8_t>(*field) <= ' ')) ++field;
        if (field < p &&
            ((*field >= '0' && *field <= '9') || *field == '-' || *field == '+' || *field == '.')) {
            double v = 0;
            std::from_chars(field + (*field == '+' ? 1 : 0), p, v);
            sum += v;
            ++*numbers;
        }
        ++p;
    }
    return sum;
}

void BM_ReadLargestReport(benchmark::State& state) {
    FillLargestReport();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest.rpd"));
    if (!Report::get().RptSaveFile(path, false)) state.SkipWithError("the report could not be written");
    std::vector<double> program, reference, raw;
    int numbers = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!Report::get().RptLoadFile(path, false)) state.SkipWithError("the report could not be read");
        program.push_back(clock.nsecsElapsed() / 1e6);
        clock.start();
        benchmark::DoNotOptimize(ConvertEveryNumber(path, &numbers));
        reference.push_back(clock.nsecsElapsed() / 1e6);
        clock.start();
        benchmark::DoNotOptimize(BytesOf(path).size());
        raw.push_back(clock.nsecsElapsed() / 1e6);
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    state.counters["numbers"] = numbers;
    state.counters["read_ms"] = Median(program);
    state.counters["convert_ms"] = Median(reference);
    state.counters["raw_ms"] = Median(raw);
    state.counters["ratio"] = Median(program) / Median(reference);
    state.counters["ratio_goal"] = 2.5;
}
BENCHMARK(BM_ReadLargestReport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

// What the editor hands printing: blocks composed for their page, graphs as their page's charts.
PrintSources Sources() {
    PrintSources sources;
    sources.infoText = [](int16_t page, int16_t index) {
        const ReportContent::InfoInputs in =
            ReportContent::CurrentInfoInputs(page, Report::get().RptPageCount);
        return ReportContent::ComposeInfo(Report::get(), Workspace::get(),
                                          Report::get().RptObjs[page][KindInfo + index], index, in);
    };
    const ReportContent::ChartAlarms alarms = ReportContent::ReadChartAlarms(true, true);
    sources.paintGraph = [alarms](int16_t page, int16_t index, QImage& picture) {
        ReportContent::PaintPrintedGraph(Report::get(), page, index, alarms, false, picture);
    };
    return sources;
}

// Pages first..last printed to a PDF file as the print command prints them.
bool PrintToPdf(const QString& path, int16_t first, int16_t last, const PrintSources& sources) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ::Printer::SetUp(printer, Report::get().RptPageFormat);
    ::Printer device(printer);
    return device.begin() && RptPrintPages(Report::get(), device, first, last, 1, sources) && device.end();
}

void BM_PrintFullestPageToPdf(benchmark::State& state) {
    FillLargestReport();
    QTemporaryDir dir;
    const PrintSources sources = Sources();
    for (auto _ : state)
        if (!PrintToPdf(dir.filePath(QStringLiteral("page.pdf")), 1, 1, sources))
            state.SkipWithError("the page could not be printed");
}
BENCHMARK(BM_PrintFullestPageToPdf)->Unit(benchmark::kMillisecond);

// What printing drew, call by call.
class Recording : public PrintTarget {
public:
    struct Text {
        QPointF at;
        QString text;
        int32_t bgr;
    };
    struct Line {
        QPointF from, to;
        int32_t bgr;
        int width;
    };
    struct Rect {
        QRectF r;
        int32_t pen;
        std::optional<int32_t> fill;
    };
    struct Image {
        QRectF r;
        QImage picture;
    };
    struct NewPage {};
    using Call = std::variant<PrintFont, Text, Line, Rect, Image, NewPage>;
    std::vector<Call> calls;

    void setFont(const PrintFont& font) override { calls.emplace_back(font); }
    void text(QPointF at, const QString& text, int32_t bgr) override {
        calls.emplace_back(Text{at, text, bgr});
    }
    void line(QPointF from, QPointF to, int32_t bgr, int width) override {
        calls.emplace_back(Line{from, to, bgr, width});
    }
    void rect(const QRectF& r, int32_t pen, std::optional<int32_t> fill) override {
        calls.emplace_back(Rect{r, pen, fill});
    }
    void image(const QRectF& r, const QImage& picture) override { calls.emplace_back(Image{r, picture}); }
    bool newPage() override {
        calls.emplace_back(NewPage{});
        return true;
    }
};

QColor FromBgr(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The recorded calls put into a PDF with nothing between them and the PDF writer.
bool Replay(const Recording& recording, const QString& path) {
    QPrinter writer(QPrinter::HighResolution);
    writer.setOutputFormat(QPrinter::PdfFormat);
    writer.setOutputFileName(path);
    ::Printer::SetUp(writer, Report::get().RptPageFormat);
    const int resolution = writer.resolution();
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    painter.scale(resolution / 1440.0, resolution / 1440.0);
    const double dot = 1440.0 / resolution;
    double ascent = 0;
    for (const Recording::Call& call : recording.calls) {
        if (const auto* font = std::get_if<PrintFont>(&call)) {
            painter.setFont(PrintQFont(*font));
            ascent = QFontMetricsF(painter.font()).ascent();
        } else if (const auto* text = std::get_if<Recording::Text>(&call)) {
            painter.setPen(FromBgr(text->bgr));
            painter.drawText(text->at + QPointF(0, ascent), text->text);
        } else if (const auto* line = std::get_if<Recording::Line>(&call)) {
            painter.setPen(
                QPen(FromBgr(line->bgr), std::max(1, line->width) * dot, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(line->from, line->to);
        } else if (const auto* rect = std::get_if<Recording::Rect>(&call)) {
            painter.setPen(QPen(FromBgr(rect->pen), dot));
            painter.setBrush(rect->fill ? QBrush(FromBgr(*rect->fill)) : QBrush(Qt::NoBrush));
            painter.drawRect(rect->r);
            painter.setBrush(Qt::NoBrush);
        } else if (const auto* image = std::get_if<Recording::Image>(&call)) {
            painter.drawImage(image->r, image->picture);
        } else if (!writer.newPage()) {
            return false;
        }
    }
    return painter.end();
}

void BM_PrintLargestReportToPdf(benchmark::State& state) {
    FillLargestReport();
    QTemporaryDir dir;
    const PrintSources sources = Sources();
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    const QString copy = dir.filePath(QStringLiteral("replay.pdf"));
    // The marks printing makes, and the page it makes them on.
    Recording recording;
    RptPrintPages(Report::get(), recording, 1, Report::get().RptPageCount, 1, sources);
    std::vector<double> program, reference, programCpu, referenceCpu;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        double cpu = ProcessCpuMs();
        if (!PrintToPdf(path, 1, Report::get().RptPageCount, sources))
            state.SkipWithError("the report could not be printed");
        program.push_back(clock.nsecsElapsed() / 1e6);
        programCpu.push_back(ProcessCpuMs() - cpu);
        clock.start();
        cpu = ProcessCpuMs();
        if (!Replay(recording, copy)) state.SkipWithError("the replay failed");
        reference.push_back(clock.nsecsElapsed() / 1e6);
        referenceCpu.push_back(ProcessCpuMs() - cpu);
    }
    state.counters["print_ms"] = Median(program);
    state.counters["reference_ms"] = Median(reference);
    // Processor time, all threads: what the second core hides when it is free.
    state.counters["print_cpu_ms"] = Median(programCpu);
    state.counters["reference_cpu_ms"] = Median(referenceCpu);
    state.counters["ratio"] = Median(program) / Median(reference);
    state.counters["ratio_goal"] = 1.5;
    state.counters["pdf_bytes"] = static_cast<double>(QFileInfo(path).size());
    state.counters["reference_bytes"] = static_cast<double>(QFileInfo(copy).size());
}
BENCHMARK(BM_PrintLargestReportToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
