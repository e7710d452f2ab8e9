// The graph pane as a user works it: the cell menu's new trace and its titles, the first place of a
// pane, the mixed-units refusal, a scan graph from a double click, and the pane's edge zones, drags
// and pull back, none of which draws the graph again.
#include "NoticeLog.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "data/GridStats.h"
#include "data/GridStreams.h"
#include "datawindow/frmGrid.h"
#include "graph_pane_fixture.h"
#include "graphs/GraphPaneLayout.h"
#include "link/DevScript.h"
#include "mainwindow/frmConfigSoft.h"
#include "platform/ChartView.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/MdiFrame.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>

using namespace MainWindowTest;
using namespace GridShared;
using namespace GridStreams;

namespace {

TEST_F(GraphPaneTest, NewTraceFromTheCellMenuOverTheLowerHalfWithTheSelectionInItsTitle) {
    select(3, 2, 5, 4);
    rightClickAndNewTrace(4, 3);
    const GraphShared::GraphInfoRec& g = Workspace::get().slot(0).GraphInfo;
    ASSERT_TRUE(g.Present);
    EXPECT_FALSE(g.IsScan);
    EXPECT_EQ(g.Title, QStringLiteral("T140: B,3 - D,5"));
    EXPECT_EQ(std::vector<int32_t>({g.Row, g.Col, g.RowSel, g.ColSel}), std::vector<int32_t>({3, 2, 5, 4}));
    EXPECT_EQ(pane->geometry(), QRect(0, box->height() / 2, box->width(), box->height() / 2));
    EXPECT_TRUE(pane->isVisible() && pane->isEnabled());
    EXPECT_EQ(grid->lblGraphTitle[0]->text(), g.Title);
    // Three traces across the data lines, one per position, each a labelled gap and three readings;
    // headers are named by the column naming and points by the row naming, whatever the direction.
    const ChartSeries& main = Workspace::get().slot(0).Chart.series[0];
    ASSERT_EQ(main.count(), 12);
    EXPECT_TRUE(main.points[0].gap);
    EXPECT_EQ(main.labelOf(0), QStringLiteral("C"));
    EXPECT_EQ(main.points[1].value, 23);
    EXPECT_EQ(main.labelOf(1), QStringLiteral("2"));
    EXPECT_TRUE(grid->TChartMain[0]->isVisible());
    EXPECT_FALSE(grid->MSHGraphGrid[0]->isVisible());
    // The grid is back, its pane in the height the graph leaves.
    EXPECT_TRUE(cells->isVisible() && cells->isEnabled());
    EXPECT_NEAR(grid->picGrid[0]->height(), box->height() - pane->height(), 1);
    EXPECT_TRUE(Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpGraphCont->isEnabled());
    const char* tips[] = {"T120", "T121", "T122", "T123", "T126", "T134", "T135"};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(grid->imgGraphTools[k]->toolTip(), QString::fromLatin1(tips[k]));
        if (k <= 4) {
            EXPECT_TRUE(grid->imgGraphTools[k]->isVisible() && grid->imgGraphTools[k]->isEnabled()) << k;
        }
    }

    // Made from the other corner, the title names the corners as selected; the pane stays where the
    // user left it.
    pane->move(20, 30);
    const QSize size = pane->size();
    select(5, 4, 3, 2);
    rightClickAndNewTrace(3, 2);
    EXPECT_EQ(g.Title, QStringLiteral("T140: D,5 - B,3"));
    EXPECT_EQ(pane->geometry(), QRect(QPoint(20, 30), size));

    // Further traces: the selection appended to the title and the table.
    const int32_t before = g.PointCount;
    select(1, 1, 2, 1);
    Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpGraphCont->trigger();
    EXPECT_EQ(g.Title, QStringLiteral("T140: D,5 - B,3 + A,1 - A,2"));
    EXPECT_GT(g.PointCount, before);
    EXPECT_EQ(grid->lblGraphTitle[0]->text(), g.Title);
}

