// The cell-extras strip as a user works it: the status panels and keys that switch it, the history
// following the arrow keys, comments typed, stored, deleted, saved and opened again, and the marks
// they leave on the grid.
#include "ExtrasWindow.h"
#include "core/ConfigManager.h"
#include "core/SettingNames.h"
#include "data/CellExtras.h"
#include "datawindow/frmGrid.h"
#include "link/DevScript.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <array>
#include <functional>

using namespace GridShared;
using namespace GridStreams;

namespace {

// Line 1: a marker, 10, a parameter, 20, 30; line 2: 40 (picture marked), 50.
class ExtrasStripTest : public ExtrasWindow::DataWindowTest {
protected:
    // The name tables are filled before Open, so the history built from the marker and the
    // parameter reads "Start" and "Speed: Fast" in the expected strips. Each RS() begins a line,
    // and a line is a grid column: cell (row, col) is position row of line col. So (2,1) holds 20
    // and (1,2) holds the picture-marked 40. The marker and the parameter take no cell.
    void SetUp() override {
        DevTables::Get().ParamName0[0] = QStringLiteral("Start");
        DevTables::Get().ParamName2[3] = QStringLiteral("Speed");
        DevTables::Get().ParamValueName[3][5] = QStringLiteral("Fast");
        Open({RS(), M0(3), V(10), P(0xFFF3, 21), V(20), V(30), RS(), V(40, MarkPicture), V(50)});
    }
};

TEST_F(ExtrasStripTest, TheStripOpensByPanelAndClosesByItsKey) {
    EXPECT_FALSE(grid->txtExtraInfo->isVisible());
    // History mode is panel 0, and it sets ExtraMode 1. Comment mode is panel 2 with ExtraMode 2,
    // and key 5 closes the strip to ExtraMode 0. A framed key shows the active mode: key 3 for
    // history, key 0 for comments.
    go(2, 1);
    panel(0);
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.ExtraMode, 1);
    ASSERT_TRUE(grid->txtExtraInfo->isVisible());
    for (QLabel* k : grid->imgGridKeys) EXPECT_TRUE(k->isVisible());
    EXPECT_NE(grid->imgGridKeys[3]->frameStyle(), QFrame::NoFrame) << "key 3 shows the history mode";
    EXPECT_EQ(grid->imgGridKeys[0]->frameStyle(), QFrame::NoFrame);
    const QRect box = grid->txtExtraInfo->geometry();
    // The strip's bottom edge must sit within one pixel of two pixels above the main picture's
    // bottom.
    EXPECT_NEAR(box.bottom() + 1, grid->picGridMain->height() - 2, 1) << "580 above the bottom, 550 high";
    EXPECT_LE(grid->picGrid[0]->geometry().bottom(), box.top()) << "the grid pane makes room for it";
    EXPECT_GT(grid->imgGridKeys[0]->x(), box.right());

    // Switching to comment mode on a cell without a comment shows the T77 text only as the strip's
    // hint. It leaves both the strip's text and ExtraText empty.
    panel(2);
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.ExtraMode, 2);
    EXPECT_NE(grid->imgGridKeys[0]->frameStyle(), QFrame::NoFrame);
    EXPECT_EQ(grid->imgGridKeys[3]->frameStyle(), QFrame::NoFrame);
    EXPECT_EQ(shown(), QStringLiteral("T77")) << "a cell without a comment";
    EXPECT_TRUE(strip().isEmpty()) << "the no-comment text is the empty strip's hint";
    EXPECT_TRUE(Workspace::get().slot(0).FileInfo.ExtraText.isEmpty());

    key(5);
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.ExtraMode, 0);
    EXPECT_FALSE(grid->txtExtraInfo->isVisible());
    EXPECT_FALSE(grid->imgGridKeys[0]->isVisible());
}

