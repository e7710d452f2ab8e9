// The zone colour rule, the scan side table and the recolouring of a chart through the entry each
// point shows.
#include "NoticeLog.h"
#include "ZoneSettings.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "graphs/GraphShared.h"
#include "platform/Colors.h"

#include <gtest/gtest.h>

namespace {

using namespace GraphShared;

using namespace ZoneSettings;

class GraphColours : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace ConfigManager;
        ZoneSettings::Set();
        LanguageManager::LangText()[Txt::GraphPointNumber] = QStringLiteral("No.");
        LanguageManager::LangText()[Txt::GraphValue] = QStringLiteral("Value");
        // The zones marked: every limit enabled.
        ZoneSettings::SetMarks(0xF);
    }
};

TEST_F(GraphColours, ZoneRuleFirstZoneThatHoldsWins) {
    const struct {
        const char* name;
        uint8_t marks;
        float highAlarm, lowAlarm;
        float value;
        int32_t chart, table; // CfgC::Normal on the chart, CfgC::GridBackground in the side table
    } cases[] = {
        {"above high alarm", 0xF, 90, 10, 95, HighAlarm, HighAlarm},
        {"at high alarm", 0xF, 90, 10, 90, HighAlarm, HighAlarm},
        {"high warning", 0xF, 90, 10, 85, HighWarning, HighWarning},
        {"normal", 0xF, 90, 10, 50, Normal, GridBack},
        {"at low warning", 0xF, 90, 10, 20, LowWarning, LowWarning},
        {"at low alarm", 0xF, 90, 10, 10, LowAlarm, LowAlarm},
        {"below low alarm", 0xF, 90, 10, 5, LowAlarm, LowAlarm},
        {"high warning unmarked: the chart's normal colour in both", 0x7, 90, 10, 85, Normal, Normal},
        {"low alarm unmarked", 0xE, 90, 10, 5, Normal, Normal},
        {"overlapping limits: high alarm tested first", 0xF, 10, 50, 30, HighAlarm, HighAlarm},
    };
    for (const auto& c : cases) {
        ConfigManager::CfgSingle()[CfgS::LowAlarm] = c.lowAlarm;
        ConfigManager::CfgSingle()[CfgS::HighAlarm] = c.highAlarm;
        const ZoneRule rule = MakeZoneRule(c.marks);
        EXPECT_EQ(ZoneColour(rule, c.value, Normal), c.chart) << c.name;
        EXPECT_EQ(ZoneColour(rule, c.value, GridBack), c.table) << c.name;
    }
}

// The rows of a side table as "number|value|background" ("-" where the grid's own background stays).
std::vector<std::string> Rows(const GraphGridRec& grid, const std::vector<GraphPt>& points) {
    std::vector<std::string> rows;
    for (int32_t r = 0; r < grid.Rows(); ++r) {
        const GraphGridCell v = grid.Cell(points, r, 1);
        rows.push_back((grid.Cell(points, r, 0).text + '|' + v.text + '|' +
                        (v.back ? QString::number(*v.back, 16) : "-"))
                           .toStdString());
    }
    return rows;
}

void MakeScan(uint8_t slot, const std::vector<float>& values, int32_t style) {
    Workspace::get().slot(slot).GraphInfo.Present = true;
    Workspace::get().slot(slot).GraphInfo.IsScan = true;
    Workspace::get().slot(slot).GraphInfo.Style = style;
    Workspace::get().slot(slot).GraphInfo.PointCount = static_cast<int32_t>(values.size());
    Workspace::get().slot(slot).GraphPts.assign(values.size() + 1, GraphPt{});
    for (size_t k = 0; k < values.size(); ++k)
        Workspace::get().slot(slot).GraphPts[k] = GraphPt{values[k], PointValue, 0, static_cast<int32_t>(k)};
}

TEST_F(GraphColours, ScanSideTableListsEveryPointAsTheChartNumbersIt) {
    MakeScan(1, {95, 50, 15, 85}, StyleBit::Line);
    RecolorGraph(Workspace::get().slot(1));
    EXPECT_EQ(Rows(Workspace::get().slot(1).GraphGrid, Workspace::get().slot(1).GraphPts),
              (std::vector<std::string>{"No.|Value|-", "0|95|2", "1|50|131313", "2|15|3", "3|85|4"}));
}

TEST_F(GraphColours, SideTableShowsNoValueForAnEmptyEntryAndNothingForOtherKinds) {
    // Rows past the point table (a table that shrank under its side table) show nothing.
    GraphGridRec grid;
    const std::vector<GraphPt> points = {{15.5f, PointValue, 0, 0}, {7, PointHeader, 1, 1}, {}, {}};
    FillGraphGrid(grid, 5, MakeZoneRule(0xF), GridBack, QStringLiteral("----- "), {"a", "b"});
    EXPECT_EQ(Rows(grid, points), (std::vector<std::string>{"a|b|-", "0|15.5|3", "1||-", "2|----- |131313",
                                                            "3|----- |131313", "4||-"}));
}

