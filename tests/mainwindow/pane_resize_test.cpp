// The graph and grid panes of the data window through what a user does to the window around them:
// shrinking it to its least size and growing it back, a new graph afterwards, and the history or
// comment strip opened under an open graph. Both panes stay whole inside the container and neither
// hides the other.
#include "data/PaneLayout.h"
#include "datawindow/frmGrid_graphpane.h"
#include "graph_pane_fixture.h"
#include "graphs/GraphPaneLayout.h"
#include "platform/ChartLayout.h"
#include "platform/ChartView.h"
#include "platform/Twips.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <functional>

using namespace MainWindowTest;

namespace {

class PaneResizeTest : public GraphPaneTest {
protected:
    // The default desktop in a roomy main window, and a large desktop font on a small screen, where
    // the data window's container is too low for the smallest laid-out graph pane and a grid above it.
    struct Desktop {
        double points;
        QSize screen;
    };
    static constexpr Desktop desktops[] = {{9, {1400, 1000}}, {16, {1366, 768}}};
    void SetUp() override {}
    void TearDown() override {}
    void start(const Desktop& d) {
        QFont font = desktop;
        font.setPointSizeF(d.points);
        QApplication::setFont(font);
        Twips::SetFontPoints(d.points);
        GraphPaneTest::SetUp();
        window->resize(d.screen);
        QApplication::processEvents();
    }
    void stop() {
        GraphPaneTest::TearDown();
        QApplication::setFont(desktop);
        Twips::SetFontPoints(desktop.pointSizeF());
    }
    const QFont desktop = QApplication::font();