TEST_F(ExtrasStripTest, EachFileKeepsItsOwnStrip) {
    // A second file is set up by hand in slot 1. AddGridTab makes it current, as the assertion
    // checks. Tab switches then have to restore each slot's own ExtraMode, visibility and strip
    // text.
    Fill(1, {RS(), V(60)});
    Workspace::get().slot(1).FileInfo.Name = QStringLiteral("SECOND");
    ++Workspace::get().OpenGridCount;
    Workspace::get().TabSlot[1] = 1;
    grid->AddGridTab(Workspace::get().slot(1));
    ASSERT_EQ(Workspace::get().CurGridSlot, 1);
    go(1, 1);
    panel(2);
    EXPECT_EQ(shown(), QStringLiteral("T77"));
    grid->atabGrids->setCurrentIndex(0);
    ASSERT_EQ(Workspace::get().CurGridSlot, 0);
    EXPECT_FALSE(grid->txtExtraInfo->isVisible()) << "the first file has no strip";
    go(2, 1);
    panel(0);
    grid->atabGrids->setCurrentIndex(1);
    EXPECT_TRUE(grid->txtExtraInfo->isVisible());
    EXPECT_EQ(shown(), QStringLiteral("T77"));
    EXPECT_NE(grid->imgGridKeys[0]->frameStyle(), QFrame::NoFrame) << "the comment mode";
    grid->atabGrids->setCurrentIndex(0);
    // Back on the first file, its history strip stays as panel 0 left it at (2,1). That is the
    // marker's pair, then the parameter's pair.
    EXPECT_EQ(strip(), QStringLiteral("Start  (T90 0)  -  Speed: Fast  (T90 1)"));
    EXPECT_NE(grid->imgGridKeys[3]->frameStyle(), QFrame::NoFrame) << "the history mode";
}

TEST_F(ExtrasStripTest, InHistoryModeTheArrowKeysRefreshTheStrip) {
    // At (1,1) the history holds only the marker. Moving down to (2,1) passes the parameter, so
    // both pairs appear, and they are mirrored into ExtraText and HistoryPairs.
    go(1, 1);
    panel(0);
    EXPECT_EQ(strip(), QStringLiteral("Start  (T90 0)"));
    cells->setFocus();
    QTest::keyClick(cells, Qt::Key_Down);
    EXPECT_EQ(Workspace::get().CurRow, 2);
    EXPECT_EQ(strip(), QStringLiteral("Start  (T90 0)  -  Speed: Fast  (T90 1)"));
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.ExtraText, strip());
    EXPECT_EQ(Workspace::get().HistoryPairs[1], (GridShared::HistoryPair{"Speed", "Fast"}));
    QTest::keyClick(cells, Qt::Key_Right);
    EXPECT_EQ(strip(), QStringLiteral("T86")) << "line 2's first cell has no history";
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.ExtraText, QStringLiteral("T86"));
    EXPECT_TRUE(Workspace::get().HistoryPairs[0].Label.isEmpty());
    QTest::keyClick(cells, Qt::Key_Down);
    QTest::keyClick(cells, Qt::Key_Down);
    EXPECT_TRUE(cells->TextMatrix(Workspace::get().CurRow, Workspace::get().CurCol).isEmpty())
        << "past line 2's end";
    EXPECT_EQ(strip(), QStringLiteral("T86")) << "an empty cell leaves the strip";
}

TEST_F(ExtrasStripTest, KeyOneInHistoryModeStoresTheHistoryAsTheComment) {
    // Key 3 turns the comment strip into the read-only history at (3,1). Key 1 then stores that
    // history text as the cell's comment. Key 0 returns to an editable comment strip that now
    // shows the stored text.
    go(3, 1);
    panel(2);
    key(3);
    const QString history = QStringLiteral("Start  (T90 0)  -  Speed: Fast  (T90 1)");
    EXPECT_EQ(strip(), history);
    EXPECT_TRUE(grid->txtExtraInfo->isReadOnly());
    key(1);
    ASSERT_TRUE(record(3, 1).Flags & MarkComment);
    EXPECT_EQ(Workspace::get().slot(0).Comments[record(3, 1).CommentIdx], history);
    key(0);
    EXPECT_FALSE(grid->txtExtraInfo->isReadOnly()) << "the comment can be typed";
    EXPECT_EQ(strip(), history);
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.ExtraMode, 2);
}

TEST_F(ExtrasStripTest, ShowHistoryForThePairsLeavesACommentBeingTyped) {
    go(2, 1);
    panel(0);
    key(0);
    grid->txtExtraInfo->setPlainText(QStringLiteral("half typed"));
    // ShowHistory(false) refills the pair table from the current cell. The assertions show it
    // leaves the strip's text, half typed, untouched.
    grid->ShowHistory(false);
    EXPECT_EQ(strip(), QStringLiteral("half typed"));
    EXPECT_EQ(Workspace::get().HistoryPairs[0], (GridShared::HistoryPair{"$$1", "Start"}));
}

