// A report saved with its data and opened again in a fresh editor shows what it showed before: its
// graphs' bars keep their heights, its grids every column, and a grid without headers shows its first
// row and column as values, not as grey header cells.
#include "platform/Chart.h"
#include "platform/ChartView.h"
#include "platform/Colors.h"
#include "platform/FlexGrid.h"
#include "report_fixture.h"
#include "reports/Report.h"

#include <QAbstractItemModel>
#include <QBrush>

using namespace ReportShared;

namespace {

class ReportReopenTest : public ReportTest::ReportFixture {
protected:
    // Saves the editor's report as RPD, closes the editor and opens the file in a new one.
    frmReport* saveAndReopen(frmReport* editor) {
        const QString file = folder.file(QStringLiteral("week.rpd"));
        files = {file};
        editor->imgTools_Click(13);
        delete editor;
        editor = open();
        files = {file};
        editor->imgTools_Click(10);
        return editor;
    }
};

TEST_F(ReportReopenTest, GraphsAndGridsShowAfterSaveAndOpenWhatTheyShowedBefore) {
    frmReport* editor = open();
    editor->imgTools_Click(4); // grid 0: with headers
    editor->imgTools_Click(4); // grid 1: without
    editor->imgTools_Click(5); // a graph
    for (int16_t g = 0; g < 2; ++g) {
        RptObject& grid = Report::get().RptObjs[1][KindGrid + g];
        grid.SrcTab = 0;
        grid.RowFrom = 1, grid.RowTo = 3, grid.ColFrom = 1, grid.ColTo = 4;
        grid.Width = 3000;
        if (g == 0) grid.Flags |= FlagGridHeaders;
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 4; ++c) Report::get().RptGridData[1][g][r][c] = 10.0f * r + c;
    }
    RptObject& graph = Report::get().RptObjs[1][KindGraph];
    graph.Mode = 1; // bars
    graph.GraphFlags = 0x10000;
    graph.PointLast = 3;
    const float readings[4] = {812, 820, 845, 830};
    for (int k = 0; k <= 3; ++k) {
        Report::get().RptGraphData[1][0][0][k] = readings[k];
        Report::get().RptGraphData[1][0][1][k] = static_cast<float>(k + 1);
    }
    graph.AxisMin = 650; // as the graph pane's copy gives it
    graph.AxisMax = 1014;
    editor->RptRefreshPage(false);

    editor = saveAndReopen(editor);
    ASSERT_EQ(Report::get().RptObjs[1][KindGraph].PointLast, 3);

    // The lowest bar has a height: the value axis starts below the lowest reading and ends above the
    // highest, on screen and in print (both draw from the record).
    const Chart& chart = editor->TChartRpt[0]->chart();
    EXPECT_LT(chart.leftAxis.minimum, 812);
    EXPECT_GT(chart.leftAxis.maximum, 845);

    for (int16_t g = 0; g < 2; ++g) {
        FlexGrid* grid = editor->MSHGridRpt[g];
        const int shift = g == 0 ? 1 : 0;
        ASSERT_EQ(grid->Cols(), 4 + shift);
        ASSERT_EQ(grid->Rows(), 3 + shift);
        EXPECT_EQ(grid->TextMatrix(shift, 3 + shift), QLocale().toString(14)) << g;
        // Every column as wide as the first, so that the last one stays inside the frame.
        int width = 0;
        for (int c = 0; c < grid->Cols(); ++c) {
            EXPECT_EQ(grid->ColWidth(c), grid->ColWidth(0)) << g << " column " << c;
            width += grid->ColWidth(c);
        }
        EXPECT_LE(width, Report::get().RptObjs[1][KindGrid + g].Width) << g;
    }
    // Without headers the first row and column are painted as values.
    const FlexGrid* plain = editor->MSHGridRpt[1];
    const FlexGrid* headed = editor->MSHGridRpt[0];
    const auto back = [](const FlexGrid* grid, int row, int col) {
        return grid->model()->index(row, col).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {2, 0}, {1, 1}})
        EXPECT_EQ(back(plain, row, col), Colors::FromBgr(plain->BackColor())) << row << "," << col;
    EXPECT_EQ(back(headed, 0, 2), Colors::FromBgr(headed->BackColorFixed()));
    EXPECT_NE(headed->BackColorFixed(), headed->BackColor());
}

} // namespace
