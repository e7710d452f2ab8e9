/*
 * Implements the chart's data model, layout and hit testing. Series store points, keeping text
 * labels in a side list sorted by point index. Chart holds per-axis view overrides, set by zoom
 * and scroll, on top of fixed or automatic ranges. MakeLayout derives the pixel fonts, legend,
 * margins, value ticks, front plot rectangle, 3-D slabs and the axis labels that fit. render,
 * pointPosition and hitTest each rebuild that layout from the rectangle they are given, so it
 * always reflects the current data and view.
 */
#include "platform/Chart.h"
#include "platform/ChartLayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// ---- Series ----

int ChartSeries::add(double value, const QString& label, const QColor& color, int32_t entry) {
    // Returns the new point's index, or -1 when the series is drawn from a source.
    return addLabelled(ChartPoint{value, color, entry}, label);
}

// A gap keeps its slot on the label axis and its label, but is marked as carrying no value.
int ChartSeries::addNull(const QString& label, int32_t entry) {
    ChartPoint p;
    p.gap = true;
    p.entry = entry;
    return addLabelled(p, label);
}

// A numbered point takes its label from its entry number, so no labels entry is stored for it.
int ChartSeries::addNumbered(double value, const QColor& color, int32_t entry) {
    if (source) return -1;
    ChartPoint p{value, color, entry};
    p.numbered = true;
    points.push_back(p);
    return count() - 1;
}

int ChartSeries::addLabelled(ChartPoint p, const QString& label) {
    // A series drawn from a source is read-only: every append is refused with -1.
    if (source) return -1;
    p.labelled = !label.isEmpty();
    // The label is recorded with the index the point is about to get, so labels stays sorted by
    // index, which the binary search in labelOf relies on.
    if (p.labelled) labels.emplace_back(count(), label);
    points.push_back(p);
    return count() - 1;
}

QString ChartSeries::labelOf(int index) const {
    if (index < 0 || index >= count()) return {};
    const ChartPoint p = point(index);
    // Entry 42 reads "42".
    if (p.numbered) return QString::number(p.entry);
    if (!p.labelled) return {};
    // Binary search over the sorted index list; only labelled points have an entry in it.
    const auto at = std::lower_bound(labels.begin(), labels.end(), index,
                                     [](const std::pair<int, QString>& l, int i) { return l.first < i; });
    return at != labels.end() && at->first == index ? at->second : QString();
}

QColor ChartSeries::pointColor(int index) const {
    if (index < 0 || index >= count()) return color;
    const PointColour c = point(index).color;
    // A point without a valid colour of its own shows the series colour.
    return c.isValid() ? QColor(c) : color;
}

void ChartSeries::setPointColor(int index, const QColor& c) {
    // Ignored for source-backed series and for out-of-range indices.
    if (source || index < 0 || index >= count()) return;
    points[static_cast<size_t>(index)].color = c;
}

QFont ChartAxis::DefaultFont() {
    QFont font;
    // 8 points, which PixelFont turns into 11 pixels.
    font.setPointSizeF(8);
    return font;
}

// ---- Chart ----

int Chart::addSeries(SeriesKind kind) {
    ChartSeries s;
    s.kind = kind;
    series.push_back(s);
    // The returned index is the one other calls use to address this series.
    return seriesCount() - 1;
}

namespace {

bool FillsFromOrigin(SeriesKind kind) {
    // Every kind but Line and FastLine grows from an origin, so the origin joins the value range.
    return kind != SeriesKind::Line && kind != SeriesKind::FastLine;
}

ChartRange DataValueRange(const Chart& chart) {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const ChartSeries& s : chart.series) {
        // Hidden series do not affect the scale.
        if (!s.active) continue;
        bool any = false;
        for (int i = 0; i < s.count(); ++i) {
            const ChartPoint p = s.point(i);
            if (!ChartDetail::HasValue(p)) continue;
            lo = std::min(lo, p.value);
            hi = std::max(hi, p.value);
            any = true;
        }
        // The origin counts only for a series that has at least one value. Bars lying between 5
        // and 9 with origin 0 give the range 0 to 9.
        if (any && FillsFromOrigin(s.kind) && s.useOrigin) {
            lo = std::min(lo, s.origin);
            hi = std::max(hi, s.origin);
        }
    }
    // No values at all leave lo at +infinity, and the range becomes 0 to 1.
    if (!(lo <= hi)) return {0, 1};
    // A flat series at 3 gets the range 3 to 4, so the span is never zero.
    if (lo == hi) return {lo, lo + 1};
    return {lo, hi};
}

} // namespace

