// The chart component: what it paints (read back from an image or a PDF page), its value labels, its
// zoom and scroll, and the hit test that finds a point under the mouse.
#include "TestSupport.h"
#include "platform/Chart.h"
#include "platform/ChartLayout.h"
#include "platform/ChartView.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QColor Red(255, 0, 0);
const QColor Green(0, 160, 0);
const QColor Blue(0, 0, 255);
const QRectF Area(0, 0, 400, 300);

// One series of the given values, coloured in turn red, green, blue, on a value axis fixed at 0..100.
Chart OneSeries(SeriesKind kind, const std::vector<double>& values) {
    Chart chart;
    chart.legend.visible = false;
    chart.leftAxis.automatic = false;
    chart.leftAxis.minimum = 0;
    chart.leftAxis.maximum = 100;
    ChartSeries& s = chart.series[static_cast<size_t>(chart.addSeries(kind))];
    s.color = Qt::black;
    s.penWidth = 3;
    const QColor colours[] = {Red, Green, Blue};
    for (size_t i = 0; i < values.size(); ++i) s.add(values[i], QString::number(i), colours[i % 3]);
    return chart;
}

QPointF At(const Chart& chart, int index, int series = 0) {
    const std::optional<QPointF> p = chart.pointPosition(Area, series, index);
    EXPECT_TRUE(p.has_value()) << "point " << index;
    return p.value_or(QPointF());
}

QColor Pixel(const QImage& image, QPointF p) {
    return image.pixelColor(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

// The colour at a point or, for a thin line whose pixels may sit one off, around it.
bool Near(const QImage& image, QPointF p, const QColor& colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (Pixel(image, p + QPointF(dx, dy)) == colour) return true;
        }
    }
    return false;
}

QPointF Mid(QPointF a, QPointF b) {
    return (a + b) / 2;
}

bool Contains(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF)) return true;
        }
    }
    return false;
}

} // namespace

TEST(ChartValueFormat, FormatsAsTheUnitsDecimalsAsk) {
    const struct {
        const char* format;
        double value;
        const char* text;
    } rows[] = {
        {"#####", 12.7, "13"},
        {"#####", 0, "0"},
        {"#####", -3.2, "-3"},
        {"####.#", 12.34, "12.3"},
        {"####.#", 12, "12"},
        {"###.##", 3.14159, "3.14"},
        {"###.##", -0.001, "0"},
        {"##.###", 0.0625, ".063"},
        {"#.####", 0.5, ".5"},
        {"0.#####", 0.5, "0.5"},
        {"0.#####", 1.0 / 3, "0.33333"},
        {"0.00", 2, "2.00"},
        {"", 1234.5, "1234.5"},
    };
    TestSupport::LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto& row : rows)
        EXPECT_EQ(FormatChartValue(row.value, row.format), QString(row.text))
            << row.format << " " << row.value;
    TestSupport::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatChartValue(3.14159, "###.##"), QString("3,14"));
}

// Every segment, slice or bar shows the colour of its own point: a segment or slice that of the point
// it leads to.
TEST(ChartPaint, EachPartTakesTheColourOfItsPoint) {
    for (SeriesKind kind :
         {SeriesKind::Line, SeriesKind::FastLine, SeriesKind::Area, SeriesKind::Bar, SeriesKind::BarJoin}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const Chart chart = OneSeries(kind, {60, 40, 60, 40});
        const QImage image = chart.render(Area.size().toSize());
        for (int i = 1; i < 4; ++i) {
            const QPointF a = At(chart, i - 1);
            const QPointF b = At(chart, i);
            const QColor expected = chart.series[0].pointColor(i);
            if (kind == SeriesKind::Bar || kind == SeriesKind::BarJoin) {
                EXPECT_EQ(Pixel(image, b + QPointF(-4, 8)), expected) << "inside bar " << i;
            } else if (kind == SeriesKind::Area) {
                EXPECT_EQ(Pixel(image, Mid(a, b) + QPointF(0, 30)), expected) << "inside slice " << i;
            } else {
                EXPECT_TRUE(Near(image, Mid(a, b), expected)) << "on segment " << i;
            }
        }
    }
}

