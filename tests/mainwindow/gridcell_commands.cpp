// The grid-cell pop-up menu and the data window's tool icons as a user works them: strike out and
// restore, the append-trace entry, change of unit, copy of a selection, and the send-to-report icon.
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/GridCellCommands.h"
#include "data/GridSelect.h"
#include "data/GridShared.h"
#include "data/GridStats.h"
#include "data/GridView.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "graphs/GraphShared.h"
#include "mainwindow/MDIMain.h"
#include "platform/Basic.h"
#include "platform/Clipboard.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/PopupMenu.h"
#include "platform/Twips.h"
#include "reports/Report.h"
#include "reports/ReportShared.h"
#include "reports/frmReport.h"
#include "tools/frmTools.h"

#include "../data/GridStreams.h"
#include "../datawindow/FirstSlotShown.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace GridShared;
using namespace GridStreams;

namespace {

// Under the German locale the comma is the decimal mark, so "1,5" and "-2,25" only read as numbers
// if staging parses them in the user's locale.
TEST(GridCellStaging, StatisticsAreReadInTheUserFormAndOtherTextsGiveZero) {
    const TestSupport::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    Workspace::get().slot(0).SelStats = {QStringLiteral("1,5"),      QStringLiteral("Mixed units"),
                                         UnitManager::NoValueText(), QStringLiteral("-2,25"),
                                         QStringLiteral("0,5"),      QStringLiteral(" 12")};
    // Each of the sixteen alarm statistics gets k + 0.5, so a value landing at the wrong index
    // shows up.
    for (int k = 0; k <= 15; ++k) Workspace::get().slot(0).AlarmStatsNum[k] = static_cast<float>(k) + 0.5f;
    // Settings 0..4 hold 0, 10, 20, 30 and 40; staging is expected to copy them unchanged into
    // InfoVals.
    for (int k = 0; k <= 4; ++k) ConfigManager::CfgSingle()[k] = static_cast<float>(10 * k);
    GridCellCommands::StageSelection(Workspace::get().slot(0));
    // Traced: "Mixed units" and the no-value text are not numbers and give 0, while " 12" still
    // reads as 12 despite its leading blank.
    const std::array<float, 6> stats = {1.5f, 0, 0, -2.25f, 0.5f, 12};
    for (size_t k = 0; k < stats.size(); ++k)
        EXPECT_FLOAT_EQ(Workspace::get().reportCopy.InfoStats[k], stats[k]) << k;
    for (size_t k = 0; k <= 15; ++k)
        EXPECT_FLOAT_EQ(Workspace::get().reportCopy.InfoAlarms[k], k + 0.5f) << k;
    for (size_t k = 0; k <= 4; ++k) EXPECT_FLOAT_EQ(Workspace::get().reportCopy.InfoVals[k], 10.0f * k) << k;
}

class GridCellCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUnit(0, 1, 1, 0);
        SetUnit(1, 1, 1, 1); // ten of unit 0
        folder.copyData(QStringLiteral("r0001"));
        MDIMain::Services services = MDIMain::DefaultServices();
        // The menu opens and closes at once; the test then chooses its entry.
        PopupMenu::SetHandler([this](QMenu* menu) {
            popups.push_back(menu);
            menu->popup(QPoint(0, 0));
            menu->hide();
        });
        main = std::make_unique<MDIMain>(services);
        main->resize(1200, 900);
        main->show();
        // Lines 1..3 as grid columns: 10 (with a comment), 20 | 30, 40 | 50, 60.
        Fill(0, {RS(), V(10, MarkComment), V(20), RS(), V(30), V(40), RS(), V(50), V(60)});
        // The copy test expects this text back as the copy source's date.
        Workspace::get().slot(0).FileInfo.DateText = QStringLiteral("01/02/2024");
        ShowFirstSlot(*main, grid);
        cells = grid->MSHGridMain[0];
        // ShowFirstSlot may fail fatally, and a test body must not run with a null grid.
        ASSERT_FALSE(HasFatalFailure());
    }
    void TearDown() override { main.reset(); }

    // A right click on a grid cell, where the grid shows it.
    void rightClick(int row, int col) {
        // Moving the current cell is the only way to measure the target cell, so the selection is
        // saved first. It is restored before the click, so the click meets the selection the test
        // set.
        const int keepRow = cells->Row(), keepCol = cells->Col(), keepRowSel = cells->RowSel(),
                  keepColSel = cells->ColSel();
        cells->SetRow(row);
        cells->SetCol(col);
        // The cell's centre is computed in twips and converted to pixels in grid coordinates;
        // mapFrom then makes it relative to the viewport that receives the mouse.
        const QPoint at(Twips::toPx(cells->CellLeft() + cells->CellWidth() / 2),
                        Twips::toPx(cells->CellTop() + cells->CellHeight() / 2));
        select(keepRow, keepCol, keepRowSel, keepColSel);
        QTest::mouseClick(cells->viewport(), Qt::RightButton, {}, cells->viewport()->mapFrom(cells, at));
    }
    void select(int row1, int col1, int row2, int col2) { SelectBlock(cells, row1, col1, row2, col2); }
    std::array<int, 4> selection() const {
        return {cells->Row(), cells->Col(), cells->RowSel(), cells->ColSel()};
    }

    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
    std::vector<QMenu*> popups;
    frmGrid* grid = nullptr;
    FlexGrid* cells = nullptr;
};