ChartRange Chart::range(ChartAxisId id) const {
    // Slot 0 holds the left axis and slot 1 the bottom one; a zoom or scroll override beats both
    // fixed and automatic ranges.
    const View& view = view_[id == ChartAxisId::Left ? 0 : 1];
    if (view.set) return view.range;
    const ChartAxis& a = axis(id);
    if (!a.automatic) return {a.minimum, a.maximum};
    if (id == ChartAxisId::Left) return DataValueRange(*this);
    // An automatic bottom axis runs from 0 to the last point's position over the active series: 10
    // points at spacing 1 give 0 to 9, and 6 points at spacing 2 give 0 to 10.
    double last = 0;
    for (const ChartSeries& s : series) {
        if (s.active && s.count() > 0) last = std::max(last, (s.count() - 1) * s.spacing);
    }
    return {0, last};
}

void Chart::zoomPercent(double percent) {
    // Zero, negative and NaN percentages are ignored.
    if (!(percent > 0)) return;
    // 200% gives a factor of 0.5, which halves the span about its centre.
    const double factor = 100.0 / percent;
    for (ChartAxisId id : {ChartAxisId::Left, ChartAxisId::Bottom}) {
        ChartRange r = range(id);
        // The label axis shows half a position beyond its first and last point.
        const double pad = id == ChartAxisId::Bottom ? 0.5 : 0;
        const double centre = (r.min + r.max) / 2;
        // Example at 200% on a bottom range of 0 to 9: centre 4.5, half (4.5 + 0.5) × 0.5 = 2.5,
        // giving a view of 2.5 to 6.5. With its half-position margins that shows 2 to 7, five
        // positions where there were ten.
        const double half = ((r.max - r.min) / 2 + pad) * factor;
        View& view = view_[id == ChartAxisId::Left ? 0 : 1];
        view.range = {centre - half + pad, centre + half - pad};
        view.set = true;
    }
}

void Chart::scroll(ChartAxisId id, double delta) {
    // The shift starts from the range now shown, override or computed, and the result becomes the
    // override.
    const ChartRange r = range(id);
    View& view = view_[id == ChartAxisId::Left ? 0 : 1];
    view.range = {r.min + delta, r.max + delta};
    view.set = true;
}

void Chart::undoZoom() {
    // Clearing both overrides returns each axis to its fixed or automatic range.
    view_[0] = View{};
    view_[1] = View{};
}

QImage Chart::render(const QSize& size) const {
    // The image is at least 1×1, so an empty size still gives a valid white image.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, QRectF(QPointF(0, 0), size));
    return image;
}

// ---- Value format ----

QString FormatChartValue(double value, const QString& format) {
    // An empty format means locale digits, 7 significant digits and no grouping.
    if (format.isEmpty()) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value, 'g', 7);
    }
    // In a format such as "0.0#", the zeros before the point set the minimum whole digits; after
    // the point, the zeros are kept digits and the hashes are optional ones.
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? format : format.left(dot);
    const QString decPart = dot < 0 ? QString() : format.mid(dot + 1);
    const int minInt = static_cast<int>(intPart.count(QLatin1Char('0')));
    const int minDec = static_cast<int>(decPart.count(QLatin1Char('0')));
    const int maxDec = minDec + static_cast<int>(decPart.count(QLatin1Char('#')));

    // Example: -0.5 with "#.0#" gives "0.50". The fraction is trimmed to "5" and the whole "0" is
    // dropped, leaving ".5" with the locale's point; the minus then gives "-.5".
    const QString digits = QString::number(std::abs(value), 'f', maxDec);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    QString frac = point < 0 ? QString() : digits.mid(point + 1);
    while (frac.size() > minDec && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    // The lone "0" is dropped only when the format has no zero before its point.
    if (whole == QLatin1String("0") && minInt == 0) whole.clear();
    while (whole.size() < minInt) whole.prepend(QLatin1Char('0'));

    QString text = whole;
    if (!frac.isEmpty()) text += QLocale().decimalPoint() + frac;
    // Example: 0.3 with "#" leaves nothing, so "0" is returned.
    if (text.isEmpty()) return QStringLiteral("0");
    const bool nonZero =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && c != '0'; });
    // The minus appears only when a non-zero digit shows, so -0.001 with "0.0" reads "0.0".
    if (value < 0 && nonZero) text.prepend(QLatin1Char('-'));
    return text;
}

