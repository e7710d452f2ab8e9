// The chart a graph is drawn as: the main series by the style word with its gaps, drops, marks and
// closing point, the mean and alarm lines, the value axis, the look from the saved looks, and a
// recolouring that gives what a fresh drawing gives.
#include "NoticeLog.h"
#include "ZoneSettings.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "data/GridStats.h"
#include "graphs/GraphShared.h"
#include "platform/ChartLayout.h"
#include "platform/Colors.h"

#include <QFontMetricsF>
#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace GraphShared;

using namespace ZoneSettings;

// Fixture for the drawing tests: the same zone settings and label settings as the command tests,
// but unit 0 shows one decimal. No signals are counted.
class GraphDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace ConfigManager;
        ZoneSettings::Set();
        CfgInt()[CfgI::ColumnLabels] = 1; // columns by letters
        CfgInt()[CfgI::RowLabels] = 2;    // rows by numbers
        Workspace::get().CurGridSlot = 0;
        // One decimal for unit 0.
        UnitManager::Units()[0].Decimals = 1;
        ZoneSettings::SetMarks(0xF);
    }
};

// A scan of these values (the table ends with its empty entry).
void MakeScan(uint8_t slot, const std::vector<float>& values, int32_t style) {
    // Unlike the fixture helper of the command tests, this one does not draw: callers call
    // DrawGraph themselves.
    GraphInfoRec& g = Workspace::get().slot(slot).GraphInfo;
    g = GraphInfoRec{};
    g.Present = g.IsScan = true;
    g.Style = style;
    g.PointCount = static_cast<int32_t>(values.size());
    // values.size() + 1 default entries. Only the last stays default and ends the table.
    Workspace::get().slot(slot).GraphPts.assign(values.size() + 1, GraphPt{});
    for (size_t i = 0; i < values.size(); ++i)
        Workspace::get().slot(slot).GraphPts[i] = {values[i], PointValue, 0, static_cast<int32_t>(i)};
}

// Two data lines (B and C) of three positions, one trace each; the line headers as given.
void MakeRange(uint8_t slot, int32_t style, GraphPt headerB = {66000, PointHeader, 2, 1},
               GraphPt headerC = {66000, PointHeader, 3, 1}) {
    // Reset first, so nothing from an earlier case's record stays.
    GraphInfoRec& g = Workspace::get().slot(slot).GraphInfo;
    g = GraphInfoRec{};
    g.Present = true;
    g.Style = style;
    // Line B reads 95, 50, 15 and line C reads 85, 5, 30. Three default entries follow.
    Workspace::get().slot(slot).GraphPts = {headerB,
                                            {95, PointValue, 2, 1},
                                            {50, PointValue, 2, 2},
                                            {15, PointValue, 2, 3},
                                            headerC,
                                            {85, PointValue, 3, 1},
                                            {5, PointValue, 3, 2},
                                            {30, PointValue, 3, 3},
                                            {},
                                            {},
                                            {}};
    // PointCount is the table size less one, 10, so it includes two of the three default entries
    // after the values.
    g.PointCount = static_cast<int32_t>(Workspace::get().slot(slot).GraphPts.size()) - 1;
}

// Series 0 as "label=value@colour", a gap as "label=gap"; colours by the names of the fixture.
std::vector<std::string> Main(const Chart& chart) {
    // Each point is written as one string, so a whole series can be compared in one EXPECT_EQ with
    // readable failure output.
    std::vector<std::string> out;
    for (int i = 0; i < chart.series[0].count(); ++i) {
        const ChartPoint p = chart.series[0].point(i);
        std::string s = chart.series[0].labelOf(i).toStdString() + '=';
        // Gaps carry no value or colour, only their label.
        if (p.gap) {
            out.push_back(s + "gap");
            continue;
        }
        // Colours are compared as BGR numbers with the fixture's zone colours.
        const int32_t c = Colors::ToBgr(p.color);
        // A BGR value of 1 to 4 is printed by name, and Normal as N. Any other colour prints as
        // its number, so an unexpected colour shows in the failure text.
        const char* names[] = {"?", "LA", "HA", "LW", "HW"};
        s += QString::number(p.value).toStdString() + '@' +
             (c == Normal        ? std::string("N")
              : c >= 1 && c <= 4 ? names[c]
                                 : std::to_string(c));
        out.push_back(s);
    }
    return out;
}

