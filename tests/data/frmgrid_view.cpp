// What the data window's grid shows for a file slot, and the data window's tabs and current cell.
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "data/GridView.h"
#include "data/frmGrid.h"
#include "link/DevCommands.h"
#include "link/DualComm.h"
#include "mainwindow/MDIMain.h"
#include "platform/Forms.h"

#include <QLabel>
#include <QTabBar>
#include <gtest/gtest.h>
#include <memory>

using namespace GridShared;

namespace {

// Builds one stream record. Flags carry the record kind ORed with any marks, and extra carries a
// parameter's tag, as item(ItemParam, 3, 0, TagDate) does below. Unit and extra default to 0.
CellRec item(int32_t flags, float value, uint8_t unit = 0, int32_t extra = 0) {
    CellRec r;
    r.Flags = flags;
    r.Value = value;
    r.Unit = unit;
    r.Extra = extra;
    return r;
}

// Writes a stream into slot 0 and sizes its header from it.
void fill(uint8_t slot, const std::vector<CellRec>& stream, int16_t lines, int16_t positions) {
    // The header counts are set apart from the stream, so a test can declare fewer lines or
    // positions than the stream holds and check that Build keeps to the header. A label start and
    // step of 1 make the labels count 1, 2, 3.
    for (size_t i = 0; i < stream.size(); ++i) Cells[slot][i] = stream[i];
    FileInfo[slot].InUse = true;
    FileInfo[slot].LineCount = lines;
    FileInfo[slot].MaxLineLen = positions;
    FileInfo[slot].RowLabelFirst = 1;
    FileInfo[slot].RowLabelStep = 1;
}

// Every data line in these streams opens with this record, and each one starts the next grid line.
const CellRec RowStartItem = item(ItemRowStart, RowStartValue);

// Alarm limits are 0 and 50, with warnings at 8 and 40. The checks below read the four zone
// colours as low alarm, high alarm, low warning and high warning, so 45 gets 0x000004 and 8 gets
// 0x000003. A value in no zone, such as 10, gets the normal colour.
GridView::Settings zones() {
    GridView::Settings s;
    s.low = 0;
    s.high = 50;
    s.lowWarn = 8;
    s.highWarn = 40;
    s.enables = 0xF000;
    s.zoneColor = {0x000001, 0x000002, 0x000003, 0x000004};
    s.normalColor = 0x000020;
    s.specialColor = 0x000014;
    s.commentMark = 2;
    s.scanLabel = QStringLiteral("Scan");
    return s;
}

class GridViewTest : public ::testing::Test {
protected:
    // Both resets run before each test, so slots and grid window state left by an earlier test
    // cannot leak in. TearDown clears the model again for the suites that follow.
    void SetUp() override {
        ResetDataModel();
        ResetGridWindowState();
    }
    void TearDown() override { ResetDataModel(); }
    // Content::at yields null for a cell the image does not hold. This helper turns that into a
    // default look (empty text, no colours, no marks), so checks on blank cells need no null test.
    const GridView::CellLook& at(const GridView::Content& g, int row, int col) {
        static const GridView::CellLook empty;
        const GridView::CellLook* c = g.at(row, col);
        return c ? *c : empty;
    }
};

TEST_F(GridViewTest, ValuesTakeTheirPositionsColoursAndMarks) {
    fill(0,
         {RowStartItem, item(ItemValue, 10), item(ItemValue | MarkHidden, 99),
          item(ItemValue | MarkStruck, 45), item(ItemScan, 1), item(ItemParam, 3, 0, TagDate), RowStartItem,
          item(ItemValue, 5, 1), item(ItemValue | MarkComment, 60), item(ItemValue, 8), item(ItemEmpty, 0)},
         2, 4);
    const GridView::Content g = GridView::Build(0, zones());
    EXPECT_EQ(g.rows, 5);
    EXPECT_EQ(g.cols, 3);
    EXPECT_EQ(at(g, 1, 1).text, QStringLiteral("10"));
    EXPECT_EQ(at(g, 1, 1).back, 0x000020) << "no zone: the normal-samples colour";
    EXPECT_EQ(at(g, 2, 1).text, QStringLiteral("45")) << "a hidden value takes no position";
    EXPECT_TRUE(at(g, 2, 1).strike);
    EXPECT_EQ(at(g, 2, 1).back, 0x000004) << "struck out, still coloured: high warning";
    EXPECT_EQ(at(g, 3, 1).text, QStringLiteral("Scan: 1"));
    EXPECT_TRUE(at(g, 4, 1).text.isEmpty()) << "other parameters take no position";
    EXPECT_EQ(at(g, 1, 2).fore, 0x0000FF) << "a value in another unit than the instrument's is red";
    // That value also loses its zone background, though 5 lies between the low alarm 0 and the low
    // warning 8.
    EXPECT_FALSE(at(g, 1, 2).back);
    EXPECT_EQ(at(g, 2, 2).back, 0x000014) << "the comment mark replaces the high-alarm colour";
    EXPECT_EQ(at(g, 3, 2).back, 0x000003) << "equal to the low warning is inside it";
    EXPECT_EQ(at(g, 0, 1).text, QStringLiteral("1"));
    EXPECT_EQ(at(g, 2, 0).text, QStringLiteral("2"));
    EXPECT_TRUE(at(g, 0, 1).bold);
}

TEST_F(GridViewTest, AlarmsWinOverWarningsAndTheReferenceIsSubtractedFromTheText) {
    fill(0, {RowStartItem, item(ItemValue, 20), item(ItemValue, 100)}, 1, 2);
    GridView::Settings s = zones();
    s.low = 100; // overlapping limits: 20 and 100 meet both alarms
    s.high = 0;
    // The reference is taken off the shown text only: 20 shows as 5 and 100 as 85. With both
    // alarms met, the high alarm colour 0x000002 wins and goes to the text, because zoneOnText is
    // set.
    s.diffRef = 15;
    s.zoneOnText = 1;
    const GridView::Content g = GridView::Build(0, s);
    EXPECT_EQ(at(g, 1, 1).fore, 0x000002);
    EXPECT_EQ(at(g, 1, 1).text, QStringLiteral("5"));
    EXPECT_EQ(at(g, 2, 1).text, QStringLiteral("85"));
    EXPECT_FALSE(at(g, 1, 1).back) << "the zone colour on the text leaves the background";
}

TEST_F(GridViewTest, LabelsInLettersWithTheLinesParameter) {
    fill(0, {RowStartItem, item(ItemValue, 1)}, 2, 1);
    RowParam[0][0] = 1250;
    RowParam[0][1] = 65534;
    GridView::Settings s = zones();
    // columnLetters picks the label style: 1 for letters, 2 for numbers, and 0 to follow
    // instrumentLetters, as the three builds below show. Numbers keep a leading space for the
    // sign, hence " 1   1250".
    s.columnLetters = 1;
    const GridView::Content g = GridView::Build(0, s);
    EXPECT_EQ(at(g, 0, 1).text, QStringLiteral("A   1250"));
    EXPECT_EQ(at(g, 0, 2).text, QStringLiteral("B   65534"));
    s.columnLetters = 2;
    EXPECT_EQ(at(GridView::Build(0, s), 0, 1).text, QStringLiteral(" 1   1250"));
    s.columnLetters = 0; // as the instrument says
    s.instrumentLetters = true;
    EXPECT_EQ(at(GridView::Build(0, s), 0, 2).text, QStringLiteral("B   65534"));
    EXPECT_EQ(at(GridView::Build(0, s), 1, 0).text, QStringLiteral("A"));
    // Expected LetterName results: single letters up to 25, two letters from 26, and "@" for 0.
    const std::pair<int, const char*> names[] = {{1, "A"},   {25, "Y"},  {26, "AA"},
                                                 {51, "AZ"}, {52, "BA"}, {0, "@"}};
    for (const auto& [v, name] : names) EXPECT_EQ(GridView::LetterName(v), QLatin1String(name)) << v;
}

TEST_F(GridViewTest, ItemsBeyondTheHeadersCountsAreLeftOut) {
    // The stream holds two lines, of two values and one value, but the header allows one line of
    // one position. So only value 1 is drawn, in a 2 by 2 grid with labels.
    fill(0, {RowStartItem, item(ItemValue, 1), item(ItemValue, 2), RowStartItem, item(ItemValue, 3)}, 1, 1);
    const GridView::Content g = GridView::Build(0, zones());
    EXPECT_EQ(g.rows, 2);
    EXPECT_EQ(g.cols, 2);
    EXPECT_EQ(at(g, 1, 1).text, QStringLiteral("1"));
    EXPECT_FALSE(g.at(2, 1));
    EXPECT_FALSE(g.at(1, 2));
    // A negative line count yields no data columns, which leaves only the label column.
    FileInfo[0].LineCount = -4;
    EXPECT_EQ(GridView::Build(0, zones()).cols, 1);
}

class DataWindowTest : public GridViewTest {
protected:
    // Slots 0 and 2 are filled and slot 1 is left empty, so the two tabs map to slots 0 and 2.
    // Slot 2 is made current before the window loads, and the load test expects it as tab index 1.
    void SetUp() override {
        GridViewTest::SetUp();
        ConfigManager::Reset();
        DualComm::Reset();
        DevCommands::ResetDeviceInfo();
        WindowStates::Reset();
        main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
        fill(0, {RowStartItem, item(ItemValue, 1), item(ItemValue, 2)}, 1, 2);
        fill(2, {RowStartItem, item(ItemValue, 7), RowStartItem, item(ItemValue, 8)}, 2, 1);
        FileInfo[0].Name = QStringLiteral("FIRST");
        FileInfo[2].Name = QStringLiteral("THIRD");
        OpenGridCount = 2;
        CurGridSlot = 2;
    }
    void TearDown() override {
        main.reset();
        GridViewTest::TearDown();
    }
    // Declared before main, so it is constructed before the main window and destroyed after it.
    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
};

TEST_F(DataWindowTest, LoadBuildsATabPerOpenFileAndShowsTheCurrentOne) {
    // Forms::get loads the data window, which sets GridWinState to 2 here. unload sets it back to
    // 0.
    frmGrid* grid = Forms::get<frmGrid>();
    EXPECT_EQ(GridWinState, 2);
    ASSERT_EQ(grid->atabGrids->count(), 2);
    EXPECT_EQ(grid->atabGrids->tabText(1), QStringLiteral("THIRD"));
    EXPECT_EQ(grid->atabGrids->currentIndex(), 1);
    EXPECT_EQ(grid->TextMatrix(2, 1, 2), QStringLiteral("8"));

    // Changing the tab index moves CurGridSlot to the slot behind that tab.
    grid->atabGrids->setCurrentIndex(0);
    EXPECT_EQ(CurGridSlot, 0);
    grid->unload();
    EXPECT_EQ(GridWinState, 0);
}

TEST_F(DataWindowTest, RefreshRedrawsTheCurrentGridAndTakesItsCellBack) {
    frmGrid* grid = Forms::get<frmGrid>();
    // The model changes after the grid was drawn, and only the refresh brings 70 into the grid.
    // The stored view cell (row 1, column 2) is taken back into CurRow and CurCol, and the status
    // panels then name it "B1" and show its text, 8.
    Cells[2][1].Value = 70;
    FileInfo[2].ViewRow = 1;
    FileInfo[2].ViewCol = 2;
    grid->RefreshGridTab(false);
    EXPECT_EQ(grid->TextMatrix(2, 1, 1), QStringLiteral("70"));
    EXPECT_EQ(CurRow, 1);
    EXPECT_EQ(CurCol, 2);
    EXPECT_EQ(grid->lblPanel[0]->text(), QStringLiteral("B1"));
    EXPECT_EQ(grid->lblPanel[1]->text(), QStringLiteral("8"));

    Cells[2][1].Value = 71;
    // Passing true leaves the drawn image as it is, so the change to 71 does not show.
    grid->RefreshGridTab(true);
    EXPECT_EQ(grid->TextMatrix(2, 1, 1), QStringLiteral("70")) << "no rebuild asked for";
}

TEST_F(DataWindowTest, AddedTabBecomesCurrent) {
    frmGrid* grid = Forms::get<frmGrid>();
    fill(4, {RowStartItem, item(ItemValue, 3)}, 1, 1);
    FileInfo[4].Name = QStringLiteral("FIFTH");
    // The open count is raised before AddGridTab, as a caller does when it opens a file.
    ++OpenGridCount;
    // The new tab is appended as index 2, TabSlot records the slot it shows, and it becomes
    // current. Adding NoSlot creates no tab.
    grid->AddGridTab(4);
    EXPECT_EQ(grid->atabGrids->count(), 3);
    EXPECT_EQ(CurGridSlot, 4);
    EXPECT_EQ(TabSlot[2], 4);
    EXPECT_EQ(grid->TextMatrix(4, 1, 1), QStringLiteral("3"));
    grid->AddGridTab(NoSlot);
    EXPECT_EQ(grid->atabGrids->count(), 3);
}

} // namespace
