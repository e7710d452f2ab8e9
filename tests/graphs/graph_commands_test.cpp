// The graph pane's commands on a graph (style word, saved looks, type setting, chart), the point
// tips and source cells the chart's mouse reads, and the copies for the report editor.
#include "ZoneSettings.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "graphs/GraphCopyCodes.h"
#include "graphs/GraphShared.h"
#include "link/DevScript.h"
#include "platform/Colors.h"
#include "reports/ReportShared.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace GraphShared;
using ConfigManager::CfgBits;
using ConfigManager::CfgInt;

// Fixture for the command tests: each test starts from the fixture's zone settings, letter columns
// and numbered rows, and slot 0 as the current slot. It counts the workspace's graphDrawn signals
// in drawings, so a test can check whether a command rebuilt the chart or only changed it in
// place.
class GraphCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings below are set after ZoneSettings::Set(), so every test sees these values
        // whatever Set() leaves in them.
        ZoneSettings::Set();
        CfgInt()[CfgI::ColumnLabels] = 1; // columns by letters
        CfgInt()[CfgI::RowLabels] = 2;    // rows by numbers
        // Every helper and test here works on slot 0, and slot 0 is also made the current slot.
        Workspace::get().CurGridSlot = 0;
        // No decimals for unit 0: point tips and side-table texts show whole numbers. For example,
        // 12.5 shows as 12 and 13.5 as 14, as PointTipsRoundHalfToEven expects.
        UnitManager::Units()[0].Decimals = 0;
        // The text a cell without a value shows.
        UnitManager::NoValueText() = QStringLiteral("----- ");
        ZoneSettings::SetMarks(0xF);
        // The lambda captures this, so the connection is kept and dropped in TearDown. Otherwise a
        // signal sent during a later test would call into a destroyed fixture.
        drawn_ = QObject::connect(&Workspace::get(), &Workspace::graphDrawn, [this](int) { ++drawings; });
    }
    void TearDown() override { QObject::disconnect(drawn_); }
    // A drawn scan graph of these values.
    void scan(const std::vector<float>& values, int32_t style = StyleBit::Line) {
        // The record is reset to its defaults first, so no style, zoom or position from an earlier
        // case carries into this graph.
        GraphInfoRec& g = Workspace::get().slot(0).GraphInfo;
        g = GraphInfoRec{};
        g.Present = g.IsScan = true;
        g.Style = style;
        // PointCount counts only the values. The table holds one more entry, a default GraphPt, at
        // its end.
        g.PointCount = static_cast<int32_t>(values.size());
        // The extra entry stays default and ends the table. The loop below overwrites only the
        // first values.size() entries.
        Workspace::get().slot(0).GraphPts.assign(values.size() + 1, GraphPt{});
        // Each value becomes a PointValue with outer index 0 and inner index i, so entry i is the
        // scan's point number i.
        for (size_t i = 0; i < values.size(); ++i)
            Workspace::get().slot(0).GraphPts[i] = {values[i], PointValue, 0, static_cast<int32_t>(i)};
        // Drawing here means each test starts from a drawn chart and from the menu marks that
        // drawing sets.
        DrawGraph(Workspace::get().slot(0), false, false);
    }
    // A drawn range graph of one trace per outer index: a header, then (inner index, value) pairs.
    void range(const std::vector<std::pair<int32_t, std::vector<std::pair<int32_t, float>>>>& traces,
               int32_t style) {
        // Same reset as in scan(), but IsScan stays false, so this is a range graph.
        GraphInfoRec& g = Workspace::get().slot(0).GraphInfo;
        g = GraphInfoRec{};
        g.Present = true;
        g.Style = style;
        std::vector<GraphPt>& pts = Workspace::get().slot(0).GraphPts;
        // The table is rebuilt from nothing. Each trace adds one header plus one entry per cell,
        // and one closing entry follows all traces.
        pts.clear();
        for (const auto& [outer, cells] : traces) {
            // The header takes the trace's outer index and its first cell's inner index.
            // cells.front() requires every trace to have at least one cell.
            pts.push_back({66000, PointHeader, outer, cells.front().first});
            for (const auto& [inner, v] : cells) pts.push_back({v, PointValue, outer, inner});
        }
        // For {{2, {{1, 5}, {2, 50}}}, {3, {{1, 95}}}} the table becomes: header(2,1), 5, 50,
        // header(3,1), 95, then this closing entry.
        pts.push_back({});
        // PointCount leaves out the closing entry. In the example above, 6 entries give a
        // PointCount of 5.
        g.PointCount = static_cast<int32_t>(pts.size()) - 1;
        DrawGraph(Workspace::get().slot(0), false, false);
    }
    // The chart point that shows a table entry.
    static int32_t pointOf(int32_t entry) {
        // PointOfEntry gives no point for a table entry the chart does not show. The EXPECT then
        // fails with the entry number, and -1 is returned so the caller still gets an index.
        const std::optional<int32_t> p = PointOfEntry(Workspace::get().slot(0), entry);
        EXPECT_TRUE(p) << entry;
        return p.value_or(-1);
    }

    // Reset by tests right before the command under test, so the setup drawing is not counted.
    int drawings = 0;
    QMetaObject::Connection drawn_;
};

