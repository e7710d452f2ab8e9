// Painting of the chart. A dense series (many points to a pixel column) is reduced before it is drawn:
// consecutive points that fall in the same pixel column and share a colour become the first, lowest,
// highest and last of them, which draws the same pixels as all of them; and shapes of one colour are
// handed to the painter in one call. Every point keeps its own colour.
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

double Clamp(double v, double lo, double hi) {
    return std::clamp(v, lo - FarOut, hi + FarOut);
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

private:
    std::vector<std::pair<QRgb, T>> buckets_;
    size_t last_ = 0;
};

struct Vertex {
    QPointF p;
    QRgb colour; // the colour of the segment that leads to this vertex
};
using Piece = std::vector<Vertex>; // a run of the line between two gaps

// Reduces a line given vertex by vertex (in point order) to what its pixels need.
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
    void finish() { breakLine(); }

    std::vector<Piece> pieces;

private:
    void flush() {
        if (count_ == 0) return;
        current_.push_back({first_, colour_});
        if (count_ > 1) {
            // Lowest and highest in the order they came, then the last.
            const bool lowFirst = lowAt_ < highAt_;
            const QPointF a = lowFirst ? low_ : high_;
            const QPointF b = lowFirst ? high_ : low_;
            const int aAt = lowFirst ? lowAt_ : highAt_;
            const int bAt = lowFirst ? highAt_ : lowAt_;
            if (aAt != 1 && aAt != count_) current_.push_back({a, colour_});
            if (bAt != 1 && bAt != count_ && bAt != aAt) current_.push_back({b, colour_});
            current_.push_back({last_, colour_});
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

// Bars and stair levels one pixel wide or less, merged per pixel column and colour.
class RectReducer {
public:
    explicit RectReducer(ByColour<QVector<QRectF>>& out) : out_(out) {}
    void add(const QRectF& r, QRgb colour) {
        if (r.width() >= 1) {
            flush();
            out_[colour].push_back(r);
            return;
        }
        const double column = std::floor(r.center().x());
        if (open_ && column == column_ && colour == colour_) {
            top_ = std::min(top_, r.top());
            bottom_ = std::max(bottom_, r.bottom());
            return;
        }
        flush();
        open_ = true;
        column_ = column;
        colour_ = colour;
        top_ = r.top();
        bottom_ = r.bottom();
    }
    void flush() {
        if (open_) out_[colour_].push_back(QRectF(column_, top_, 1, bottom_ - top_));
        open_ = false;
    }

private:
    ByColour<QVector<QRectF>>& out_;
    bool open_ = false;
    double column_ = 0, top_ = 0, bottom_ = 0;
    QRgb colour_ = 0;
};

struct SeriesView {
    const ChartSeries& s;
    const Layout& l;
    int index;     // the series' index in the chart
    QPointF shift; // its slab's front
    double depth;  // its slab's depth (0 when flat)
    int from, to;  // the points that can show
    QRectF bounds; // what the coordinates are kept near

    double x(int i) const {
        return Clamp(l.x(i) + l.barOffset(index) + shift.x(), bounds.left(), bounds.right());
    }
    double y(double v) const { return Clamp(l.y(v) + shift.y(), bounds.top(), bounds.bottom()); }
    QRgb colour(int i) const { return s.pointColor(i).rgb(); }
    const ChartPoint& point(int i) const { return s.points[static_cast<size_t>(i)]; }
    double base() const { return y(l.base(s)); }
};

QRgb Shade(QRgb rgb, int factor) {
    return QColor(rgb).darker(factor).rgb();
}

// The reduced line of a series through its points (or, for stairs, through its steps).
LineReducer ReduceLine(const SeriesView& v) {
    LineReducer r;
    for (int i = v.from; i <= v.to; ++i) {
        const ChartPoint& p = v.point(i);
        if (p.gap) {
            r.breakLine();
            continue;
        }
        const double y = v.y(p.value);
        if (v.s.kind == SeriesKind::Area && v.s.stairs) {
            // Each value holds from its point to the next one, in its own colour.
            r.add(QPointF(v.x(i), y), v.colour(i));
            if (i + 1 < v.s.count()) r.add(QPointF(v.x(i + 1), y), v.colour(i));
        } else {
            r.add(QPointF(v.x(i), y), v.colour(i));
        }
    }
    r.finish();
    return r;
}

void DrawLines(QPainter& painter, const std::vector<Piece>& pieces, int width, Qt::PenStyle style,
               const QColor* single) {
    QPen pen;
    pen.setWidth(width);
    pen.setStyle(style);
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setBrush(Qt::NoBrush);
    if (style == Qt::SolidLine) {
        ByColour<QVector<QLineF>> lines;
        for (const Piece& piece : pieces) {
            for (size_t k = 1; k < piece.size(); ++k)
                lines[single ? single->rgb() : piece[k].colour].push_back(QLineF(piece[k - 1].p, piece[k].p));
        }
        for (auto& [rgb, batch] : lines.all()) {
            pen.setColor(QColor(rgb));
            painter.setPen(pen);
            painter.drawLines(batch);
        }
        return;
    }
    // A dashed line is drawn in runs of one colour, so that its pattern runs on along the run.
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

// The depth behind a line: each segment swept back by the slab's depth, in a darker shade.
void DrawRibbon(QPainter& painter, const std::vector<Piece>& pieces, double depth) {
    const QPointF d(depth, -depth);
    ByColour<QPainterPath> paths;
    for (const Piece& piece : pieces) {
        for (size_t k = 1; k < piece.size(); ++k) {
            QPointF a = piece[k - 1].p;
            QPointF b = piece[k].p;
            if (b.x() < a.x()) std::swap(a, b); // one turning sense, so that overlaps never cancel
            QPainterPath& path = paths[piece[k].colour];
            path.moveTo(a);
            path.lineTo(b);
            path.lineTo(b + d);
            path.lineTo(a + d);
            path.closeSubpath();
        }
    }
    painter.setPen(Qt::NoPen);
    for (auto& [rgb, path] : paths.all()) {
        path.setFillRule(Qt::WindingFill);
        painter.setBrush(QColor(Shade(rgb, 130)));
        painter.drawPath(path);
    }
}

void DrawRects(QPainter& painter, ByColour<QVector<QRectF>>& rects) {
    painter.setPen(Qt::NoPen);
    for (auto& [rgb, batch] : rects.all()) {
        painter.setBrush(QColor(rgb));
        painter.drawRects(batch);
    }
}

void PaintLine(QPainter& painter, const SeriesView& v) {
    const LineReducer line = ReduceLine(v);
    const bool fast = v.s.kind == SeriesKind::FastLine;
    // A dashed line (the mean and alarm lines) stays a line in depth: a band would hide its pattern.
    if (v.depth > 0 && !fast && v.s.penStyle == Qt::SolidLine) DrawRibbon(painter, line.pieces, v.depth);
    DrawLines(painter, line.pieces, fast ? 1 : std::max(1, v.s.penWidth), v.s.penStyle, nullptr);
}

void PaintArea(QPainter& painter, const SeriesView& v) {
    const LineReducer top = ReduceLine(v);
    const double base = v.base();
    if (v.depth > 0) DrawRibbon(painter, top.pieces, v.depth);

    // The slices between consecutive vertices, down to the origin, each in the colour of the vertex it
    // leads to. Slices narrower than a pixel are merged into whole pixel columns, so that none falls
    // between the pixels.
    ByColour<QPainterPath> slices;
    ByColour<QVector<QRectF>> columns;
    RectReducer narrow(columns);
    for (const Piece& piece : top.pieces) {
        for (size_t k = 1; k < piece.size(); ++k) {
            QPointF a = piece[k - 1].p;
            QPointF b = piece[k].p;
            if (b.x() < a.x()) std::swap(a, b);
            const QRgb rgb = piece[k].colour;
            if (b.x() - a.x() < 1) {
                const double y0 = std::min({a.y(), b.y(), base});
                const double y1 = std::max({a.y(), b.y(), base});
                narrow.add(QRectF(a.x(), y0, b.x() - a.x(), y1 - y0), rgb);
                continue;
            }
            QPainterPath& path = slices[rgb];
            path.moveTo(a.x(), base);
            path.lineTo(a);
            path.lineTo(b);
            path.lineTo(b.x(), base);
            path.closeSubpath();
        }
    }
    narrow.flush();
    painter.setPen(Qt::NoPen);
    for (auto& [rgb, path] : slices.all()) {
        path.setFillRule(Qt::WindingFill);
        painter.setBrush(QColor(rgb));
        painter.drawPath(path);
    }
    DrawRects(painter, columns);

    // Separator lines under the points, where the points stand far enough apart to show them.
    if (v.s.areaLinesVisible && v.l.slot >= 4) {
        QVector<QLineF> lines;
        for (int i = v.from; i <= v.to; ++i) {
            if (!v.point(i).gap) lines.push_back(QLineF(v.x(i), base, v.x(i), v.y(v.point(i).value)));
        }
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLines(lines);
    }
    // The outline too, where points stand apart: in a dense area its strokes up and down each column
    // would turn the peaks black.
    if (v.s.outlineVisible && v.l.slot >= 2) {
        const QColor black(Qt::black);
        DrawLines(painter, top.pieces, 1, Qt::SolidLine, &black);
    }
}

void PaintBars(QPainter& painter, const SeriesView& v) {
    const double half = v.l.barWidth() / 2;
    const double base = v.base();
    ByColour<QVector<QRectF>> fronts;
    RectReducer bars(fronts);
    for (int i = v.from; i <= v.to; ++i) {
        const ChartPoint& p = v.point(i);
        if (p.gap) continue;
        const double x = v.x(i);
        const double y = v.y(p.value);
        bars.add(QRectF(QPointF(x - half, std::min(y, base)), QPointF(x + half, std::max(y, base))),
                 v.colour(i));
    }
    bars.flush();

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
            painter.setBrush(QColor(f.rgb).lighter(120));
            painter.drawPolygon(QPolygonF({r.topLeft(), r.topRight(), r.topRight() + d, r.topLeft() + d}));
            painter.setBrush(QColor(Shade(f.rgb, 130)));
            painter.drawPolygon(
                QPolygonF({r.topRight(), r.bottomRight(), r.bottomRight() + d, r.topRight() + d}));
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
        LineReducer join;
        for (int i = v.from; i <= v.to; ++i) {
            if (v.point(i).gap) {
                join.breakLine();
            } else {
                join.add(QPointF(v.x(i), v.y(v.point(i).value)), 0);
            }
        }
        join.finish();
        const QColor black(Qt::black);
        DrawLines(painter, join.pieces, 1, Qt::SolidLine, &black);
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
    for (const ChartDetail::AxisLabel& a : labels) {
        painter.drawLine(QPointF(a.x, f.bottom()), QPointF(a.x, f.bottom() + 3));
        const QRectF box(a.x - 500, f.bottom() + 4, 1000, lfm.height());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, a.text);
    }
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
        // the back slab first.
        std::vector<int> order;
        for (int s = 0; s < seriesCount(); ++s) {
            if (series[static_cast<size_t>(s)].active) order.push_back(s);
        }
        if (l.depth > 0) std::reverse(order.begin(), order.end());
        for (int s : order) {
            const ChartSeries& cs = series[static_cast<size_t>(s)];
            if (cs.count() == 0 || hi < 0 || lo >= cs.count()) continue;
            const double z = l.slabFront[static_cast<size_t>(s)];
            const SeriesView v{
                cs, l, s, QPointF(z, -z), l.slabDepth, std::max(lo, 0), std::min(hi, cs.count() - 1), clip};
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
