// Time of one full repaint of a 40,000-point chart coloured by alarm zone at 1600 x 1000, as the graph
// pane holds it (main series, mean line, two alarm lines, gradient, legend, grid lines), for the line,
// the area and the bars, and the line in the three-dimensional look. Goal: under 30 ms (median) on one
// core. Run it pinned to one core: taskset -c 0 bench_chart.
#include "platform/Chart.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>

namespace {

constexpr int Points = 40000;
constexpr double LowAlarm = 15, LowWarning = 25, HighWarning = 75, HighAlarm = 85;

QColor ZoneColour(double v) {
    if (v >= HighAlarm) return QColor(255, 0, 0);
    if (v <= LowAlarm) return QColor(0, 0, 255);
    if (v >= HighWarning) return QColor(255, 160, 0);
    if (v <= LowWarning) return QColor(0, 190, 255);
    return QColor(0, 160, 0);
}

// A slow swing through every zone with noise on it, so that the colour changes often.
Chart ZoneChart(SeriesKind kind, bool view3D) {
    Chart chart;
    chart.view3D = view3D;
    chart.gradient = {true, QColor(230, 240, 255), Qt::white};
    chart.legend.alignment = LegendAlignment::Bottom;
    chart.leftAxis.valueFormat = "###.##";
    ChartSeries& main = chart.series[static_cast<size_t>(chart.addSeries(kind))];
    main.title = "Scan";
    main.penWidth = 2;
    uint32_t noise = 12345;
    double sum = 0;
    for (int i = 0; i < Points; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const double v = 50 + 45 * std::sin(i / 900.0) + ((noise >> 16) % 1000) / 1000.0 * 16 - 8;
        main.add(v, QString::number(i), ZoneColour(v), i);
        sum += v;
    }
    const struct {
        double value;
        QColor colour;
        Qt::PenStyle style;
    } lines[] = {{sum / Points, QColor(0, 0, 255), Qt::DashDotDotLine},
                 {LowAlarm, QColor(0, 0, 255), Qt::DashLine},
                 {HighAlarm, QColor(255, 0, 0), Qt::DashLine}};
    for (const auto& line : lines) {
        ChartSeries& s = chart.series[static_cast<size_t>(chart.addSeries(SeriesKind::Line))];
        s.penStyle = line.style;
        s.color = line.colour;
        for (int i = 0; i < Points; ++i) s.add(line.value, QString(), line.colour);
    }
    return chart;
}

void Repaint(benchmark::State& state, SeriesKind kind, bool view3D) {
    const Chart chart = ZoneChart(kind, view3D);
    QImage image(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        chart.paint(painter, QRectF(0, 0, 1600, 1000));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_RepaintLine(benchmark::State& state) {
    Repaint(state, SeriesKind::Line, false);
}
void BM_RepaintArea(benchmark::State& state) {
    Repaint(state, SeriesKind::Area, false);
}
void BM_RepaintBars(benchmark::State& state) {
    Repaint(state, SeriesKind::Bar, false);
}
void BM_RepaintLine3D(benchmark::State& state) {
    Repaint(state, SeriesKind::Line, true);
}

} // namespace

BENCHMARK(BM_RepaintLine)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintArea)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintBars)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintLine3D)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