constexpr int32_t RangeStyle = StyleBit::Line | StyleBit::NoBatchSplit | StyleBit::ByLines; // 0x100C
// The saved range look (CfgS::RangeStyle) and saved scan look (CfgS::ScanStyle) that every case of
// the first test starts from.
constexpr int32_t Saved30 = StyleBit::Line, Saved31 = StyleBit::Bars;

// Each case rebuilds a fresh graph, runs one command, and then checks five results: the graph's
// style word, both saved looks, the range chart kind setting, a property of the chart, and how
// many times it was redrawn.
TEST_F(GraphCommands, EachCommandChangesStyleSavedLooksTypeSettingAndChart) {
    // style, cfg30, cfg31 and cfgInt10 are the expected values after the command. chart is a check
    // on the resulting Chart, and drawings is the expected count of graphDrawn signals the command
    // sends.
    const struct Case {
        const char* name;
        bool isScan;
        std::function<void()> before; // marks or words the case starts from
        std::function<void()> command;
        int32_t style, cfg30, cfg31;
        int16_t cfgInt10;
        std::function<bool(const Chart&)> chart;
        int drawings;
    } cases[] = {
        {"3-D on",
         false,
         {},
         [] { ToggleLook(Workspace::get().slot(0), LookOption::View3D); },
         RangeStyle | 0x10000,
         Saved30 | 0x10000,
         Saved31,
         0,
         [](const Chart& c) { return c.view3D; },
         0},
        {"3-D off", true,
         [] {
             // The 3-D mark starts checked, so the toggle turns 3-D off.
             Workspace::get().slot(0).GraphMenuChecks.View3D = true;
             // On a scan, turning 3-D off clears 0x10000 from the saved range look: cfg30 expects
             // plain Saved30 while the scan look stays Saved31. The "3-D on" case likewise saves
             // the bit in the range look.
             ConfigManager::SetCfgBits(CfgS::RangeStyle, Saved30 | 0x10000);
         },
         [] { ToggleLook(Workspace::get().slot(0), LookOption::View3D); }, StyleBit::Line, Saved30, Saved31,
         0, [](const Chart& c) { return !c.view3D; }, 0},
        {"alarm lines",
         false,
         {},
         [] { ToggleLook(Workspace::get().slot(0), LookOption::AlarmLines); },
         RangeStyle | 0x20000,
         Saved30,
         Saved31,
         0,
         [](const Chart& c) { return c.series[2].active && c.series[3].active; },
         0},
        {"colour by alarm, range",
         false,
         {},
         [] { ToggleLook(Workspace::get().slot(0), LookOption::ColorByAlarm); },
         RangeStyle | 0x40000,
         RangeStyle | 0x40000,
         Saved31,
         0,
         [](const Chart&) { return true; },
         0},
        {"colour by alarm, scan",
         true,
         {},
         [] { ToggleLook(Workspace::get().slot(0), LookOption::ColorByAlarm); },
         StyleBit::Line | 0x40000,
         Saved30,
         StyleBit::Line | 0x40000,
         0,
         [](const Chart&) { return true; },
         0},
        {"mean line off", true, [] { Workspace::get().slot(0).GraphMenuChecks.Mean = true; },
         [] { ToggleLook(Workspace::get().slot(0), LookOption::MeanLine); }, StyleBit::Line, Saved30, Saved31,
         0, [](const Chart& c) { return !c.series[1].active; }, 0},
        {"mean line on",
         true,
         {},
         [] { ToggleLook(Workspace::get().slot(0), LookOption::MeanLine); },
         StyleBit::Line | 0x80000,
         Saved30,
         Saved31,
         0,
         [](const Chart& c) { return c.series[1].active; },
         0},
        {"vertical grid lines, scan",
         true,
         {},
         [] { ToggleLook(Workspace::get().slot(0), LookOption::DivisionsVertical); },
         StyleBit::Line | 0x100000,
         Saved30 | 0x100000,
         Saved31,
         0,
         [](const Chart& c) { return c.bottomAxis.gridVisible; },
         0},
        {"horizontal grid lines",
         false,
         {},
         [] { ToggleLook(Workspace::get().slot(0), LookOption::DivisionsHorizontal); },
         RangeStyle | 0x200000,
         Saved30 | 0x200000,
         Saved31,
         0,
         [](const Chart& c) { return c.leftAxis.gridVisible; },
         0},
        {"invert label axis",
         false,
         {},
         [] { ToggleLook(Workspace::get().slot(0), LookOption::LabelAxisInverted); },
         RangeStyle | 0x8000,
         Saved30 | 0x8000,
         Saved31,
         0,
         [](const Chart& c) { return c.bottomAxis.inverted; },
         0},
        {"invert value axis, scan",
         true,
         {},
         [] { ToggleLook(Workspace::get().slot(0), LookOption::ValueAxisInverted); },
         StyleBit::Line | 0x4000,
         Saved30 | 0x4000,
         Saved31,
         0,
         [](const Chart& c) { return c.leftAxis.inverted; },
         0},
        // The range graph's word holds &H4, so the drawing marked it: the toggle splits again.
        {"batch split back",
         false,
         {},
         [] { ToggleLook(Workspace::get().slot(0), LookOption::NoBatchSplit); },
         RangeStyle & ~0x4,
         Saved30,
         Saved31,
         0,
         [](const Chart& c) { return c.series[0].point(0).gap; },
         1},
        {"bars",
         false,
         {},
         [] { ChooseGraphType(Workspace::get().slot(0), StyleBit::Bars); },
         (RangeStyle & ~0x3F80) | 0x2000,
         0x2000,
         Saved31,
         3,
         [](const Chart& c) { return c.series[0].kind == SeriesKind::Bar; },
         1},
        {"stair area on a scan",
         true,
         {},
         [] { ChooseGraphType(Workspace::get().slot(0), StyleBit::StairArea); },
         0x200,
         0x200,
         Saved31,
         4,
         [](const Chart& c) { return c.series[0].kind == SeriesKind::Area && c.series[0].stairs; },
         1},
        {"checked type does nothing",
         false,
         {},
         [] { ChooseGraphType(Workspace::get().slot(0), StyleBit::Line); },
         RangeStyle,
         Saved30,
         Saved31,
         0,
         [](const Chart& c) { return c.series[0].kind == SeriesKind::Line; },
         0},
        {"use as default drops &H4 and &H8",
         false,
         {},
         [] { UseLookAsDefault(Workspace::get().slot(0)); },
         RangeStyle,
         0x1000,
         Saved31,
         0,
         [](const Chart&) { return true; },
         0},
        {"use as default, scan", true, [] { Workspace::get().slot(0).GraphInfo.Style |= 0x10; },
         [] { UseLookAsDefault(Workspace::get().slot(0)); }, 0x1010, Saved30, 0x1000, 0,
         [](const Chart&) { return true; }, 0},
        {"look by instrument unlinked",
         false,
         {},
         [] { LookByInstrument(Workspace::get().slot(0)); },
         RangeStyle,
         Saved30,
         Saved31,
         0,
         [](const Chart&) { return true; },
         0},
    };
    // Every case starts from the same saved looks, chart kind and link state, because earlier
    // commands change them. For example, "bars" leaves the range look at 0x2000 and the chart kind
    // at 3.
    for (const Case& c : cases) {
        // Names the case in any failure message from this iteration.
        SCOPED_TRACE(c.name);
        ConfigManager::SetCfgBits(CfgS::RangeStyle, Saved30);
        ConfigManager::SetCfgBits(CfgS::ScanStyle, Saved31);
        // "bars" sets this to 3 and "stair area on a scan" sets it to 4. Without this reset, later
        // cases would start from those values.
        CfgInt()[CfgI::RangeChartKind] = 0;
        // Unlinked, "look by instrument" is expected to change neither the style word nor any
        // saved look.
        LinkState::Get().Connected = false;
        if (c.isScan)
            scan({5, 50, 95});
        else
            range({{2, {{1, 5}, {2, 50}}}, {3, {{1, 95}}}}, RangeStyle);
        // Line is marked as the current type, so "checked type does nothing" picks the already
        // checked type and expects no change and no redraw.
        Workspace::get().slot(0).GraphMenuChecks.TypeLine = true;
        // before runs after the drawing, so it can change marks or the style word that the drawing
        // set.
        if (c.before) c.before();
        // Counted from here, drawings holds only the command's redraws.
        drawings = 0;
        c.command();
        // The graph's own style word after the command.
        EXPECT_EQ(Workspace::get().slot(0).GraphInfo.Style, c.style);
        EXPECT_EQ(CfgBits(CfgS::RangeStyle), c.cfg30);
        EXPECT_EQ(CfgBits(CfgS::ScanStyle), c.cfg31);
        // Only the type choices change this setting in the cases above: bars to 3 and stair area
        // to 4.
        EXPECT_EQ(CfgInt()[CfgI::RangeChartKind], c.cfgInt10);
        EXPECT_TRUE(c.chart(Workspace::get().slot(0).Chart));
        // In these cases only the batch-split toggle and a changed graph type redraw once. Every
        // look toggle changes the chart without a redraw.
        EXPECT_EQ(drawings, c.drawings);
    }
}

