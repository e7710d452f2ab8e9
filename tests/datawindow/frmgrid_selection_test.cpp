// One rule for the selection on every path that shows a file's grid anew (a saved file opened, the
// selection sent to a report, the program settings' OK): the grid's selection, its marked cell, the
// cell the status row names and the statistics boxes agree.
#include "ExtrasWindow.h"
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "datawindow/frmGrid.h"
#include "mainwindow/frmConfigSoft.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "reports/frmReport.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <limits>

using namespace GridShared;
using namespace GridStreams;

namespace {

// Three lines of four readings: 11..14, 21..24, 31..34.
class SelectionAgreesTest : public ExtrasWindow::DataWindowTest {
protected:
    // Unit 0 is set to whole numbers with a range of minus to plus 100000, which holds every
    // reading from 11 to 34, so each cell's text parses with toInt in expectAgreement.
    void SetUp() override {
        UnitManager::Units()[0].Decimals = 0;
        UnitManager::Units()[0].Threshold = 99999999;
        UnitManager::Units()[0].Min = -100000;
        UnitManager::Units()[0].Max = 100000;
        UnitManager::Units()[0].InUse = true;
        folder.copyData(QStringLiteral("r0001"));
        std::vector<CellRec> stream;
        for (int line = 1; line <= 3; ++line) {
            stream.push_back(RS());
            for (int pos = 1; pos <= 4; ++pos) stream.push_back(V(static_cast<float>(10 * line + pos)));
        }
        Open(stream);
    }
    void TearDown() override {
        // The report path leaves an editor open, so it is deleted here before the base teardown
        // runs.
        if (frmReport* editor = Forms::find<frmReport>()) delete editor;
        ExtrasWindow::DataWindowTest::TearDown();
    }

    // The grid, its mark, the status row and the statistics boxes tell of the same cells.
    void expectAgreement(const char* path) const {
        const Workspace& ws = Workspace::get();
        FlexGrid* g = grid->MSHGridMain[ws.CurGridSlot];
        EXPECT_EQ(g->MarkRow(), ws.CurRow) << path << ": the marked cell is the current one";
        EXPECT_EQ(g->MarkCol(), ws.CurCol) << path;
        // Row and RowSel, like Col and ColSel, may come in either order when a block was dragged
        // up or to the left, so the block is normalised before the containment test and the
        // statistics loop use it.
        const int top = std::min(g->Row(), g->RowSel()), bottom = std::max(g->Row(), g->RowSel());
        const int left = std::min(g->Col(), g->ColSel()), right = std::max(g->Col(), g->ColSel());
        EXPECT_TRUE(ws.CurRow >= top && ws.CurRow <= bottom && ws.CurCol >= left && ws.CurCol <= right)
            << path << ": the marked cell lies in the selection";
        // This is the cell name the status row starts with, column first and then row, each
        // formatted as the status row formats it.
        const QString coords = QStringLiteral("(") + FormatIndexName(ws.CurCol, true) +
                               QStringLiteral(" , ") + FormatIndexName(ws.CurRow, false) +
                               QStringLiteral(")");
        EXPECT_TRUE(grid->lblPanel[0]->text().startsWith(coords))
            << path << ": " << grid->lblPanel[0]->text().toStdString() << " names " << coords.toStdString();
        // The count and the minimum are taken over the non-empty cells of the block. Columns hold
        // the lines, so the starting block B1 to C3 covers 21, 22, 23, 31, 32 and 33, which gives
        // a count of " 6" and a minimum of 21.
        int count = 0;
        int least = std::numeric_limits<int>::max();
        for (int row = top; row <= bottom; ++row)
            for (int col = left; col <= right; ++col) {
                const QString text = g->TextMatrix(row, col).trimmed();
                if (text.isEmpty()) continue;
                ++count;
                least = std::min(least, text.toInt());
            }
        EXPECT_EQ(grid->txtStats[5]->text(), QStringLiteral(" %1").arg(count)) << path << ": the count";
        EXPECT_EQ(grid->txtStats[0]->text(), QString::number(least)) << path << ": the minimum";
    }
};

TEST_F(SelectionAgreesTest, TheGridTheStatusRowAndTheStatisticsAgreeOnEveryPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Every dialog gets the same file. The four answers serve the save and the open in each of the
    // two opening paths.
    const QString file = dir.filePath(QStringLiteral("run.wxx"));
    TestSupport::FileDialogAnswers dialogs;
    dialogs.answers = {file, file, file, file};
    const struct {
        const char* path;
        std::function<void()> go;
        bool blockStays; // the block selected before stays selected
    } paths[] = {
        {"opening a saved file whose view starts at row 3",
         [&] {
             // Saved with its view scrolled to row 3, the block and the cell there forgotten.
             Workspace::get().slot(0).FileInfo.ViewTopRow = 3;
             // Saving and opening again puts the file in a second slot, and the assertion checks
             // that the newly opened slot 1 is the current one.
             grid->mnuGridFilePopUpSave->trigger();
             main->mnuFileDataOpen->trigger();
             ASSERT_EQ(Workspace::get().CurGridSlot, 1);
         },
         false},
        {"sending the selection to a report", [&] { clickOn(grid->imgTools[1]); }, true},
        {"OK in the program settings",
         [&] {
             main->mnuConfigSoft->trigger();
             frmConfigSoft* settings = Forms::find<frmConfigSoft>();
             ASSERT_TRUE(settings);
             settings->xcmdOk_Click();
         },
         true},
        {"opening a saved file with the data window closed",
         [&] {
             Workspace::get().slot(0).FileInfo.ViewTopRow = 2;
             grid->mnuGridFilePopUpSave->trigger();
             // Closing the data window destroys the form. The later open builds a new one, so grid
             // is looked up again before any further use.
             grid->imgClose_Click();
             ASSERT_FALSE(Forms::find<frmGrid>());
             main->mnuFileDataOpen->trigger();
             grid = Forms::find<frmGrid>();
             ASSERT_TRUE(grid);
             ASSERT_EQ(Workspace::get().OpenGridCount, 1);
         },
         false},
    };
    // Every path starts from the same state: no report editor, the first tab current, and the same
    // block with its marked cell.
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        if (frmReport* editor = Forms::find<frmReport>()) delete editor;
        grid->atabGrids->setCurrentIndex(0);
        ASSERT_EQ(Workspace::get().CurGridSlot, 0);
        FlexGrid* g = grid->MSHGridMain[0];
        // A block selected from B1 to C3, its cell C2 clicked.
        SelectBlock(g, 1, 2, 3, 3);
        g->MakeCurrent(2, 3);
        grid->MSHGridMain_EnterCell(0);
        expectAgreement("before");
        // Clearing the messages here means the check after the path counts only messages that the
        // path itself raised.
        messages.clear();

        p.go();
        expectAgreement(p.path);
        // On the paths that keep the block, the anchor and the far corner must be exactly the ones
        // set before. The opening paths may start with a new selection.
        if (p.blockStays) {
            EXPECT_EQ(g->Row(), 1);
            EXPECT_EQ(g->Col(), 2);
            EXPECT_EQ(g->RowSel(), 3);
            EXPECT_EQ(g->ColSel(), 3);
        }
        EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0].text.toStdString());
    }
}

} // namespace