TEST_F(ExtrasStripTest, CommentMarksBySettingAndWhatTheirRemovalLeaves) {
    // CommentMark picks the mark a stored comment leaves: 0 bold, 1 italic, 2 the SpecialCells
    // background. Clearing the comment returns the cell to the Normal colour with no bold or
    // italic. The exception is the last case, where the cell also carries a picture and
    // PictureMark 0 keeps it bold.
    ConfigManager::CfgColor()[CfgC::SpecialCells] = 0x00FF00;
    ConfigManager::CfgColor()[CfgC::Normal] = 0x202020;
    ConfigManager::CfgInt()[CfgI::PictureMark] = 0; // pictures bold
    const struct {
        int16_t setting;
        int row, col;
        Look marked, cleared;
    } cases[] = {
        {0, 2, 1, {true, false, 0x202020}, {false, false, 0x202020}},
        {1, 2, 1, {false, true, 0x202020}, {false, false, 0x202020}},
        {2, 2, 1, {false, false, 0x00FF00}, {false, false, 0x202020}},
        {0, 1, 2, {true, false, 0x202020}, {true, false, 0x202020}}, // the bold picture mark stays
    };
    // The strip is opened in comment mode once. Each go() in the loop keeps it open, so key 1
    // stores and key 2 deletes on the cell just reached.
    go(1, 1);
    panel(2);
    key(0);
    for (const auto& c : cases) {
        ConfigManager::CfgInt()[CfgI::CommentMark] = c.setting;
        go(c.row, c.col);
        EXPECT_FALSE(look(c.row, c.col).italic);
        grid->txtExtraInfo->setPlainText(QStringLiteral("note"));
        key(1);
        const Look marked = look(c.row, c.col);
        EXPECT_EQ(marked.bold, c.marked.bold) << c.setting << "," << c.col;
        EXPECT_EQ(marked.italic, c.marked.italic) << c.setting << "," << c.col;
        EXPECT_EQ(marked.back, c.marked.back) << c.setting << "," << c.col;
        key(2);
        const Look cleared = look(c.row, c.col);
        EXPECT_EQ(cleared.bold, c.cleared.bold) << c.setting << "," << c.col;
        EXPECT_EQ(cleared.italic, c.cleared.italic) << c.setting << "," << c.col;
        EXPECT_EQ(cleared.back, c.cleared.back) << c.setting << "," << c.col;
        EXPECT_FALSE(record(c.row, c.col).Flags & MarkComment);
    }
    EXPECT_TRUE(record(1, 2).Flags & MarkPicture);
}

TEST_F(ExtrasStripTest, AFullCommentTableTellsTheUser) {
    // A comment count of 1000 makes the store refuse the new comment. The user gets one T71
    // message, and the cell gains neither the flag nor the mark.
    Workspace::get().slot(0).CommentCount = 1000;
    go(1, 1);
    panel(2);
    key(0);
    grid->txtExtraInfo->setPlainText(QStringLiteral("one too many"));
    key(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("T71"));
    EXPECT_FALSE(record(1, 1).Flags & MarkComment);
    EXPECT_FALSE(look(1, 1).bold);
}

TEST_F(ExtrasStripTest, KeyFourStrikesOutAndRestores) {
    go(2, 1);
    panel(2);
    // Key 4 toggles MarkStruck. The second press must leave Flags exactly ItemValue and keep the
    // reading 20, so striking never changes the value.
    key(4);
    EXPECT_TRUE(record(2, 1).Flags & MarkStruck);
    key(4);
    EXPECT_EQ(record(2, 1).Flags, ItemValue);
    EXPECT_EQ(record(2, 1).Value, 20.0f);
}

TEST_F(ExtrasStripTest, ACommentTypedStoredSavedAndOpenedAgainShowsOnTheSameCell) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("run.wxx"));
    TestSupport::FileDialogAnswers dialogs;
    // Two dialog answers are queued: the save dialog takes the first and the open dialog the
    // second, both naming the same file.
    dialogs.answers = {file, file};
    go(1, 2);
    panel(2);
    key(0);
    // selectAll makes the typed words replace whatever the strip held.
    grid->txtExtraInfo->selectAll();
    QTest::keyClicks(grid->txtExtraInfo, QStringLiteral("Rust at the weld"));
    key(1);
    Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpSave->trigger();
    ASSERT_TRUE(QFile::exists(file));
    // Opening the saved file puts it in slot 1 as the current grid. The strip and the bold mark on
    // (1,2) must therefore come from the file alone.
    main->mnuFileDataOpen->trigger();
    ASSERT_EQ(dialogs.requests.size(), 2u);
    ASSERT_EQ(Workspace::get().OpenGridCount, 2);
    ASSERT_EQ(Workspace::get().CurGridSlot, 1);
    go(1, 2);
    panel(2);
    EXPECT_EQ(strip(), QStringLiteral("Rust at the weld"));
    EXPECT_TRUE(look(1, 2).bold) << "the opened file marks the cell";
    FlexGrid* opened = grid->MSHGridMain[1];
    EXPECT_EQ(opened->TextMatrix(1, 2), cells->TextMatrix(1, 2));
}