// Choosing a type checks only that type's mark and saves its chart kind. Colour by alarm then
// recolours the points in place.
TEST_F(GraphCommands, TypeMarksAreExclusiveAndColourByAlarmRecolours) {
    // One trace, B: the header is entry 0, 5 is entry 1, and 50 is entry 2.
    range({{2, {{1, 5}, {2, 50}}}}, RangeStyle);
    Workspace::get().slot(0).GraphMenuChecks.TypeLine = true;
    // Line is the checked type, so choosing Area is a real change.
    ChooseGraphType(Workspace::get().slot(0), StyleBit::Area);
    EXPECT_TRUE(Workspace::get().slot(0).GraphMenuChecks.TypeArea);
    EXPECT_FALSE(Workspace::get().slot(0).GraphMenuChecks.TypeLine ||
                 Workspace::get().slot(0).GraphMenuChecks.TypeBars ||
                 Workspace::get().slot(0).GraphMenuChecks.TypeStairArea);
    // Area saves chart kind 2, where the earlier cases show 3 for bars and 4 for stair area.
    EXPECT_EQ(CfgInt()[CfgI::RangeChartKind], 2);
    ToggleLook(Workspace::get().slot(0), LookOption::ColorByAlarm);
    EXPECT_TRUE(Workspace::get().slot(0).GraphMenuChecks.ColorAlarm);
    // The reading 5 lies below the low alarm 10: its point takes the low-alarm colour.
    EXPECT_EQ(Workspace::get().slot(0).Chart.series[0].point(pointOf(1)).color,
              Colors::FromBgr(ZoneSettings::LowAlarm));
}