// The data window as it first opens is too low for half of it to hold a graph: the window grows
// within the main window so the first graph is laid out over the lower half, with its title strip
// and tools. The strip stays through the settings dialog's OK, and the pane follows the window as it
// grows.
// The keyboard stays where the user works: a new graph leaves it in the grid, not in the read-only
// statistics boxes (whose text it would highlight).
TEST_F(GraphPaneTest, ANewGraphLeavesTheKeyboardInTheGrid) {
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, centre(3, 2));
    ASSERT_EQ(QApplication::focusWidget(), cells);
    select(3, 2, 5, 4);
    rightClickAndNewTrace(4, 3);
    ASSERT_TRUE(Workspace::get().slot(0).GraphInfo.Present);
    EXPECT_EQ(QApplication::focusWidget(), cells)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    for (const QLineEdit* box : grid->txtStats)
        EXPECT_FALSE(box->hasSelectedText()) << box->text().toStdString();
}

TEST_F(GraphPaneTest, AFirstGraphInALowWindowIsLaidOutAndFollowsTheWindow) {
    QWidget* frame = grid->outer();
    frame->resize(frame->width(), Twips::toPx(4200));
    ASSERT_LT(Twips::fromPx(box->height()), 2 * GraphPaneLayout::SmallestHeight);
    select(1, 1, 4, 5);
    rightClickAndNewTrace(2, 2);
    ASSERT_TRUE(Workspace::get().slot(0).GraphInfo.Present);
    EXPECT_GE(Twips::fromPx(box->height()), 2 * GraphPaneLayout::SmallestHeight - 15);
    EXPECT_LE(frame->geometry().bottom(), frame->parentWidget()->height()) << "inside the main window";
    EXPECT_EQ(pane->geometry(), QRect(0, box->height() - pane->height(), box->width(), pane->height()));
    EXPECT_NEAR(pane->height(), box->height() / 2, 1);
    const auto laidOut = [this](const char* when) {
        ChartView* chart = grid->TChartMain[0];
        EXPECT_NEAR(Twips::fromPx(chart->height()), Twips::fromPx(pane->height()) - 700, 15) << when;
        EXPECT_NEAR(Twips::fromPx(chart->width()), Twips::fromPx(pane->width()) - 80, 15) << when;
        EXPECT_TRUE(grid->picGraphTools[0]->isVisible()) << when;
        EXPECT_EQ(grid->picGraphTools[0]->width(), pane->width()) << when;
        for (int k = 0; k < 7; ++k) {
            QLabel* icon = grid->imgGraphTools[k];
            EXPECT_TRUE(pane->rect().contains(icon->mapTo(pane, icon->rect().bottomRight()))) << when << k;
        }
    };
    laidOut("first graph");

    window->mnuConfigSoft->trigger();
    frmConfigSoft* settings = Forms::find<frmConfigSoft>();
    ASSERT_TRUE(settings);
    settings->xcmdOk_Click();
    laidOut("after the settings' OK");

    frame->resize(frame->size() + QSize(60, 80));
    EXPECT_EQ(pane->geometry(), QRect(0, box->height() - pane->height(), box->width(), pane->height()))
        << "still at the bottom edge, full width";
    laidOut("window grown");
}

TEST_F(GraphPaneTest, OneCellThatIsNoScanIsARangeGraphPlacedAsAFirstGraph) {
    select(2, 2, 2, 2);
    rightClickAndNewTrace(2, 2);
    const GraphShared::GraphInfoRec& g = Workspace::get().slot(0).GraphInfo;
    ASSERT_TRUE(g.Present);
    EXPECT_FALSE(g.IsScan);
    EXPECT_EQ(g.Title, QStringLiteral("T140: B,2 - B,2"));
    EXPECT_EQ(pane->geometry(), QRect(0, box->height() / 2, box->width(), box->height() / 2));
    ASSERT_EQ(Workspace::get().slot(0).Chart.series[0].count(), 2);
    EXPECT_EQ(Workspace::get().slot(0).Chart.series[0].points[1].value, 22);
}