using Rows = std::vector<std::string>;

// For each combination of graph kind and style word, the cases give the main series' points: their
// labels, values or gaps, and colours.
TEST_F(GraphDrawing, MainSeriesOfScansAndRangesAsLinesAndAreas) {
    const struct {
        const char* name;
        bool scan;
        int32_t style;
        Rows points;
    } cases[] = {
        {"scan as a line",
         true,
         StyleBit::Line | StyleBit::ColorByAlarm,
         {"0=95@HA", "1=50@N", "2=15@LW", "3=85@HW", "4=5@LA"}},
        {"scan as an area: a closing point at 0",
         true,
         StyleBit::Area | StyleBit::ColorByAlarm,
         {"0=95@HA", "1=50@N", "2=15@LW", "3=85@HW", "4=5@LA", "=0@LA"}},
        {"two lines as a line: labelled gaps",
         false,
         StyleBit::Line | StyleBit::ByLines | StyleBit::ColorByAlarm,
         {"B=gap", "1=95@HA", "2=50@N", "3=15@LW", "C=gap", "1=85@HW", "2=5@LA", "3=30@N"}},
        {"two lines as an area: the second header drops to 0 in the third point's colour",
         false,
         StyleBit::Area | StyleBit::ByLines | StyleBit::ColorByAlarm,
         {"B=gap", "1=95@HA", "2=50@N", "3=15@LW", "C=0@LW", "1=85@HW", "2=5@LA", "3=30@N", "=0@LA"}},
        {"stair area split like an area",
         false,
         StyleBit::StairArea | StyleBit::ColorByAlarm,
         {"B=gap", "1=95@HA", "2=50@N", "3=15@LW", "C=0@LW", "1=85@HW", "2=5@LA", "3=30@N", "=0@LA"}},
        {"no batch split: no headers, points numbered",
         false,
         StyleBit::Line | StyleBit::NoBatchSplit | StyleBit::ColorByAlarm,
         {"1=95@HA", "2=50@N", "3=15@LW", "4=85@HW", "5=5@LA", "6=30@N"}},
        {"colouring off: every point and drop normal",
         false,
         StyleBit::Area,
         {"B=gap", "1=95@N", "2=50@N", "3=15@N", "C=0@N", "1=85@N", "2=5@N", "3=30@N", "=0@N"}},
    };
    // Scans use the values 95, 50, 15, 85, 5. Ranges use MakeRange's two lines.
    for (const auto& c : cases) {
        if (c.scan)
            MakeScan(0, {95, 50, 15, 85, 5}, c.style);
        else
            MakeRange(0, c.style);
        DrawGraph(Workspace::get().slot(0), false, false);
        const Chart& chart = Workspace::get().slot(0).Chart;
        // The main series, the mean line and two alarm lines.
        ASSERT_EQ(chart.seriesCount(), 4) << c.name;
        EXPECT_EQ(Main(chart), c.points) << c.name;
        // The mean and alarm lines run from the main series' first position to its last, gaps and
        // drops included, each in two points.
        const double lastPosition = chart.series[0].count() - 1;
        for (int s = 1; s <= 3; ++s) {
            ASSERT_EQ(chart.series[s].count(), 2) << c.name;
            // With two points, a spacing equal to the last position puts the second point under
            // the main series' last point.
            EXPECT_EQ(chart.series[s].spacing, lastPosition) << c.name;
        }
        // The bottom axis ends at the main series' last position.
        EXPECT_EQ(chart.range(ChartAxisId::Bottom).max, lastPosition) << c.name;
    }
}