// Zoom steps move the bottom axis range and count in ZoomSteps; step 0 ends the zoom. Closing the
// graph clears Present but keeps the chart.
TEST_F(GraphCommands, ZoomChangesOnlyTheViewAndCloseOnlyOnce) {
    scan({5, 50, 95, 20, 40});
    // The unzoomed bottom range, compared against after zooming and after the reset.
    const ChartRange full = Workspace::get().slot(0).Chart.range(ChartAxisId::Bottom);
    drawings = 0;
    // Three steps in narrow the bottom range below the full width.
    for (int k = 0; k < 3; ++k) ZoomGraph(Workspace::get().slot(0), 1);
    EXPECT_LT(Workspace::get().slot(0).Chart.range(ChartAxisId::Bottom).max -
                  Workspace::get().slot(0).Chart.range(ChartAxisId::Bottom).min,
              full.max - full.min);
    // One step out: 3 − 1 = 2 steps.
    ZoomGraph(Workspace::get().slot(0), -1);
    EXPECT_EQ(Workspace::get().slot(0).GraphInfo.ZoomSteps, 2);
    ZoomGraph(Workspace::get().slot(0), 1);
    // Step 0 brings back the full range. ZoomSteps still reads 3, from the step in just before, as
    // the check below expects.
    ZoomGraph(Workspace::get().slot(0), 0);
    EXPECT_FALSE(Workspace::get().slot(0).Chart.zoomed());
    EXPECT_EQ(Workspace::get().slot(0).Chart.range(ChartAxisId::Bottom).max, full.max);
    EXPECT_EQ(Workspace::get().slot(0).GraphInfo.ZoomSteps, 3);
    EXPECT_EQ(drawings, 0) << "zooming never rebuilds the chart";
    // The first close reports true and clears Present. The second finds no graph present and
    // reports false.
    EXPECT_TRUE(CloseGraph(Workspace::get().slot(0)));
    EXPECT_FALSE(Workspace::get().slot(0).GraphInfo.Present);
    EXPECT_FALSE(CloseGraph(Workspace::get().slot(0)));
    EXPECT_EQ(Workspace::get().slot(0).Chart.series[0].count(), 5) << "the chart keeps its series";
}

// With no decimals, 12.5 rounds to 12 and 13.5 to 14, both to the even neighbour. The tip shows
// the index, then " : ", then the value.
TEST_F(GraphCommands, PointTipsRoundHalfToEvenAndNameTheIndexesByTheTraceDirection) {
    // In a scan, table entry i is point number i, so entry 3 holds 12.5 and entry 4 holds 13.5.
    scan({1, 2, 3, 12.5f, 13.5f});
    EXPECT_EQ(PointTip(Workspace::get().slot(0), pointOf(3), false), QStringLiteral("(3) : 12"));
    EXPECT_EQ(PointTip(Workspace::get().slot(0), pointOf(4), false), QStringLiteral("(4) : 14"));

    // Column C row 7: traces along the data lines (&H8) have the column as outer index.
    range({{3, {{7, 42}}}}, StyleBit::Line | StyleBit::NoBatchSplit | StyleBit::ByLines);
    // Entry 0 is the header, so entry 1 is the reading. The tip names the outer index before the
    // inner one, and the column is shown as a letter: (C,7).
    EXPECT_EQ(PointTip(Workspace::get().slot(0), pointOf(1), false), QStringLiteral("(C,7) : 42"));
    // Without &H8 the outer index is the row, so row 7 comes first: (7,C).
    range({{7, {{3, 42}}}}, StyleBit::Line | StyleBit::NoBatchSplit);
    EXPECT_EQ(PointTip(Workspace::get().slot(0), pointOf(1), false), QStringLiteral("(7,C) : 42"));
}