TEST(ChartPaint, InvertedValueAxisHangsBarsFromTheTop) {
    Chart chart = OneSeries(SeriesKind::Bar, {80});
    const QImage upright = chart.render(Area.size().toSize());
    const QPointF top = At(chart, 0);
    chart.leftAxis.inverted = true;
    const QImage hanging = chart.render(Area.size().toSize());
    const QPointF bottom = At(chart, 0);
    EXPECT_LT(top.y(), bottom.y()); // 80 of 100 is high up, inverted low down
    // Upright the bar ends at its top and fills below; inverted it starts at the plot's top and ends
    // low down.
    const double x = top.x() + 5;
    EXPECT_EQ(Pixel(upright, QPointF(x, top.y() - 4)), chart.panelColor);
    EXPECT_EQ(Pixel(upright, QPointF(x, top.y() + 4)), Red);
    EXPECT_EQ(Pixel(hanging, QPointF(x, top.y() - 4)), Red);
    EXPECT_EQ(Pixel(hanging, QPointF(x, bottom.y() - 4)), Red);
    EXPECT_EQ(Pixel(hanging, QPointF(x, bottom.y() + 4)), chart.panelColor);
    EXPECT_EQ(Pixel(upright, QPointF(x, bottom.y() + 4)), Red);
}

// A stair holds each value from its point to the next in the point's colour: the edge stands at the
// point, where a sloped area is already high.
TEST(ChartPaint, StairEdgeStandsAtThePoint) {
    Chart chart = OneSeries(SeriesKind::Area, {20, 80, 20, 0});
    chart.series[0].stairs = true;
    chart.series[0].areaLinesVisible = false;
    const QImage stairs = chart.render(Area.size().toSize());
    const QPointF p1 = At(chart, 1);
    const double y50 = (At(chart, 0).y() * 0.4 + p1.y() * 0.6);           // between the levels of 20 and 80
    EXPECT_EQ(Pixel(stairs, QPointF(p1.x() + 3, y50)), Green);            // point 1's level
    EXPECT_EQ(Pixel(stairs, QPointF(p1.x() - 3, y50)), chart.panelColor); // still at point 0's level
    EXPECT_EQ(Pixel(stairs, QPointF(p1.x() - 3, At(chart, 0).y() + 3)), Red);

    chart.series[0].stairs = false;
    const QImage sloped = chart.render(Area.size().toSize());
    EXPECT_EQ(Pixel(sloped, QPointF(p1.x() - 3, y50)), Green); // the slice leading to point 1
}

TEST(ChartPaint, GapBreaksTheLineAndKeepsItsLabel) {
    Chart chart = OneSeries(SeriesKind::Line, {50, 50});
    ChartSeries& s = chart.series[0];
    s.addNull("gap");
    s.add(50, "3", Red);
    s.add(50, "4", Red);
    const QImage image = chart.render(Area.size().toSize());
    EXPECT_TRUE(Near(image, Mid(At(chart, 0), At(chart, 1)), Green));
    EXPECT_FALSE(Near(image, Mid(At(chart, 1), At(chart, 3)), Green));
    EXPECT_FALSE(Near(image, Mid(At(chart, 1), At(chart, 3)), Red));
    EXPECT_TRUE(Near(image, Mid(At(chart, 3), At(chart, 4)), Red));
    EXPECT_FALSE(chart.pointPosition(Area, 0, 2));
    EXPECT_FALSE(chart.hitTest(Area, Mid(At(chart, 1), At(chart, 3))));
    const ChartDetail::Layout layout = ChartDetail::MakeLayout(chart, Area);
    ASSERT_EQ(layout.axisLabels.size(), 5u);
    EXPECT_EQ(layout.axisLabels[2].text, QString("gap"));

    // A value that is not a number is drawn as a gap and leaves the automatic range alone.
    s.points[1].value = std::nan("");
    chart.leftAxis.automatic = true;
    const QImage broken = chart.render(Area.size().toSize());
    EXPECT_FALSE(chart.pointPosition(Area, 0, 1));
    EXPECT_EQ(chart.range(ChartAxisId::Left).min, 50);
    EXPECT_FALSE(Near(broken, Mid(At(chart, 0), At(chart, 3)), Green));
}