// Lines and positions both named by numbers, as the instrument names them: under the points stand
// only the positions' names, each at its point; a trace's name stands on a row of its own centred under
// its points, never at the gap or drop before them (where it read as a label of no point).
TEST_F(GraphDrawing, TraceNamesStandUnderTheirTracesNotAtThePlaceBeforeThem) {
    // Both indexes now show as numbers: the trace headings read "2" and "3" where letters would
    // give "B" and "C".
    ConfigManager::CfgInt()[CfgI::ColumnLabels] = 2; // lines by numbers too
    const struct {
        const char* name;
        int32_t style;
    } cases[] = {{"a line: gaps before the traces", StyleBit::Line | StyleBit::ByLines},
                 {"an area: a gap, then a drop to 0", StyleBit::Area | StyleBit::ByLines},
                 {"bars", StyleBit::Bars | StyleBit::ByLines}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRange(0, c.style);
        DrawGraph(Workspace::get().slot(0), false, false);
        const Chart& chart = Workspace::get().slot(0).Chart;
        // The layout of the drawn chart in a 600 × 300 area, giving where each axis label and
        // heading stands.
        const ChartDetail::Layout l = ChartDetail::MakeLayout(chart, QRectF(0, 0, 600, 300));
        const ChartSeries& main = chart.series[0];
        // The positions of the readings of each trace: 1..3 and 5..7.
        std::vector<std::string> labels;
        // Each axis label's x is mapped back to a point position. Positions 0 and 4 hold B's and
        // C's header points, so no label may stand there.
        for (const ChartDetail::AxisLabel& a : l.axisLabels) {
            labels.push_back(a.text.toStdString());
            const int at = static_cast<int>(std::lround(l.position(a.x)));
            ASSERT_TRUE(at >= 0 && at < main.count());
            EXPECT_TRUE(at != 0 && at != 4) << a.text.toStdString() << " stands at a trace's start";
        }
        // Only the positions' own names, once per trace.
        EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3", "1", "2", "3"}));
        ASSERT_EQ(l.headingLabels.size(), 2u);
        EXPECT_EQ(l.headingLabels[0].text, QStringLiteral("2"));
        EXPECT_EQ(l.headingLabels[1].text, QStringLiteral("3"));
        // B's readings are at positions 1 to 3, so its heading is centred at 2. C's readings are
        // at 5 to 7, centred at 6.
        EXPECT_NEAR(l.position(l.headingLabels[0].x), 2, 0.01) << "under the middle of B's readings";
        EXPECT_NEAR(l.position(l.headingLabels[1].x), 6, 0.01) << "under the middle of C's readings";
        // The headings stand more than one label-font line below the plot, on a row of their own
        // under the position labels.
        EXPECT_GT(l.headingTop, l.front.bottom() + QFontMetricsF(l.labelFont).height());
    }
}