// Only chart points that show a PointValue entry map to a table entry. Drops, marks and the
// closing point map to none and have no tip.
TEST_F(GraphCommands, PointsThatShowNoEntryHaveNoTipAndNoSourceCell) {
    // An area split into traces: a drop between traces, a parameter mark and the closing point.
    GraphInfoRec& g = Workspace::get().slot(0).GraphInfo;
    g = GraphInfoRec{};
    g.Present = true;
    // An area without NoBatchSplit splits into traces. ParamMarks adds a mark for the
    // PointHeaderParam entry.
    g.Style = StyleBit::Area | StyleBit::ParamMarks;
    Workspace::get().slot(0).GraphPts = {{66000, PointHeader, 2, 1},
                                         {30, PointValue, 2, 1},
                                         {12, PointHeaderParam, 3, 1},
                                         {40, PointValue, 3, 1},
                                         {}};
    // Four entries before the closing entry, which PointCount leaves out.
    g.PointCount = 4;
    DrawGraph(Workspace::get().slot(0), false, false);
    const ChartSeries& main = Workspace::get().slot(0).Chart.series[0];
    int withEntry = 0;
    for (int32_t i = 0; i < main.count(); ++i) {
        // EntryOfPoint gives the table index a chart point shows, or nothing.
        const std::optional<int32_t> e = EntryOfPoint(Workspace::get().slot(0), i);
        if (e) {
            ++withEntry;
            // Every mapped point must show a value entry, never a header.
            EXPECT_EQ(Workspace::get().slot(0).GraphPts[static_cast<size_t>(*e)].Kind, PointValue);
        } else {
            EXPECT_TRUE(PointTip(Workspace::get().slot(0), i, false).isEmpty()) << i;
        }
    }
    // Only the two readings, 30 and 40, map to entries.
    EXPECT_EQ(withEntry, 2);
    EXPECT_GT(main.count(), 4) << "the drawing added points of its own";
    // An index past the last point, and a negative one, both map to nothing rather than failing.
    EXPECT_FALSE(EntryOfPoint(Workspace::get().slot(0), main.count()));
    EXPECT_FALSE(EntryOfPoint(Workspace::get().slot(0), -1));
}

// In every case the reading sits in grid column 3 and row 5. With &H8 (ByLines) the point's outer
// index is the column; without it, the row. Rotation swaps them again, so the column is the outer
// index exactly when ByLines and rotated differ.
TEST_F(GraphCommands, SourceCellIsTheSameGridCellWhateverDirectionAndRotation) {
    // The reading in grid column 3, row 5, as each direction and rotation numbers it.
    const struct {
        bool byLines, rotated;
        GraphPt pt;
    } cases[] = {{true, false, {1, PointValue, 3, 5}},
                 {false, false, {1, PointValue, 5, 3}},
                 {false, true, {1, PointValue, 3, 5}},
                 {true, true, {1, PointValue, 5, 3}}};
    for (const auto& c : cases) {
        // SourceCell reads only the style word from the record, so a default record with Style set
        // is enough.
        GraphInfoRec g;
        g.Style = c.byLines ? StyleBit::ByLines : 0;
        const GridCell cell = SourceCell(g, c.pt, c.rotated);
        EXPECT_EQ(cell.row, 5) << c.byLines << c.rotated;
        EXPECT_EQ(cell.col, 3) << c.byLines << c.rotated;
    }
}

// Any drawing resets the clicked point to -1, so no click on an earlier chart refers to the new
// one.
TEST_F(GraphCommands, ClickedPointIsForgottenByEveryDrawing) {
    scan({1, 2, 3});
    Workspace::get().ChartClickPoint = 2;
    DrawGraph(Workspace::get().slot(0), false, false);
    EXPECT_EQ(Workspace::get().ChartClickPoint, -1);
}

// ---- Copies ----

using namespace ReportShared;

