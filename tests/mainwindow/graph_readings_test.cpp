// Graphs of the readings a user selects: a line or a row one cell thick shows every reading joined
// and labelled, on screen and in its report copy; and a click on the mean or an alarm line, each
// drawn through its two ends, answers for the point at the position clicked; a graph refused names
// the reason the selection gives, whatever was counted last.
#include "core/LinkState.h"
#include "core/TextNumbers.h"
#include "data/GridStats.h"
#include "data/Workspace.h"
#include "graph_pane_fixture.h"
#include "graphs/GraphShared.h"
#include "platform/ChartView.h"
#include "reports/Report.h"
#include "reports/ReportContent.h"

#include <QTest>
#include <string>
#include <vector>

using namespace MainWindowTest;
using namespace GridShared;

namespace {

// The readings of the main series in order: their labels and whether a break stands between two
// of them.
struct Drawn {
    std::vector<std::string> labels;
    std::vector<double> values;
    bool joined = true;
};
Drawn ReadingsOf(const ChartSeries& main) {
    Drawn d;
    bool afterGap = false;
    for (int i = 0; i < main.count(); ++i) {
        const ChartPoint p = main.point(i);
        if (p.gap) {
            afterGap = true;
            continue;
        }
        if (afterGap && !d.values.empty()) d.joined = false;
        afterGap = false;
        d.labels.push_back(main.labelOf(i).toStdString());
        d.values.push_back(p.value);
    }
    return d;
}

TEST_F(GraphPaneTest, ALineOrARowOneCellThickIsDrawnJoinedAndCopiedWhole) {
    ConfigManager::CfgInt()[CfgI::RangeChartKind] = 1; // a line
    const struct {
        const char* name;
        int row1, col1, row2, col2;
        std::vector<double> values;
        std::vector<std::string> labels;
    } selections[] = {
        {"data line B", 1, 2, 5, 2, {21, 22, 23, 24, 25}, {"1", "2", "3", "4", "5"}},
        {"row 1", 1, 1, 1, 4, {11, 21, 31, 41}, {"1", "2", "3", "4"}},
    };
    for (const int16_t direction : {int16_t{1}, int16_t{2}}) { // traces by data lines, by positions
        ConfigManager::CfgInt()[CfgI::PlotDirection] = direction;
        for (const auto& s : selections) {
            SCOPED_TRACE(std::string(s.name) + (direction == 1 ? ", by lines" : ", by positions"));
            select(s.row1, s.col1, s.row2, s.col2);
            grid->mnuGridCellPopUpGraph->trigger();
            FileSlot& fs = Workspace::get().slot(0);
            ASSERT_TRUE(fs.GraphInfo.Present);
            const Drawn shown = ReadingsOf(fs.Chart.series[0]);
            EXPECT_EQ(shown.values, s.values);
            EXPECT_EQ(shown.labels, s.labels);
            EXPECT_TRUE(shown.joined) << "a line runs through every reading";

            // The copy a report pastes holds the same readings, joined and labelled alike.
            GraphShared::CopyGraph(fs);
            Report::get().RptGraphData[1][0] =
                Workspace::get().reportCopy.GraphPoints; // as a paste puts them
            const Chart report =
                ReportContent::BuildReportChart(Report::get(), Workspace::get().reportCopy.CopySource, 1, 0,
                                                8, ReportContent::ReadChartAlarms(true, true), false)
                    .chart;
            const Drawn copied = ReadingsOf(report.series[0]);
            EXPECT_EQ(copied.values, s.values);
            EXPECT_EQ(copied.labels, s.labels);
            EXPECT_TRUE(copied.joined);
        }
    }
}

TEST_F(GraphPaneTest, AClickOnTheMeanOrAnAlarmLineAnswersForThePointAtItsPosition) {
    ConfigManager::CfgInt()[CfgI::RangeChartKind] = 1;
    ConfigManager::CfgInt()[CfgI::PlotDirection] = 1;
    ConfigManager::SetCfgBits(CfgS::RangeStyle,
                              GraphShared::StyleBit::MeanLine | GraphShared::StyleBit::AlarmLines);
    ConfigManager::CfgSingle()[CfgS::LowAlarm] = 21.5f;
    ConfigManager::CfgSingle()[CfgS::HighAlarm] = 24.5f;
    select(1, 2, 5, 2); // data line B: 21 .. 25, mean 23
    grid->mnuGridCellPopUpGraph->trigger();
    const Chart& chart = Workspace::get().slot(0).Chart;
    ASSERT_EQ(chart.series[0].count(), 6) << "the line's gap and its five readings";
    ChartView* view = grid->TChartMain[0];
    const QRectF rect(view->rect());
    for (int line = 1; line <= 3; ++line) { // mean, low alarm, high alarm
        ASSERT_TRUE(chart.series[static_cast<size_t>(line)].active) << line;
        const std::optional<QPointF> level = chart.pointPosition(rect, line, 0);
        ASSERT_TRUE(level) << line;
        for (int j = 1; j <= 5; ++j) { // chart point j shows the reading of row j
            SCOPED_TRACE(testing::Message() << "line " << line << ", point " << j);
            const std::optional<QPointF> reading = chart.pointPosition(rect, 0, j);
            ASSERT_TRUE(reading);
            const QPoint at(qRound(reading->x()), qRound(level->y()));
            QTest::mouseClick(view, Qt::LeftButton, {}, at);
            EXPECT_EQ(Workspace::get().ChartClickPoint, j);
            EXPECT_EQ(view->toolTip(), QStringLiteral("(B,%1) : %2").arg(j).arg(20 + j));
            cells->SetRow(1);
            cells->SetCol(1);
            QTest::mouseDClick(view, Qt::LeftButton, {}, at);
            EXPECT_EQ(cells->ColSel(), 2);
            EXPECT_EQ(cells->RowSel(), j) << "the reading's cell";
        }
    }
}

// Readings converted to millimetres while an instrument in micrometres is linked: a graph of them is
// refused for that reason, not as readings of different units, even after the whole file (which holds
// both units) was counted last; readings of the two units are refused as such; unlinked, the
// millimetres are drawn.
TEST_F(GraphPaneTest, AGraphRefusedNamesTheReasonOfTheSelection) {
    auto& units = UnitManager::Units();
    units[0].ConvId = 3;
    units[0].Exponent = 0x86; // micrometres
    units[0].Name = QStringLiteral("Micrometre");
    units[1] = units[0];
    units[1].Exponent = 0x83; // millimetres
    units[1].Name = QStringLiteral("Millimetre");
    FileSlot& fs = Workspace::get().slot(0);
    for (CellRec& rec : fs.Cells)
        if (KindOf(rec) == ItemValue && rec.Value > 20 && rec.Value < 30) rec.Unit = 1; // data line B
    LinkState::Get().Connected = true;
    LinkState::Get().OneUnit = 0;
    UnitManager::CurUnit() = 0;
    const struct {
        const char* name;
        int row1, col1, row2, col2;
        bool linked;
        int refusal; // 0: drawn
    } cases[] = {
        {"two readings in millimetres, linked", 1, 2, 2, 2, true, Txt::ConvertedAwayNoGraph},
        {"micrometres and millimetres", 1, 1, 1, 2, true, Txt::MixedUnitsNoGraph},
        {"two readings in millimetres, unlinked", 1, 2, 2, 2, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkState::Get().Connected = c.linked;
        fs.GraphInfo.Present = false;
        select(c.row1, c.col1, c.row2, c.col2);
        // The tools panel's analyses count the whole file after the selection.
        ComputeSelectionStats(fs, 1, 1, cells->Rows() - 1, cells->Cols() - 1, StatValues, false);
        notices.clear();
        grid->mnuGridCellPopUpGraph->trigger();
        if (c.refusal == 0) {
            EXPECT_TRUE(notices.empty());
            EXPECT_TRUE(fs.GraphInfo.Present);
            continue;
        }
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].text, LanguageManager::LangText()[c.refusal]);
        EXPECT_FALSE(fs.GraphInfo.Present);
    }
}

} // namespace