// Headers with a parameter are PointHeaderParam entries. The cases show marks labelled in brackets
// in the invariant form (0.5 gives ".5", 1e20 gives "1E+20"), an area's second header plotted at
// its parameter, and numbering without batch split that counts each header.
TEST_F(GraphDrawing, HeadersWithParametersAddPointsMarksAndCountInTheNumbering) {
    const struct {
        const char* name;
        int32_t style;
        float paramB, paramC;
        Rows points;
    } cases[] = {
        {"marks in the invariant form",
         StyleBit::Line | StyleBit::ParamMarks,
         12.5f,
         0.5f,
         {"[12.5]=gap", "1=95@N", "2=50@N", "3=15@N", "[.5]=gap", "1=85@N", "2=5@N", "3=30@N"}},
        {"a large parameter in the exponent form",
         StyleBit::Line | StyleBit::ParamMarks,
         1e20f,
         -2.25f,
         {"[1E+20]=gap", "1=95@N", "2=50@N", "3=15@N", "[-2.25]=gap", "1=85@N", "2=5@N", "3=30@N"}},
        {"an area: the second header is a point at its parameter, before its mark",
         StyleBit::Area | StyleBit::ParamMarks,
         12.5f,
         7.0f,
         {"[12.5]=gap", "1=95@N", "2=50@N", "3=15@N", "1=7@N", "[7]=gap", "1=85@N", "2=5@N", "3=30@N",
          "=0@N"}},
        {"no batch split: a header with a parameter still counts",
         StyleBit::Line | StyleBit::NoBatchSplit,
         3,
         4,
         {"2=95@N", "3=50@N", "4=15@N", "6=85@N", "7=5@N", "8=30@N"}},
        {"no batch split with marks",
         StyleBit::Line | StyleBit::NoBatchSplit | StyleBit::ParamMarks,
         3,
         4,
         {"[3]=gap", "2=95@N", "3=50@N", "4=15@N", "[4]=gap", "6=85@N", "7=5@N", "8=30@N"}},
    };
    for (const auto& c : cases) {
        // Both headers carry a parameter. Slot 1 is used and made current before drawing.
        MakeRange(1, c.style, {c.paramB, PointHeaderParam, 2, 1}, {c.paramC, PointHeaderParam, 3, 1});
        Workspace::get().CurGridSlot = 1;
        DrawGraph(Workspace::get().slot(1), false, false);
        EXPECT_EQ(Main(Workspace::get().slot(1).Chart), c.points) << c.name;
    }
}

// When style bits combine, one kind wins: Bars over Line, Line over Area, Area over StairArea,
// BarJoin over FastLine. StairArea gives stairs only on its own, and no type bit at all gives an
// area.
TEST_F(GraphDrawing, SeriesKindsNamesLinesAndTheChartsLook) {
    const struct {
        int32_t style;
        SeriesKind kind;
        bool stairs;
    } kinds[] = {
        {StyleBit::Bars | StyleBit::Line, SeriesKind::Bar, false},
        {StyleBit::Line | StyleBit::Area, SeriesKind::Line, false},
        {StyleBit::Area | StyleBit::StairArea, SeriesKind::Area, false},
        {StyleBit::StairArea, SeriesKind::Area, true},
        {StyleBit::BarJoin | StyleBit::FastLine, SeriesKind::BarJoin, false},
        {StyleBit::FastLine, SeriesKind::FastLine, false},
        {0, SeriesKind::Area, false},
    };
    for (const auto& k : kinds) {
        // A single-value scan in slot 2 is enough to read the kind and stairs.
        MakeScan(2, {50}, k.style);
        Workspace::get().CurGridSlot = 2;
        DrawGraph(Workspace::get().slot(2), false, false);
        EXPECT_EQ(Workspace::get().slot(2).Chart.series[0].kind, k.kind) << k.style;
        EXPECT_EQ(Workspace::get().slot(2).Chart.series[0].stairs, k.stairs) << k.style;
    }

    // Both axis inversion bits are set on a range graph in slot 3.
    MakeRange(3, StyleBit::Line | StyleBit::ValueAxisInverted | StyleBit::LabelAxisInverted);
    Workspace::get().slot(3).GraphInfo.Title = QStringLiteral("Range: B,1 - C,3");
    Workspace::get().CurGridSlot = 3;
    DrawGraph(Workspace::get().slot(3), false, false);
    const Chart& c = Workspace::get().slot(3).Chart;
    const ChartSeries& main = c.series[0];
    // The series name checked here is the one the drawing gives in slot 3.
    EXPECT_EQ(main.name, QStringLiteral("Grph_3"));
    EXPECT_EQ(main.title, QStringLiteral("Range: B,1 - C,3"));
    EXPECT_EQ(Colors::ToBgr(main.color), Normal);
    EXPECT_EQ(main.penWidth, 2);
    EXPECT_TRUE(c.leftAxis.inverted);
    EXPECT_TRUE(c.bottomAxis.inverted);
    EXPECT_TRUE(c.gradient.visible);
    EXPECT_EQ(Colors::ToBgr(c.gradient.start), Background);
    EXPECT_EQ(Colors::ToBgr(c.gradient.end), 0xFFFFFF);
    EXPECT_FALSE(c.legend.visible);
    EXPECT_EQ(c.legend.alignment, LegendAlignment::Bottom);
    EXPECT_EQ(Colors::ToBgr(c.backWall.color), 0xE3F5FF);
    EXPECT_EQ(Colors::ToBgr(c.bottomWall.color), 0xD1DBE0);
    // The mean of the six values in blue, the alarm lines at the thresholds in their zone colours.
    const struct {
        int series;
        Qt::PenStyle pen;
        double level;
        int32_t colour;
    } lines[] = {{1, Qt::DashDotDotLine, 280.0 / 6, 0xFF0000},
                 {2, Qt::DashLine, 10, LowAlarm},
                 {3, Qt::DashLine, 90, HighAlarm}};
    for (const auto& l : lines) {
        const ChartSeries& s = c.series[static_cast<size_t>(l.series)];
        EXPECT_EQ(s.penStyle, l.pen) << l.series;
        // Every point of each line stands at its level, in its colour, with no label.
        for (int i = 0; i < s.count(); ++i) {
            EXPECT_NEAR(s.points[static_cast<size_t>(i)].value, l.level, 1e-4) << l.series;
            EXPECT_EQ(Colors::ToBgr(s.pointColor(i)), l.colour) << l.series;
            EXPECT_TRUE(s.labelOf(i).isEmpty());
        }
    }
}