// The range copy stages the selection, the file's name and date, and two arrays for the report
// editor, one entry per chart point: the values, and the codes of the labels under them.
TEST_F(GraphCommands, RangeCopyStagesValuesAndLabelCodesThatTheReportReadsBack) {
    Workspace::get().slot(0).FileInfo.Name = QStringLiteral("FILE");
    Workspace::get().slot(0).FileInfo.DateText = QStringLiteral("1.2.2026");
    // Traces B and AB (column 27), their readings in row 12; split into traces with an area.
    range({{2, {{12, 30}}}, {27, {{12, 40}}}}, StyleBit::Area);
    // The staged row and column range is taken from these four fields: Row/RowSel give 12..12 and
    // Col/ColSel give 2..27.
    Workspace::get().slot(0).GraphInfo.Row = 12;
    Workspace::get().slot(0).GraphInfo.RowSel = 12;
    Workspace::get().slot(0).GraphInfo.Col = 2;
    Workspace::get().slot(0).GraphInfo.ColSel = 27;
    // A caption from an earlier copy is already staged when CopyGraph runs.
    Workspace::get().reportCopy.CopySource.Caption = QStringLiteral("earlier");
    // 0 here. In the 1200-point scan below the result is 199.
    EXPECT_EQ(CopyGraph(Workspace::get().slot(0)), 0);
    const ChartSeries& main = Workspace::get().slot(0).Chart.series[0];
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.Kind, KindGraph);
    EXPECT_TRUE(Workspace::get().reportCopy.CopySource.Used);
    // Every chart point is staged, the closing point included.
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.PointLast, main.count() - 1);
    EXPECT_EQ(std::vector<int>({Workspace::get().reportCopy.CopySource.RowFrom,
                                Workspace::get().reportCopy.CopySource.RowTo,
                                Workspace::get().reportCopy.CopySource.ColFrom,
                                Workspace::get().reportCopy.CopySource.ColTo}),
              std::vector<int>({12, 12, 2, 27}));
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.SourceName, QStringLiteral("FILE"));
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.SourceDate, QStringLiteral("1.2.2026"));
    // The flag stays clear for this range copy. The scan copy below sets it.
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.Flags & FlagFromGraph, 0);
    // GraphPoints[0] holds the values and GraphPoints[1] the label codes, both indexed by chart
    // point.
    const auto& values = Workspace::get().reportCopy.GraphPoints[0];
    const auto& codes = Workspace::get().reportCopy.GraphPoints[1];
    // Point 0 is B's header, staged with B's label code.
    EXPECT_EQ(codes[0], 1000066.0f); // "B"
    // A numeric label is staged as its own number: row 12 as 12.
    EXPECT_EQ(codes[1], 12.0f);      // "12"
    EXPECT_EQ(values[1], 30.0f);
    // AB's header is chart point 2, after B's header and B's reading.
    EXPECT_EQ(codes[2], 1033346.0f); // "AB"
    EXPECT_EQ(GraphCopyCodes::DecodeLabel(codes[2]), QStringLiteral("AB"));
    EXPECT_EQ(values[3], 40.0f);
    // The closing point has no label: its value with a blank's code.
    const size_t closing = static_cast<size_t>(main.count() - 1);
    EXPECT_EQ(codes[closing], 1000032.0f);
    EXPECT_EQ(GraphCopyCodes::DecodeLabel(codes[closing]), QStringLiteral(" "));
}

// For each type the copy records a mode and graph flags. The last case shows that a style word
// with no type bit copies as an area (mode 3). Later parts check the bar settings, the item count,
// the look flags and the value axis ends.
TEST_F(GraphCommands, CopyRecordsTheSeriesSettingsAndLookTheDrawingApplied) {
    const struct {
        int32_t style;
        uint8_t mode;
        int32_t flags;
    } cases[] = {{StyleBit::Bars, 1, 0x10000},
                 {StyleBit::Line, 2, 0x8000},
                 {StyleBit::Area, 3, 0x4000},
                 {StyleBit::StairArea, 4, 0x4000 | 0x2000},
                 {StyleBit::BarJoin, 5, 0},
                 {StyleBit::FastLine, 6, 0},
                 {0, 3, 0x4000}};
    // Each case draws a fresh two-value scan of that type and copies it.
    for (const auto& c : cases) {
        scan({5, 50}, c.style);
        EXPECT_EQ(CopyGraph(Workspace::get().slot(0)), 0);
        EXPECT_EQ(Workspace::get().reportCopy.CopySource.Mode, c.mode) << c.style;
        EXPECT_EQ(Workspace::get().reportCopy.CopySource.GraphFlags, c.flags) << c.style;
    }
    // With unit 0 at no decimals this is the same value format the draw tests expect for 0
    // decimals.
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.UserText, QStringLiteral("#####"));
    scan({5, 50}, StyleBit::Bars);
    CopyGraph(Workspace::get().slot(0));
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.BarSetting, 2);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.BarValue, 0);
    scan({5, 50}, StyleBit::Line);
    // SwitchLook sets a look to the given state, where ToggleLook flips it. Five looks are set on,
    // one after another, before the copy.
    SwitchLook(Workspace::get().slot(0), LookOption::View3D, true);
    SwitchLook(Workspace::get().slot(0), LookOption::DivisionsVertical, true);
    SwitchLook(Workspace::get().slot(0), LookOption::DivisionsHorizontal, true);
    SwitchLook(Workspace::get().slot(0), LookOption::ValueAxisInverted, true);
    SwitchLook(Workspace::get().slot(0), LookOption::LabelAxisInverted, true);
    CopyGraph(Workspace::get().slot(0));
    // The two values of the scan.
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.Items, 2);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.GraphFlags,
              0x8000 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.BottomAxisA, 0);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.BottomAxisB, 0);
    // The axis ends are copied from the drawn chart's value axis, so the report gets the same
    // scale.
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.AxisMax,
              static_cast<float>(Workspace::get().slot(0).Chart.leftAxis.maximum));
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.AxisMin,
              static_cast<float>(Workspace::get().slot(0).Chart.leftAxis.minimum));
}

