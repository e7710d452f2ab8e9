// Each graph keeps the marks of its own pop-up menu: after a tab switch the menu shows the shown
// graph's type and look, and its commands act on that graph from its own marks.
#include "datawindow/frmGrid_graphpane.h"
#include "graph_pane_fixture.h"
#include "graphs/GraphShared.h"
#include "platform/ChartView.h"

#include <QTabBar>

using namespace MainWindowTest;

namespace {

class GraphMarksTest : public GraphPaneTest {
protected:
    // A range graph of the selection of the slot's grid, as the grid-cell menu makes it.
    void rangeGraph(uint8_t slot) {
        FlexGrid* g = grid->MSHGridMain[slot];
        g->SetRow(1);
        g->SetCol(1);
        g->SetRowSel(3);
        g->SetColSel(2);
        Workspace::get().CurRow = 1;
        Workspace::get().CurCol = 1;
        grid->mnuGridCellPopUpGraph->trigger();
        ASSERT_TRUE(Workspace::get().slot(slot).GraphInfo.Present) << int(slot);
    }
    // Opens the chart's pop-up menu of the slot with a right click.
    void openGraphMenu(uint8_t slot) {
        ChartView* chart = grid->TChartMain[slot];
        const QPoint p(chart->width() / 2, chart->height() / 2);
        popups.clear();
        send(chart, QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        send(chart, QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
        ASSERT_FALSE(popups.empty());
        ASSERT_EQ(popups.back(), grid->graphPane->mnuGraphPopUp);
    }
    void showTab(int tab) {
        grid->atabGrids->setCurrentIndex(tab);
        ASSERT_EQ(Workspace::get().CurGridSlot, Workspace::get().TabSlot[static_cast<size_t>(tab)]);
    }
    // The type marked in the graph menu: L line, B bars, A area, S stair area.
    std::string typeShown() const {
        std::string s;
        if (grid->graphPane->mnuGraphPopUpTypeLine->isChecked()) s += 'L';
        if (grid->graphPane->mnuGraphPopUpTypeBars->isChecked()) s += 'B';
        if (grid->graphPane->mnuGraphPopUpTypeArea->isChecked()) s += 'A';
        if (grid->graphPane->mnuGraphPopUpTypeStairArea->isChecked()) s += 'S';
        return s;
    }
};

TEST_F(GraphMarksTest, TheMenuShowsAndActsOnTheGraphShown) {
    ASSERT_NO_FATAL_FAILURE(rangeGraph(0));
    ASSERT_NO_FATAL_FAILURE(openGraphMenu(0));
    grid->graphPane->mnuGraphPopUpTypeLine->trigger();
    grid->graphPane->mnuGraphPopUp3D->trigger();
    ASSERT_TRUE(Workspace::get().slot(0).Chart.view3D);

    // A second file in a second tab, its graph drawn as area without the 3-D look.
    std::vector<CellRec> stream;
    for (int line = 1; line <= 3; ++line) {
        stream.push_back(RS());
        for (int pos = 1; pos <= 4; ++pos) stream.push_back(V(static_cast<float>(100 * line + pos)));
    }
    const uint8_t second = OpenInFreeSlot(Workspace::get(), [&](FileSlot& fs) {
        Fill(fs.Index, stream);
        fs.FileInfo.Name = QStringLiteral("SECOND");
        fs.FileInfo.FromDisk = true;
        return true;
    });
    ASSERT_EQ(second, 1);
    ASSERT_NO_FATAL_FAILURE(showTab(1));
    ASSERT_NO_FATAL_FAILURE(rangeGraph(1));
    ASSERT_NO_FATAL_FAILURE(openGraphMenu(1));
    grid->graphPane->mnuGraphPopUpTypeArea->trigger();
    if (grid->graphPane->mnuGraphPopUp3D->isChecked()) grid->graphPane->mnuGraphPopUp3D->trigger();
    ASSERT_FALSE(Workspace::get().slot(1).Chart.view3D);
    ASSERT_EQ(Workspace::get().slot(1).Chart.series[0].kind, SeriesKind::Area);

    // Back on the first file: the menu shows its line type and its 3-D look.
    ASSERT_NO_FATAL_FAILURE(showTab(0));
    ASSERT_NO_FATAL_FAILURE(openGraphMenu(0));
    EXPECT_EQ(typeShown(), "L");
    EXPECT_TRUE(grid->graphPane->mnuGraphPopUp3D->isChecked());
    // The 3-D toggle turns this graph's look off, from its own mark.
    grid->graphPane->mnuGraphPopUp3D->trigger();
    EXPECT_FALSE(Workspace::get().slot(0).Chart.view3D);
    // Choosing area acts on this graph, although the other graph is area.
    grid->graphPane->mnuGraphPopUpTypeArea->trigger();
    EXPECT_EQ(Workspace::get().slot(0).Chart.series[0].kind, SeriesKind::Area);
    EXPECT_EQ(typeShown(), "A");

    // The second file's menu still shows its own marks, and its commands act on it.
    ASSERT_NO_FATAL_FAILURE(showTab(1));
    ASSERT_NO_FATAL_FAILURE(openGraphMenu(1));
    EXPECT_EQ(typeShown(), "A");
    EXPECT_FALSE(grid->graphPane->mnuGraphPopUp3D->isChecked());
    grid->graphPane->mnuGraphPopUp3D->trigger();
    EXPECT_TRUE(Workspace::get().slot(1).Chart.view3D);
    grid->graphPane->mnuGraphPopUpTypeLine->trigger();
    EXPECT_EQ(Workspace::get().slot(1).Chart.series[0].kind, SeriesKind::Line);
    EXPECT_EQ(Workspace::get().slot(0).Chart.series[0].kind, SeriesKind::Area)
        << "the other graph stays as it was";
}

} // namespace