// ---- Layout ----

namespace ChartDetail {

QFont PixelFont(const QFont& font) {
    QFont f = font;
    // A font with no point size (one sized in pixels) is treated as 8 points.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 8;
    // Points are converted at 96 per inch, so layout does not depend on the screen: 8 points gives
    // 10.67, which rounds to 11 px.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    return f;
}

bool DrawsBars(SeriesKind kind) {
    return kind == SeriesKind::Bar || kind == SeriesKind::BarJoin;
}

QSizeF LabelExtent(const QFontMetricsF& fm, const QString& text, int angle) {
    const double w = fm.horizontalAdvance(text);
    const double h = fm.height();
    if (angle % 180 == 0) return QSizeF(w, h);
    const double a = angle * std::numbers::pi / 180;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    // The bounding box of the turned text: at 90° a w×h label takes h×w.
    return QSizeF(w * c + h * s, w * s + h * c);
}

namespace {

int FormatDecimals(const QString& format) {
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    // With no point, the result is -1 for an empty format (no limit on steps) and 0 for a
    // whole-number format.
    if (dot < 0) return format.isEmpty() ? -1 : 0;
    const QString dec = format.mid(dot + 1);
    return static_cast<int>(dec.count(QLatin1Char('#')) + dec.count(QLatin1Char('0')));
}

// The round steps (1, 2 or 5 times a power of ten) in falling order from the one at or above `raw`.
double RoundStepAtLeast(double raw) {
    // raw must be positive. Example: 0.37 gives power 0.1; 0.1 and 0.2 are too small, so 0.5 is
    // returned. 7 gives 10.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0}) {
        if (power * m >= raw) return power * m;
    }
    return power * 10;
}
double NextFinerStep(double step) {
    // The 1e-9 keeps exact powers of ten from flooring one decade low. Steps fall 0.5 → 0.2 → 0.1
    // → 0.05.
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / power;
    return m > 4.5 ? 2 * power : m > 1.5 ? power : power / 2;
}

std::vector<double> TicksEvery(const ChartRange& r, double step) {
    std::vector<double> ticks;
    // The first multiple of step at or above min; the epsilons absorb floating error, and the loop
    // stops at 1000 ticks.
    const double first = std::ceil(r.min / step - 1e-9) * step;
    for (int k = 0; k < 1000; ++k) {
        const double v = first + k * step;
        if (v > r.max + step * 1e-9) break;
        // Values within a hair of zero are snapped to 0, so no "-0" or 1e-17 label appears.
        ticks.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
    }
    return ticks;
}

// Value labels at round steps, at least two label heights apart and never finer than the format
// shows, so no two labels overlap or read the same. A low chart where that leaves one label takes
// finer steps, down to labels a tenth of a label height clear of each other, so that its axis reads
// as a scale.
std::vector<double> ValueTicks(const ChartRange& r, double height, double labelHeight,
                               const QString& format) {
    const double span = r.max - r.min;
    if (!(span > 0) || !std::isfinite(span)) return {};
    // Example: height 200 and label height 12 allow floor(200/24) = 8 labels. A span of 0 to 37
    // asks for 4.625, rounded up to a step of 5, giving 0, 5, …, 35.
    const double count = std::max(1.0, std::floor(height / (labelHeight * 2)));
    const int decimals = FormatDecimals(format);
    // Format "0.0" makes 0.1 the finest step; an empty format sets no limit.
    const double finest = decimals >= 0 ? std::pow(10.0, -decimals) : 0;
    double step = std::max(RoundStepAtLeast(span / count), finest);
    std::vector<double> ticks = TicksEvery(r, step);
    // The smallest step in value units that keeps labels 1.1 label heights apart.
    const double closest = labelHeight * 1.1 * span / std::max(height, 1.0); // in values
    // Finer steps are tried only while fewer than two ticks show.
    while (ticks.size() < 2) {
        const double finer = NextFinerStep(step);
        if (finer < closest || finer < finest * (1 - 1e-9)) break;
        step = finer;
        ticks = TicksEvery(r, step);
    }
    return ticks;
}

void MakeLegend(const Chart& chart, Layout& l) {
    if (!chart.legend.visible) return;
    int shown = 0;
    for (const ChartSeries& s : chart.series) shown += s.active ? 1 : 0;
    LegendStyle style = chart.legend.style;
    // Auto shows series titles when more than one series is shown, and otherwise one entry per
    // valued point.
    if (style == LegendStyle::Auto) style = shown > 1 ? LegendStyle::Series : LegendStyle::Values;
    if (style == LegendStyle::Series) {
        for (const ChartSeries& s : chart.series) {
            // Series without a title get no entry.
            if (s.active && !s.title.isEmpty()) l.legend.push_back({s.color, s.title});
        }
    } else {
        for (const ChartSeries& s : chart.series) {
            if (!s.active) continue;
            // One entry a point; a long series is cut where the legend is full, below.
            for (int i = 0; i < s.count() && i < 1000; ++i) {
                if (HasValue(s.point(i))) l.legend.push_back({s.pointColor(i), s.labelOf(i)});
            }
            // Value entries come from the first active series only.
            break;
        }
    }
}

// Places the legend in the outer rectangle and returns what is left for the plot.
QRectF PlaceLegend(const Chart& chart, Layout& l, const QRectF& outer) {
    // With no legend, the plot keeps the whole outer area.
    if (l.legend.empty()) return outer;
    const QFontMetricsF fm(l.legendFont);
    const double rowH = fm.height() + 2;
    const double symbol = rowH * 0.8;
    const double pad = 4;
    const LegendAlignment align = chart.legend.alignment;
    if (align == LegendAlignment::Left || align == LegendAlignment::Right) {
        double textW = 0;
        for (const LegendEntry& e : l.legend) textW = std::max(textW, fm.horizontalAdvance(e.text));
        // A side legend takes at most half the width; only the first `rows` entries, as many as
        // fit the height, get an item rectangle.
        const double w = std::min(outer.width() / 2, symbol + textW + 3 * pad);
        const int rows = std::max(1, std::min(static_cast<int>(l.legend.size()),
                                              static_cast<int>((outer.height() - 2 * pad) / rowH)));
        const double h = rows * rowH + 2 * pad;
        const double left = align == LegendAlignment::Right ? outer.right() - w : outer.left();
        l.legendRect = QRectF(left, outer.center().y() - h / 2, w, h);
        for (int k = 0; k < rows; ++k)
            l.legendItems.push_back(
                QRectF(left + pad, l.legendRect.top() + pad + k * rowH, w - 2 * pad, rowH));
        // The plot loses the legend width plus one pad on that side.
        return align == LegendAlignment::Right ? outer.adjusted(0, 0, -w - pad, 0)
                                               : outer.adjusted(w + pad, 0, 0, 0);
    }
    // Top or bottom: entries side by side, in as many rows as they need, up to a third of the height.
    const double maxW = outer.width() - 2 * pad;
    // Rows are capped at a third of the outer height.
    const int maxRows = std::max(1, static_cast<int>(outer.height() / 3 / rowH));
    std::vector<QRectF> items;
    double x = 0;
    int row = 0;
    double widest = 0;
    for (const LegendEntry& e : l.legend) {
        // Each entry is capped at the row width, so a long entry takes a row alone.
        const double w = std::min(maxW, symbol + pad + fm.horizontalAdvance(e.text) + 2 * pad);
        // Wraps to a new row when the entry will not fit, but never leaves a row empty.
        if (x > 0 && x + w > maxW) {
            x = 0;
            ++row;
        }
        // Entries past the last allowed row get no item rectangle.
        if (row >= maxRows) break;
        items.push_back(QRectF(x, row * rowH, w, rowH));
        x += w;
        widest = std::max(widest, x);
    }
    const double h = (row + 1) * rowH + 2 * pad;
    // The legend is centred horizontally on its widest row.
    const double left = outer.center().x() - widest / 2 - pad;
    const double top = align == LegendAlignment::Bottom ? outer.bottom() - h : outer.top();
    l.legendRect = QRectF(left, top, widest + 2 * pad, h);
    for (QRectF r : items) l.legendItems.push_back(r.translated(left + pad, top + pad));
    return align == LegendAlignment::Bottom ? outer.adjusted(0, 0, 0, -h - pad)
                                            : outer.adjusted(0, h + pad, 0, 0);
}

// The label axis' labels that fit: from the first point in view on, each label that keeps clear of the
// one before it. They come from the first shown series that has points.
const ChartSeries* LabelSource(const Chart& chart) {
    for (const ChartSeries& s : chart.series) {
        // The first shown series with points supplies the labels.
        if (s.active && s.count() > 0) return &s;
    }
    return nullptr;
}

std::vector<AxisLabel> PlaceLabels(const Chart& chart, const Layout& l) {
    std::vector<AxisLabel> out;
    const ChartSeries* source = LabelSource(chart);
    if (!source) return out;
    const QFontMetricsF fm(l.labelFont);
    // labelSeparation is a percentage added to each label's footprint: 50 makes a label count as
    // 1.5 times its width.
    const double separation = std::max(0, chart.bottomAxis.labelSeparation) / 100.0;
    const double gap = fm.horizontalAdvance(QLatin1Char(' ')) * 2;
    const double step = source->spacing;
    // first and last are the point indices whose positions lie in view, with the half-position
    // margin, divided by the spacing.
    const int first =
        std::max(0, static_cast<int>(std::ceil((std::min(l.labels.min, l.labels.max) - 0.5) / step)));
    const int last =
        std::min(source->count() - 1,
                 static_cast<int>(std::floor((std::max(l.labels.min, l.labels.max) + 0.5) / step)));
    double edge = -1e300;
    for (int i = first; i <= last;) {
        // Heading points get no point label here; PlaceHeadings puts them on their own row.
        const QString text = source->point(i).heading ? QString() : source->labelOf(i);
        if (text.isEmpty()) {
            ++i;
            continue;
        }
        const double w = LabelExtent(fm, text, chart.bottomAxis.labelAngle).width() * (1 + separation);
        const double x = l.x(i * source->spacing);
        // Distance from the axis' starting edge, measured from the right when the axis is
        // inverted, so the clearance test works in both directions.
        const double along = l.labelInverted ? l.front.right() - x : x - l.front.left();
        // A label that would come within two spaces of the previous one is skipped, and the next
        // point is tried.
        if (along - w / 2 < edge + gap) {
            ++i;
            continue;
        }
        out.push_back({x, text});
        edge = along + w / 2;
        // The next label that can fit stands at least this far on, when labels are about as wide.
        i += std::max(1, static_cast<int>((w + gap) / (l.slot * step)));
    }
    return out;
}

// Whether a series' points include headings (a series drawn from a source has none of its own).
bool HasHeadings(const ChartSeries* source) {
    return source && !source->source &&
           std::any_of(source->points.begin(), source->points.end(),
                       [](const ChartPoint& p) { return p.heading; });
}

// The headings' labels, each centred under the part in view of the run of points it names (the points
// after it up to the next heading), kept clear of the one before as the point labels are.
std::vector<AxisLabel> PlaceHeadings(const Chart& chart, const Layout& l) {
    std::vector<AxisLabel> out;
    const ChartSeries* source = LabelSource(chart);
    if (!HasHeadings(source)) return out;
    const QFontMetricsF fm(l.labelFont);
    const double gap = fm.horizontalAdvance(QLatin1Char(' ')) * 2;
    const double step = source->spacing;
    // The view bounds, with the half-position margin.
    const double lo = std::min(l.labels.min, l.labels.max) - 0.5,
                 hi = std::max(l.labels.min, l.labels.max) + 0.5;
    const int count = source->count();
    std::vector<std::pair<double, QString>> runs; // centre position, text
    for (int i = 0; i < count; ++i) {
        if (!source->points[static_cast<size_t>(i)].heading) continue;
        int end = i + 1;
        while (end < count && !source->points[static_cast<size_t>(end)].heading) ++end;
        // The run's labelled points (an area's closing point has no label), or the heading alone
        // when none follows it.
        int last = end - 1;
        while (last > i + 1 && source->labelOf(last).isEmpty()) --last;
        // Example: a heading at 3 with points 4 to 8, and a view of 0 to 6, gives from 4 and to 6,
        // so the heading is centred at 5.
        const double from = std::max((last > i ? i + 1 : i) * step, lo + 0.5);
        const double to = std::min(last * step, hi - 0.5);
        const QString text = source->labelOf(i);
        // Runs wholly out of view, and headings with no text, are dropped.
        if (from <= to && !text.isEmpty()) runs.emplace_back((from + to) / 2, text);
        // Resumes the scan at the next heading.
        i = end - 1;
    }
    double edge = -1e300;
    for (const auto& [position, text] : runs) {
        const double w = fm.horizontalAdvance(text);
        const double x = l.x(position);
        const double along = l.labelInverted ? l.front.right() - x : x - l.front.left();
        // A heading that would crowd the previous one is skipped, and the next run gets its
        // chance.
        if (along - w / 2 < edge + gap) continue;
        out.push_back({x, text});
        edge = along + w / 2;
    }
    return out;
}

} // namespace