// Each scan copy starts from zeros, so a shorter copy leaves nothing of a longer one. At most 1001
// points, 0 to 1000, are staged.
TEST_F(GraphCommands, ScanCopiesKeepNothingOfAnEarlierCopyAndAtMost1001Points) {
    Workspace::get().slot(0).FileInfo.Name = QStringLiteral("FILE");
    std::vector<float> values(250);
    // Value i + 1 at index i keeps values and codes apart: index 249 holds value 250 and code 249.
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i + 1);
    scan(values);
    EXPECT_EQ(CopyGraph(Workspace::get().slot(0)), 0);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.RowFrom, 1);
    // The staged rows end at 100 although the scan has 250 points.
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.RowTo, 100);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.ColFrom, 1);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.ColTo, 1);
    // Yet all 250 points are staged.
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.PointLast, 249);
    EXPECT_NE(Workspace::get().reportCopy.CopySource.Flags & FlagFromGraph, 0);
    EXPECT_EQ(Workspace::get().reportCopy.GraphPoints[0][249], 250.0f);
    EXPECT_EQ(Workspace::get().reportCopy.GraphPoints[1][249], 249.0f) << "a scan point's code is its index";

    scan({7, 8, 9});
    CopyGraph(Workspace::get().slot(0));
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.PointLast, 2);
    EXPECT_EQ(Workspace::get().reportCopy.GraphPoints[0][2], 9.0f);
    // ASSERT stops at the first stale entry instead of reporting up to 998 failures per array.
    for (size_t i = 3; i <= 1000; ++i) {
        ASSERT_EQ(Workspace::get().reportCopy.GraphPoints[0][i], 0.0f) << i;
        ASSERT_EQ(Workspace::get().reportCopy.GraphPoints[1][i], 0.0f) << i;
    }

    std::vector<float> many(1200, 3.0f);
    scan(many);
    // 1200 − 1001 = 199, the count of points left out.
    EXPECT_EQ(CopyGraph(Workspace::get().slot(0)), 199);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.PointLast, 1000);
    // The last staged point is index 1000, with code 1000.
    EXPECT_EQ(Workspace::get().reportCopy.GraphPoints[1][1000], 1000.0f);
}

// The side table of a scan of these values (no value: the empty entry's text).
class SideTableStats : public GraphCommands {
protected:
    // Like scan() in the fixture, except that a missing value becomes a PointEmpty entry with
    // value 0.
    void table(const std::vector<std::optional<float>>& values) {
        GraphInfoRec& g = Workspace::get().slot(0).GraphInfo;
        g = GraphInfoRec{};
        g.Present = g.IsScan = true;
        g.Style = StyleBit::Line;
        g.PointCount = static_cast<int32_t>(values.size());
        Workspace::get().slot(0).GraphPts.assign(values.size() + 1, GraphPt{});
        for (size_t i = 0; i < values.size(); ++i)
            Workspace::get().slot(0).GraphPts[i] =
                values[i] ? GraphPt{*values[i], PointValue, 0, static_cast<int32_t>(i)}
                          : GraphPt{0, PointEmpty, 0, static_cast<int32_t>(i)};
        DrawGraph(Workspace::get().slot(0), false, false);
    }
    // stat reads InfoStats and alarm reads InfoAlarms, the arrays ComputeGraphGridStats stages.
    static float stat(int k) { return Workspace::get().reportCopy.InfoStats[static_cast<size_t>(k)]; }
    static float alarm(int k) { return Workspace::get().reportCopy.InfoAlarms[static_cast<size_t>(k)]; }
};

// Population statistics over the side table's rows. The expected values are traced from the inputs
// below.
TEST_F(SideTableStats, PopulationStatisticsRoundedHalfToEven) {
    // Min 2 and max 9. Mean 40 / 8 = 5. stat(3) is 7 = 9 − 2. The squared deviations sum to 32, so
    // the population variance is 32 / 8 = 4 and the deviation is 2. The count is 8.
    table({2, 4, 4, 4, 5, 5, 7, 9});
    // Rows 1 to 8: row 0 of the side table is its heading, so row r shows entry r − 1.
    ComputeGraphGridStats(Workspace::get().slot(0), 1, 8);
    EXPECT_EQ(stat(0), 2);
    EXPECT_EQ(stat(1), 9);
    EXPECT_EQ(stat(2), 5);
    EXPECT_EQ(stat(3), 7);
    EXPECT_EQ(stat(4), 2);
    EXPECT_EQ(stat(5), 8);
    // Mean 5 / 3 ≈ 1.6667 and population deviation √(0.6667 / 3) ≈ 0.4714, staged at three
    // decimals as 1.667 and 0.471.
    table({1, 2, 2});
    ComputeGraphGridStats(Workspace::get().slot(0), 1, 3);
    EXPECT_FLOAT_EQ(stat(2), 1.667f);
    EXPECT_FLOAT_EQ(stat(4), 0.471f);
}