// The value axis format follows the decimals of the graph's unit. A redrawing with both flags true
// gives the same main series and mean line as a plain one.
TEST_F(GraphDrawing, ValueFormatByTheUnitsDecimalsAndClearFirstChangesNothing) {
    const struct {
        uint8_t decimals;
        const char* format;
    } formats[] = {{0, "#####"},  {1, "####.#"},  {2, "###.##"}, {3, "##.###"},
                   {4, "#.####"}, {5, "0.#####"}, {7, "0.#####"}}; // 7 keeps the format before
    for (const auto& f : formats) {
        // Unit 4 is set for each case. For 7 decimals the format stays the one left by the
        // 5-decimal case, as the existing comment notes.
        UnitManager::Units()[4].Decimals = f.decimals;
        MakeScan(0, {50, 60}, StyleBit::Line);
        // Set after MakeScan, because MakeScan resets the record to its defaults.
        Workspace::get().slot(0).GraphInfo.Unit = 4;
        DrawGraph(Workspace::get().slot(0), false, false);
        EXPECT_EQ(Workspace::get().slot(0).Chart.leftAxis.valueFormat, QString::fromLatin1(f.format))
            << int(f.decimals);
    }

    MakeRange(0, StyleBit::Area | StyleBit::ColorByAlarm | StyleBit::ParamMarks);
    DrawGraph(Workspace::get().slot(0), false, false);
    const std::vector<std::string> once = Main(Workspace::get().slot(0).Chart);
    const int lines = Workspace::get().slot(0).Chart.series[1].count();
    // Drawing with both flags true must not change the main series or the number of points on the
    // mean line.
    DrawGraph(Workspace::get().slot(0), true, true);
    EXPECT_EQ(Main(Workspace::get().slot(0).Chart), once);
    EXPECT_EQ(Workspace::get().slot(0).Chart.series[1].count(), lines);
}