Layout MakeLayout(const Chart& chart, const QRectF& rect) {
    Layout l;
    // Pixel fonts keep all measurements independent of the device's resolution.
    l.labelFont = PixelFont(chart.bottomAxis.labelFont);
    l.valueFont = PixelFont(chart.leftAxis.labelFont);
    l.legendFont = PixelFont(chart.legend.font);
    l.labels = chart.range(ChartAxisId::Bottom);
    l.values = chart.range(ChartAxisId::Left);
    // An empty or non-finite value span means no ticks, and pointPosition and hitTest then return
    // nothing.
    l.valuesValid = l.values.max > l.values.min && std::isfinite(l.values.max - l.values.min);
    l.labelInverted = chart.bottomAxis.inverted;
    l.valueInverted = chart.leftAxis.inverted;
    l.valueFormat = chart.leftAxis.valueFormat;

    const QMarginsF& m = chart.marginPercent;
    // Margins are percentages of the rectangle: 5% on the left of 400 px is 20 px.
    QRectF outer = rect.adjusted(rect.width() * m.left() / 100, rect.height() * m.top() / 100,
                                 -rect.width() * m.right() / 100, -rect.height() * m.bottom() / 100);
    MakeLegend(chart, l);
    // The legend is placed first; the axes and plot share what is left.
    outer = PlaceLegend(chart, l, outer);

    const QFontMetricsF labelFm(l.labelFont);
    const QFontMetricsF valueFm(l.valueFont);
    // Turned labels reach down as far as the longest of them.
    double labelDepth = labelFm.height();
    if (chart.bottomAxis.labelAngle % 180 != 0) {
        if (const ChartSeries* source = LabelSource(chart)) {
            for (int i = 0; i < source->count(); ++i) {
                const QString label = source->labelOf(i);
                if (!label.isEmpty())
                    labelDepth = std::max(labelDepth,
                                          LabelExtent(labelFm, label, chart.bottomAxis.labelAngle).height());
            }
        }
    }
    // Headings take a row of their own below the point labels.
    const double headingRow = HasHeadings(LabelSource(chart)) ? labelFm.height() + 2 : 0;
    // The bottom strip never takes more than half the outer height, plus 6 px.
    const double bottomStrip = std::min(labelDepth + headingRow, outer.height() / 2) + 6;
    const double topPad = valueFm.height() / 2 + 2;
    // The 3-D depth is 10% of the smaller side, kept between 4 and 48 px: 300×200 gives 20.
    l.depth = chart.view3D ? std::clamp(std::min(outer.width(), outer.height()) * 0.1, 4.0, 48.0) : 0;
    const double frontH = std::max(1.0, outer.height() - bottomStrip - topPad - l.depth);
    // Ticks need the front height, and the left strip depends on the tick labels' widths, so the
    // heights are settled before the widths.
    if (l.valuesValid) l.ticks = ValueTicks(l.values, frontH, valueFm.height(), l.valueFormat);
    double labelW = 0;
    for (double v : l.ticks)
        labelW = std::max(labelW, valueFm.horizontalAdvance(FormatChartValue(v, l.valueFormat)));
    const double leftStrip = labelW + 8;
    const double rightPad = 6;
    const double frontW = std::max(1.0, outer.width() - leftStrip - rightPad - l.depth);
    l.front = QRectF(outer.left() + leftStrip, outer.top() + topPad + l.depth, frontW, frontH);
    // Pixels per label position: a range of 0 to 9 counts 10 positions. The 1e-9 guards against
    // division by zero.
    l.slot = frontW / std::max(1e-9, l.labels.max - l.labels.min + 1);

    // Each shown series takes a slab of the depth, the first one in front; a level on the front plane
    // takes none.
    const int n = chart.seriesCount();
    l.slabFront.assign(static_cast<size_t>(n), -1);
    l.barIndex.assign(static_cast<size_t>(n), -1);
    int shown = 0;
    for (int s = 0; s < n; ++s) {
        const ChartSeries& series = chart.series[static_cast<size_t>(s)];
        if (!series.active) continue;
        if (!series.onFront) ++shown;
        // Bar series are numbered in order among themselves.
        if (DrawsBars(series.kind)) l.barIndex[static_cast<size_t>(s)] = l.barCount++;
    }
    // Example: a depth of 24 shared by 3 slab series gives slabs of 8, with fronts at 0, 8 and 16;
    // front-plane series sit at 0.
    l.slabDepth = shown > 0 ? l.depth / shown : 0;
    int k = 0;
    for (int s = 0; s < n; ++s) {
        const ChartSeries& series = chart.series[static_cast<size_t>(s)];
        if (series.active) l.slabFront[static_cast<size_t>(s)] = series.onFront ? 0 : k++ * l.slabDepth;
    }
    // Labels are placed only now, because PlaceLabels uses the front rectangle and slot width
    // through l.x and l.slot.
    l.axisLabels = PlaceLabels(chart, l);
    // The heading row sits below the deepest point label, with small gaps.
    l.headingTop = l.front.bottom() + 4 + labelDepth + 2;
    l.headingLabels = PlaceHeadings(chart, l);
    return l;
}

} // namespace ChartDetail

