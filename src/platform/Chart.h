#pragma once
// The chart control: plain data (series of points, two axes, the look) that paints itself through one
// call onto any painter (a widget, an image, a report page, a PDF page, a printer) and finds the point
// under a position. ChartView shows one in a window; StatChart draws its bars through it.
//
// Colours are QColor; the program's blue-green-red values convert with Colors::FromBgr and ToBgr.
//
// Units: the rectangle given to paint() and hitTest() is in the painter's logical units, taken as
// pixels of a 96-dpi screen; fonts are set in points and drawn at that resolution, so a chart painted on
// a 300-dpi page through a painter scaled by 300 / 96 looks as it does on screen.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

enum class SeriesKind {
    Bar,      // one bar a point, from the origin to the value, in the point's colour
    Line,     // segments between points, each in the colour of the point it leads to
    Area,     // the line filled down to the origin; with stairs each value holds until the next point
    BarJoin,  // bars whose tops are joined by a thin black line
    FastLine, // a thin line, flat also in the three-dimensional look
};

// A point's own colour in one word (red, green, blue and alpha of eight bits each, as every colour
// the program gives a point has); invalid: the series colour.
class PointColour {
public:
    PointColour() = default;
    PointColour(const QColor& c) : rgba_(c.isValid() ? c.rgba() : 0), valid_(c.isValid()) {}
    operator QColor() const { return valid_ ? QColor::fromRgba(rgba_) : QColor(); }
    bool isValid() const { return valid_; }
    QRgb rgb() const { return rgba_ | 0xFF000000u; } // opaque, as QColor::rgb()

private:
    QRgb rgba_ = 0;
    bool valid_ = false;
};

// A point as small as it can be (a scan's graph has 40,000): its label text, when it has one, is kept
// in its series' label list.
struct ChartPoint {
    double value = 0;
    PointColour color;  // invalid: the series colour
    int32_t entry = -1; // the point-table entry the point shows, -1 for none
    bool gap = false;   // no value: breaks the line or area and draws nothing, but keeps its label
    // Labelled with its entry's number, made when shown: a series of 40,000 numbered points holds no
    // 40,000 label texts.
    bool numbered = false;
    bool labelled = false; // has a label text of its own in the series' label list
    // Its label names the run of points that follows it, up to the next heading (a trace of a
    // graph): shown on a row of its own under the point labels, centred under that run, not at the
    // point itself (which, a gap, shows nothing there).
    bool heading = false;
};

// The points of a series kept in a table the chart does not own, made when asked for: a scan's 40,000
// points are drawn from where they lie instead of from a copy. Its points have no label texts of
// their own (a numbered point is labelled with its entry's number). The owner of the table keeps it
// alive and unchanged while the series shows it.
class ChartPointSource {
public:
    virtual ~ChartPointSource() = default;
    virtual int count() const = 0;
    // A point in 0..count() - 1.
    virtual ChartPoint point(int index) const = 0;
};

struct ChartSeries {
    SeriesKind kind = SeriesKind::Line;
    QString name;
    QString title; // the legend's text; a series without a title has no legend entry
    QColor color = Qt::red;
    bool active = true; // shown
    int penWidth = 1;   // the line of Line and FastLine series
    Qt::PenStyle penStyle = Qt::SolidLine;
    // Bars and areas are filled from the origin value to the point; without useOrigin, from the bottom
    // of the value axis.
    bool useOrigin = true;
    double origin = 0;
    bool stairs = false;          // areas: steps instead of slopes between points
    bool areaLinesVisible = true; // areas: the separator line under each point
    bool outlineVisible = true;   // bars: their edges; areas: the line along the top
    // Label-axis positions from one point to the next: point i stands at position i * spacing. A
    // level line over a series of n points is two points spaced n - 1 apart.
    double spacing = 1;
    // A level read against the value axis (a mean or alarm line): in the three-dimensional look it
    // lies flat on the front plane, over the other series, and takes no slab of the depth.
    bool onFront = false;
    // A series shows either its own points or those of a source (points and labels then stay empty).
    std::vector<ChartPoint> points;
    // The label texts of the labelled points, by point index in rising order.
    std::vector<std::pair<int, QString>> labels;
    std::shared_ptr<const ChartPointSource> source;

    // Each returns the index of the new point. A series that shows a source takes no points of its
    // own: it refuses them and returns -1.
    int add(double value, const QString& label, const QColor& color, int32_t entry = -1);
    int addNull(const QString& label, int32_t entry = -1);
    // A point labelled with its entry's number.
    int addNumbered(double value, const QColor& color, int32_t entry);
    // The label of a point: its own, or its entry's number; empty for a point the series lacks.
    QString labelOf(int index) const;
    int count() const { return source ? source->count() : static_cast<int>(points.size()); }
    // A point in 0..count() - 1.
    ChartPoint point(int index) const {
        return source ? source->point(index) : points[static_cast<size_t>(index)];
    }
    void clear() {
        points.clear();
        labels.clear();
        source.reset();
    }
    // The colour a point is drawn in. Setting the colour of a point the series does not have, or of a
    // point of a source (whose points take their colours from it), does nothing.
    QColor pointColor(int index) const;
    void setPointColor(int index, const QColor& color);

private:
    int addLabelled(ChartPoint p, const QString& label);
};