// A reading alone between two gaps has no segment to show it: a line draws it as a dot, in depth too.
TEST(ChartPaint, ALonePointBetweenGapsShowsAsADot) {
    for (const SeriesKind kind : {SeriesKind::Line, SeriesKind::FastLine}) {
        for (const bool deep : {false, true}) {
            Chart chart = OneSeries(kind, {50, 50});
            ChartSeries& s = chart.series[0];
            s.addNull("gap");
            s.add(30, "alone", Red);
            s.addNull("gap");
            s.add(70, "5", Green);
            chart.view3D = deep;
            const QImage image = chart.render(Area.size().toSize());
            EXPECT_TRUE(Near(image, At(chart, 3), Red)) << (deep ? "3-D " : "") << static_cast<int>(kind);
        }
    }
}

// Label texts and colours are kept apart from the points: each stays with its own point, also after
// unlabelled points, and a cleared series keeps none of them for the points added next.
TEST(ChartSeries, LabelsAndColoursStayWithTheirPoints) {
    ChartSeries s;
    s.color = Green;
    s.add(1, "A", Red);
    s.add(2, QString(), Red); // the closing point of an area has no label
    s.addNull("gap");
    s.addNumbered(3, Red, 41);
    s.add(4, "B", QColor());
    const QColor seeThrough(10, 20, 30, 128);
    s.setPointColor(1, seeThrough);
    const struct {
        const char* label;
        QColor colour;
    } expected[] = {{"A", Red}, {"", seeThrough}, {"gap", Green}, {"41", Red}, {"B", Green}};
    ASSERT_EQ(s.count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.labelOf(i), QString(expected[i].label)) << i;
        EXPECT_EQ(s.pointColor(i), expected[i].colour) << i;
    }
    EXPECT_TRUE(s.labelOf(5).isEmpty());
    EXPECT_TRUE(s.labelOf(-1).isEmpty());

    s.clear();
    s.add(5, QString(), Red);
    s.add(6, "C", Red);
    EXPECT_TRUE(s.labelOf(0).isEmpty());
    EXPECT_EQ(s.labelOf(1), QString("C"));
}

// A series that shows a source shows only the source's points: points added to it are refused
// instead of piling up unseen, and a cleared series takes points again.
TEST(ChartSeries, ASeriesWithASourceRefusesPointsOfItsOwn) {
    class Three final : public ChartPointSource {
    public:
        int count() const override { return 3; }
        ChartPoint point(int index) const override { return ChartPoint{index * 10.0, Red, index}; }
    };
    ChartSeries s;
    s.source = std::make_shared<Three>();
    EXPECT_EQ(s.add(1, "A", Red), -1);
    EXPECT_EQ(s.addNull("gap"), -1);
    EXPECT_EQ(s.addNumbered(2, Red, 7), -1);
    EXPECT_TRUE(s.points.empty());
    EXPECT_TRUE(s.labels.empty());
    EXPECT_EQ(s.count(), 3);
    EXPECT_EQ(s.point(2).value, 20);

    s.clear();
    EXPECT_EQ(s.add(1, "A", Red), 0);
    EXPECT_EQ(s.count(), 1);
}

TEST(ChartPaint, ThreeDimensionalLookHasWallsAndDepth) {
    Chart chart = OneSeries(SeriesKind::Bar, {60, 40});
    chart.backWall.color = QColor(250, 240, 200);
    chart.bottomWall.color = QColor(200, 190, 180);
    const QImage flat = chart.render(Area.size().toSize());
    EXPECT_FALSE(Contains(flat, chart.backWall.color));
    EXPECT_FALSE(Contains(flat, chart.bottomWall.color));

    chart.view3D = true;
    const QImage deep = chart.render(Area.size().toSize());
    const QPointF top = At(chart, 0);
    // The back wall above the bar, the bottom wall below the plot, the bar's top and side faces.
    EXPECT_EQ(Pixel(deep, top + QPointF(0, -40)), chart.backWall.color);
    EXPECT_TRUE(Contains(deep, chart.bottomWall.color));
    EXPECT_TRUE(Contains(deep, Red.lighter(120)));
    EXPECT_TRUE(Contains(deep, Red.darker(130)));
    chart.backWall.visible = chart.bottomWall.visible = false;
    const QImage bare = chart.render(Area.size().toSize());
    EXPECT_FALSE(Contains(bare, QColor(250, 240, 200)));
    EXPECT_FALSE(Contains(bare, QColor(200, 190, 180)));
}

