// The graph pane's commands as a user gives them: the chart's pop-up and its entries, the tool icons,
// the point tips and double clicks, the side table's copy, and the looks a command saves for the next
// start. The picture of the 3-D look in docs/ is made here.
#include "NoticeLog.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"
#include "data/GridStats.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "datawindow/frmGrid_graphpane.h"
#include "graph_pane_fixture.h"
#include "graphs/GraphShared.h"
#include "platform/ChartView.h"
#include "platform/Clipboard.h"
#include "platform/Forms.h"
#include "reports/Report.h"
#include "reports/ReportShared.h"
#include "tools/frmTools.h"

#include <QCheckBox>
#include <QDir>

using namespace MainWindowTest;

namespace {

// Fixture helpers that all work on slot 0: they find where a grid cell's reading is drawn on the
// chart, measure the 3-D look by its pixels, and build a scan graph for the side-table tests.
class GraphCommandsWindow : public GraphPaneTest {
protected:
    ChartView* chart() const { return grid->TChartMain[0]; }
    // Where a point of the main series is drawn in the chart's window.
    QPoint at(int32_t point) const {
        // Asks the slot's chart model, not the widget, where the point lies inside the view's
        // current rectangle. A point with no position records a failure and yields the origin, so
        // the test goes on with a click at (0,0).
        const std::optional<QPointF> p =
            Workspace::get().slot(0).Chart.pointPosition(QRectF(chart()->rect()), 0, point);
        EXPECT_TRUE(p) << point;
        return p.value_or(QPointF()).toPoint();
    }
    // The chart point showing the reading of a grid cell.
    int32_t pointFrom(int row, int col) const {
        using namespace GraphShared;
        // Checks every graph point of slot 0 in turn and maps it back to its source cell. Only
        // value points can match, so labels or other kinds sharing the cell are skipped.
        for (int32_t e = 0; e < static_cast<int32_t>(Workspace::get().slot(0).GraphPts.size()); ++e) {
            const GraphPt& pt = Workspace::get().slot(0).GraphPts[static_cast<size_t>(e)];
            const GridCell c = SourceCell(Workspace::get().slot(0).GraphInfo, pt, false);
            if (pt.Kind == PointValue && c.row == row && c.col == col)
                return PointOfEntry(Workspace::get().slot(0), e).value_or(-1);
        }
        // The result is -1 when no value point comes from the cell, and also when the matching
        // entry has no chart point; at() then records the failure.
        return -1;
    }
    // Grabs the chart as drawn and counts the pixels that exactly match the wall colour, so
    // anti-aliased edges are not counted. The flat look must give 0 for the count to prove
    // anything.
    int wallPixels() const {
        const QImage image = chart()->grab().toImage();
        const QRgb wall = QColor(0xE0, 0xDB, 0xD1).rgb();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == wall;
        return n;
    }
    // Puts both the selection and the current cell on row 6, column 1 before the double click,
    // because the double click reads the current cell from the workspace.
    void scanGraph() {
        select(6, 1, 6, 1);
        Workspace::get().CurRow = 6;
        Workspace::get().CurCol = 1;
        grid->MSHGridMain_DblClick(0);
        ASSERT_TRUE(Workspace::get().slot(0).GraphInfo.IsScan);
    }
};

// A range graph of rows 1 to 5 and columns 1 to 3, taken through the pop-up that a right click on
// a drawn point opens.
TEST_F(GraphCommandsWindow, ChartPopUpThreeDBarsAndCloseAsTheUserChoosesThem) {
    select(1, 1, 5, 3);
    rightClickAndNewTrace(2, 2);
    // The flat look must show no wall colour, so a count above zero later can only come from the
    // 3-D walls.
    ASSERT_EQ(wallPixels(), 0);
    const QPoint p = at(pointFrom(3, 2));
    send(chart(), QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
    send(chart(), QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
    // The fixture keeps each menu it pops up; the last one must be the chart's menu and not the
    // grid's.
    ASSERT_EQ(popups.back(), Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUp);
    EXPECT_FALSE(Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpByDev->isEnabled())
        << "no instrument linked";
    EXPECT_FALSE(Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUp3D->isChecked());

    Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUp3D->trigger();
    EXPECT_TRUE(Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUp3D->isChecked());
    EXPECT_TRUE(Workspace::get().slot(0).Chart.view3D);
    EXPECT_GT(wallPixels(), 0) << "the 3-D look draws its walls";

    Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpTypeBars->trigger();
    EXPECT_EQ(Workspace::get().slot(0).Chart.series[0].kind, SeriesKind::Bar);
    EXPECT_TRUE(Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpTypeBars->isChecked());
    EXPECT_FALSE(Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpTypeLine->isChecked());
    // The type entries act as a choice and not as a toggle, so choosing bars a second time leaves
    // bars chosen.
    Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpTypeBars->trigger();
    EXPECT_TRUE(Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpTypeBars->isChecked())
        << "the checked type stays";

    // What the commands saved comes back at the next start.
    ASSERT_TRUE(ConfigManager::SaveConfig());
    const int32_t saved30 = ConfigManager::CfgBits(CfgS::RangeStyle);
    ConfigManager::Reset();
    ConfigManager::LoadConfig();
    EXPECT_EQ(ConfigManager::CfgBits(CfgS::RangeStyle), saved30);
    EXPECT_NE(saved30 & GraphShared::StyleBit::View3D, 0);
    EXPECT_EQ(saved30 & GraphShared::StyleBit::TypeMask, GraphShared::StyleBit::Bars);
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::RangeChartKind], 3);

    // Close removes the graph from the slot and leaves the pane both hidden and disabled.
    Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpClose->trigger();
    EXPECT_FALSE(Workspace::get().slot(0).GraphInfo.Present);
    EXPECT_FALSE(pane->isVisible() || pane->isEnabled());
}

TEST_F(GraphCommandsWindow, ToolIconsFrameWhilePressedAndRunTheirCommand) {
    select(1, 1, 5, 3);
    rightClickAndNewTrace(2, 2);
    // The grid is raised over the pane and the pane gets a resize cursor, so the assertions below
    // can show that the icon restores both.
    grid->picGrid[0]->raise();
    pane->setCursor(Qt::SizeHorCursor);
    QLabel* zoomIn = grid->imgGraphTools[0];
    send(zoomIn, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(pane->cursor().shape(), Qt::ArrowCursor);
    send(zoomIn, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    // The icon is framed only while the button is down; the release removes the frame and runs one
    // zoom step.
    EXPECT_NE(zoomIn->frameStyle(), QFrame::NoFrame);
    send(zoomIn, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(zoomIn->frameStyle(), QFrame::NoFrame);
    EXPECT_EQ(Workspace::get().slot(0).GraphInfo.ZoomSteps, 1);
    EXPECT_TRUE(Workspace::get().slot(0).Chart.zoomed());
    // Qt keeps children in stacking order, so the pane being last means the command raised it back
    // over the grid.
    EXPECT_EQ(box->children().last(), pane);

    // Mean line on and off by its icon; an icon of another slot's strip does nothing but raise.
    grid->imgGraphTools_Click(4);
    EXPECT_TRUE(Workspace::get().slot(0).Chart.series[1].active);
    grid->imgGraphTools_Click(4);
    EXPECT_FALSE(Workspace::get().slot(0).Chart.series[1].active);
    grid->imgGraphTools_Click(7);
    EXPECT_EQ(Workspace::get().slot(0).GraphInfo.ZoomSteps, 1);
    // Icon 6 hides the pane.
    grid->imgGraphTools_Click(6);
    EXPECT_FALSE(pane->isVisible());
}

TEST_F(GraphCommandsWindow, PointTipsFollowTheClickAndGoBeyondEightPixels) {
    // Direction 1 must set the by-lines bit on the graph's style; the assertion below checks it
    // before the tip is read.
    ConfigManager::CfgInt()[CfgI::PlotDirection] = 1; // traces along the data lines
    select(1, 1, 5, 3);
    rightClickAndNewTrace(2, 2);
    ASSERT_NE(Workspace::get().slot(0).GraphInfo.Style & GraphShared::StyleBit::ByLines, 0);
    const int32_t point = pointFrom(5, 3);
    const QPoint p = at(point);
    QTest::mouseClick(chart(), Qt::LeftButton, {}, p);
    // The tip names the point's column letter and row, then its reading.
    EXPECT_EQ(chart()->toolTip(), QStringLiteral("(C,5) : 35"));
    EXPECT_EQ(Workspace::get().ChartClickPoint, point);

    // The offset (8,-8) lies about 11.3 pixels from the point and still keeps the tip, so the
    // limit holds for each axis on its own; 9 pixels down on one axis clears it.
    send(chart(), QEvent::MouseMove, p + QPoint(8, -8), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(chart()->toolTip().isEmpty());
    send(chart(), QEvent::MouseMove, p + QPoint(0, 9), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(chart()->toolTip().isEmpty());

    // A right press on another point moves the click's place, keeps the point and sets no tip.
    const QPoint q = at(pointFrom(2, 1));
    send(chart(), QEvent::MouseButtonPress, q, Qt::RightButton, Qt::RightButton);
    send(chart(), QEvent::MouseButtonRelease, q, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(Workspace::get().ChartClickPoint, point);
    EXPECT_EQ(Workspace::get().ChartClickX, q.x());
    EXPECT_EQ(Workspace::get().ChartClickY, q.y());
    EXPECT_TRUE(chart()->toolTip().isEmpty());
    EXPECT_EQ(popups.back(), Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUp);
    EXPECT_FALSE(Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpByDev->isEnabled());
    // The link flag is raised only for this direct mouse-down, so the enabled state of the
    // by-device entry is worked out again while linked. It is lowered at once so nothing after
    // this runs linked.
    LinkState::Get().Connected = true;
    grid->TChartMain_MouseDown(0, 2);
    LinkState::Get().Connected = false;
    EXPECT_TRUE(Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpByDev->isEnabled())
        << "while an instrument is linked";
}

TEST_F(GraphCommandsWindow, DoubleClickSelectsThePointsSourceCellAndTheOneAbove) {
    for (const int16_t direction : {1, 2}) {
        SCOPED_TRACE(direction);
        ConfigManager::CfgInt()[CfgI::PlotDirection] =
            direction; // along the data lines (&H8), then across them
        // The previous round scrolled the grid to row 5, so each round starts again from row 1.
        cells->SetTopRow(1);
        select(1, 1, 5, 4);
        rightClickAndNewTrace(2, 2);
        // A grid pane of about two rows, so that row 5 can come to the top.
        grid->ResizeGrid(0, 6000, 800);
        // A double click with no point clicked in this graph does nothing.
        select(1, 1, 1, 1);
        // No point has been clicked yet, so this double click must leave the single-cell selection
        // on row 1.
        QTest::mouseDClick(chart(), Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(cells->RowSel(), 1);
        const QPoint p = at(pointFrom(5, 3));
        QTest::mouseClick(chart(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(chart(), Qt::LeftButton, {}, p);
        // The point from row 5, column 3 selects rows 4 and 5 of that column. The grid then
        // scrolls so that row 5 is at the top, which the short pane makes necessary.
        EXPECT_EQ(cells->Col(), 3);
        EXPECT_EQ(cells->ColSel(), 3);
        EXPECT_EQ(cells->Row(), 4);
        EXPECT_EQ(cells->RowSel(), 5);
        EXPECT_EQ(cells->TopRow(), 5);
    }
    // Row 1 has no row above it: the selection stays on it.
    grid->TChartMain_PointClick(0, pointFrom(1, 2), 1, 0, 0);
    grid->TChartMain_DblClick(0);
    EXPECT_EQ(cells->Row(), 1);
    EXPECT_EQ(cells->RowSel(), 1);
}

TEST_F(GraphCommandsWindow, ScanDoubleClicksMeetTheSideTableRowOfThePoint) {
    scanGraph();
    FlexGrid* table = grid->MSHGraphGrid[0];
    // Scan points are named by their index alone, so the tip shows point 3 and its reading of 7.
    grid->TChartMain_PointClick(0, 3, 1, 0, 0);
    EXPECT_EQ(chart()->toolTip(), QStringLiteral("(3) : 7"));
    grid->TChartMain_DblClick(0);
    // As on the grid, the double click selects the point's row of the side table and the row above
    // it. The point's own row is 4 because the table shows point 3 there.
    EXPECT_EQ(table->Row(), 3);
    EXPECT_EQ(table->RowSel(), 4);
    EXPECT_EQ(table->TextMatrix(4, 0), QStringLiteral("3")) << "row 4 shows the clicked point";
    EXPECT_EQ(table->TextMatrix(4, 1), QStringLiteral("7"));

    // The side table's double click puts that row's point first on the label axis.
    table->SetRow(4);
    // The double click on table row 4 starts the label axis at point 3, the point that row shows.
    grid->MSHGraphGrid_DblClick(0);
    EXPECT_EQ(Workspace::get().slot(0).Chart.range(ChartAxisId::Bottom).min, 3);
}

TEST_F(GraphCommandsWindow, SideTableCopyFromItsPopUpPutsTheRowsOnTheClipboard) {
    scanGraph();
    FlexGrid* table = grid->MSHGraphGrid[0];
    table->SetRow(2);
    table->SetCol(1);
    table->SetRowSel(4);
    table->SetColSel(1);
    // A recolouring rewrites the table and keeps the selection.
    GraphShared::RecolorGraph(Workspace::get().slot(0));
    EXPECT_EQ(std::vector<int>({table->Row(), table->RowSel(), table->Col()}), std::vector<int>({2, 4, 1}));
    const QPoint p = table->viewport()->rect().center();
    send(table->viewport(), QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
    send(table->viewport(), QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(popups.back(), Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphGridPopUp);
    // The clipboard gets a known text first, so the expectation can only pass if the copy wrote to
    // it.
    Clipboard::SetText(QStringLiteral("earlier"));
    Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphGridPopUpCopy->trigger();
    // Three selected rows of one column give three lines, each ended by CR LF.
    EXPECT_EQ(Clipboard::GetText(), QStringLiteral("95\r\n40\r\n7\r\n"));
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.Kind, ReportShared::KindGrid);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.Caption, QStringLiteral("FIRST - Scan"));
    EXPECT_EQ(Workspace::get().reportCopy.InfoStats[5], 3);
}

TEST_F(GraphCommandsWindow, GraphCopyStagesTheSelectionStatisticsAndAMixedUnitsZero) {
    select(1, 1, 5, 3);
    rightClickAndNewTrace(2, 2);
    // One statistic holds the mixed-units text and one the no-value text; both must be staged as
    // 0. The preset 99 shows that the copy overwrites the staged value.
    Workspace::get().slot(0).SelStats[2] = UnitManager::MixedUnitsText();
    Workspace::get().slot(0).SelStats[3] = UnitManager::NoValueText();
    Workspace::get().reportCopy.InfoStats[2] = 99;
    Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpCopy->trigger();
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.Kind, ReportShared::KindGraph);
    EXPECT_EQ(Workspace::get().reportCopy.InfoStats[2], 0);
    EXPECT_EQ(Workspace::get().reportCopy.InfoStats[3], 0);
    // The mixed-units zero is staged quietly, with no notice raised.
    EXPECT_TRUE(notices.empty());
}

TEST_F(GraphCommandsWindow, AGraphOfMoreThan1001PointsIsCopiedInPartWithANotice) {
    scanGraph();
    auto& g = Workspace::get().slot(0).GraphInfo;
    // 1201 entries are made but only the first 1200 are filled as value points, and the point
    // count is set to 1200 to match. The graph is drawn again so that it holds them all before the
    // copy icon runs.
    Workspace::get().slot(0).GraphPts.assign(1201, GraphShared::GraphPt{});
    for (int32_t i = 0; i < 1200; ++i)
        Workspace::get().slot(0).GraphPts[static_cast<size_t>(i)] = {1, GraphShared::PointValue, 0, i};
    g.PointCount = 1200;
    GraphShared::DrawGraph(Workspace::get().slot(0), false, false);
    grid->imgGraphTools_Click(5);
    // The copy stops at point 1000 and raises exactly one notice.
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.PointLast, 1000);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, QStringLiteral("T144"));
}

// The 3-D look with grid lines, the mean line and the alarm lines, as docs/graph-3d.png shows it
// (written there when TARNOVISTA_DOCS_DIR names the folder).
TEST_F(GraphCommandsWindow, PictureOfTheThreeDLook) {
    using namespace ConfigManager;
    CfgSingle()[CfgS::LowAlarm] = 14; // alarm and warning limits
    CfgSingle()[CfgS::HighAlarm] = 42;
    CfgSingle()[CfgS::LowWarning] = 18;
    CfgSingle()[CfgS::HighWarning] = 38;
    // Zone colours (blue-green-red): low alarm blue, high alarm red, warnings orange, normal green;
    // a light blue background.
    const int32_t colours[] = {0xC04000, 0x2020D0, 0x30A0F0, 0x30A0F0};
    // The first four colour settings take the zone colours in the order of the array.
    for (int k = 0; k < 4; ++k) CfgColor()[k] = colours[k];
    CfgColor()[CfgC::GraphBackground] = 0xFFE4D6;
    CfgColor()[CfgC::Normal] = 0x30A030;
    // Every alarm box on the tools form is ticked, so the alarm-colour and alarm-line entries have
    // limits to show.
    for (QCheckBox* box : Forms::get<frmTools>(Workspace::get(), Report::get())->achkAlarm)
        box->setChecked(true);
    select(1, 1, 5, 4);
    rightClickAndNewTrace(2, 2);
    Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpTypeBars->trigger();
    // Each entry starts off on a new graph, so one trigger each turns it on; the checks below
    // confirm this on the chart model.
    for (QAction* a : {Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpColorAlarm,
                       Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUp3D,
                       Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpDivisionHor,
                       Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpDivisionVer,
                       Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpMean,
                       Forms::get<frmGrid>(Workspace::get())->graphPane->mnuGraphPopUpAlarms})
        a->trigger();
    const Chart& c = Workspace::get().slot(0).Chart;
    EXPECT_TRUE(c.view3D && c.leftAxis.gridVisible && c.bottomAxis.gridVisible);
    EXPECT_TRUE(c.series[1].active && c.series[2].active && c.series[3].active);
    // Rendering the model at a fixed size makes the picture independent of the window's size.
    const QImage picture = c.render(QSize(720, 400));
    EXPECT_FALSE(picture.isNull());
    const QString folder = qEnvironmentVariable("TARNOVISTA_DOCS_DIR");
    // The picture is written only when the variable names a folder, so a normal run leaves no file
    // behind.
    if (!folder.isEmpty()) {
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("graph-3d.png"))));
    }
}

} // namespace