// The expected ends are each a fifth further out than the extreme value: 10 → 8 and 50 → 60; −10 →
// −12 and 5 → 6; −50 → −60 and −10 → −8. Two zeros are widened to −1 and 1.
TEST_F(GraphDrawing, ValueAxisFromThePlottedValues) {
    const struct {
        const char* name;
        std::vector<float> values;
        double min, max;
    } cases[] = {
        {"positive values", {10, 30, 50}, 8, 60},
        {"a negative minimum stays inside", {-10, 0, 5}, -12, 6},
        {"all negative", {-50, -10}, -60, -8},
        {"equal ends widened", {0, 0}, -1, 1},
    };
    for (const auto& c : cases) {
        MakeScan(0, c.values, StyleBit::Line);
        DrawGraph(Workspace::get().slot(0), false, false);
        const ChartAxis& axis = Workspace::get().slot(0).Chart.leftAxis;
        // The range is set by the drawing, not left to the chart.
        EXPECT_FALSE(axis.automatic) << c.name;
        EXPECT_DOUBLE_EQ(axis.minimum, c.min) << c.name;
        EXPECT_DOUBLE_EQ(axis.maximum, c.max) << c.name;
        const ChartSeries& main = Workspace::get().slot(0).Chart.series[0];
        for (int i = 0; i < main.count(); ++i) {
            const ChartPoint p = main.point(i);
            EXPECT_GE(p.value, axis.minimum) << c.name;
            EXPECT_LE(p.value, axis.maximum) << c.name;
        }
    }
    // The selection's statistics play no part: texts that are no numbers draw like any others.
    for (const QString& text : {UnitManager::NoValueText(), UnitManager::MixedUnitsText()}) {
        Workspace::get().slot(0).SelStats[0] = Workspace::get().slot(0).SelStats[1] = text;
        MakeScan(0, {10, 50}, StyleBit::Line);
        DrawGraph(Workspace::get().slot(0), false, false);
        EXPECT_DOUBLE_EQ(Workspace::get().slot(0).Chart.leftAxis.minimum, 8);
        EXPECT_DOUBLE_EQ(Workspace::get().slot(0).Chart.leftAxis.maximum, 60);
    }
    // A graph with no value leaves the axis automatic.
    MakeScan(0, {}, StyleBit::Line);
    DrawGraph(Workspace::get().slot(0), false, false);
    EXPECT_TRUE(Workspace::get().slot(0).Chart.leftAxis.automatic);
}

// The saved look of the drawn graph's kind sets the chart's look and the menu marks. The scan look
// applies to scans, the range look to ranges.
TEST_F(GraphDrawing, TheLookOfTheShownGraphsKindSetsTheMarksAndTheChartFollows) {
    using namespace StyleBit;
    // The scan look has the mean and 3-D but no alarm lines; the range look the alarm lines and both
    // divisions.
    ConfigManager::SetCfgBits(CfgS::ScanStyle, View3D | MeanLine);
    ConfigManager::SetCfgBits(CfgS::RangeStyle,
                              AlarmLines | DivisionsHorizontal | DivisionsVertical | ColorByAlarm);
    MakeScan(0, {50, 60}, Line);
    DrawGraph(Workspace::get().slot(0), false, false);
    // scan and range below are both references to slot 0's one chart. The scan checks must
    // therefore come before the range is drawn.
    const Chart& scan = Workspace::get().slot(0).Chart;
    EXPECT_TRUE(scan.view3D);
    EXPECT_TRUE(scan.series[1].active);
    EXPECT_FALSE(scan.series[2].active);
    EXPECT_FALSE(scan.series[3].active);
    EXPECT_FALSE(scan.leftAxis.gridVisible);
    EXPECT_FALSE(scan.bottomAxis.gridVisible);
    EXPECT_TRUE(Workspace::get().slot(0).GraphMenuChecks.View3D &&
                Workspace::get().slot(0).GraphMenuChecks.Mean);
    EXPECT_FALSE(Workspace::get().slot(0).GraphMenuChecks.Alarms ||
                 Workspace::get().slot(0).GraphMenuChecks.ColorAlarm);

    // The same slot, now a range, picks up the range look.
    MakeRange(0, Line);
    DrawGraph(Workspace::get().slot(0), false, false);
    const Chart& range = Workspace::get().slot(0).Chart;
    EXPECT_FALSE(range.view3D);
    EXPECT_FALSE(range.series[1].active);
    EXPECT_TRUE(range.series[2].active && range.series[3].active);
    EXPECT_TRUE(range.leftAxis.gridVisible && range.bottomAxis.gridVisible);
    EXPECT_TRUE(Workspace::get().slot(0).GraphMenuChecks.Alarms &&
                Workspace::get().slot(0).GraphMenuChecks.ColorAlarm &&
                Workspace::get().slot(0).GraphMenuChecks.DivisionHor &&
                Workspace::get().slot(0).GraphMenuChecks.DivisionVer);
    // The colour-by-alarm mark is only shown: the graph's own style word colours.
    EXPECT_EQ(Main(range)[1], "1=95@N");
}

