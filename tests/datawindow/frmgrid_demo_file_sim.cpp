// The demo instrument's first file as a user reaches it (connected over the USB stand-in, opened from
// the file list) and works it with the mouse: a right click makes the clicked cell the one the status
// row names and the cell commands change, and a block drawn as a line keeps its traces apart and
// shows every reading.
#include "data/GridShared.h"
#include "datawindow/frmGrid.h"
#include "graphs/GraphShared.h"
#include "link/ConnectTestSupport.h"
#include "platform/Chart.h"
#include "platform/FlexGrid.h"
#include "platform/PopupMenu.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

using namespace ConnectTest;
using ConnectSequence::Outcome;

namespace {

class DemoFileTest : public ConnectSimFixture<int> { // over the USB stand-in
protected:
    void SetUp() override {
        ConnectSimFixture::SetUp();
        PopupMenu::SetHandler([this](QMenu* menu) { popups.push_back(menu); });
    }
    void TearDown() override {
        PopupMenu::SetHandler({});
        ConnectSimFixture::TearDown();
    }

    // The demo instrument linked and its first file (PANEL-A) open in the data window.
    void openDemoFile() {
        QFile file(QStringLiteral(TARNOVISTA_SOURCE_DIR "/sim/fixtures/demo.fixture"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_NO_FATAL_FAILURE(start(QString::fromUtf8(file.readAll())));
        useRealWindows();
        main->resize(1200, 900);
        main->show();
        grid = ConnectAndOpenFirstFile();
        ASSERT_TRUE(grid);
        slot = Workspace::get().CurGridSlot;
        ASSERT_EQ(Workspace::get().slot(slot).FileInfo.Name, QStringLiteral("PANEL-A"));
        // The demo shows its data lines as grid rows.
        ASSERT_TRUE(GridShared::IsGridRotated());
        cells = grid->MSHGridMain[slot];
        ASSERT_EQ(cells->TextMatrix(1, 1), QStringLiteral("812"));
        QApplication::setActiveWindow(main.get());
    }

    QPoint centre(int row, int col) const { return TestSupport::CellCentre(*cells, row, col); }
    QWidget* under(QPoint pos) const {
        QWidget* target = cells->childAt(pos);
        return target ? target : cells;
    }
    // Presses on one cell and releases on another, as a user selects a block.
    void drag(int row1, int col1, int row2, int col2) {
        const QPoint from = centre(row1, col1), to = centre(row2, col2);
        QWidget* target = under(from);
        QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(cells, from));
        QTest::mouseMove(target, target->mapFrom(cells, (from + to) / 2));
        QTest::mouseMove(target, target->mapFrom(cells, to));
        QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(cells, to));
    }
    void rightClick(int row, int col) {
        const QPoint pos = centre(row, col);
        QWidget* target = under(pos);
        QTest::mouseClick(target, Qt::RightButton, {}, target->mapFrom(cells, pos));
    }
    // The readings that carry a comment.
    std::vector<float> commented() const {
        std::vector<float> values;
        for (const auto& c : Workspace::get().slot(slot).Cells)
            if (c.Flags & GridShared::MarkComment) values.push_back(c.Value);
        return values;
    }