// Every path to a new current cell brings the strip to it: the strip speaks of the cell the status
// row names.
TEST_F(ExtrasStripTest, TheStripFollowsTheCellTheStatusRowNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("run.wxx"));
    TestSupport::FileDialogAnswers dialogs;
    // The same answers serve the save and the reopen inside the first path.
    dialogs.answers = {file, file};
    go(1, 1);
    panel(2);
    key(0);
    grid->txtExtraInfo->setPlainText(QStringLiteral("Rust at the weld"));
    key(1);
    // The file is saved with the strip open on a cell without a comment.
    go(2, 1);
    EXPECT_EQ(shown(), QStringLiteral("T77"));
    const struct {
        const char* path;
        std::function<void()> reach;
    } paths[] = {
        {"opening the saved file (its view starts at the commented cell)",
         [&] {
             Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUpSave->trigger();
             main->mnuFileDataOpen->trigger();
             ASSERT_EQ(Workspace::get().CurGridSlot, 1);
         }},
        {"the arrow keys",
         [&] {
             // This path runs after the first, so the current grid is the reopened file in slot 1.
             // Up from (2,1) reaches the commented (1,1) there.
             FlexGrid* shown = grid->MSHGridMain[Workspace::get().CurGridSlot];
             go(2, 1);
             shown->setFocus();
             QTest::keyClick(shown, Qt::Key_Up);
         }},
    };
    for (const auto& p : paths) {
        p.reach();
        ASSERT_EQ(Workspace::get().CurRow, 1) << p.path;
        ASSERT_EQ(Workspace::get().CurCol, 1) << p.path;
        // Panel 2 reads T78 on a commented cell and T79 on one without a comment.
        EXPECT_EQ(grid->lblPanel[2]->text(), QStringLiteral("T78")) << p.path << ": the row says Comment";
        EXPECT_EQ(strip(), QStringLiteral("Rust at the weld")) << p.path;
        EXPECT_EQ(Workspace::get().slot(Workspace::get().CurGridSlot).FileInfo.ExtraText, strip()) << p.path;
    }
}