struct ChartAxis {
    bool inverted = false;
    bool automatic = true; // the range follows the data; else minimum..maximum
    double minimum = 0;
    double maximum = 0;
    bool gridVisible = true;
    // The value axis' number format: "#" an optional digit, "0" a digit always shown, "." the
    // decimal separator ("#####", "###.##", "0.#####"). Empty: shortest form.
    QString valueFormat;
    QFont labelFont = DefaultFont();
    QColor labelColor = Qt::black;
    // The label axis' labels: turned anticlockwise by this many degrees (90 upright, reading upwards),
    // and kept apart by this percent of a label's extent beyond the least gap of two blanks.
    int labelAngle = 0;
    int labelSeparation = 0;

    static QFont DefaultFont();
};

// Numbering of the alignments and styles as the program stores them.
enum class LegendAlignment { Left = 0, Right = 1, Top = 2, Bottom = 3 };
enum class LegendStyle {
    Auto = 0,   // one entry per series when more than one is shown, else one per point
    Series = 1, // one entry per shown series with a title
    Values = 2, // one entry per point of the first shown series
};

struct ChartLegend {
    bool visible = true;
    LegendAlignment alignment = LegendAlignment::Right;
    LegendStyle style = LegendStyle::Series;
    QFont font = ChartAxis::DefaultFont();
};

// The background gradient runs from the top (start) to the bottom (end) of the chart.
struct ChartGradient {
    bool visible = false;
    QColor start = Qt::white;
    QColor end = Qt::white;
};

struct ChartWall {
    bool visible = true;
    QColor color = Qt::white;
};

struct ChartRange {
    double min = 0;
    double max = 0;
};

enum class ChartAxisId { Left, Bottom };

struct ChartHit {
    int series = -1;
    int index = -1;
    explicit operator bool() const { return series >= 0; }
};

class Chart {
public:
    // A deque, so that a reference to a series stays good while more are added.
    std::deque<ChartSeries> series;
    ChartAxis leftAxis;   // the value axis
    ChartAxis bottomAxis; // the label axis: point i stands at position i
    bool view3D = false;  // the three-dimensional look: depth, walls
    ChartWall backWall{true, QColor(255, 245, 227)};
    ChartWall bottomWall{true, QColor(224, 219, 209)};
    ChartGradient gradient;
    QColor panelColor = Qt::white; // the background when the gradient is off
    bool panelBorder = false;
    QColor frameColor = Qt::black; // the frame of the plot and of the back wall
    QMarginsF marginPercent{1, 1, 1, 1};
    ChartLegend legend;

    int addSeries(SeriesKind kind);
    void removeAllSeries() { series.clear(); }
    int seriesCount() const { return static_cast<int>(series.size()); }
    ChartAxis& axis(ChartAxisId id) { return id == ChartAxisId::Left ? leftAxis : bottomAxis; }
    const ChartAxis& axis(ChartAxisId id) const { return id == ChartAxisId::Left ? leftAxis : bottomAxis; }

    // The range an axis shows now: the zoomed or scrolled view, else the axis' fixed range, else the
    // data's. The label axis counts in point positions, so its automatic range is 0..last position.
    ChartRange range(ChartAxisId id) const;

    // Zooms both axes about the centre of the view: 120 shows 100/120 of what was shown.
    void zoomPercent(double percent);
    // Moves an axis' view by an amount in its own units (points on the label axis), without limits.
    void scroll(ChartAxisId id, double delta);
    // Back to the full view that the axes give.
    void undoZoom();
    bool zoomed() const { return view_[0].set || view_[1].set; }

    void paint(QPainter& painter, const QRectF& rect) const;
    // The chart painted offscreen, e.g. for a report page's picture.
    QImage render(const QSize& size) const;

    // The point of a shown series under a position in a chart painted into rect; the frontmost series
    // wins, then the nearest point. A series spaced apart (a level line) answers for every label
    // position it spans: its index is that position.
    ChartHit hitTest(const QRectF& rect, const QPointF& pos) const;
    // Where a point is drawn (the top of a bar): none for a gap, a hidden series, a point out of view.
    std::optional<QPointF> pointPosition(const QRectF& rect, int seriesIndex, int index) const;

private:
    struct View {
        bool set = false;
        ChartRange range;
    };
    View view_[2]; // left, bottom
};

// A number as an axis label in one of the value formats above, with the locale's decimal separator.
// A value that the format would leave blank (0 in "#####") shows "0".
QString FormatChartValue(double value, const QString& format);