// ---- Hit test ----

using ChartDetail::Layout;

namespace {

// Pixels.
constexpr double HitTolerance = 4;

// The front of a series' slab is drawn shifted right and up by its depth.
QPointF SlabShift(const Layout& l, int s) {
    const double z = l.slabFront[static_cast<size_t>(s)];
    // The slab's front is moved right and up by its depth; hit tests subtract the same shift.
    return QPointF(z, -z);
}

bool InView(const Layout& l, double position) {
    const double lo = std::min(l.labels.min, l.labels.max) - 0.5;
    const double hi = std::max(l.labels.min, l.labels.max) + 0.5;
    return position >= lo && position <= hi;
}

// The label position of a line drawn through few points spaced apart that lies within reach of
// `at` (on the series' own plane); none when the click is not on the line at a position.
std::optional<int> spannedPosition(const ChartSeries& series, const Layout& l, QPointF at) {
    if (series.count() < 2 || !(series.spacing > 0)) return std::nullopt;
    const double step = series.spacing;
    const double last = (series.count() - 1) * step;
    // The click is taken to the nearest whole label position.
    const double j = std::round(l.position(at.x()));
    if (j < 0 || j > last || !InView(l, j)) return std::nullopt;
    // The segment holding j, clamped so that the last position uses the final segment.
    const int a = std::min(static_cast<int>(j / step), series.count() - 2);
    const ChartPoint p0 = series.point(a);
    const ChartPoint p1 = series.point(a + 1);
    if (!ChartDetail::HasValue(p0) || !ChartDetail::HasValue(p1)) return std::nullopt;
    // Linear interpolation: at spacing 5 and j = 7, a is 1 and the value lies 0.4 of the way from
    // point 1 to point 2.
    const double v = p0.value + (p1.value - p0.value) * (j / step - a);
    if (std::hypot(at.x() - l.x(j), at.y() - l.y(v)) > HitTolerance) return std::nullopt;
    return static_cast<int>(j);
}

} // namespace

std::optional<QPointF> Chart::pointPosition(const QRectF& rect, int seriesIndex, int index) const {
    if (seriesIndex < 0 || seriesIndex >= seriesCount()) return std::nullopt;
    const ChartSeries& s = series[static_cast<size_t>(seriesIndex)];
    // Bad indices, hidden series and points without a value give no position.
    if (!s.active || index < 0 || index >= s.count() || !ChartDetail::HasValue(s.point(index)))
        return std::nullopt;
    // The layout is rebuilt from the given rectangle on every call.
    const Layout l = ChartDetail::MakeLayout(*this, rect);
    const double position = index * s.spacing;
    if (!l.valuesValid || !InView(l, position)) return std::nullopt;
    const double v = s.point(index).value;
    const QPointF p(l.x(position) + l.barOffset(seriesIndex), l.y(v));
    // A point outside the front vertically, as when zoomed past it, gives nothing; half a pixel is
    // allowed either way.
    if (p.y() < l.front.top() - 0.5 || p.y() > l.front.bottom() + 0.5) return std::nullopt;
    return p + SlabShift(l, seriesIndex);
}

ChartHit Chart::hitTest(const QRectF& rect, const QPointF& pos) const {
    const Layout l = ChartDetail::MakeLayout(*this, rect);
    // Without a valid value range nothing can be hit.
    if (!l.valuesValid) return {};
    // Series are tried in order, and the first one with a hit wins even if a later one is closer.
    for (int s = 0; s < seriesCount(); ++s) {
        const ChartSeries& series = this->series[static_cast<size_t>(s)];
        if (!series.active || series.count() == 0) continue;
        // The click is moved back onto the series' own plane and bar slot.
        const QPointF at = pos - SlabShift(l, s) - QPointF(l.barOffset(s), 0);
        const bool bars = ChartDetail::DrawsBars(series.kind);
        // A bar is reached within half its width plus the tolerance.
        const double reach = bars ? l.barWidth() / 2 + HitTolerance : HitTolerance;
        const double step = series.spacing;
        // A non-bar series with spacing other than 1 is tested by interpolating along its line.
        if (step != 1 && !bars) {
            // A level line stands for a point at every position it spans: it answers with the
            // position nearest the click.
            if (const std::optional<int> position = spannedPosition(series, l, at))
                return ChartHit{s, *position};
            continue;
        }
        const double centre = l.position(at.x()) / step;
        // Only points within reach, plus one on each side, are measured.
        const double span = reach / (l.slot * step) + 1;
        const int from = std::max(0, static_cast<int>(std::floor(centre - span)));
        const int to = std::min(series.count() - 1, static_cast<int>(std::ceil(centre + span)));
        ChartHit best;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (int i = from; i <= to; ++i) {
            const ChartPoint p = series.point(i);
            if (!ChartDetail::HasValue(p) || !InView(l, i * step)) continue;
            const double px = l.x(i * step);
            const double py = l.y(p.value);
            double distance;
            if (bars) {
                const double base = l.y(l.base(series));
                const double top = std::min(py, base) - HitTolerance;
                const double bottom = std::max(py, base) + HitTolerance;
                // A bar is hit anywhere between its value and its base, with the tolerance added,
                // as long as the click is within reach horizontally.
                if (std::abs(at.x() - px) > reach || at.y() < top || at.y() > bottom) continue;
                distance = std::abs(at.x() - px);
            } else {
                distance = std::hypot(at.x() - px, at.y() - py);
                if (distance > HitTolerance) continue;
            }
            // On a tie, the lower index is kept.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = ChartHit{s, i};
            }
        }
        // A hit on this series ends the search.
        if (best) return best;
    }
    return {};
}