// Every way the comment strip is opened leaves it ready to type on the clicked cell of a selected
// block: the cursor in it, the no-comment text only its hint. What is typed is stored on that cell
// and the block stays selected with its statistics; nothing typed (Enter alone, the focus moved
// away) stores nothing, and the store key says why.
TEST_F(ExtrasStripTest, EveryWayToTheCommentStripTakesTypingAndStoresOnTheClickedCellOfTheBlock) {
    const struct {
        const char* path;
        // Every path first runs untyped on (2,2), which holds 50 and never gets a comment. It then
        // runs typed on its own cell, so each typed store lands on a cell no earlier path filled.
        int row, col; // the cell the comment is typed for (nothing is typed for cell B2 first)
        std::function<void()> open;
    } paths[] = {
        {"the cell menu's Add or edit comment", 1, 1,
         [this] {
             const QPoint at =
                 TestSupport::CellCentre(*cells, Workspace::get().CurRow, Workspace::get().CurCol);
             QTest::mouseClick(cells->viewport(), Qt::RightButton, {}, cells->viewport()->mapFrom(cells, at));
             grid->mnuGridCellPopUpAddText->trigger();
         }},
        {"the Comments tool icon", 2, 1, [this] { clickOn(grid->imgTools[3]); }},
        {"the status row's comment panel", 3, 1, [this] { panel(2); }},
        {"the strip's comment key after the history", 2, 2,
         [this] {
             panel(0);
             key(0);
         }},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(typed ? "typed" : "nothing typed");
            const int row = typed ? p.row : 2, col = typed ? p.col : 2;
            // Key 5 closes any strip left by the previous run, so each opening path starts from a
            // closed strip.
            key(5); // the strip closed, the grid has the keyboard
            // The block selected by the mouse, the cell clicked inside it.
            go(1, 1);
            // This copies what a mouse click inside a selected block leaves: the block (1,1) to
            // (3,2) selected, the clicked cell current in the grid and in the workspace.
            SelectBlock(cells, 1, 1, 3, 2);
            cells->MakeCurrent(row, col);
            Workspace::get().CurRow = static_cast<int16_t>(row);
            Workspace::get().CurCol = static_cast<int16_t>(col);
            cells->setFocus();
            // The block corners and the count statistic are kept to show later that opening the
            // strip and storing leave them alone. A count other than 1 proves a block, not a
            // single cell, is selected.
            const std::array<int, 4> block = {cells->Row(), cells->Col(), cells->RowSel(), cells->ColSel()};
            const QString count = grid->txtStats[5]->text();
            ASSERT_NE(count.trimmed(), QStringLiteral("1"));
            messages.clear();

            p.open();
            ASSERT_TRUE(grid->txtExtraInfo->isVisible());
            EXPECT_EQ(Workspace::get().slot(0).FileInfo.ExtraMode, 2);
            EXPECT_FALSE(grid->txtExtraInfo->isReadOnly());
            EXPECT_EQ(QApplication::focusWidget(), grid->txtExtraInfo) << "the cursor is in the strip";
            EXPECT_TRUE(strip().isEmpty());
            EXPECT_EQ(shown(), QStringLiteral("T77"));
            // The keystrokes go to whichever widget holds the focus. What lands in the strip
            // therefore depends on the opening path having put the cursor there.
            QWidget* keyboard = QApplication::focusWidget();
            ASSERT_TRUE(keyboard);
            if (typed) {
                QTest::keyClicks(keyboard, QStringLiteral("Rust at the weld"));
                EXPECT_EQ(strip(), QStringLiteral("Rust at the weld"));
            } else {
                // Return alone, followed by moving the focus to the grid, gives the store key
                // nothing to store.
                QTest::keyClick(keyboard, Qt::Key_Return);
                cells->setFocus(); // the focus moves away
            }
            key(1);

            const CellRec& r = record(row, col);
            EXPECT_EQ(static_cast<bool>(r.Flags & MarkComment), typed);
            EXPECT_EQ(look(row, col).bold, typed);
            EXPECT_EQ(grid->lblPanel[2]->text(), typed ? QStringLiteral("T78") : QStringLiteral("T79"));
            if (typed) {
                EXPECT_EQ(Workspace::get().slot(0).Comments[r.CommentIdx],
                          QStringLiteral("Rust at the weld"));
                EXPECT_TRUE(messages.empty());
            } else {
                // An empty store is refused with the T671 text instead of passing silently.
                ASSERT_EQ(messages.size(), 1u) << "the store key says why it stores nothing";
                EXPECT_EQ(messages[0].kind, General::MessageKind::Refused);
                EXPECT_EQ(messages[0].text, QStringLiteral("T671"));
            }
            // Comments are numbered from 1 to CommentCount. None of them may be the T77 hint text.
            for (int k = 1; k <= Workspace::get().slot(0).CommentCount; ++k)
                EXPECT_NE(Workspace::get().slot(0).Comments[k], QStringLiteral("T77"));
            EXPECT_EQ(block,
                      (std::array<int, 4>{cells->Row(), cells->Col(), cells->RowSel(), cells->ColSel()}))
                << "the block stays selected";
            EXPECT_EQ(grid->txtStats[5]->text(), count) << "its statistics stay";
            EXPECT_EQ(Workspace::get().CurRow, row);
            EXPECT_EQ(Workspace::get().CurCol, col);
        }
    }
}