// The same call draws on a PDF page: the bars' fills appear in the page's drawing.
TEST(ChartPaint, SameChartOnAPdfPage) {
    const Chart chart = OneSeries(SeriesKind::Bar, {60, 40, 80});
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.pdf");
    {
        QPdfWriter pdf(path);
        pdf.setResolution(96);
        QPainter painter(&pdf);
        chart.paint(painter, Area);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The page's drawing is a compressed stream: inflate each one.
    QByteArray drawing;
    for (qsizetype at = bytes.indexOf("stream\n"); at >= 0; at = bytes.indexOf("stream\n", at + 1)) {
        const qsizetype start = at + 7;
        const qsizetype end = bytes.indexOf("endstream", start);
        if (end < 0) break;
        if (!bytes.mid(std::max<qsizetype>(0, at - 200), 200).contains("FlateDecode")) continue;
        QByteArray packed = QByteArray::fromHex("00100000") + bytes.mid(start, end - start);
        drawing += qUncompress(packed);
        at = end;
    }
    // Each bar's fill colour is set, then its rectangle filled.
    for (const char* fill : {"1 0 0 scn", "0 0 1 scn"}) {
        const qsizetype at = drawing.indexOf(fill);
        ASSERT_GE(at, 0) << fill;
        EXPECT_GT(drawing.indexOf(" re\nf", at), at) << fill;
    }
}

// Where many points share a pixel column, the column still shows their colours and their extremes: a
// lone peak among 40,000 points stays visible.
TEST(ChartPaint, DensePointsKeepTheirColoursAndPeaks) {
    for (SeriesKind kind : {SeriesKind::Line, SeriesKind::Area, SeriesKind::Bar}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Chart chart = OneSeries(kind, {});
        ChartSeries& s = chart.series[0];
        for (int i = 0; i < 40000; ++i) s.add(i == 20000 ? 90 : 30, QString(), i < 20000 ? Green : Blue);
        s.setPointColor(20000, Red);
        const QImage image = chart.render(Area.size().toSize());
        // The peak's top shows the colour of the stroke or slice up to it or of the one down from it.
        const QColor top = Pixel(image, At(chart, 20000) + QPointF(0, 1));
        EXPECT_TRUE(top == Red || (kind != SeriesKind::Bar && top == Blue)) << top.name().toStdString();
        const double inside = kind == SeriesKind::Line ? 0 : 10;
        EXPECT_TRUE(Near(image, At(chart, 5000) + QPointF(0, inside), Green));
        EXPECT_TRUE(Near(image, At(chart, 35000) + QPointF(0, inside), Blue));
    }
}

// A gap among dense points breaks the line also inside one pixel column: the runs on either side of it
// are not joined by a stroke through the column.
TEST(ChartPaint, DenseGapLeavesItsColumnOpen) {
    Chart chart = OneSeries(SeriesKind::Line, {});
    ChartSeries& s = chart.series[0];
    for (int i = 0; i < 40000; ++i) {
        if (i == 20000)
            s.addNull(QString());
        else
            s.add(i < 20000 ? 20 : 80, QString(), Green);
    }
    const QImage image = chart.render(Area.size().toSize());
    const QPointF before = At(chart, 19999);
    const QPointF after = At(chart, 20001);
    ASSERT_EQ(std::floor(before.x()), std::floor(after.x())) << "the gap must lie inside one column";
    EXPECT_TRUE(Near(image, before, Green));
    EXPECT_TRUE(Near(image, after, Green));
    EXPECT_FALSE(Near(image, Mid(before, after), Green));
}

TEST(ChartLabels, ThinnedLabelsNeverOverlap) {
    Chart chart = OneSeries(SeriesKind::Line, {});
    for (int i = 0; i < 500; ++i) chart.series[0].add(50, QString("row %1").arg(i), Red);
    for (bool inverted : {false, true}) {
        chart.bottomAxis.inverted = inverted;
        const ChartDetail::Layout l = ChartDetail::MakeLayout(chart, Area);
        const QFontMetricsF fm(l.labelFont);
        ASSERT_GT(l.axisLabels.size(), 3u);
        EXPECT_EQ(l.axisLabels.front().text, QString("row 0"));
        for (size_t k = 1; k < l.axisLabels.size(); ++k) {
            const auto& a = l.axisLabels[k - 1];
            const auto& b = l.axisLabels[k];
            const double room = std::abs(b.x - a.x);
            EXPECT_GE(room, (fm.horizontalAdvance(a.text) + fm.horizontalAdvance(b.text)) / 2) << k;
        }
    }
}

// Upright labels need only a line's height each along the axis: more of them fit, still apart, and
// the plot gives up the room they take below it; a separation keeps them further apart.
TEST(ChartLabels, UprightAndSeparatedLabels) {
    Chart chart = OneSeries(SeriesKind::Line, {});
    for (int i = 0; i < 60; ++i) chart.series[0].add(50, QString("row %1").arg(i), Red);
    const ChartDetail::Layout flat = ChartDetail::MakeLayout(chart, Area);
    chart.bottomAxis.labelAngle = 90;
    const ChartDetail::Layout upright = ChartDetail::MakeLayout(chart, Area);
    chart.bottomAxis.labelAngle = 0;
    chart.bottomAxis.labelSeparation = 100;
    const ChartDetail::Layout apart = ChartDetail::MakeLayout(chart, Area);
    const QFontMetricsF fm(flat.labelFont);
    EXPECT_GT(upright.axisLabels.size(), flat.axisLabels.size() * 3 / 2);
    for (size_t k = 1; k < upright.axisLabels.size(); ++k)
        EXPECT_GE(upright.axisLabels[k].x - upright.axisLabels[k - 1].x, fm.height()) << k;
    EXPECT_LT(upright.front.height(), flat.front.height() - fm.horizontalAdvance("row 00") / 2);
    EXPECT_LT(apart.axisLabels.size(), flat.axisLabels.size());
    for (size_t k = 1; k < apart.axisLabels.size(); ++k)
        EXPECT_GE(apart.axisLabels[k].x - apart.axisLabels[k - 1].x, 2 * fm.horizontalAdvance("row 00")) << k;
}

// A low chart (a first graph in a low pane) still reads as a scale: more than one value label, on a
// round step, never two overlapping or reading the same; a tall one keeps labels two lines apart.
TEST(ChartLabels, ALowChartHasMoreThanOneValueLabelAndNoneOverlap) {
    const struct {
        double min, max;
        const char* format;
    } ranges[] = {{720, 1320, "#####"},
                  {80, 384, "#####"},
                  {8, 60, "#####"},
                  {0.8, 1.32, "##.###"},
                  {-8, 60, "####.#"}};
    for (const auto& r : ranges) {
        for (const double height : {75.0, 90.0, 120.0, 160.0, 300.0}) {
            SCOPED_TRACE(QStringLiteral("%1..%2 in %3 px").arg(r.min).arg(r.max).arg(height).toStdString());
            Chart chart = OneSeries(SeriesKind::Line, {r.min, r.max});
            chart.leftAxis.minimum = r.min;
            chart.leftAxis.maximum = r.max;
            chart.leftAxis.valueFormat = QString::fromLatin1(r.format);
            const ChartDetail::Layout l = ChartDetail::MakeLayout(chart, QRectF(0, 0, 500, height));
            const double line = QFontMetricsF(l.valueFont).height();
            ASSERT_GE(l.ticks.size(), 2u) << "front " << l.front.height() << " px";
            QStringList texts;
            for (size_t k = 0; k < l.ticks.size(); ++k) {
                texts << FormatChartValue(l.ticks[k], chart.leftAxis.valueFormat);
                if (k == 0) continue;
                const double apart = std::abs(l.y(l.ticks[k]) - l.y(l.ticks[k - 1]));
                EXPECT_GE(apart, line * (height >= 300 ? 2 : 1.1) - 0.5) << k;
            }
            texts.removeDuplicates();
            EXPECT_EQ(texts.size(), static_cast<qsizetype>(l.ticks.size())) << texts.join(' ').toStdString();
        }
    }
}

TEST(ChartZoom, ZoomScrollAndUndo) {
    Chart chart = OneSeries(SeriesKind::Line, std::vector<double>(21, 50));
    chart.leftAxis.minimum = 8;
    chart.leftAxis.maximum = 60;
    chart.zoomPercent(120);
    chart.zoomPercent(120);
    chart.zoomPercent(120);
    EXPECT_TRUE(chart.zoomed());
    const ChartRange zoomed = chart.range(ChartAxisId::Bottom);
    EXPECT_NEAR(zoomed.max - zoomed.min + 1, 21 / std::pow(1.2, 3), 1e-9);
    EXPECT_NEAR(chart.range(ChartAxisId::Left).max - chart.range(ChartAxisId::Left).min,
                52 / std::pow(1.2, 3), 1e-9);
    chart.undoZoom();
    EXPECT_EQ(chart.range(ChartAxisId::Bottom).min, 0);
    EXPECT_EQ(chart.range(ChartAxisId::Bottom).max, 20);
    EXPECT_EQ(chart.range(ChartAxisId::Left).min, 8);
    EXPECT_EQ(chart.range(ChartAxisId::Left).max, 60);

    // The side table brings a row to the start of the label axis: back by the minimum, on by the row.
    chart.zoomPercent(200);
    const ChartRange before = chart.range(ChartAxisId::Bottom);
    chart.scroll(ChartAxisId::Bottom, -before.min);
    chart.scroll(ChartAxisId::Bottom, 7);
    EXPECT_EQ(chart.range(ChartAxisId::Bottom).min, 7);
    EXPECT_DOUBLE_EQ(chart.range(ChartAxisId::Bottom).max - 7, before.max - before.min);
}

// Index to position to index, for every kind, flipped, zoomed, scrolled and in depth.
TEST(ChartHitTest, RoundTripsEveryPointInView) {
    const struct {
        SeriesKind kind;
        bool stairs;
    } kinds[] = {{SeriesKind::Bar, false}, {SeriesKind::Line, false},    {SeriesKind::Area, false},
                 {SeriesKind::Area, true}, {SeriesKind::BarJoin, false}, {SeriesKind::FastLine, false}};
    const struct {
        const char* name;
        bool valueInverted, labelInverted, view3D;
        double zoom, scroll;
    } views[] = {
        {"plain", false, false, false, 0, 0},         {"value inverted", true, false, false, 0, 0},
        {"label inverted", false, true, false, 0, 0}, {"zoomed", false, false, false, 250, 0},
        {"scrolled", false, false, false, 0, 3},      {"zoomed and scrolled", true, true, false, 150, -2},
        {"in depth", false, false, true, 0, 0},       {"in depth, zoomed", false, true, true, 130, 1},
    };
    std::vector<double> values;
    for (int i = 0; i < 12; ++i) values.push_back(40 + (i * 7) % 20); // in view also zoomed 250 %
    for (const auto& k : kinds) {
        for (const auto& v : views) {
            SCOPED_TRACE(std::string(v.name) + " kind " + std::to_string(static_cast<int>(k.kind)));
            Chart chart = OneSeries(k.kind, values);
            chart.series[0].stairs = k.stairs;
            // A mean line behind, as the graphs have.
            ChartSeries& mean = chart.series[static_cast<size_t>(chart.addSeries(SeriesKind::Line))];
            for (size_t i = 0; i < values.size(); ++i) mean.add(50, QString(), Qt::black);
            chart.leftAxis.inverted = v.valueInverted;
            chart.bottomAxis.inverted = v.labelInverted;
            chart.view3D = v.view3D;
            if (v.zoom > 0) chart.zoomPercent(v.zoom);
            if (v.scroll != 0) chart.scroll(ChartAxisId::Bottom, v.scroll);
            int inView = 0;
            for (int i = 0; i < 12; ++i) {
                const std::optional<QPointF> p = chart.pointPosition(Area, 0, i);
                if (!p) continue;
                ++inView;
                const ChartHit hit = chart.hitTest(Area, *p);
                EXPECT_EQ(hit.series, 0) << "point " << i;
                EXPECT_EQ(hit.index, i);
            }
            EXPECT_GE(inView, v.zoom > 0 ? 3 : 9);
            EXPECT_FALSE(chart.hitTest(Area, QPointF(2, 2)));
        }
    }
}

// A level line of two points spaced over a series runs above every one of its points, and its ends
// stand at the series' first and last positions, also flipped, in depth and zoomed.
TEST(ChartPaint, SpacedLevelLineSpansTheSeries) {
    const struct {
        const char* name;
        bool labelInverted, view3D;
        double zoom;
    } views[] = {{"plain", false, false, 0},
                 {"flipped", true, false, 0},
                 {"in depth", false, true, 0},
                 {"zoomed", false, false, 200}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        // Values and level stay in view when both axes zoom.
        Chart chart = OneSeries(SeriesKind::Line, std::vector<double>(11, 40));
        ChartSeries& level = chart.series[static_cast<size_t>(chart.addSeries(SeriesKind::Line))];
        level.penWidth = 3;
        level.add(60, QString(), Blue);
        level.add(60, QString(), Blue);
        level.spacing = 10;
        EXPECT_EQ(chart.range(ChartAxisId::Bottom).max, 10);
        chart.bottomAxis.inverted = v.labelInverted;
        chart.view3D = v.view3D;
        if (v.zoom > 0) chart.zoomPercent(v.zoom);
        const QImage image = chart.render(Area.size().toSize());
        // The line's slab lies behind the series' in depth.
        const QPointF slab = v.view3D ? At(chart, 0, 1) - At(chart, 0) : QPointF();
        int shown = 0;
        for (int i = 0; i <= 10; ++i) {
            const std::optional<QPointF> under = chart.pointPosition(Area, 0, i);
            if (!under) continue;
            ++shown;
            // Within a pixel of the point's column: the line's ends in depth stop at their edge.
            const int x = static_cast<int>(std::floor(under->x() + slab.x()));
            bool above = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int y = 0; y < static_cast<int>(under->y()) && !above; ++y)
                    above = image.pixelColor(x + dx, y) == Blue;
            EXPECT_TRUE(above) << "above point " << i;
        }
        EXPECT_GE(shown, v.zoom > 0 ? 4 : 11);
        if (v.zoom > 0) continue;
        // The ends: the series' first and last positions. A click on the line answers with the
        // position it stands for there, as a point of the series it spans would.
        EXPECT_DOUBLE_EQ(At(chart, 1, 1).x() - At(chart, 0, 1).x(), At(chart, 10).x() - At(chart, 0).x());
        const ChartHit hit = chart.hitTest(Area, At(chart, 1, 1));
        EXPECT_EQ(hit.series, 1);
        EXPECT_EQ(hit.index, 10);
    }
}