// A chart as the drawing makes it of an area graph with batch split and bracketed parameters, points
// all white; entry by entry: 0 a plain header (a gap at the start), 1 and 2 values, 3 a header
// carrying 85 (a point, then its "[85]" gap), 4 a value, 5 a plain header (a drop to 0), 6 a value,
// 7 the closing empty entry (the closing point).
void MakeRangeGraph(uint8_t slot, int32_t style) {
    Workspace::get().slot(slot).GraphInfo.Present = true;
    Workspace::get().slot(slot).GraphInfo.Style = style;
    Workspace::get().slot(slot).GraphInfo.PointCount = 7;
    Workspace::get().slot(slot).GraphPts = {{66000, PointHeader, 1, 1}, {95, PointValue, 1, 1},
                                            {50, PointValue, 1, 2},     {85, PointHeaderParam, 2, 1},
                                            {5, PointValue, 2, 1},      {66000, PointHeader, 3, 1},
                                            {20, PointValue, 3, 1},     {}};
    Chart& chart = Workspace::get().slot(slot).Chart;
    chart.removeAllSeries();
    ChartSeries& main = chart.series[static_cast<size_t>(chart.addSeries(SeriesKind::Area))];
    main.addNull("A", 0);
    for (const auto& [value, entry] : std::vector<std::pair<double, int>>{{95, 1}, {50, 2}, {85, 3}})
        main.add(value, QString(), Qt::white, entry);
    main.addNull("[85]", 3);
    for (const auto& [value, entry] : std::vector<std::pair<double, int>>{{5, 4}, {0, 5}, {20, 6}, {0, 7}})
        main.add(value, QString(), Qt::white, entry);
    // Points that show no entry of the table stay as they are.
    main.add(1, QString(), Qt::white, -1);
    main.add(1, QString(), Qt::white, 99);
    ChartSeries& mean = chart.series[static_cast<size_t>(chart.addSeries(SeriesKind::Line))];
    mean.add(50, QString(), Qt::white);
}

std::vector<int32_t> Colours(const ChartSeries& series) {
    std::vector<int32_t> out;
    for (int i = 0; i < series.count(); ++i) {
        const ChartPoint p = series.point(i);
        out.push_back(p.color.isValid() ? Colors::ToBgr(p.color) : -1);
    }
    return out;
}

TEST_F(GraphColours, RecolouringGivesEachPointTheColourOfAFreshDrawing) {
    const int32_t white = 0xFFFFFF;
    MakeRangeGraph(3, StyleBit::Area | StyleBit::ParamMarks | StyleBit::ColorByAlarm);
    NoticeLog log;
    RecolorGraph(Workspace::get().slot(3));
    // The drop at the plain header takes the colour of the entry before it (5: low alarm); the
    // closing point the zone colour of the closing entry's 0.
    EXPECT_EQ(Colours(Workspace::get().slot(3).Chart.series[0]),
              (std::vector<int32_t>{-1, HighAlarm, Normal, HighWarning, -1, LowAlarm, LowAlarm, LowWarning,
                                    LowAlarm, white, white}));
    EXPECT_EQ(Colours(Workspace::get().slot(3).Chart.series[1]), std::vector<int32_t>{white});
    EXPECT_EQ(Colors::ToBgr(Workspace::get().slot(3).Chart.gradient.start), Background);
    EXPECT_EQ(log.count("graphRecoloured 3"), 1);
    // A range graph has no side table.
    EXPECT_EQ(Workspace::get().slot(3).GraphGrid.Rows(), 0);

    // The same chart after the limits and a mark changed: the high alarm moved above 95 and its check
    // box is cleared.
    ConfigManager::CfgSingle()[CfgS::HighAlarm] = 99;
    ZoneSettings::SetMarks(0xD);
    RecolorGraph(Workspace::get().slot(3));
    EXPECT_EQ(Colours(Workspace::get().slot(3).Chart.series[0]),
              (std::vector<int32_t>{-1, HighWarning, Normal, HighWarning, -1, LowAlarm, LowAlarm, LowWarning,
                                    LowAlarm, white, white}));
}

TEST_F(GraphColours, RecolouringWhenHeadersGaveNoPoint) {
    // No batch split on a line graph: the plain headers give no point, so the chart has fewer points
    // than the table has entries.
    MakeRangeGraph(0, StyleBit::Line | StyleBit::NoBatchSplit | StyleBit::ColorByAlarm);
    ChartSeries& main = Workspace::get().slot(0).Chart.series[0];
    main.clear();
    for (const auto& [value, entry] : std::vector<std::pair<double, int>>{{95, 1}, {50, 2}, {5, 4}, {20, 6}})
        main.add(value, QString(), Qt::white, entry);
    RecolorGraph(Workspace::get().slot(0));
    EXPECT_EQ(Colours(main), (std::vector<int32_t>{HighAlarm, Normal, LowAlarm, LowWarning}));
}

TEST_F(GraphColours, WithoutColourByAlarmEveryPointIsNormalWhileTheSideTableKeepsItsZones) {
    MakeRangeGraph(2, StyleBit::Area);
    RecolorGraph(Workspace::get().slot(2));
    const std::vector<int32_t> colours = Colours(Workspace::get().slot(2).Chart.series[0]);
    EXPECT_EQ(std::vector<int32_t>(colours.begin(), colours.begin() + 9),
              (std::vector<int32_t>{-1, Normal, Normal, Normal, -1, Normal, Normal, Normal, Normal}));

    MakeScan(4, {95, 50}, StyleBit::Line);
    RecolorGraph(Workspace::get().slot(4));
    EXPECT_EQ(Rows(Workspace::get().slot(4).GraphGrid, Workspace::get().slot(4).GraphPts),
              (std::vector<std::string>{"No.|Value|-", "0|95|2", "1|50|131313"}));
}

TEST_F(GraphColours, NothingChangesWithoutAGraph) {
    MakeRangeGraph(1, StyleBit::Area | StyleBit::ColorByAlarm);
    Workspace::get().slot(1).GraphInfo.Present = false;
    const std::vector<int32_t> before = Colours(Workspace::get().slot(1).Chart.series[0]);
    NoticeLog log;
    RecolorGraph(Workspace::get().slot(1));
    EXPECT_EQ(Colours(Workspace::get().slot(1).Chart.series[0]), before);
    EXPECT_NE(Colors::ToBgr(Workspace::get().slot(1).Chart.gradient.start), Background);
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