TEST_F(GridCellCommandsTest, StrikingOutTwiceRestoresTheCellWithItsValueAndMarks) {
    // The selection lies elsewhere, so the check below shows that the right click moves the
    // current cell to (1, 1).
    select(2, 2, 2, 2);
    rightClick(1, 1);
    // Only the cell pop-up opened, and it opened exactly once.
    ASSERT_EQ(popups, std::vector<QMenu*>{Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUp});
    const CellRec before = Workspace::get().slot(0).Cells[1];
    // Two rounds show that the strike-out toggle can be repeated and that the comment mark
    // survives both steps.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpDel->trigger();
        EXPECT_EQ(Workspace::get().slot(0).Cells[1].Flags, before.Flags | MarkStruck);
        EXPECT_EQ(Workspace::get().slot(0).Cells[1].Value, before.Value);
        EXPECT_EQ((std::array<int, 4>{1, 1, 1, 1}), selection()) << "the struck cell is the current cell";
        EXPECT_TRUE(cells->CellFontStrikeThrough());
        Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpDel->trigger();
        EXPECT_EQ(Workspace::get().slot(0).Cells[1].Flags, before.Flags);
        EXPECT_EQ(Workspace::get().slot(0).Cells[1].Value, before.Value);
        EXPECT_FALSE(cells->CellFontStrikeThrough());
    }
    // Cells[2], the 20 below, keeps exactly its plain value flag.
    EXPECT_EQ(Workspace::get().slot(0).Cells[2].Flags, ItemValue) << "no other cell";
}

TEST_F(GridCellCommandsTest, HistoryAndCommentEntriesSetTheStripMode) {
    rightClick(1, 1);
    Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpHistory->trigger();
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.ExtraMode, 1);
    Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpAddText->trigger();
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.ExtraMode, 2);
    // A comment needs a cell with text.
    Workspace::get().slot(0).FileInfo.ExtraMode = 0;
    // Row 9 lies past the three filled lines, so the comment entry leaves the mode at 0.
    Workspace::get().CurRow = 9;
    Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpAddText->trigger();
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.ExtraMode, 0);
}

TEST_F(GridCellCommandsTest, TheAppendTraceEntryIsDisabledWheneverTheMenuOpens) {
    for (const bool graph : {false, true}) {
        SCOPED_TRACE(graph);
        Workspace::get().slot(0).GraphInfo.Present = graph;
        // Forcing the entry on before each opening shows that the opening itself disables it, with
        // or without a graph.
        Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpGraphCont->setEnabled(true);
        rightClick(1, 2);
        EXPECT_FALSE(Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpGraphCont->isEnabled());
        EXPECT_TRUE(Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpGraph->isEnabled());
    }
}

TEST_F(GridCellCommandsTest, ChangeOfUnitConvertsTheSelectionAndRefreshesTheGrid) {
    select(2, 2, 1, 1);
    rightClick(1, 1);
    UnitManager::CurUnit() = 1;
    Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpUnit->trigger();
    const std::vector<std::pair<size_t, float>> expected = {{1, 1}, {2, 2}, {4, 3}, {5, 4}, {7, 50}, {8, 60}};
    for (const auto& [index, value] : expected) {
        EXPECT_FLOAT_EQ(Workspace::get().slot(0).Cells[index].Value, value) << index;
        EXPECT_EQ(Workspace::get().slot(0).Cells[index].Unit, index < 7 ? 1 : 0) << index;
    }
    // A fresh build from the slot under the current settings must match the grid text, which
    // proves the grid was redrawn after the conversion.
    const GridView::Content now =
        GridView::Build(Workspace::get().slot(0), GridView::CurrentSettings(Workspace::get().slot(0)));
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 3; ++col) EXPECT_EQ(cells->TextMatrix(row, col), now.at(row, col)->text);
    EXPECT_NE(Forms::find<frmTools>(), nullptr) << "the whole-file analyses load the tools panel";
}