// With only the low alarm at 10 in play, the readings 9, 10 and 11 give the counts below. The
// percentages are counts out of three at two decimals: 1 gives 33.33 and 2 gives 66.67.
TEST_F(SideTableStats, LowAlarmOnlyZoneCountsAndPercentages) {
    ConfigManager::CfgSingle()[CfgS::LowAlarm] = 10;
    ConfigManager::SetCfgBits(CfgS::AlarmEnables, 0x8000);
    table({9, 10, 11});
    ComputeGraphGridStats(Workspace::get().slot(0), 1, 3);
    const std::vector<float> counts = {alarm(0), alarm(1), alarm(2), alarm(3), alarm(4), alarm(5), alarm(6)};
    EXPECT_EQ(counts, std::vector<float>({1, 0, 1, 0, 2, 2, 3}));
    EXPECT_FLOAT_EQ(alarm(14), 66.67f);
    EXPECT_FLOAT_EQ(alarm(15), 66.67f);
    EXPECT_FLOAT_EQ(alarm(10), 33.33f);
    EXPECT_FLOAT_EQ(alarm(12), 33.33f);
    EXPECT_EQ(alarm(11), 0);
}

// With no value in any row, every statistic and every alarm count is staged as 0.
TEST_F(SideTableStats, RowsWithoutAValueStageZeros) {
    ConfigManager::SetCfgBits(CfgS::AlarmEnables, 0xF000);
    table({std::nullopt, std::nullopt});
    // A stale value left from an earlier copy must be overwritten, not kept.
    Workspace::get().reportCopy.InfoStats[0] = 77; // an earlier copy's
    ComputeGraphGridStats(Workspace::get().slot(0), 1, 2);
    for (int k = 0; k <= 5; ++k) EXPECT_EQ(stat(k), 0) << k;
    for (int k = 0; k <= 15; ++k) EXPECT_EQ(alarm(k), 0) << k;
}

// The selection runs from row 160 up to row 11, and from column 1 to column 0. The copy takes the
// top hundred rows, 11 to 110, but counts all 150 rows from 11 to 160.
TEST_F(SideTableStats, TableCopyOf150RowsTakesAHundredAndCountsAll) {
    Workspace::get().slot(0).FileInfo.Name = QStringLiteral("FILE");
    // The scan label joins the file name in the caption: "FILE - Scan".
    DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value = QStringLiteral("Scan");
    std::vector<std::optional<float>> values(160);
    // i % 7 repeats the values 0 to 6, so row r shows point r − 1 with value (r − 1) % 7.
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i % 7);
    table(values);
    // Made upwards: taken top to bottom.
    CopyGraphGrid(Workspace::get().slot(0), 160, 11, 1, 0);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.Kind, KindGrid);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.RowFrom, 11);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.RowTo, 110);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.ColFrom, 0);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.ColTo, 1);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.Caption, QStringLiteral("FILE - Scan"));
    EXPECT_NE(Workspace::get().reportCopy.CopySource.Flags & FlagFromGraph, 0);
    // 160 − 11 + 1 = 150 rows counted.
    EXPECT_EQ(stat(5), 150);
    EXPECT_EQ(Workspace::get().reportCopy.InfoVals[1], 90);
    // The clipboard text takes every selected row, one line each, starting from the top row.
    const QString text = GraphGridText(Workspace::get().slot(0), 160, 11, 1, 0);
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 150);
    // Row 11 shows point 10, whose value is 10 % 7 = 3.
    EXPECT_TRUE(text.startsWith(QStringLiteral("10\t3\r\n")));
}

// Empty cells, and a blank heading, show as three spaces. Rows 0 to 2 with columns 0 to 1 give the
// heading and two data rows.
TEST_F(SideTableStats, ClipboardTextMarksEmptyCells) {
    LanguageManager::LangText()[Txt::GraphPointNumber] = QStringLiteral("No.");
    // The value column's heading is empty, so the heading row ends in three spaces.
    LanguageManager::LangText()[Txt::GraphValue] = QString();
    table({1.5f, 2});
    // An entry of another kind shows nothing in its row.
    Workspace::get().slot(0).GraphPts[0].Kind = PointHeader;
    EXPECT_EQ(GraphGridText(Workspace::get().slot(0), 0, 2, 0, 1),
              QStringLiteral("No.\t   \r\n0\t   \r\n1\t2\r\n"));
    // Row 2 and column 1 only: the value of entry 1, with no point number and no heading.
    EXPECT_EQ(GraphGridText(Workspace::get().slot(0), 2, 2, 1, 1), QStringLiteral("2\r\n"));
}

} // namespace