// In the 3-D look the mean and alarm lines stand where their values stand against the value axis: at
// the height of a point of the same value, over every kind of graph.
TEST_F(GraphDrawing, InTheThreeDLookTheMeanAndAlarmLinesStandAtTheirValues) {
    using namespace StyleBit;
    ConfigManager::SetCfgBits(CfgS::ScanStyle, View3D | MeanLine | AlarmLines);
    const QRectF rect(0, 0, 480, 320);
    for (int32_t type : {Bars, Line, Area, StairArea}) {
        SCOPED_TRACE(type);
        MakeScan(0, {10, 50, 90}, type); // the mean is 50, the alarms are 10 and 90
        DrawGraph(Workspace::get().slot(0), false, false);
        const Chart& c = Workspace::get().slot(0).Chart;
        ASSERT_TRUE(c.view3D);
        const int valueAt[4] = {-1, 1, 0, 2}; // the point of the same value as line 1, 2, 3
        for (int line = 1; line <= 3; ++line) {
            // Point 1 of each line is compared with the main series point of the same value,
            // positioned in the same rectangle.
            const auto level = c.pointPosition(rect, line, 1);
            const auto point = c.pointPosition(rect, 0, valueAt[line]);
            ASSERT_TRUE(level && point) << line;
            EXPECT_NEAR(level->y(), point->y(), 0.01) << line;
        }
    }
}

// Drawing a scan sends one "graphDrawn 0" notice and builds the side table. With Present false,
// DrawGraph leaves the chart as it was and sends no notice.
TEST_F(GraphDrawing, ScanSideTableAndTheNoticeAndNothingWithoutAGraph) {
    LanguageManager::LangText()[Txt::GraphPointNumber] = QStringLiteral("No.");
    LanguageManager::LangText()[Txt::GraphValue] = QStringLiteral("Value");
    MakeScan(0, {95, 50}, StyleBit::Line);
    // The log is created before the drawing so it records the drawing's notice.
    NoticeLog log;
    DrawGraph(Workspace::get().slot(0), false, false);
    EXPECT_EQ(log.count("graphDrawn 0"), 1);
    // The chart reads the scan's points from the point table: it keeps no copy of them.
    EXPECT_TRUE(Workspace::get().slot(0).Chart.series[0].points.empty());
    EXPECT_EQ(Main(Workspace::get().slot(0).Chart), (std::vector<std::string>{"0=95@N", "1=50@N"}));
    // One heading row and one row per value.
    ASSERT_EQ(Workspace::get().slot(0).GraphGrid.Rows(), 3);
    EXPECT_EQ(Workspace::get().slot(0).GraphGrid.Cell(Workspace::get().slot(0).GraphPts, 1, 1).text,
              QStringLiteral("95"));
    // The table cell takes the high-alarm background although the style word has no
    // colour-by-alarm bit.
    EXPECT_EQ(Workspace::get().slot(0).GraphGrid.Cell(Workspace::get().slot(0).GraphPts, 1, 1).back,
              HighAlarm);

    // No graph is present, so the drawing below must do nothing.
    Workspace::get().slot(0).GraphInfo.Present = false;
    // A drawing now would colour 95 as a high alarm.
    Workspace::get().slot(0).GraphInfo.Style |= StyleBit::ColorByAlarm;
    log.clear();
    DrawGraph(Workspace::get().slot(0), false, false);
    EXPECT_EQ(Main(Workspace::get().slot(0).Chart)[0], "0=95@N");
    EXPECT_TRUE(log.lines.empty());
}