    std::vector<QMenu*> popups;
    frmGrid* grid = nullptr;
    FlexGrid* cells = nullptr;
    uint8_t slot = 0;
};

TEST_F(DemoFileTest, ARightClickMakesTheClickedCellTheOneShownAndChanged) {
    ASSERT_NO_FATAL_FAILURE(openDemoFile());
    // Line 1: 812 798 905 821 790; line 2: 640 655, a scan, 662 681; line 3: 955 948 930 897.
    const struct {
        const char* name;
        int row1, col1, row2, col2; // the block selected first
        int row, col;               // the cell right-clicked
        bool blockStays;
        const char* value; // what the cell shows, empty for an empty cell
    } cases[] = {
        {"inside a selection", 1, 1, 1, 5, 1, 4, true, "821"},
        {"outside a selection", 1, 1, 1, 5, 2, 2, false, "655"},
        {"an empty cell inside a selection", 2, 4, 3, 5, 3, 5, true, ""},
        {"an empty cell outside a selection", 1, 1, 1, 5, 3, 5, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drag(c.row1, c.col1, c.row2, c.col2);
        ASSERT_EQ(cells->RowSel(), c.row2);
        ASSERT_EQ(cells->ColSel(), c.col2);
        popups.clear();
        rightClick(c.row, c.col);

        // The status row names the clicked cell, the focus mark stands on it.
        const QString panel = grid->lblPanel[0]->text();
        EXPECT_TRUE(panel.startsWith(QStringLiteral("(%1 , %2)").arg(c.col).arg(c.row)))
            << panel.toStdString();
        if (*c.value) {
            EXPECT_TRUE(panel.contains(QStringLiteral(" = ") + QLatin1String(c.value)))
                << panel.toStdString();
        }
        EXPECT_EQ(cells->MarkRow(), c.row);
        EXPECT_EQ(cells->MarkCol(), c.col);
        EXPECT_TRUE(cells->hasFocus());
        // A block the cell lies in stays for the block commands; otherwise the cell is the selection.
        const bool block = cells->Row() == c.row1 && cells->Col() == c.col1 && cells->RowSel() == c.row2 &&
                           cells->ColSel() == c.col2;
        EXPECT_EQ(block, c.blockStays);
        if (!c.blockStays) {
            EXPECT_EQ(cells->Row(), c.row);
            EXPECT_EQ(cells->ColSel(), c.col);
        }
        EXPECT_EQ(popups.size(), *c.value ? 1u : 0u) << "the cell menu opens on a filled cell only";

        // The comment the user writes lands on that cell, and only there.
        const std::vector<float> before = commented();
        grid->mnuGridCellPopUpAddText->trigger();
        grid->txtExtraInfo->setPlainText(QStringLiteral("checked"));
        grid->imgGridKeys_Click(1);
        std::vector<float> expected = before;
        if (*c.value) expected.push_back(QString::fromLatin1(c.value).toFloat());
        std::vector<float> now = commented();
        std::sort(expected.begin(), expected.end());
        std::sort(now.begin(), now.end());
        EXPECT_EQ(now, expected);
    }
}

// The readings of the main series between its gaps, trace by trace.
std::vector<std::vector<double>> Traces(const ChartSeries& main) {
    std::vector<std::vector<double>> traces;
    bool open = false;
    for (int i = 0; i < main.count(); ++i) {
        const ChartPoint p = main.point(i);
        if (p.gap) {
            open = false;
            continue;
        }
        if (!open) traces.emplace_back();
        open = true;
        traces.back().push_back(p.value);
    }
    return traces;
}

TEST_F(DemoFileTest, ABlockDrawnAsALineKeepsItsTracesApartAndShowsEveryReading) {
    ASSERT_NO_FATAL_FAILURE(openDemoFile());
    ConfigManager::CfgInt[CfgI::RangeChartKind] = 1; // a line
    ConfigManager::CfgInt[CfgI::PlotDirection] = 2;  // a trace for each position
    FileSlot& fs = Workspace::get().slot(slot);

    // Positions 1 to 5 of the three lines; lines 1 to 3 carry a line parameter, positions 4 and 5
    // have none. The scan takes no point.
    drag(1, 1, 3, 5);
    grid->mnuGridCellPopUpGraph->trigger();
    ASSERT_TRUE(fs.GraphInfo.Present);
    const ChartSeries& main = fs.Chart.series[0];
    EXPECT_EQ(Traces(main), (std::vector<std::vector<double>>{
                                {812, 640, 955}, {798, 655, 948}, {905, 930}, {821, 662, 897}, {790, 681}}));
    // Every trace begins with a gap labelled with its name.
    std::vector<QString> gapLabels;
    for (int i = 0; i < main.count(); ++i)
        if (main.point(i).gap) gapLabels.push_back(main.labelOf(i));
    EXPECT_EQ(gapLabels.size(), 5u);

    // A reading alone in its trace (position 5 of lines 2 and 3 holds only 681) is drawn as a point.
    drag(2, 4, 3, 5);
    grid->mnuGridCellPopUpGraph->trigger();
    ASSERT_EQ(Traces(fs.Chart.series[0]), (std::vector<std::vector<double>>{{662, 897}, {681}}));
    const QRectF area(0, 0, 600, 400);
    const QImage drawn = fs.Chart.render(area.size().toSize());
    const int lone = fs.Chart.series[0].count() - 1;
    ASSERT_EQ(fs.Chart.series[0].point(lone).value, 681);
    const std::optional<QPointF> at = fs.Chart.pointPosition(area, 0, lone);
    ASSERT_TRUE(at);
    const ChartPoint point = fs.Chart.series[0].point(lone);
    const QColor colour = point.color.isValid() ? QColor(point.color) : QColor(fs.Chart.series[0].color);
    EXPECT_EQ(drawn.pixelColor(at->toPoint()), colour) << "the reading is visible";
}

} // namespace
