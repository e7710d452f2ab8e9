// The graph of a 40,001-point scan (its 40,000 points and the closing entry) in the data window:
// the point table, the chart with its mean and alarm lines, the side table, and the first paint of
// the pane (goals: under 50 ms, under 8 MiB added while it is shown, at most 1.5x the reference).
// The reference, timed in the same run, alternating: what a good plotter draws for the same points
// at the pane's size. It shares the 40,000 points out among the pane's pixel columns, keeps each
// column's lowest and highest point (in their order) with its alarm-zone colour, and draws that
// polyline, a run of one colour at a time, with a one-pixel cosmetic pen. Drawing every point draws the same
// pixels many times over (40 points a column), so this is the floor of the picture the graph gives.
// Counters: graph_ms and reference_ms the medians, ratio the first over the second, added_MiB the
// heap the shown graph holds; points_ms, chart_ms and paint_ms the medians of its parts (the point
// table; the chart, side table and window's controls; the show and first paint); graph_pages and
// reference_pages the pages of memory each touched for the first time (each costs tens of µs here).
#include "LargestStream.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "datawindow/frmGrid.h"
#include "graphs/GraphShared.h"
#include "platform/FlexGrid.h"
#include "platform/PictureBox.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace GridShared;

constexpr QSize PaneSize(1000, 400);

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The alarm zone colour of a value, as the graph colours its points by the limits.
QRgb ZoneColour(float v) {
    using ConfigManager::CfgSingle;
    if (v <= CfgSingle[CfgS::LowAlarm]) return qRgb(0, 0, 255);
    if (v >= CfgSingle[CfgS::HighAlarm]) return qRgb(255, 0, 0);
    if (v <= CfgSingle[CfgS::LowWarning] || v >= CfgSingle[CfgS::HighWarning]) return qRgb(255, 160, 0);
    return qRgb(0, 160, 0);
}

// The reference picture: each pixel column's lowest and highest point, in their order, coloured.
void DrawMinMaxColumns(QImage& image, const float* values, int count) {
    const auto [low, high] = std::minmax_element(values, values + count);
    const double span = std::max(1e-9, double(*high - *low));
    const int width = image.width();
    const double height = image.height();
    struct Vertex {
        QPointF at;
        QRgb colour;
    };
    std::vector<Vertex> vertices;
    vertices.reserve(static_cast<size_t>(2 * width));
    int k = 0;
    for (int column = 0; column < width && k < count; ++column) {
        const int end = std::min(count, static_cast<int>((column + 1) * int64_t(count) / width));
        int lowAt = k, highAt = k;
        for (int i = k; i < end; ++i) {
            if (values[i] < values[lowAt]) lowAt = i;
            if (values[i] > values[highAt]) highAt = i;
        }
        for (int i : {std::min(lowAt, highAt), std::max(lowAt, highAt)})
            vertices.push_back(
                {QPointF(column, height * (1 - (values[i] - *low) / span)), ZoneColour(values[i])});
        k = std::max(end, k + 1);
    }
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    QPolygonF run;
    for (size_t i = 0; i < vertices.size(); ++i) {
        run << vertices[i].at;
        if (i + 1 == vertices.size() || vertices[i + 1].colour != vertices[i].colour) {
            // The segment into the next run's first vertex belongs to that run.
            painter.setPen(QPen(QColor(vertices[i].colour), 0));
            painter.drawPolyline(run);
            run.clear();
            run << vertices[i].at;
        }
    }
}

// The pages of memory the process has touched for the first time so far (minor faults): on this
// machine each costs tens of microseconds, so they tell much of a time.
double FirstTouches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

double HeapMiB() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// The largest stream with one scan of 40,000 points, the data window's current cell on it.
bool FillLongScan() {
    LargestStream::FillLargestStreamWithLongScan();
    for (int line = 1; line <= 3; ++line)
        for (int pos = 1; pos <= 130; ++pos) {
            LocateCell(Workspace::get().slot(0), line, pos, false);
            if (Workspace::get().CurCell.Flags == ItemScan) {
                Workspace::get().CurCol = static_cast<int16_t>(line);
                Workspace::get().CurRow = static_cast<int16_t>(pos);
                return true;
            }
        }
    return false;
}