TEST_F(GridCellCommandsTest, CopyPutsTheBlockOnTheClipboardAndFillsTheReportBuffer) {
    Workspace::get().CurRow = 1;
    Workspace::get().CurCol = 2;
    Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpDel->trigger(); // 30 struck out
    ConfigManager::CfgSingle()[CfgS::HighAlarm] = 55;
    Workspace::get().reportCopy.CopySource.Flags =
        ReportShared::FlagFromGraph | ReportShared::FlagCountFromOne;
    select(2, 3, 1, 1); // from the lower right
    rightClick(2, 3);
    Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpCopy->trigger();
    const auto shown = [this](int r, int c) { return cells->TextMatrix(r, c); };
    // Cells are joined by tabs and each row ends with CRLF. The struck-out 30 is copied as three
    // blanks rather than its shown text.
    const QString expected = shown(1, 1) + "\t   \t" + shown(1, 3) + "\r\n" + shown(2, 1) + "\t" +
                             shown(2, 2) + "\t" + shown(2, 3) + "\r\n";
    EXPECT_EQ(Clipboard::GetText(), expected);
    EXPECT_EQ((std::array<int, 4>{2, 3, 1, 1}), selection()) << "the current cell and selection stay";
    EXPECT_TRUE(Workspace::get().reportCopy.CopySource.Used);
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.Kind, ReportShared::KindGrid);
    // The bounds are stored as selected (from 2,3 to 1,1), not reordered.
    EXPECT_EQ((std::array<int, 5>{Workspace::get().reportCopy.CopySource.RowFrom,
                                  Workspace::get().reportCopy.CopySource.RowTo,
                                  Workspace::get().reportCopy.CopySource.ColFrom,
                                  Workspace::get().reportCopy.CopySource.ColTo,
                                  Workspace::get().reportCopy.CopySource.SrcTab}),
              (std::array<int, 5>{2, 1, 3, 1, 0}));
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.SourceName, QStringLiteral("FIRST"));
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.SourceDate, QStringLiteral("01/02/2024"));
    // The copy clears the from-graph flag and keeps the count-from-one flag.
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.Flags, ReportShared::FlagCountFromOne);
    // Staging copies the high alarm setting into InfoVals[1].
    EXPECT_FLOAT_EQ(Workspace::get().reportCopy.InfoVals[1], 55);

    // A block that ends on the label row fills the buffer but leaves the clipboard alone.
    Clipboard::SetText(QStringLiteral("kept"));
    ConfigManager::CfgSingle()[CfgS::HighAlarm] = 70;
    // The block reaches row 0, the label row.
    select(2, 1, 0, 2);
    Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpCopy->trigger();
    EXPECT_EQ(Clipboard::GetText(), QStringLiteral("kept"));
    EXPECT_EQ(Workspace::get().reportCopy.CopySource.RowTo, 0);
    // The high alarm was changed to 70, yet InfoVals[1] still holds the 55 from the first copy.
    EXPECT_FLOAT_EQ(Workspace::get().reportCopy.InfoVals[1], 55) << "nor is anything staged";
}

TEST_F(GridCellCommandsTest, ToReportWithOneCellOpensTheTemplateAndPastesNothing) {
    Clipboard::SetText(QStringLiteral("kept"));
    select(1, 1, 1, 1);
    // Icon 1 opens the report editor. With a single cell selected, the editor starts from its
    // template.
    grid->imgTools_Click(1);
    frmReport* report = Forms::find<frmReport>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(RptWinState(), WinState::Open);
    const ReportShared::RptObject& first = Report::get().RptObjs[1][ReportShared::KindGrid];
    EXPECT_TRUE(first.Used) << "the template's grid";
    EXPECT_EQ(first.SrcTab, 100) << "has no source";
    // A single cell records no copy source, and the clipboard stays untouched.
    EXPECT_FALSE(Workspace::get().reportCopy.CopySource.Used);
    EXPECT_EQ(Clipboard::GetText(), QStringLiteral("kept"));
}

TEST_F(GridCellCommandsTest, ToReportWithABlockPastesItIntoTheFirstGrid) {
    select(1, 1, 2, 3);
    grid->imgTools_Click(1);
    ASSERT_NE(Forms::find<frmReport>(), nullptr);
    const ReportShared::RptObject& first = Report::get().RptObjs[1][ReportShared::KindGrid];
    EXPECT_EQ(first.SrcTab, 0);
    EXPECT_EQ((std::array<int, 4>{first.RowFrom, first.RowTo, first.ColFrom, first.ColTo}),
              (std::array<int, 4>{1, 2, 1, 3}));
    const auto& data = Report::get().RptGridData[1][0];
    EXPECT_FLOAT_EQ(data[1][1], 10);
    EXPECT_FLOAT_EQ(data[2][3], 60);
    // While the report editor is open the icon does nothing.
    Workspace::get().reportCopy.CopySource.Used = false;
    grid->imgTools_Click(1);
    EXPECT_FALSE(Workspace::get().reportCopy.CopySource.Used);
}

TEST_F(GridCellCommandsTest, ToolIconsZeroAndTwoNeedTheirSelection) {
    Clipboard::SetText(QStringLiteral("kept"));
    select(1, 1, 1, 1);
    // Icon 0 with one cell neither draws a trace nor opens a menu.
    QTest::mouseClick(grid->imgTools[0], Qt::LeftButton);
    EXPECT_FALSE(Workspace::get().slot(0).GraphInfo.Present) << "one cell draws no trace";
    EXPECT_TRUE(popups.empty());
    QTest::mouseClick(grid->imgTools[2], Qt::LeftButton);
    // Icon 2 copies even a single cell: its shown text and one CRLF, and it records the copy
    // source.
    EXPECT_EQ(Clipboard::GetText(), cells->TextMatrix(1, 1) + "\r\n");
    EXPECT_TRUE(Workspace::get().reportCopy.CopySource.Used);
}

} // namespace