// A recolouring after the thresholds change must give the same colours as a fresh drawing, both on
// the main series and on the side table's value cells.
TEST_F(GraphDrawing, ARecolouringAfterAThresholdChangeGivesWhatAFreshDrawingGives) {
    const struct {
        const char* name;
        bool scan;
        int32_t style;
    } cases[] = {
        {"area with marks", false, StyleBit::Area | StyleBit::ParamMarks | StyleBit::ColorByAlarm},
        {"line without batch split", false, StyleBit::Line | StyleBit::NoBatchSplit | StyleBit::ColorByAlarm},
        {"area without batch split, with marks", false,
         StyleBit::Area | StyleBit::NoBatchSplit | StyleBit::ParamMarks | StyleBit::ColorByAlarm},
        {"scan area", true, StyleBit::Area | StyleBit::ColorByAlarm},
    };
    for (const auto& c : cases) {
        if (c.scan)
            MakeScan(0, {95, 50, 15, 85, 5}, c.style);
        else
            MakeRange(0, c.style, {66000, PointHeader, 2, 1}, {85, PointHeaderParam, 3, 1});
        // The thresholds are set before every case's first drawing, because each case changes them
        // below.
        ConfigManager::CfgSingle()[CfgS::HighAlarm] = 90;
        ConfigManager::CfgSingle()[CfgS::LowWarning] = 20;
        DrawGraph(Workspace::get().slot(0), false, false);
        ConfigManager::CfgSingle()[CfgS::HighAlarm] = 99;  // 95 is no longer a high alarm
        ConfigManager::CfgSingle()[CfgS::LowWarning] = 55; // 50 becomes a low warning
        RecolorGraph(Workspace::get().slot(0));
        const std::vector<std::string> recoloured = Main(Workspace::get().slot(0).Chart);
        // A copy, taken before the fresh drawing rebuilds the table.
        const GraphGridRec table = Workspace::get().slot(0).GraphGrid;
        DrawGraph(Workspace::get().slot(0), false, false);
        EXPECT_EQ(recoloured, Main(Workspace::get().slot(0).Chart)) << c.name;
        ASSERT_EQ(table.Rows(), Workspace::get().slot(0).GraphGrid.Rows()) << c.name;
        const std::vector<GraphPt>& points = Workspace::get().slot(0).GraphPts;
        // Each row's value cell background from the recolouring is compared with the fresh
        // drawing's.
        for (int32_t r = 0; r < table.Rows(); ++r)
            EXPECT_EQ(table.Cell(points, r, 1).back,
                      Workspace::get().slot(0).GraphGrid.Cell(points, r, 1).back)
                << c.name;
    }
}

// A recolouring keeps the points the drawing chose for a scan, whatever the table holds meanwhile:
// a table that shrank under the chart (its last points read as gaps) does not turn the last value
// into a closing point.
TEST_F(GraphDrawing, RecolouringAScanKeepsItsValuesAndItsClosingPoint) {
    for (const int32_t style : {StyleBit::Line, StyleBit::Area}) {
        MakeScan(0, {95, 50, 15}, style);
        DrawGraph(Workspace::get().slot(0), false, false);
        const std::vector<std::string> drawn = Main(Workspace::get().slot(0).Chart);
        // The table shrinks below the drawn point count while the chart is unchanged.
        Workspace::get().slot(0).GraphPts.resize(2);
        RecolorGraph(Workspace::get().slot(0));
        // The chart reads a scan's values from the table, so the table is restored, without
        // drawing, before the compare. The chart's points and closing point still come from the
        // recolouring.
        MakeScan(0, {95, 50, 15}, style);
        EXPECT_EQ(Main(Workspace::get().slot(0).Chart), drawn) << style;
    }
}

} // namespace