TEST_F(GraphPaneTest, MixedUnitsShowOnlyTheMessage) {
    select(3, 2, 5, 4);
    rightClickAndNewTrace(4, 3);
    const QString title = Workspace::get().slot(0).GraphInfo.Title;
    const int32_t points = Workspace::get().slot(0).GraphInfo.PointCount;
    // Part of a block converted into another unit with the cell menu's Convert unit, then the whole
    // block drawn.
    SetUnit(0, 0, 1, 0);
    SetUnit(1, 0, 1, 1); // ten of unit 0
    UnitManager::CurUnit() = 1;
    select(1, 1, 2, 1);
    Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpUnit->trigger();
    select(1, 1, 3, 3);
    ASSERT_TRUE(Workspace::get().slot(0).MixedUnits);
    NoticeLog log;
    rightClickAndNewTrace(2, 2);
    ASSERT_EQ(notices.size(), 1u);
    const General::MessageRequest& m = notices[0];
    // A refusal: one button (no extra one), titled with what stands in the way.
    EXPECT_EQ(m.kind, General::MessageKind::Refused);
    EXPECT_EQ(m.title, QStringLiteral("T89"));
    EXPECT_EQ(m.text, QStringLiteral("T504"));
    EXPECT_TRUE(m.extraCaption.isEmpty());
    EXPECT_TRUE(cells->isVisible() && cells->isEnabled());
    EXPECT_EQ(Workspace::get().slot(0).GraphInfo.Title, title);
    EXPECT_EQ(Workspace::get().slot(0).GraphInfo.PointCount, points);
    EXPECT_EQ(log.count("graphDrawn 0"), 0);
}

// Readings converted into one unit while an instrument is linked are left out of the statistics and
// the graph (the display converts from the instrument's unit): the statistics boxes' tip and the
// graph's refusal say so, never that the readings hold different units. Readings in two units are
// told as such. Disconnected, the converted readings are counted and drawn.
TEST_F(GraphPaneTest, ReadingsConvertedAwayFromTheLinkedInstrumentsUnitAreToldAsSuch) {
    SetUnit(0, 0, 1, 0);
    SetUnit(1, 0, 1, 1); // ten of unit 0
    UnitManager::Units()[0].Name = QStringLiteral("um");
    UnitManager::Units()[1].Name = QStringLiteral("mm");
    LinkState::Get().Connected = true;
    LinkState::Get().OneUnit = 0;
    UnitManager::CurUnit() = 1; // the display converts
    const struct {
        const char* row;
        int convertedRows; // rows 1.. of column A converted into unit 1
        const char* title;
        const char* text;
        const char* tip;
    } rows[] = {
        {"readings in two units", 1, "T89", "T504", "T728"},
        {"three readings converted into one unit", 3, "T31", "T726", "T727"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        select(1, 1, r.convertedRows, 1);
        Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpUnit->trigger();
        select(1, 1, 3, 1);
        for (const QLineEdit* box : grid->txtStats) {
            EXPECT_EQ(box->text(), QStringLiteral("T89"));
            EXPECT_EQ(box->toolTip(), QString::fromLatin1(r.tip));
        }
        notices.clear();
        rightClickAndNewTrace(2, 1);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].kind, General::MessageKind::Refused);
        EXPECT_EQ(notices[0].title, QString::fromLatin1(r.title));
        EXPECT_EQ(notices[0].text, QString::fromLatin1(r.text));
        EXPECT_FALSE(Workspace::get().slot(0).GraphInfo.Present);
    }
    // Disconnected: the three readings of one unit count and draw.
    LinkState::Get().Connected = false;
    select(1, 1, 3, 1);
    EXPECT_EQ(grid->txtStats[5]->text(), QStringLiteral(" 3"));
    for (const QLineEdit* box : grid->txtStats) EXPECT_TRUE(box->toolTip().isEmpty());
    notices.clear();
    rightClickAndNewTrace(2, 1);
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(Workspace::get().slot(0).GraphInfo.Present);
}