// Milliseconds of the parts of one graph: the point table, the chart and side table, the paint.
struct Parts {
    double points = 0, chart = 0, paint = 0;
};

void MakeGraph(frmGrid& window, Parts& parts) {
    using namespace GraphShared;
    QElapsedTimer clock;
    clock.start();
    GraphInfoRec& g = Workspace::get().slot(0).GraphInfo;
    g.IsScan = true;
    g.Title = QStringLiteral("S1 (A,1)");
    ShowGraphMenuChecks(Workspace::get().slot(0), GetDefaultGraphStyle());
    BuildGraphPoints(Workspace::get().slot(0), Workspace::get().CurRow, Workspace::get().CurCol,
                     Workspace::get().CurRow, Workspace::get().CurCol, false, false, 0);
    parts.points = clock.nsecsElapsed() / 1e6;
    clock.start();
    window.SetGraphTools(Workspace::get().slot(0));
    DrawGraph(Workspace::get().slot(0), false, false);
    parts.chart = clock.nsecsElapsed() / 1e6;
}

void BM_ScanGraph(benchmark::State& state) {
    if (!FillLongScan()) {
        state.SkipWithError("no scan cell");
        return;
    }
    // Alarm colours, mean and alarm lines on.
    using namespace GraphShared::StyleBit;
    ConfigManager::SetCfgBits(CfgS::ScanStyle, MeanLine | AlarmLines | ColorByAlarm);
    LanguageManager::LangText[Txt::GraphPointNumber] = QStringLiteral("No.");
    LanguageManager::LangText[Txt::GraphValue] = QStringLiteral("Value");
    auto window = std::make_unique<frmGrid>(Workspace::get());
    window->ShowGridData(Workspace::get().slot(0), false);
    PictureBox* pane = window->picGraph[0];
    pane->resize(PaneSize);
    // The scan's points, up to its end.
    std::vector<float> scan;
    for (int k = 0; k <= MaxScans && Workspace::get().slot(0).Scans[k] != ScanEnd; ++k)
        scan.push_back(Workspace::get().slot(0).Scans[k]);

    std::vector<double> graph, reference, added, points, chart, paint, graphTouches, referenceTouches;
    for (auto _ : state) {
        Workspace::get().slot(0).GraphInfo = GraphShared::GraphInfoRec();
        Workspace::get().slot(0).GraphPts = {};
        Workspace::get().slot(0).Chart = Chart();
        Workspace::get().slot(0).GraphGrid = {};
        window->MSHGraphGrid[0]->SetRows(1);
        malloc_trim(0);
        const double heapBefore = HeapMiB();
        double touches = FirstTouches();
        QElapsedTimer clock;
        clock.start();
        Parts parts;
        MakeGraph(*window, parts);
        QElapsedTimer paintClock;
        paintClock.start();
        const QPixmap shown = pane->grab();
        graph.push_back(clock.nsecsElapsed() / 1e6);
        points.push_back(parts.points);
        chart.push_back(parts.chart);
        paint.push_back(paintClock.nsecsElapsed() / 1e6);
        graphTouches.push_back(FirstTouches() - touches);
        added.push_back(HeapMiB() - heapBefore);
        benchmark::DoNotOptimize(shown.cacheKey());

        touches = FirstTouches();
        clock.start();
        QImage image(PaneSize, QImage::Format_RGB32);
        DrawMinMaxColumns(image, scan.data(), static_cast<int>(scan.size()));
        reference.push_back(clock.nsecsElapsed() / 1e6);
        referenceTouches.push_back(FirstTouches() - touches);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["graph_ms"] = Median(graph);
    state.counters["reference_ms"] = Median(reference);
    state.counters["ratio"] = Median(graph) / Median(reference);
    state.counters["ratio_goal"] = 1.5;
    state.counters["added_MiB"] = Median(added);
    state.counters["points_ms"] = Median(points);
    state.counters["chart_ms"] = Median(chart);
    state.counters["paint_ms"] = Median(paint);
    state.counters["graph_pages"] = Median(graphTouches);
    state.counters["reference_pages"] = Median(referenceTouches);
}
BENCHMARK(BM_ScanGraph)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace
