// Painting of the chart. A dense series (many points to a pixel column) is drawn by pixel columns:
// the segments, slices and bars narrower than a pixel become, for each colour, one span from the
// lowest to the highest place it reaches in that column, so every colour and every peak stays visible
// while the painter gets a few shapes a column. Shapes of one colour go to the painter in one call.
#include "platform/Chart.h"
#include "platform/ChartLayout.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>
#include <algorithm>
#include <cmath>

using ChartDetail::Layout;

namespace {

// Keeps coordinates of points far out of view within what the painter's fixed-point arithmetic holds.
constexpr double FarOut = 1e6;

QRgb Shade(QRgb rgb, int factor) {
    return QColor(rgb).darker(factor).rgb();
}

// Shapes collected by colour, drawn with one call per colour.
template <typename T> class ByColour {
public:
    T& operator[](QRgb rgb) {
        if (last_ < buckets_.size() && buckets_[last_].first == rgb) return buckets_[last_].second;
        for (size_t k = 0; k < buckets_.size(); ++k) {
            if (buckets_[k].first == rgb) {
                last_ = k;
                return buckets_[k].second;
            }
        }
        buckets_.emplace_back(rgb, T{});
        last_ = buckets_.size() - 1;
        return buckets_.back().second;
    }
    std::vector<std::pair<QRgb, T>>& all() { return buckets_; }
    const std::vector<std::pair<QRgb, T>>& all() const { return buckets_; }

private:
    std::vector<std::pair<QRgb, T>> buckets_;
    size_t last_ = 0;
};

// How far one colour reaches in one pixel column.
struct Span {
    double column;
    QRgb colour;
    double top;
    double bottom;
};

// Gathers the parts narrower than a pixel by column and colour, as they come in point order.
class ColumnSpans {
public:
    void add(double x, double y0, double y1, QRgb colour) {
        const double column = std::floor(x);
        if (current_.empty() || column != current_.front().column) flush();
        for (Span& s : current_) {
            if (s.colour == colour) {
                s.top = std::min({s.top, y0, y1});
                s.bottom = std::max({s.bottom, y0, y1});
                return;
            }
        }
        current_.push_back({column, colour, std::min(y0, y1), std::max(y0, y1)});
    }
    // A gap: the parts on either side of it never join into one span, even in one column.
    void breakLine() { flush(); }
    std::vector<Span>& finish() {
        flush();
        return spans_;
    }

private:
    void flush() {
        spans_.insert(spans_.end(), current_.begin(), current_.end());
        current_.clear();
    }
    std::vector<Span> current_;
    std::vector<Span> spans_;
};

// Fills reaching from a base line (bars, area slices) in one column overlap; each colour gets the band
// from its own end to the next shorter one's, so that a column shows its colours by height, as the
// shorter bars drawn over the taller would, without painting a pixel twice.
void AddBands(std::vector<Span>& spans, double base, ByColour<QVector<QRectF>>& out) {
    for (size_t k = 0; k < spans.size();) {
        size_t end = k;
        while (end < spans.size() && spans[end].column == spans[k].column) ++end;
        const auto first = spans.begin() + static_cast<std::ptrdiff_t>(k);
        const auto last = spans.begin() + static_cast<std::ptrdiff_t>(end);
        const double column = spans[k].column;
        std::sort(first, last, [](const Span& a, const Span& b) { return a.top < b.top; });
        for (size_t j = k; j < end; ++j) {
            const double to = j + 1 < end ? std::min(spans[j + 1].top, base) : base;
            if (spans[j].top < to)
                out[spans[j].colour].push_back(QRectF(column, spans[j].top, 1, to - spans[j].top));
        }
        std::sort(first, last, [](const Span& a, const Span& b) { return a.bottom > b.bottom; });
        for (size_t j = k; j < end; ++j) {
            const double to = j + 1 < end ? std::max(spans[j + 1].bottom, base) : base;
            if (spans[j].bottom > to)
                out[spans[j].colour].push_back(QRectF(column, to, 1, spans[j].bottom - to));
        }
        k = end;
    }
}

struct Vertex {
    QPointF p;
    QRgb colour; // the colour of the segment that leads to this vertex
};
using Piece = std::vector<Vertex>; // a run of the line between two gaps

// Reduces a line given vertex by vertex (in point order) to what its pixels need: consecutive vertices
// in one pixel column and of one colour become the first, lowest, highest and last of them, and a
// level run keeps only its ends. For lines drawn as one run (dashed lines, outlines).
class LineReducer {
public:
    void add(QPointF p, QRgb colour) {
        const double column = std::floor(p.x());
        if (count_ > 0 && column == column_ && colour == colour_) {
            last_ = p;
            ++count_;
            if (p.y() < low_.y()) {
                low_ = p;
                lowAt_ = count_;
            }
            if (p.y() > high_.y()) {
                high_ = p;
                highAt_ = count_;
            }
            return;
        }
        flush();
        column_ = column;
        colour_ = colour;
        first_ = last_ = low_ = high_ = p;
        count_ = 1;
        lowAt_ = highAt_ = 1;
    }
    // A gap: the line stops here and starts again at the next vertex.
    void breakLine() {
        flush();
        if (!current_.empty()) pieces.push_back(std::move(current_));
        current_.clear();
    }