    // What is wrong with the panes of slot 0, or nothing: the graph pane lies inside the container,
    // stands in front of the grid pane, and leaves the grid pane showing rows above it.
    QStringList panesBroken() const {
        QStringList wrong;
        const QRect container = box->rect();
        const QRect graph = pane->geometry();
        const QRect gridPane = grid->picGrid[0]->geometry();
        if (!container.contains(graph))
            wrong << QStringLiteral("graph pane (%1,%2 %3x%4) passes the container (%5x%6)")
                         .arg(graph.x())
                         .arg(graph.y())
                         .arg(graph.width())
                         .arg(graph.height())
                         .arg(container.width())
                         .arg(container.height());
        const QRect chart = grid->TChartMain[0]->geometry();
        if (!pane->rect().contains(chart)) wrong << QStringLiteral("the chart passes its pane");
        for (int k = 0; k < GraphPaneLayout::IconCount; ++k)
            if (!pane->rect().contains(grid->imgGraphTools[k]->geometry()))
                wrong << QStringLiteral("graph icon %1 is cut off").arg(k);
        const int gridShown = std::min(gridPane.bottom(), graph.top()) - gridPane.top();
        // (unless the container is so low that the graph pane keeps only room for its chart: then
        // the grid keeps its header and two rows)
        if ((gridShown < Twips::toPx(GraphPaneLayout::GridRoom) - 2 &&
             graph.height() > Twips::toPx(GraphPaneLayout::ChartRoomHeight) + 2) ||
            gridShown < Twips::toPx(GraphPaneLayout::LeastGridRoom) - 2)
            wrong << QStringLiteral("the grid pane shows %1 px above the graph").arg(gridShown);
        const QList<QObject*> order = box->children();
        if (order.indexOf(pane) < order.indexOf(grid->picGrid[0]))
            wrong << QStringLiteral("the graph pane is behind the grid pane");
        return wrong;
    }
    void shrinkGrowAndGraph() {
        select(1, 1, 4, 5);
        rightClickAndNewTrace(2, 2);
        ASSERT_TRUE(pane->isVisible());
        EXPECT_TRUE(panesBroken().isEmpty()) << panesBroken().join(QLatin1Char('\n')).toStdString();

        QWidget* frame = grid->outer();
        const QSize roomy = frame->size();
        frame->resize(10, 10); // the window stops at its least size
        QApplication::processEvents();
        frame->resize(roomy);
        QApplication::processEvents();
        EXPECT_TRUE(panesBroken().isEmpty()) << "grown back\n"
                                             << panesBroken().join(QLatin1Char('\n')).toStdString();

        select(1, 1, 4, 5);
        rightClickAndNewTrace(2, 2);
        EXPECT_TRUE(panesBroken().isEmpty()) << "a new graph\n"
                                             << panesBroken().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(cells->isVisible());
        // (the grid keeps GridRoom, or its least rows where the container holds no more beside a
        // chart that reads)
        const int gridHeight = grid->picGrid[0]->height();
        EXPECT_TRUE(gridHeight > Twips::toPx(GraphPaneLayout::GridRoom) - 2 ||
                    (gridHeight > Twips::toPx(GraphPaneLayout::LeastGridRoom) - 2 &&
                     pane->height() <= Twips::toPx(GraphPaneLayout::ChartRoomHeight) + 2))
            << "grid pane " << gridHeight << " px over a graph pane of " << pane->height() << " px";
    }
    void stripUnderAGraph() {
        for (const int panel : {0, 2}) {
            SCOPED_TRACE(panel);
            select(1, 1, 4, 5);
            rightClickAndNewTrace(2, 2);
            const int titleBefore = grid->lblGraphTitle[0]->mapTo(box, QPoint()).y();
            QLabel* key = grid->lblPanel[panel];
            QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
            ASSERT_NE(Workspace::get().slot(0).FileInfo.ExtraMode, 0);
            EXPECT_TRUE(panesBroken().isEmpty()) << panesBroken().join(QLatin1Char('\n')).toStdString();
            const QRect strip = grid->txtExtraInfo->geometry();
            EXPECT_LE(pane->geometry().bottom(), strip.top()) << "the graph stands above the strip";
            EXPECT_LE(grid->lblGraphTitle[0]->mapTo(box, QPoint()).y(), titleBefore);
            Workspace::get().slot(0).FileInfo.ExtraMode = 0;
            grid->UpdateExtraInfo();
        }
    }
};

TEST_F(PaneResizeTest, ShrinkingAndGrowingTheWindowThenANewGraphKeepBothPanesWhole) {
    for (const Desktop& d : desktops) {
        SCOPED_TRACE(d.points);
        ASSERT_NO_FATAL_FAILURE(start(d));
        shrinkGrowAndGraph();
        stop();
    }
}

// The history strip (status panel 0) and the comment strip (panel 2), opened by a click with a graph
// open, take the container's bottom: the graph pane stays whole and in front, the grid above it.
TEST_F(PaneResizeTest, TheHistoryOrCommentStripUnderAnOpenGraphKeepsItsTitleAndIconsInView) {
    for (const Desktop& d : desktops) {
        SCOPED_TRACE(d.points);
        ASSERT_NO_FATAL_FAILURE(start(d));
        stripUnderAGraph();
        stop();
    }
}

// The first graph of a selection, made in a data window of the size it first opens at, on each screen
// and desktop font the click test walks: the window grows until the graph's half holds a readable
// pane or the window fills the main window's height, and the chart reads as a scale (several value
// labels) above its labels.
TEST_F(PaneResizeTest, TheFirstGraphOfASelectionReadsOnEveryScreen) {
    const Desktop screens[] = {{9, {1600, 1000}}, {12, {1600, 1000}}, {16, {1600, 1000}}, {16, {1366, 768}}};
    for (const Desktop& d : screens) {
        SCOPED_TRACE(QStringLiteral("%1 pt on %2x%3")
                         .arg(d.points)
                         .arg(d.screen.width())
                         .arg(d.screen.height())
                         .toStdString());
        ASSERT_NO_FATAL_FAILURE(start(d));
        // The size the data window opens at when no size of its own is kept.
        grid->setRectTwips(QRectF(0, 0, 12000, PaneLayout::LoadHeight));
        QApplication::processEvents();
        QWidget* frame = grid->outer();
        const QWidget* area = frame->parentWidget();
        select(1, 1, 5, 3);
        rightClickAndNewTrace(3, 2);
        ASSERT_TRUE(pane->isVisible());
        const ChartView* chart = grid->TChartMain[0];
        EXPECT_TRUE(QRect(QPoint(), area->size()).contains(frame->geometry())) << "inside the main window";
        EXPECT_TRUE(pane->height() >= Twips::toPx(GraphPaneLayout::ReadableHeight) - 2 ||
                    frame->height() >= area->height() - 2)
            << "pane " << pane->height() << " px, window " << frame->height() << " of " << area->height();
        const ChartDetail::Layout l =
            ChartDetail::MakeLayout(Workspace::get().slot(0).Chart, QRectF(chart->rect()));
        EXPECT_GE(l.ticks.size(), 3u) << "chart " << chart->height() << " px";
        EXPECT_GE(chart->height(), 6 * QFontMetricsF(l.valueFont).height())
            << "chart " << chart->height() << " px";
        EXPECT_TRUE(panesBroken().isEmpty()) << panesBroken().join(QLatin1Char('\n')).toStdString();
        stop();
    }
}

// A data window lower than a graph that reads over the grid's least rows scrolls its container in a
// frame of its own. Whatever opens under the grid, by whichever way (a graph, the history or comment
// strip, the window lowered under an open graph), the chart comes up whole in view, as high as its
// text's lines and a plot; closing the graph takes the scrolling away.
TEST_F(PaneResizeTest, AGraphInALowWindowComesUpInViewWhateverOpensUnderIt) {
    const auto graph = [this] {
        select(1, 1, 4, 5);
        rightClickAndNewTrace(2, 2);
    };
    const auto panel = [this](int k) {
        QLabel* key = grid->lblPanel[k];
        QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
    };
    struct Way {
        const char* what;
        std::function<void()> open;
        bool lowAfter; // the window is lowered after the graph opened
    };
    const Way ways[] = {
        {"a new graph", graph, false},
        {"the history strip under it",
         [&] {
             graph();
             panel(0);
         },
         false},
        {"the comment strip under it from the status row",
         [&] {
             graph();
             panel(2);
         },
         false},
        {"the comment strip under it from the tool icon",
         [&] {
             graph();
             grid->imgTools_Click(3);
         },
         false},
        {"the window lowered under the graph", graph, true},
    };
    for (const Desktop& d : desktops) {
        for (const Way& way : ways) {
            SCOPED_TRACE(QStringLiteral("%1 pt, %2").arg(d.points).arg(way.what).toStdString());
            ASSERT_NO_FATAL_FAILURE(start(d));
            // (the container's frame, and its bar)
            QWidget* frame = box->parentWidget();
            const QScrollBar* bar = frame->findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_TRUE(bar);
            // The main window as low as leaves the data window, filling its height, a container
            // that holds a pane that reads and the strip, but not the grid's least rows over them.
            QWidget* outer = grid->outer();
            const auto lower = [&] {
                const QWidget* area = outer->parentWidget();
                const int low =
                    outer->height() - frame->height() + Twips::toPx(GraphPaneLayout::ChartRoomHeight + 710);
                window->resize(window->width(), window->height() - area->height() + low);
                QApplication::processEvents();
                outer->setGeometry(0, 0, outer->width(), low);
                QApplication::processEvents();
            };
            if (!way.lowAfter) lower();
            way.open();
            if (way.lowAfter) lower();
            QApplication::processEvents();
            const ChartView* chart = grid->TChartMain[0];
            ASSERT_TRUE(chart->isVisible());
            QRect shown = chart->rect();
            for (const QWidget* f = chart->parentWidget(); f != outer; f = f->parentWidget())
                shown &= QRect(chart->mapFrom(f, QPoint()), f->size());
            EXPECT_TRUE(bar->isVisible());
            EXPECT_GE(shown.height(), 3 * chart->fontMetrics().height() + 60)
                << "the chart shows " << shown.height() << " of " << chart->height() << " px";
            EXPECT_TRUE(panesBroken().isEmpty()) << panesBroken().join(QLatin1Char('\n')).toStdString();
            if (Workspace::get().slot(0).FileInfo.ExtraMode != 0)
                EXPECT_TRUE(QRect(QPoint(), frame->size())
                                .contains(grid->txtExtraInfo->geometry().translated(box->pos())))
                    << "the strip in view";
            // The frame shows its foot, the bar's handle at its track's foot; scrolled up, the grid
            // pane shows its header and least rows above the graph.
            EXPECT_EQ(box->geometry().bottom(), frame->height() - 1);
            EXPECT_EQ(bar->value(), bar->maximum());
            const QRect gridPane = grid->picGrid[0]->geometry();
            EXPECT_GE(std::min(gridPane.bottom(), pane->y() - 1) - gridPane.top() + 1, grid->gridLeast(0))
                << "the grid pane above the graph";
            // Closed, the graph leaves the container the frame's height and the grid pane its room.
            grid->graphPane->mnuGraphPopUpClose_Click();
            QApplication::processEvents();
            EXPECT_EQ(box->height(), frame->height());
            EXPECT_FALSE(bar->isVisible());
            const int reserve =
                Twips::toPx(Workspace::get().slot(0).FileInfo.ExtraMode != 0 ? PaneLayout::StripReserve
                                                                             : PaneLayout::SideReserve);
            EXPECT_GE(grid->picGrid[0]->geometry().bottom() + 1, box->height() - reserve - 1)
                << "the grid pane ends at " << grid->picGrid[0]->geometry().bottom() + 1;
            stop();
        }
    }
}

} // namespace
