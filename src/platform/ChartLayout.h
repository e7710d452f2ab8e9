#pragma once
// Where the parts of a chart go in a rectangle, shared by the painting and the hit test so that both
// see the same geometry. Private to the chart.
#include "platform/Chart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cmath>
#include <vector>

namespace ChartDetail {

// A font in points turned into pixels of a 96-dpi screen, whatever the device.
QFont PixelFont(const QFont& font);

struct AxisLabel {
    double x;
    QString text;
};

struct LegendEntry {
    QColor color;
    QString text;
};

struct Layout {
    QRectF front;             // the plot's front plane
    double depth = 0;         // the three-dimensional depth in pixels (0 when flat)
    ChartRange labels;        // the label axis' view, in point positions
    ChartRange values;        // the value axis' view
    bool valuesValid = false; // a value range with a width: else no series and no value labels
    bool labelInverted = false;
    bool valueInverted = false;
    double slot = 1; // width of one point position

    // Per series index: the front of its slab in depth (-1 when hidden), and its bar place.
    std::vector<double> slabFront;
    double slabDepth = 0;
    std::vector<int> barIndex; // -1 for a series that draws no bars
    int barCount = 0;

    std::vector<double> ticks;         // value-axis labels
    std::vector<AxisLabel> axisLabels; // label-axis labels that fit
    // The headings' labels that fit, each centred under the run it names, on a row below the point
    // labels that starts at headingTop.
    std::vector<AxisLabel> headingLabels;
    double headingTop = 0;
    QString valueFormat;
    QFont labelFont, valueFont, legendFont;

    QRectF legendRect;
    std::vector<LegendEntry> legend;
    std::vector<QRectF> legendItems; // one per shown entry

    double x(double position) const {
        const double t = (position - labels.min + 0.5) * slot;
        return labelInverted ? front.right() - t : front.left() + t;
    }
    double y(double value) const {
        const double t = (value - values.min) / (values.max - values.min) * front.height();
        return valueInverted ? front.top() + t : front.bottom() - t;
    }
    // The point position under an x on the front plane.
    double position(double x) const {
        const double t = labelInverted ? front.right() - x : x - front.left();
        return t / slot + labels.min - 0.5;
    }
    double barWidth() const { return barCount > 0 ? slot * 0.7 / barCount : 0; }
    double barOffset(int seriesIndex) const {
        const int b = barIndex[seriesIndex];
        return b < 0 ? 0 : (b - (barCount - 1) / 2.0) * barWidth() * (labelInverted ? -1 : 1);
    }
    // The value a series is filled from, on the value axis.
    double base(const ChartSeries& s) const { return s.useOrigin ? s.origin : values.min; }
};

Layout MakeLayout(const Chart& chart, const QRectF& rect);

// The room a label turned by an angle (degrees) takes: along the axis and below it.
QSizeF LabelExtent(const QFontMetricsF& fm, const QString& text, int angle);

bool DrawsBars(SeriesKind kind);

// A point with a value to draw: not a gap, and a number (a value that is not one is drawn as a gap).
inline bool HasValue(const ChartPoint& p) {
    return !p.gap && std::isfinite(p.value);
}

} // namespace ChartDetail