    std::vector<Piece> pieces;

private:
    void push(QPointF p) {
        const size_t n = current_.size();
        if (n >= 2 && current_[n - 1].colour == colour_ && current_[n - 2].colour == colour_ &&
            current_[n - 1].p.y() == p.y() && current_[n - 2].p.y() == p.y()) {
            current_[n - 1].p = p; // still on the same level
            return;
        }
        current_.push_back({p, colour_});
    }
    void flush() {
        if (count_ == 0) return;
        push(first_);
        if (count_ > 1) {
            // Lowest and highest in the order they came, then the last.
            const bool lowFirst = lowAt_ < highAt_;
            const int aAt = lowFirst ? lowAt_ : highAt_;
            const int bAt = lowFirst ? highAt_ : lowAt_;
            if (aAt != 1 && aAt != count_) push(lowFirst ? low_ : high_);
            if (bAt != 1 && bAt != count_ && bAt != aAt) push(lowFirst ? high_ : low_);
            push(last_);
        }
        count_ = 0;
    }

    Piece current_;
    double column_ = 0;
    QRgb colour_ = 0;
    QPointF first_, last_, low_, high_;
    int count_ = 0;
    int lowAt_ = 0, highAt_ = 0;
};

// A series as it is drawn: its points mapped to the painter by two linear maps.
class SeriesView {
public:
    SeriesView(const ChartSeries& series, const Layout& layout, int index, int from, int to,
               const QRectF& bounds)
        : s(series), l(layout), depth(series.onFront ? 0 : layout.slabDepth), from(from), to(to),
          lo_(bounds.topLeft() - QPointF(FarOut, FarOut)),
          hi_(bounds.bottomRight() + QPointF(FarOut, FarOut)), seriesRgb_(series.color.rgb()) {
        const double z = layout.slabFront[static_cast<size_t>(index)];
        // x(i) = ax + bx i and y(v) = ay + by v, with the slab's shift and the bar's place.
        const double x0 = layout.x(0) + layout.barOffset(index) + z;
        bx_ = (layout.x(1) - layout.x(0)) * series.spacing;
        ax_ = x0;
        const double y0 = layout.y(0);
        by_ = layout.y(1) - y0;
        ay_ = y0 - z;
    }

    const ChartSeries& s;
    const Layout& l;
    double depth; // its slab's depth (0 when flat)
    int from, to; // the points that can show