TEST(ChartLegend, ListsTitledShownSeriesWhereAligned) {
    Chart chart = OneSeries(SeriesKind::Area, {10, 20});
    chart.legend.visible = true;
    chart.series[0].title = "Trace";
    ChartSeries& mean = chart.series[static_cast<size_t>(chart.addSeries(SeriesKind::Line))];
    mean.title = "Mean";
    chart.addSeries(SeriesKind::Line); // untitled: no entry, and the reference above stays good
    const struct {
        LegendAlignment alignment;
        bool below, right;
    } rows[] = {{LegendAlignment::Bottom, true, false}, {LegendAlignment::Right, false, true}};
    for (const auto& row : rows) {
        chart.legend.alignment = row.alignment;
        const ChartDetail::Layout l = ChartDetail::MakeLayout(chart, Area);
        ASSERT_EQ(l.legend.size(), 2u);
        EXPECT_EQ(l.legend[1].text, QString("Mean"));
        EXPECT_EQ(l.legendRect.top() >= l.front.bottom(), row.below);
        EXPECT_EQ(l.legendRect.left() >= l.front.right(), row.right);
    }
    chart.legend.style = LegendStyle::Values; // one entry a point of the first shown series
    const ChartDetail::Layout values = ChartDetail::MakeLayout(chart, Area);
    ASSERT_EQ(values.legend.size(), 2u);
    EXPECT_EQ(values.legend[1].text, QString("1"));
    EXPECT_EQ(values.legend[1].color, Green);
    chart.legend.style = LegendStyle::Series;
    mean.active = false;
    EXPECT_EQ(ChartDetail::MakeLayout(chart, Area).legend.size(), 1u);
    chart.legend.visible = false;
    EXPECT_TRUE(ChartDetail::MakeLayout(chart, Area).legendRect.isNull());
}

