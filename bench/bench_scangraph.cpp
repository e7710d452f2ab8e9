// The graph of a 40,001-point scan (its 40,000 points and the closing entry) in the data window:
// the point table, the chart with its mean and alarm lines, the side table, and the first paint of
// the pane (goals: under 50 ms, under 8 MiB added while it is shown). Beside it, from the same run,
// a plain QPainter polyline of the same points painted at the pane's size.
// Counters: graph_ms and polyline_ms the medians, ratio the first over the second, added_MiB the
// heap the shown graph holds; points_ms, chart_ms and paint_ms the medians of its parts (the point
// table; the chart, side table and window's controls; the show and first paint).
#include "LargestStream.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "graphs/GraphShared.h"
#include "graphs/frmGrid.h"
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
#include <vector>

namespace {

using namespace GridShared;

constexpr QSize PaneSize(1000, 400);

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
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
    // The polyline in the pane's pixels, as a plain drawing would map it.
    QPolygonF scan;
    for (int k = 0; k <= MaxScans; ++k) {
        const double v = Workspace::get().slot(0).Scans[k] == ScanEnd
                             ? 0.0
                             : static_cast<double>(Workspace::get().slot(0).Scans[k]);
        scan << QPointF(k * PaneSize.width() / double(MaxScans), PaneSize.height() * (1 - v / 150.0));
    }

    std::vector<double> graph, polyline, added, points, chart, paint;
    for (auto _ : state) {
        Workspace::get().slot(0).GraphInfo = GraphShared::GraphInfoRec();
        Workspace::get().slot(0).GraphPts = {};
        Workspace::get().slot(0).Chart = Chart();
        Workspace::get().slot(0).GraphGrid = {};
        window->MSHGraphGrid[0]->SetRows(1);
        malloc_trim(0);
        const double heapBefore = HeapMiB();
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
        added.push_back(HeapMiB() - heapBefore);
        benchmark::DoNotOptimize(shown.cacheKey());

        clock.start();
        QImage image(PaneSize, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.drawPolyline(scan);
        painter.end();
        polyline.push_back(clock.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["graph_ms"] = Median(graph);
    state.counters["polyline_ms"] = Median(polyline);
    state.counters["ratio"] = Median(graph) / Median(polyline);
    state.counters["added_MiB"] = Median(added);
    state.counters["points_ms"] = Median(points);
    state.counters["chart_ms"] = Median(chart);
    state.counters["paint_ms"] = Median(paint);
}
BENCHMARK(BM_ScanGraph)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

} // namespace