    double x(int i) const { return std::clamp(ax_ + bx_ * i, lo_.x(), hi_.x()); }
    double y(double v) const { return std::clamp(ay_ + by_ * v, lo_.y(), hi_.y()); }
    QRgb colour(const ChartPoint& p) const { return p.color.isValid() ? p.color.rgb() : seriesRgb_; }
    ChartPoint point(int i) const { return s.point(i); }
    double base() const { return y(l.base(s)); }
    bool stairs() const { return s.kind == SeriesKind::Area && s.stairs; }

private:
    QPointF lo_, hi_; // coordinates are kept within these
    QRgb seriesRgb_;
    double ax_ = 0, bx_ = 0, ay_ = 0, by_ = 0;
};

// The vertices of a series' line in point order, with a break at each gap: the points, or for stairs
// the corners of the steps (each value holds from its point to the next one, in its own colour).
template <typename Add, typename Break> void ForEachVertex(const SeriesView& v, Add add, Break breakLine) {
    for (int i = v.from; i <= v.to; ++i) {
        const ChartPoint p = v.point(i);
        if (!ChartDetail::HasValue(p)) {
            breakLine();
            continue;
        }
        const QPointF at(v.x(i), v.y(p.value));
        add(at, v.colour(p));
        if (v.stairs() && i + 1 < v.s.count()) add(QPointF(v.x(i + 1), at.y()), v.colour(p));
    }
    breakLine();
}

LineReducer ReduceLine(const SeriesView& v) {
    LineReducer r;
    ForEachVertex(
        v, [&](QPointF p, QRgb c) { r.add(p, c); }, [&] { r.breakLine(); });
    return r;
}

// A line in pixel columns where it is dense and in segments where its points stand apart.
struct Strokes {
    std::vector<Span> spans;
    ByColour<QVector<QLineF>> segments;
    ByColour<QVector<QPointF>> dots; // points alone between two gaps
};

Strokes CollectStrokes(const SeriesView& v) {
    Strokes out;
    ColumnSpans spans;
    int run = 0; // vertices since the last gap
    QPointF prev;
    QRgb prevColour = 0;
    ForEachVertex(
        v,
        [&](QPointF p, QRgb c) {
            if (run > 0) {
                if (std::abs(p.x() - prev.x()) < 1) {
                    spans.add(p.x(), prev.y(), p.y(), c);
                } else {
                    out.segments[c].push_back(QLineF(prev, p));
                }
            }
            ++run;
            prev = p;
            prevColour = c;
        },
        [&] {
            // A point alone between two gaps has no segment: it shows as a dot.
            if (run == 1) out.dots[prevColour].push_back(prev);
            run = 0;
            spans.breakLine();
        });
    out.spans = std::move(spans.finish());
    return out;
}

void DrawRects(QPainter& painter, ByColour<QVector<QRectF>>& rects) {
    painter.setPen(Qt::NoPen);
    for (auto& [rgb, batch] : rects.all()) {
        painter.setBrush(QColor(rgb));
        painter.drawRects(batch);
    }
}

QPen LinePen(int width, Qt::PenStyle style) {
    QPen pen;
    pen.setWidth(width);
    pen.setStyle(style);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void DrawStrokes(QPainter& painter, Strokes& strokes, int width) {
    ByColour<QVector<QRectF>> columns;
    const double w = width;
    for (const Span& s : strokes.spans)
        columns[s.colour].push_back(QRectF(s.column + 0.5 - w / 2, s.top - w / 2, w, s.bottom - s.top + w));
    DrawRects(painter, columns);
    QPen pen = LinePen(width, Qt::SolidLine);
    painter.setBrush(Qt::NoBrush);
    for (auto& [rgb, batch] : strokes.segments.all()) {
        pen.setColor(QColor(rgb));
        painter.setPen(pen);
        painter.drawLines(batch);
    }
    // A dot twice the line's width, so a lone reading stands out like the ends of a segment would.
    const double side = 2.0 * std::max(width, 2);
    ByColour<QVector<QRectF>> squares;
    for (const auto& [rgb, points] : strokes.dots.all())
        for (const QPointF& p : points)
            squares[rgb].push_back(QRectF(p.x() - side / 2, p.y() - side / 2, side, side));
    DrawRects(painter, squares);
}

// A line in runs of one colour, so that a dashed pattern runs on along each run.
void DrawRuns(QPainter& painter, const std::vector<Piece>& pieces, int width, Qt::PenStyle style,
              const QColor* single) {
    QPen pen = LinePen(width, style);
    painter.setBrush(Qt::NoBrush);
    QPolygonF run;
    for (const Piece& piece : pieces) {
        size_t k = 1;
        while (k < piece.size()) {
            const QRgb rgb = single ? single->rgb() : piece[k].colour;
            run.clear();
            run << piece[k - 1].p;
            while (k < piece.size() && (single || piece[k].colour == rgb)) run << piece[k++].p;
            pen.setColor(QColor(rgb));
            painter.setPen(pen);
            painter.drawPolyline(run);
        }
    }
}

// The depth behind a line: each part swept back by the slab's depth, in a darker shade.
void DrawRibbon(QPainter& painter, const Strokes& strokes, double depth) {
    const QPointF d(depth, -depth);
    ByColour<QVector<QPointF>> hexagons; // six corners each
    ByColour<QVector<QPointF>> quads;    // four corners each
    for (const Span& s : strokes.spans) {
        const QPointF top(s.column, s.top), bottom(s.column, s.bottom), right(1, 0);
        hexagons[s.colour] << top << top + d << top + right + d << bottom + right + d << bottom + right
                           << bottom;
    }
    for (const auto& [rgb, batch] : strokes.segments.all()) {
        for (const QLineF& line : batch)
            quads[rgb] << line.p1() << line.p2() << line.p2() + d << line.p1() + d;
    }
    painter.setPen(Qt::NoPen);
    for (auto* shapes : {&hexagons, &quads}) {
        const int corners = shapes == &hexagons ? 6 : 4;
        for (auto& [rgb, points] : shapes->all()) {
            painter.setBrush(QColor(Shade(rgb, 130)));
            for (qsizetype k = 0; k + corners <= points.size(); k += corners)
                painter.drawConvexPolygon(points.constData() + k, corners);
        }
    }
}

void PaintLine(QPainter& painter, const SeriesView& v) {
    const bool fast = v.s.kind == SeriesKind::FastLine;
    const int width = fast ? 1 : std::max(1, v.s.penWidth);
    if (v.s.penStyle != Qt::SolidLine) {
        // A dashed line (the mean and alarm lines) stays a line in depth: a band would hide its
        // pattern.
        DrawRuns(painter, ReduceLine(v).pieces, width, v.s.penStyle, nullptr);
        return;
    }
    Strokes strokes = CollectStrokes(v);
    if (v.depth > 0 && !fast) DrawRibbon(painter, strokes, v.depth);
    DrawStrokes(painter, strokes, width);
}

void PaintArea(QPainter& painter, const SeriesView& v) {
    const double base = v.base();
    if (v.depth > 0) DrawRibbon(painter, CollectStrokes(v), v.depth);

    // Slices down to the origin, each in the colour of the point it leads to; with stairs, a level from
    // each point to the next in the point's colour.
    ByColour<QPainterPath> slices;
    ByColour<QVector<QRectF>> rects;
    ColumnSpans narrow;
    bool started = false;
    QPointF prev;
    for (int i = v.from; i <= v.to; ++i) {
        const ChartPoint p = v.point(i);
        if (!ChartDetail::HasValue(p)) {
            started = false;
            continue;
        }
        const QPointF at(v.x(i), v.y(p.value));
        const QRgb c = v.colour(p);
        if (v.stairs()) {
            if (i + 1 < v.s.count()) {
                const double x1 = v.x(i + 1);
                const QRectF level = QRectF(QPointF(at.x(), at.y()), QPointF(x1, base)).normalized();
                if (level.width() < 1) {
                    narrow.add(level.center().x(), level.top(), level.bottom(), c);
                } else {
                    rects[c].push_back(level);
                }
            }
        } else if (started) {
            if (std::abs(at.x() - prev.x()) < 1) {
                narrow.add(at.x(), std::min({prev.y(), at.y(), base}), std::max({prev.y(), at.y(), base}), c);
            } else {
                const QPointF a = prev.x() < at.x() ? prev : at;
                const QPointF b = prev.x() < at.x() ? at : prev;
                QPainterPath& path = slices[c];
                path.moveTo(a.x(), base);
                path.lineTo(a);
                path.lineTo(b);
                path.lineTo(b.x(), base);
                path.closeSubpath();
            }
        }
        started = true;
        prev = at;
    }
    painter.setPen(Qt::NoPen);
    for (auto& [rgb, path] : slices.all()) {
        path.setFillRule(Qt::WindingFill); // slices only touch: every one is filled
        painter.setBrush(QColor(rgb));
        painter.drawPath(path);
    }
    AddBands(narrow.finish(), base, rects);
    DrawRects(painter, rects);

    // Separator lines under the points, and the outline, where the points stand apart: in a dense
    // area they would cover the colours, the outline's strokes up and down each column turning the
    // peaks black.
    if (v.s.areaLinesVisible && v.l.slot >= 4) {
        QVector<QLineF> lines;
        for (int i = v.from; i <= v.to; ++i) {
            const ChartPoint p = v.point(i);
            if (ChartDetail::HasValue(p)) lines.push_back(QLineF(v.x(i), base, v.x(i), v.y(p.value)));
        }
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLines(lines);
    }
    if (v.s.outlineVisible && v.l.slot >= 2) {
        const QColor black(Qt::black);
        DrawRuns(painter, ReduceLine(v).pieces, 1, Qt::SolidLine, &black);
    }
}

void PaintBars(QPainter& painter, const SeriesView& v) {
    const double half = v.l.barWidth() / 2;
    const double base = v.base();
    ByColour<QVector<QRectF>> fronts;
    ColumnSpans narrow;
    for (int i = v.from; i <= v.to; ++i) {
        const ChartPoint p = v.point(i);
        if (!ChartDetail::HasValue(p)) continue;
        const double x = v.x(i);
        const double y = v.y(p.value);
        if (half * 2 < 1) {
            narrow.add(x, y, base, v.colour(p));
        } else {
            fronts[v.colour(p)].push_back(
                QRectF(QPointF(x - half, std::min(y, base)), QPointF(x + half, std::max(y, base))));
        }
    }
    AddBands(narrow.finish(), base, fronts);

    if (v.depth > 0) {
        // The top and right side of each bar, left to right so that a bar hides the side of the one
        // before it.
        struct Face {
            QRectF r;
            QRgb rgb;
        };
        std::vector<Face> faces;
        for (auto& [rgb, batch] : fronts.all()) {
            for (const QRectF& r : batch) faces.push_back({r, rgb});
        }
        std::sort(faces.begin(), faces.end(),
                  [](const Face& a, const Face& b) { return a.r.left() < b.r.left(); });
        const QPointF d(v.depth, -v.depth);
        painter.setPen(Qt::NoPen);
        for (const Face& f : faces) {
            const QRectF& r = f.r;
            const QPointF top[4] = {r.topLeft(), r.topRight(), r.topRight() + d, r.topLeft() + d};
            const QPointF side[4] = {r.topRight(), r.bottomRight(), r.bottomRight() + d, r.topRight() + d};
            painter.setBrush(QColor(f.rgb).lighter(120));
            painter.drawConvexPolygon(top, 4);
            painter.setBrush(QColor(Shade(f.rgb, 130)));
            painter.drawConvexPolygon(side, 4);
        }
    }
    DrawRects(painter, fronts);

    if (v.s.outlineVisible && half * 2 >= 4) {
        QVector<QRectF> edges;
        for (auto& [rgb, batch] : fronts.all()) edges += batch;
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRects(edges);
    }
    if (v.s.kind == SeriesKind::BarJoin) {
        const QColor black(Qt::black);
        DrawRuns(painter, ReduceLine(v).pieces, 1, Qt::SolidLine, &black);
    }
}

// ---- The frame around the series ----

void PaintBackground(QPainter& painter, const Chart& chart, const QRectF& rect) {
    if (chart.gradient.visible) {
        QLinearGradient g(rect.topLeft(), rect.bottomLeft());
        g.setColorAt(0, chart.gradient.start);
        g.setColorAt(1, chart.gradient.end);
        painter.fillRect(rect, g);
    } else {
        painter.fillRect(rect, chart.panelColor);
    }
    if (chart.panelBorder) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

void PaintWalls(QPainter& painter, const Chart& chart, const Layout& l) {
    const QRectF& f = l.front;
    if (l.depth <= 0) {
        painter.setPen(QPen(chart.frameColor, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(f);
        return;
    }
    const QPointF d(l.depth, -l.depth);
    const QRectF back = f.translated(d);
    painter.setPen(QPen(chart.frameColor, 1));
    if (chart.backWall.visible) {
        painter.setBrush(chart.backWall.color);
        painter.drawRect(back);
    }
    if (chart.bottomWall.visible) {
        painter.setBrush(chart.bottomWall.color);
        painter.drawPolygon(
            QPolygonF({f.bottomLeft(), f.bottomRight(), f.bottomRight() + d, f.bottomLeft() + d}));
    }
}

void PaintGrid(QPainter& painter, const Chart& chart, const Layout& l,
               const std::vector<ChartDetail::AxisLabel>& labels) {
    const QRectF back = l.front.translated(l.depth, -l.depth);
    QVector<QLineF> lines;
    if (chart.leftAxis.gridVisible) {
        for (double v : l.ticks)
            lines.push_back(QLineF(back.left(), l.y(v) - l.depth, back.right(), l.y(v) - l.depth));
    }
    if (chart.bottomAxis.gridVisible) {
        for (const ChartDetail::AxisLabel& a : labels)
            lines.push_back(QLineF(a.x + l.depth, back.top(), a.x + l.depth, back.bottom()));
    }
    painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    painter.drawLines(lines);
}

void PaintAxes(QPainter& painter, const Chart& chart, const Layout& l,
               const std::vector<ChartDetail::AxisLabel>& labels) {
    const QRectF& f = l.front;
    painter.setPen(QPen(chart.frameColor, 1));
    painter.drawLine(f.topLeft(), f.bottomLeft());
    painter.drawLine(f.bottomLeft(), f.bottomRight());

    painter.setFont(l.valueFont);
    painter.setPen(chart.leftAxis.labelColor);
    const QFontMetricsF vfm(l.valueFont);
    for (double v : l.ticks) {
        const double y = l.y(v);
        painter.drawLine(QPointF(f.left() - 3, y), QPointF(f.left(), y));
        const QRectF box(f.left() - 4 - 1000, y - vfm.height() / 2, 1000, vfm.height());
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, FormatChartValue(v, l.valueFormat));
    }
    painter.setFont(l.labelFont);
    painter.setPen(chart.bottomAxis.labelColor);
    const QFontMetricsF lfm(l.labelFont);
    const int angle = chart.bottomAxis.labelAngle % 360;
    for (const ChartDetail::AxisLabel& a : labels) {
        painter.drawLine(QPointF(a.x, f.bottom()), QPointF(a.x, f.bottom() + 3));
        if (angle == 0) {
            const QRectF box(a.x - 500, f.bottom() + 4, 1000, lfm.height());
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, a.text);
            continue;
        }
        // A turned label ends at its tick and runs away from the axis.
        painter.save();
        painter.translate(a.x, f.bottom() + 4);
        painter.rotate(-angle);
        const double w = lfm.horizontalAdvance(a.text);
        painter.drawText(QRectF(-w - 2, -lfm.height() / 2, w + 2, lfm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, a.text);
        painter.restore();
    }
    for (const ChartDetail::AxisLabel& a : l.headingLabels)
        painter.drawText(QRectF(a.x - 500, l.headingTop, 1000, lfm.height()), Qt::AlignHCenter | Qt::AlignTop,
                         a.text);
}

void PaintLegend(QPainter& painter, const Layout& l) {
    if (l.legendItems.empty()) return;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(l.legendRect);
    painter.setFont(l.legendFont);
    for (size_t k = 0; k < l.legendItems.size(); ++k) {
        const QRectF& item = l.legendItems[k];
        const double side = item.height() * 0.6;
        const QRectF symbol(item.left(), item.center().y() - side / 2, side, side);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(l.legend[k].color);
        painter.drawRect(symbol);
        painter.drawText(item.adjusted(side + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         l.legend[k].text);
    }
}

} // namespace

void Chart::paint(QPainter& painter, const QRectF& rect) const {
    const Layout l = ChartDetail::MakeLayout(*this, rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PaintBackground(painter, *this, rect);
    PaintWalls(painter, *this, l);
    const std::vector<ChartDetail::AxisLabel>& labels = l.axisLabels;
    if (l.valuesValid) PaintGrid(painter, *this, l, labels);

    if (l.valuesValid) {
        const QRectF clip(QPointF(l.front.left(), l.front.top() - l.depth),
                          QPointF(l.front.right() + l.depth, l.front.bottom()));
        painter.save();
        painter.setClipRect(clip, Qt::IntersectClip);
        const int lo = static_cast<int>(std::floor(std::min(l.labels.min, l.labels.max))) - 1;
        const int hi = static_cast<int>(std::ceil(std::max(l.labels.min, l.labels.max))) + 1;
        // Flat: in series order, so later series (the lines over a main series) lie on top. In depth:
        // the back slab first, the levels on the front plane last.
        std::vector<int> order, front;
        for (int s = 0; s < seriesCount(); ++s) {
            const ChartSeries& cs = series[static_cast<size_t>(s)];
            if (!cs.active) continue;
            (l.depth > 0 && cs.onFront ? front : order).push_back(s);
        }
        if (l.depth > 0) std::reverse(order.begin(), order.end());
        order.insert(order.end(), front.begin(), front.end());
        for (int s : order) {
            const ChartSeries& cs = series[static_cast<size_t>(s)];
            // The points that can show, from the positions in view.
            const int from = static_cast<int>(std::floor(lo / cs.spacing));
            const int to = static_cast<int>(std::ceil(hi / cs.spacing));
            if (cs.count() == 0 || to < 0 || from >= cs.count()) continue;
            const SeriesView v(cs, l, s, std::max(from, 0), std::min(to, cs.count() - 1), clip);
            switch (cs.kind) {
            case SeriesKind::Line:
            case SeriesKind::FastLine:
                PaintLine(painter, v);
                break;
            case SeriesKind::Area:
                PaintArea(painter, v);
                break;
            case SeriesKind::Bar:
            case SeriesKind::BarJoin:
                PaintBars(painter, v);
                break;
            }
        }
        painter.restore();
    }
    PaintAxes(painter, *this, l, labels);
    PaintLegend(painter, l);
    painter.restore();
}