TEST(ChartView, ReportsPointClicksAndMouse) {
    ChartView view;
    view.resize(400, 300);
    view.chart() = OneSeries(SeriesKind::Bar, {60, 40, 80});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy point(&view, &ChartView::pointClicked);
    QSignalSpy down(&view, &ChartView::mouseDown);
    QSignalSpy click(&view, &ChartView::clicked);
    QSignalSpy dbl(&view, &ChartView::doubleClicked);
    QSignalSpy moved(&view, &ChartView::mouseMoved);

    const QPoint onBar = (*view.chart().pointPosition(QRectF(view.rect()), 0, 2) + QPointF(0, 10)).toPoint();
    QTest::mouseClick(&view, Qt::RightButton, {}, onBar);
    ASSERT_EQ(point.size(), 1);
    EXPECT_EQ(point[0][0].toInt(), 0);
    EXPECT_EQ(point[0][1].toInt(), 2);
    EXPECT_EQ(point[0][2].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(point[0][3].toInt(), onBar.x());
    EXPECT_EQ(point[0][4].toInt(), onBar.y());
    EXPECT_EQ(down.size(), 1);
    EXPECT_EQ(click.size(), 1);

    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(3, 3)); // off every point
    EXPECT_EQ(point.size(), 1);
    EXPECT_EQ(down.size(), 2);
    EXPECT_EQ(click.size(), 2);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, onBar);
    EXPECT_EQ(dbl.size(), 1);
    QTest::mouseMove(&view, QPoint(50, 60));
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(moved.last()[0].toInt(), 50);
    EXPECT_EQ(moved.last()[1].toInt(), 60);

    // A chart held elsewhere is the one shown and hit.
    Chart other = OneSeries(SeriesKind::Line, {50});
    view.setChart(&other);
    EXPECT_EQ(&view.chart(), &other);
    view.setChart(nullptr);
    EXPECT_EQ(view.chart().series[0].count(), 3);
}