TEST_F(GraphPaneTest, ADoubleClickOnAScanDrawsItWithItsSideTable) {
    select(6, 1, 6, 1);
    Workspace::get().CurRow = 6;
    Workspace::get().CurCol = 1;
    grid->MSHGridMain_DblClick(0);
    const GraphShared::GraphInfoRec& g = Workspace::get().slot(0).GraphInfo;
    ASSERT_TRUE(g.Present);
    EXPECT_TRUE(g.IsScan);
    EXPECT_EQ(g.Title, cells->TextMatrix(6, 1) + QStringLiteral(" (A,6)"));
    EXPECT_FALSE(Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpGraphCont->isEnabled());
    FlexGrid* table = grid->MSHGraphGrid[0];
    ASSERT_TRUE(table->isVisible());
    EXPECT_EQ(table->Rows(), 6);
    const ChartView* chart = grid->TChartMain[0];
    EXPECT_EQ(table->x(), chart->width() + Twips::toPx(30));
    EXPECT_EQ(chart->width(), pane->width() - Twips::toPx(1600));
    EXPECT_EQ(Workspace::get().slot(0).Chart.series[0].count(), 5);
}

TEST_F(GraphPaneTest, EdgeZonesAndThePointerOverThePaneAndItsTitle) {
    select(3, 2, 5, 4);
    rightClickAndNewTrace(4, 3);
    const float w = static_cast<float>(Twips::fromPx(pane->width()));
    const float h = static_cast<float>(Twips::fromPx(pane->height()));
    const struct {
        float x, y;
        uint8_t mode;
        Qt::CursorShape pointer;
    } cases[] = {
        {w - 180, 1000, 0, Qt::ArrowCursor},   {w - 179, 1000, 2, Qt::SizeHorCursor},
        {1000, h - 179, 3, Qt::SizeVerCursor}, {w - 100, h - 100, 1, Qt::SizeFDiagCursor},
        {1000, h - 180, 0, Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        grid->picGraph_MouseMove(0, 0, 0, c.x, c.y);
        EXPECT_EQ(Workspace::get().slot(0).GraphDragMode, c.mode) << c.x << ',' << c.y;
        EXPECT_EQ(pane->cursor().shape(), c.pointer) << c.x << ',' << c.y;
    }
    grid->lblGraphTitle_MouseMove(0, 0, 0, 50, 50);
    EXPECT_EQ(Workspace::get().slot(0).GraphDragMode, 4);
    EXPECT_EQ(pane->cursor().shape(), Qt::SizeAllCursor);
}

TEST_F(GraphPaneTest, DragsResizeAndMoveThePaneWithoutDrawingTheGraphAgain) {
    select(3, 2, 5, 4);
    rightClickAndNewTrace(4, 3);
    // Wide enough that the narrower drags below stay above the smallest laid-out pane, in a data
    // window kept inside the main window's area.
    pane->setGeometry(10, 20, std::max(box->width() / 2, Twips::toPx(8000)), box->height() / 2);
    NoticeLog log;
    const GraphShared::GraphPt* points = Workspace::get().slot(0).GraphPts.data();

    // The corner, the right edge and the bottom edge resize.
    QSize size = pane->size();
    drag(pane, QPoint(size.width() - 3, size.height() - 3), 40, 30);
    EXPECT_EQ(pane->size(), size + QSize(40, 30));
    size = pane->size();
    drag(pane, QPoint(size.width() - 3, size.height() / 2), -50, 25);
    EXPECT_EQ(pane->size(), size + QSize(-50, 0));
    size = pane->size();
    drag(pane, QPoint(size.width() / 2, size.height() - 3), 25, -35);
    EXPECT_EQ(pane->size(), size + QSize(0, -35));
    EXPECT_EQ(grid->TChartMain[0]->width(), pane->width() - Twips::toPx(80));

    // The body and the title move it; a press on the title brings it in front.
    QPoint at = pane->pos();
    drag(pane, QPoint(pane->width() / 2, pane->height() / 2), 30, 40);
    EXPECT_EQ(pane->pos(), at + QPoint(30, 40));
    grid->picGrid[0]->raise();
    at = pane->pos();
    drag(grid->lblGraphTitle[0], QPoint(20, 10), -15, 10);
    EXPECT_EQ(pane->pos(), at + QPoint(-15, 10));
    EXPECT_EQ(box->children().last(), pane);

    // The release pulls it back: above the container it comes to the top, past the right edge back
    // to it.
    drag(grid->lblGraphTitle[0], QPoint(20, 10), 0, -pane->y() - 200);
    EXPECT_EQ(pane->y(), 0);
    drag(pane, QPoint(pane->width() / 2, pane->height() / 2), box->width(), 0);
    EXPECT_NEAR(pane->x() + pane->width(), box->width(), 1);

    // A drag from the edge zone over the chart resizes too.
    size = pane->size();
    pane->move(0, 0);
    ChartView* chart = grid->TChartMain[0];
    drag(chart, QPoint(chart->width() - 4, chart->height() / 2), -60, 0);
    EXPECT_EQ(pane->size(), size + QSize(-60, 0));

    EXPECT_EQ(log.count("graphDrawn 0"), 0);
    EXPECT_EQ(Workspace::get().slot(0).GraphPts.data(), points);
}

TEST_F(GraphPaneTest, ALayoutRestoredGivesAPaneWiderThanSixteenBitTwips) {
    select(3, 2, 5, 4);
    rightClickAndNewTrace(4, 3);
    auto& rect = ConfigManager::CfgWinRect();
    rect[CfgR::GraphPaneLeft] = 150;
    rect[CfgR::GraphPaneTop] = 300;
    rect[CfgR::GraphPaneWidth] = 40000; // wider than a 16-bit size of twips reaches
    rect[CfgR::GraphPaneHeight] = 6000;
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpOpenOrg_Click();
    EXPECT_EQ(pane->geometry(), QRect(10, 20, Twips::toPx(40000), Twips::toPx(6000)));
    EXPECT_EQ(grid->TChartMain[0]->width(), Twips::toPx(40000 - 80));
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpSaveOrg_Click();
    EXPECT_EQ(rect[CfgR::GraphPaneWidth], 40005); // whole pixels
}

TEST_F(GraphPaneTest, NoMovesWhileTheWindowIsMaximised) {
    select(3, 2, 5, 4);
    rightClickAndNewTrace(4, 3);
    pane->setGeometry(10, 20, box->width() / 2, box->height() / 2);
    grid->outer()->showMaximized();
    QApplication::processEvents();
    const QRect before = pane->geometry();
    drag(pane, QPoint(pane->width() / 2, pane->height() / 2), 30, 40);
    drag(pane, QPoint(pane->width() - 3, pane->height() - 3), -40, -30);
    EXPECT_EQ(pane->geometry(), before);
}

TEST_F(GraphPaneTest, ATabSwitchShowsTheChartWithoutDrawingItAgainUnlessTheSlotNeedsIt) {
    select(3, 2, 5, 4);
    rightClickAndNewTrace(4, 3);
    Fill(1, {RS(), V(1), V(2)});
    Workspace::get().slot(1).FileInfo.Name = QStringLiteral("SECOND");
    ++Workspace::get().OpenGridCount;
    grid->AddGridTab(Workspace::get().slot(1));
    NoticeLog log;
    grid->atabGrids->setCurrentIndex(0);
    EXPECT_TRUE(pane->isVisible());
    grid->atabGrids->setCurrentIndex(1);
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(log.count("graphDrawn 0"), 0);

    Workspace::get().slot(0).FileInfo.NeedsRefresh = true;
    grid->atabGrids->setCurrentIndex(0);
    EXPECT_EQ(log.count("graphDrawn 0"), 1);
    EXPECT_TRUE(pane->isVisible());
}

} // namespace