// A comment typed in the strip and not stored with the store key is never lost without a word:
// Enter only adds a line, and every way of leaving the cell or the strip stores what was typed on
// the cell it was typed for, without the line break typed at its end.
TEST_F(ExtrasStripTest, ACommentTypedIsStoredWhenTheCellOrTheStripIsLeft) {
    // Slot 1 is added as in EachFileKeepsItsOwnStrip, and the first file is made current again.
    // That gives the tab path somewhere to go.
    Fill(1, {RS(), V(60)});
    Workspace::get().slot(1).FileInfo.Name = QStringLiteral("SECOND");
    ++Workspace::get().OpenGridCount;
    Workspace::get().TabSlot[1] = 1;
    grid->AddGridTab(Workspace::get().slot(1));
    grid->atabGrids->setCurrentIndex(0);
    ASSERT_EQ(Workspace::get().CurGridSlot, 0);
    const auto clickCell = [this](int row, int col) {
        const QPoint at = TestSupport::CellCentre(*cells, row, col);
        QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, cells->viewport()->mapFrom(cells, at));
    };
    const struct {
        const char* path;
        std::function<void()> leave;
        // Only the close icon asks about the changed file. The other paths must store quietly.
        bool asks; // the question about the changed file follows
    } paths[] = {
        {"Enter, then another cell clicked", [&] { clickCell(1, 2); }, false},
        {"Enter, then another cell by the arrow keys",
         [&] {
             cells->setFocus();
             QTest::keyClick(cells, Qt::Key_Right);
         },
         false},
        {"Enter, then the other file's tab", [&] { grid->atabGrids->setCurrentIndex(1); }, false},
        {"Enter, then the strip's close key", [&] { key(5); }, false},
        {"Enter, then the history key", [&] { key(3); }, false},
        {"Enter, then the data window's close icon", [&] { grid->imgClose_Click(); }, true},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        grid->atabGrids->setCurrentIndex(0);
        key(5);
        go(2, 1);
        // The cell starts without a comment.
        CellExtras::DelComment(Workspace::get().slot(0), 1, 2);
        grid->RedrawCurrentCell();
        Workspace::get().slot(0).FileChanged = false;
        panel(2);
        // Opening the comment panel puts the cursor in the strip, so keyClicks type into it.
        ASSERT_EQ(QApplication::focusWidget(), grid->txtExtraInfo);
        messages.clear();
        QTest::keyClicks(grid->txtExtraInfo, QStringLiteral("Rust at the weld"));
        QTest::keyClick(grid->txtExtraInfo, Qt::Key_Return);
        EXPECT_FALSE(record(2, 1).Flags & MarkComment) << "Enter adds a line, it stores nothing";
        // Panel 2 still says T79, because the cell has no stored comment while the text waits in
        // the strip.
        EXPECT_EQ(grid->lblPanel[2]->text(), QStringLiteral("T79"));

        p.leave();
        const CellRec& r = record(2, 1);
        // After leaving, the text is stored on (2,1) even when the current cell or file has
        // changed. The trailing line break from Return is dropped.
        ASSERT_TRUE(r.Flags & MarkComment) << "stored on the cell it was typed for";
        EXPECT_EQ(Workspace::get().slot(0).Comments[r.CommentIdx], QStringLiteral("Rust at the weld"))
            << "without the line break typed at its end";
        // The tab path shows slot 1, whose grid is not the one drawn here. There the mark is
        // checked only after returning at the end.
        EXPECT_TRUE(look(2, 1).bold || Workspace::get().CurGridSlot != 0);
        if (p.asks) {
            ASSERT_EQ(messages.size(), 1u) << "the changed file is asked about";
            EXPECT_EQ(messages[0].title, QStringLiteral("T920 (FIRST)"));
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
    // Back on the first file, its grid shows the mark the comment stored while it was not shown.
    grid->atabGrids->setCurrentIndex(0);
    // Returning to the first file shows the bold mark stored while its grid was hidden.
    EXPECT_TRUE(look(2, 1).bold);
}

// A comment that cannot be stored as the strip is left is shown to the user, with what was typed.
TEST_F(ExtrasStripTest, ACommentTypedThatCannotBeStoredIsShown) {
    // The comment table is made full before typing, so leaving the cell makes the implicit store
    // fail.
    Workspace::get().slot(0).CommentCount = 1000;
    go(2, 1);
    panel(2);
    QTest::keyClicks(grid->txtExtraInfo, QStringLiteral("one too many"));
    QTest::keyClick(grid->txtExtraInfo, Qt::Key_Return);
    messages.clear();
    // Moving to another cell triggers the store. Its refusal is shown as one T71 message whose
    // text carries the typed words between two lines of fixed text, and (2,1) stays without a
    // comment.
    go(1, 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("T71"));
    EXPECT_EQ(messages[0].text, QStringLiteral("T729\r\none too many\r\nT933"));
    EXPECT_FALSE(record(2, 1).Flags & MarkComment);
}

} // namespace