// The six kinds coloured by alarm zone, as the graphs show them; the picture in docs/ is this one
// (written there when TARNOVISTA_DOCS_DIR names the folder).
TEST(ChartPicture, SixKindsColouredByZone) {
    const QColor high(220, 0, 0), highWarning(255, 160, 0), normal(0, 160, 0), lowWarning(0, 190, 255),
        low(0, 0, 220);
    const auto zone = [&](double v) {
        return v >= 85 ? high : v >= 75 ? highWarning : v <= 15 ? low : v <= 25 ? lowWarning : normal;
    };
    const struct {
        SeriesKind kind;
        bool stairs, view3D;
        const char* title;
    } panels[] = {{SeriesKind::Bar, false, false, "Bars"},
                  {SeriesKind::Line, false, false, "Line"},
                  {SeriesKind::Area, false, false, "Area"},
                  {SeriesKind::Area, true, false, "Stair area"},
                  {SeriesKind::BarJoin, false, true, "Bar join, 3-D"},
                  {SeriesKind::FastLine, false, false, "Fast line"}};
    QImage picture(1200, 640, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (int k = 0; k < 6; ++k) {
        Chart chart;
        chart.view3D = panels[k].view3D;
        chart.gradient = {true, QColor(214, 228, 255), Qt::white};
        chart.legend.alignment = LegendAlignment::Bottom;
        chart.leftAxis.valueFormat = "###.#";
        ChartSeries& s = chart.series[static_cast<size_t>(chart.addSeries(panels[k].kind))];
        s.title = panels[k].title;
        s.color = normal;
        s.penWidth = 2;
        s.stairs = panels[k].stairs;
        s.areaLinesVisible = !panels[k].stairs;
        for (int i = 0; i < 30; ++i) {
            const double v = 50 + 45 * std::sin(i / 4.0);
            if (i == 13 && panels[k].kind == SeriesKind::Line) {
                s.addNull(QString::number(i)); // a gap
            } else {
                s.add(v, QString::number(i), zone(v));
            }
        }
        if (panels[k].kind == SeriesKind::Area) s.add(0, QString(), zone(0)); // the closing point
        const struct {
            const char* title;
            double value;
            QColor colour;
            Qt::PenStyle style;
        } lines[] = {{"Mean", 50, Qt::black, Qt::DashDotDotLine},
                     {"Low alarm", 15, low, Qt::DashLine},
                     {"High alarm", 85, high, Qt::DashLine}};
        for (const auto& line : lines) {
            ChartSeries& l = chart.series[static_cast<size_t>(chart.addSeries(SeriesKind::Line))];
            l.title = line.title;
            l.color = line.colour;
            l.penStyle = line.style;
            for (int i = 0; i < s.count(); ++i) l.add(line.value, QString(), line.colour);
        }
        const QRectF cell((k % 3) * 400, (k / 3) * 320, 400, 320);
        chart.paint(painter, cell);
        const QImage panel = picture.copy(cell.toRect());
        for (const QColor& c : {high, normal, low}) EXPECT_TRUE(Contains(panel, c)) << panels[k].title;
    }
    painter.end();
    const QString folder = qEnvironmentVariable("TARNOVISTA_DOCS_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(picture.save(folder + "/chart-kinds.png"));
    }
}
