// What the data window's grid shows for a file slot, and the data window's tabs and current cell.
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/ProgramSettings.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "data/GridStreams.h"
#include "data/GridView.h"
#include "datawindow/frmGrid.h"
#include "graphs/GraphShared.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "mainwindow/MDIMain.h"
#include "platform/Colors.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"
#include "platform/PopupMenu.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QTest>

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <gtest/gtest.h>
#include <memory>

using namespace GridShared;

namespace {

using GridStreams::Rec;

// Writes a stream into slot 0 and sizes its header from it.
void fill(uint8_t slot, const std::vector<CellRec>& stream, int16_t lines, int16_t positions) {
    // The stream is copied record by record, and the header counts are set apart from it, so the
    // header can describe fewer lines or positions than the stream holds.
    for (size_t i = 0; i < stream.size(); ++i) Workspace::get().slot(slot).Cells[i] = stream[i];
    Workspace::get().slot(slot).FileInfo.InUse = true;
    Workspace::get().slot(slot).FileInfo.LineCount = lines;
    Workspace::get().slot(slot).FileInfo.MaxLineLen = positions;
    // With labels starting at 1 and stepping by 1, the header cells read 1, 2 and so on, as the
    // label checks expect.
    Workspace::get().slot(slot).FileInfo.RowLabelFirst = 1;
    Workspace::get().slot(slot).FileInfo.RowLabelStep = 1;
}

const CellRec RowStartItem = Rec(ItemRowStart, RowStartValue);

const auto zones = GridStreams::Zones;

class GridViewTest : public ::testing::Test {
protected:
    // Workspace is shared through Workspace::get(), so the data model and the tab table are reset
    // before each test, and the model again after it, to keep tests from seeing each other's
    // slots.
    void SetUp() override {
        ResetDataModel(Workspace::get());
        Workspace::get().resetTabs();
    }
    void TearDown() override { ResetDataModel(Workspace::get()); }
    // A cell that Content::at reports as absent reads as a default CellLook. It is static so the
    // returned reference stays valid, and tests can compare fields without null checks.
    const GridView::CellLook& at(const GridView::Content& g, int row, int col) {
        static const GridView::CellLook empty;
        const GridView::CellLook* c = g.at(row, col);
        return c ? *c : empty;
    }
};

TEST_F(GridViewTest, ValuesTakeTheirPositionsColoursAndMarks) {
    fill(0,
         {RowStartItem, Rec(ItemValue, 10), Rec(ItemValue | MarkHidden, 99), Rec(ItemValue | MarkStruck, 45),
          Rec(ItemScan, 1), Rec(ItemParam, 3, 0, TagDate), RowStartItem, Rec(ItemValue, 5, 1),
          Rec(ItemValue | MarkComment, 60), Rec(ItemValue, 8), Rec(ItemEmpty, 0)},
         2, 4);
    // Content is indexed by position for rows and by line for columns, with row 0 and column 0
    // holding the labels. So 4 positions and 2 lines give 5 rows and 3 columns.
    const GridView::Content g = GridView::Build(Workspace::get().slot(0), zones());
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
    EXPECT_FALSE(at(g, 1, 2).back);
    EXPECT_EQ(at(g, 2, 2).back, 0x000014) << "the comment mark replaces the high-alarm colour";
    EXPECT_EQ(at(g, 3, 2).back, 0x000003) << "equal to the low warning is inside it";
    EXPECT_EQ(at(g, 0, 1).text, QStringLiteral("1"));
    EXPECT_EQ(at(g, 2, 0).text, QStringLiteral("2"));
    EXPECT_TRUE(at(g, 0, 1).bold);
}

TEST_F(GridViewTest, AlarmsWinOverWarningsAndTheReferenceIsSubtractedFromTheText) {
    fill(0, {RowStartItem, Rec(ItemValue, 20), Rec(ItemValue, 100)}, 1, 2);
    GridView::Settings s = zones();
    // The limits are set so that they overlap. With diffRef 15, the shown texts become 20 - 15 = 5
    // and 100 - 15 = 85, and zoneOnText puts the zone colour on the text rather than the
    // background.
    s.low = 100; // overlapping limits: 20 and 100 meet both alarms
    s.high = 0;
    s.diffRef = 15;
    s.zoneOnText = 1;
    const GridView::Content g = GridView::Build(Workspace::get().slot(0), s);
    EXPECT_EQ(at(g, 1, 1).fore, 0x000002);
    EXPECT_EQ(at(g, 1, 1).text, QStringLiteral("5"));
    EXPECT_EQ(at(g, 2, 1).text, QStringLiteral("85"));
    EXPECT_FALSE(at(g, 1, 1).back) << "the zone colour on the text leaves the background";
}

TEST_F(GridViewTest, LabelsInLettersWithTheLinesParameter) {
    fill(0, {RowStartItem, Rec(ItemValue, 1)}, 2, 1);
    // The lines' parameters follow each column letter or number in the header text, as in "A
    // 1250".
    Workspace::get().slot(0).RowParam[0] = 1250;
    Workspace::get().slot(0).RowParam[1] = 65534;
    GridView::Settings s = zones();
    s.columnLetters = 1;
    const GridView::Content g = GridView::Build(Workspace::get().slot(0), s);
    EXPECT_EQ(at(g, 0, 1).text, QStringLiteral("A   1250"));
    EXPECT_EQ(at(g, 0, 2).text, QStringLiteral("B   65534"));
    // A columnLetters of 2 names columns by number instead of by letter. A value of 0 leaves the
    // choice to the instrument's gridBits.
    s.columnLetters = 2;
    EXPECT_EQ(at(GridView::Build(Workspace::get().slot(0), s), 0, 1).text, QStringLiteral(" 1   1250"));
    s.columnLetters = 0; // as the instrument says
    s.gridBits = 0x8000;
    EXPECT_EQ(at(GridView::Build(Workspace::get().slot(0), s), 0, 2).text, QStringLiteral("B   65534"));
    EXPECT_EQ(at(GridView::Build(Workspace::get().slot(0), s), 1, 0).text, QStringLiteral("A"));
    // The table fixes IndexName at its turning points: a second letter appears at 26, the first
    // letter steps at 52, and 0 gives "@".
    const std::pair<int, const char*> names[] = {{1, "A"},   {25, "Y"},  {26, "AA"},
                                                 {51, "AZ"}, {52, "BA"}, {0, "@"}};
    for (const auto& [v, name] : names) EXPECT_EQ(GridShared::IndexName(v, true), QLatin1String(name)) << v;
}

TEST_F(GridViewTest, ItemsBeyondTheHeadersCountsAreLeftOut) {
    // The header claims 1 line of 1 position while the stream holds two lines with more values.
    // Build stops at the header's counts, giving 2 rows and 2 columns, and a negative line count
    // leaves only the label column.
    fill(0, {RowStartItem, Rec(ItemValue, 1), Rec(ItemValue, 2), RowStartItem, Rec(ItemValue, 3)}, 1, 1);
    const GridView::Content g = GridView::Build(Workspace::get().slot(0), zones());
    EXPECT_EQ(g.rows, 2);
    EXPECT_EQ(g.cols, 2);
    EXPECT_EQ(at(g, 1, 1).text, QStringLiteral("1"));
    EXPECT_FALSE(g.at(2, 1));
    EXPECT_FALSE(g.at(1, 2));
    Workspace::get().slot(0).FileInfo.LineCount = -4;
    EXPECT_EQ(GridView::Build(Workspace::get().slot(0), zones()).cols, 1);
}

class DataWindowTest : public GridViewTest {
protected:
    // resetShared lets a derived fixture run the base reset without the slot fills in this SetUp.
    void resetShared() { GridViewTest::SetUp(); }
    void SetUp() override {
        resetShared();
        main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
        // Slots 0 and 2 are open and slot 1 stays empty, so tab index and slot number differ: the
        // second tab shows slot 2, which is made current.
        fill(0, {RowStartItem, Rec(ItemValue, 1), Rec(ItemValue, 2)}, 1, 2);
        fill(2, {RowStartItem, Rec(ItemValue, 7), RowStartItem, Rec(ItemValue, 8)}, 2, 1);
        Workspace::get().slot(0).FileInfo.Name = QStringLiteral("FIRST");
        Workspace::get().slot(2).FileInfo.Name = QStringLiteral("THIRD");
        Workspace::get().OpenGridCount = 2;
        Workspace::get().CurGridSlot = 2;
    }
    void TearDown() override {
        // The main window and its forms are destroyed before the data model is reset.
        main.reset();
        GridViewTest::TearDown();
    }
    // A fresh link and fresh settings for each test, made first.
    const LinkScope link;
    const ProgramSettings::Scope settings;
    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
};

TEST_F(DataWindowTest, LoadBuildsATabPerOpenFileAndShowsTheCurrentOne) {
    // Forms::get loads the data window, which builds one tab for each open file and selects the
    // tab of CurGridSlot.
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    EXPECT_EQ(GridWinState(), WinState::Open);
    ASSERT_EQ(grid->atabGrids->count(), 2);
    EXPECT_EQ(grid->atabGrids->tabText(1), QStringLiteral("THIRD"));
    EXPECT_EQ(grid->atabGrids->currentIndex(), 1);
    // TextMatrix is addressed by slot, so slot 2's grid is read even while another slot's grid
    // also exists. The 8 is the value of slot 2's second line.
    EXPECT_EQ(grid->TextMatrix(2, 1, 2), QStringLiteral("8"));

    // Changing the tab makes the slot behind that tab current, here slot 0.
    grid->atabGrids->setCurrentIndex(0);
    EXPECT_EQ(Workspace::get().CurGridSlot, 0);
    grid->unload();
    EXPECT_EQ(GridWinState(), WinState::NotLoaded);
}

// The current file's tab is the one that stands out: drawn in the strip's light colour, the
// others not.
TEST_F(DataWindowTest, TheCurrentTabIsTheHighlightedOne) {
    QTabBar* strip = Forms::get<frmGrid>(Workspace::get())->atabGrids;
    ASSERT_EQ(strip->count(), 2);
    for (int current : {1, 0}) {
        strip->setCurrentIndex(current);
        const QImage image = strip->grab().toImage();
        for (int tab = 0; tab < strip->count(); ++tab) {
            // One pixel is sampled 4 right and 3 down from each tab's top-left corner. Only the
            // current tab's pixel may match the strip's light colour, which FromBgr converts from
            // a BGR-ordered integer.
            const QColor seen = image.pixelColor(strip->tabRect(tab).topLeft() + QPoint(4, 3));
            EXPECT_EQ(seen == Colors::FromBgr(13364986), tab == current)
                << "tab " << tab << ", current " << current << ": " << qPrintable(seen.name());
        }
    }
}

TEST_F(DataWindowTest, RefreshRedrawsTheCurrentGridAndTakesItsCellBack) {
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    // The cell data and the saved view cell are changed directly, and the grid is left untouched.
    // A rebuild must pick up the new 70 and restore the current cell from ViewRow and ViewCol.
    Workspace::get().slot(2).Cells[1].Value = 70;
    Workspace::get().slot(2).FileInfo.ViewRow = 1;
    Workspace::get().slot(2).FileInfo.ViewCol = 2;
    grid->RefreshGridTab(false);
    EXPECT_EQ(grid->TextMatrix(2, 1, 1), QStringLiteral("70"));
    EXPECT_EQ(Workspace::get().CurRow, 1);
    EXPECT_EQ(Workspace::get().CurCol, 2);
    // Column labels are not switched to letters in this test, so the status row names the column
    // by number.
    EXPECT_TRUE(grid->lblPanel[0]->text().startsWith(QStringLiteral("(2 , 1) = 8")))
        << qPrintable(grid->lblPanel[0]->text());

    Workspace::get().slot(2).Cells[1].Value = 71;
    // Passing true does not rebuild, so the grid keeps 70 although the cell now holds 71.
    grid->RefreshGridTab(true);
    EXPECT_EQ(grid->TextMatrix(2, 1, 1), QStringLiteral("70")) << "no rebuild asked for";
}

TEST_F(DataWindowTest, AddedTabBecomesCurrent) {
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    fill(4, {RowStartItem, Rec(ItemValue, 3)}, 1, 1);
    Workspace::get().slot(4).FileInfo.Name = QStringLiteral("FIFTH");
    ++Workspace::get().OpenGridCount;
    // AddGridTab appends a tab, records the slot in TabSlot at the new tab's index (here 2) and
    // makes that slot current. The NoSlot call afterwards adds nothing.
    grid->AddGridTab(Workspace::get().slot(4));
    EXPECT_EQ(grid->atabGrids->count(), 3);
    EXPECT_EQ(Workspace::get().CurGridSlot, 4);
    EXPECT_EQ(Workspace::get().TabSlot[2], 4);
    EXPECT_EQ(grid->TextMatrix(4, 1, 1), QStringLiteral("3"));
    grid->AddGridTab(Workspace::get().slot(NoSlot));
    EXPECT_EQ(grid->atabGrids->count(), 3);
}

TEST_F(DataWindowTest, RepaintWithNoFileLeavesTheCurrentSlot) {
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    Workspace::get().OpenGridCount = 0;
    Workspace::get().CurGridSlot = 3;
    grid->RepaintGrid();
    EXPECT_EQ(Workspace::get().CurGridSlot, 3);
    // The fixture's counts are put back so that teardown meets the state SetUp made.
    Workspace::get().OpenGridCount = 2;
    Workspace::get().CurGridSlot = 2;
}

TEST_F(DataWindowTest, RepaintPutsTheFixedAndConfiguredColoursBack) {
    ConfigManager::CfgColor()[CfgC::GridBackground] = 0x123456;
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    grid->Repaint();
    // Repaint takes the grid background from the configuration, while the statistics boxes get a
    // fixed colour in their style sheet whatever is configured.
    EXPECT_EQ(grid->MSHGridMain[2]->BackColor(), 0x123456);
    for (QLineEdit* box : grid->txtStats)
        EXPECT_TRUE(box->styleSheet().contains("#23211a")) << qPrintable(box->styleSheet());
}

TEST_F(DataWindowTest, StatusRowNamesTheCellAndKeepsItInTheHeader) {
    // Distinct placeholder texts make each language entry the status row uses recognisable in the
    // panels.
    for (int n : {78, 79, 80, 81, 82, 87, 88}) LanguageManager::LangText()[n] = QStringLiteral("t%1").arg(n);
    ConfigManager::CfgInt()[CfgI::ColumnLabels] = 1;
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    // Cells[3] is the 8 that opens slot 2's second line (row start, 7, row start, 8), so the cell
    // named in column B, row 1 carries a comment mark.
    Workspace::get().slot(2).Cells[3].Flags |= MarkComment;
    Workspace::get().CurCol = 2;
    Workspace::get().CurRow = 1;
    // UpdateStatusBar writes the current column and row back into the slot's ViewCol and ViewRow
    // and reads the cell into CurCell.
    grid->UpdateStatusBar();
    EXPECT_EQ(Workspace::get().slot(2).FileInfo.ViewCol, 2);
    EXPECT_EQ(Workspace::get().slot(2).FileInfo.ViewRow, 1);
    EXPECT_EQ(grid->lblPanel[0]->text(), QStringLiteral("(B , 1) = 8 "));
    EXPECT_EQ(grid->lblPanel[2]->text(), QStringLiteral("t78"));
    EXPECT_EQ(Workspace::get().CurCell.Value, 8) << "the cell is read";
    grid->lblPanel[4]->setText(QStringLiteral("left over"));
    Workspace::get().CurRow = 2; // past the line's only value
    grid->UpdateStatusBar();
    EXPECT_EQ(grid->lblPanel[0]->text(), QStringLiteral("(B , 2) = t88"));
    EXPECT_EQ(grid->lblPanel[1]->text(), QStringLiteral("t82"));
    EXPECT_TRUE(grid->lblPanel[2]->text().isEmpty());
    EXPECT_TRUE(grid->lblPanel[4]->text().isEmpty());
}

TEST_F(DataWindowTest, ACellRedrawnAfterItsMarkChangedShowsTheNewLook) {
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    FlexGrid* cells = grid->MSHGridMain[2];
    // Reading the strike-through state moves the grid's current cell, so every check goes through
    // this helper with explicit coordinates.
    const auto struck = [cells](int row, int col) {
        cells->SetRow(row);
        cells->SetCol(col);
        return cells->CellFontStrikeThrough();
    };
    Workspace::get().CurCol = 1;
    Workspace::get().CurRow = 1;
    // With false, LocateCell finds the cell and returns a non-negative index. After the flags in
    // CurCell change, the call with true comes before each redraw.
    ASSERT_GE(LocateCell(Workspace::get().slot(2), Workspace::get().CurCol, Workspace::get().CurRow, false),
              0);
    Workspace::get().CurCell.Flags |= MarkStruck;
    LocateCell(Workspace::get().slot(2), Workspace::get().CurCol, Workspace::get().CurRow, true);
    grid->RedrawCell(1, 1);
    EXPECT_TRUE(struck(1, 1));
    EXPECT_EQ(grid->TextMatrix(2, 1, 1), QStringLiteral("7")) << "struck out, the text stays";
    Workspace::get().CurCell.Flags &= ~MarkStruck;
    LocateCell(Workspace::get().slot(2), Workspace::get().CurCol, Workspace::get().CurRow, true);
    grid->RedrawCell(1, 1);
    EXPECT_FALSE(struck(1, 1));
    grid->RefreshGridTab(false);
    EXPECT_FALSE(struck(1, 1)) << "a rebuild agrees";
}

TEST_F(DataWindowTest, RotatedGridShowsLinesAsRows) {
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    // Grid bit 0x2000 turns the grid so lines become rows: 2 lines and 1 position give 3 rows and
    // 2 columns. The bit is put back at the end because DevTables outlives the test.
    DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value = int32_t{0x2000};
    grid->RepaintGrid();
    EXPECT_EQ(grid->MSHGridMain[2]->Rows(), 3);
    EXPECT_EQ(grid->MSHGridMain[2]->Cols(), 2);
    EXPECT_EQ(grid->TextMatrix(2, 2, 1), QStringLiteral("8"));
    EXPECT_EQ(LocateCell(Workspace::get().slot(2), 1, 2, false), 3) << "grid row 2 is data line 2";
    DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value = DevScript::DevValue();
}

} // namespace

namespace {

// The window as a user drives it, with the main window's pop-ups recorded instead of shown.
class DataWindowFrameTest : public DataWindowTest {
protected:
    // Only the shared reset runs here, so no slot is filled; tests call openTwo before loading the
    // window. Pop-up menus are recorded rather than shown, and the main window is shown at a fixed
    // size so geometry and visibility can be checked.
    void SetUp() override {
        resetShared();
        LanguageManager::LangText()[Txt::GridFile] = QStringLiteral("Data");
        LanguageManager::LangText()[Txt::GridNoFileOpen] = QStringLiteral("No file");
        MDIMain::Services services = MDIMain::DefaultServices();
        PopupMenu::SetHandler([this](QMenu* menu) { popups.push_back(menu); });
        main = std::make_unique<MDIMain>(services);
        main->resize(1200, 900);
        main->show();
    }
    // Slots 0 and 1 are opened with slot 1 current. This must be called before Forms::get loads
    // the window, which builds the tabs from this state.
    void openTwo() {
        fill(0, {RowStartItem, Rec(ItemValue, 1), Rec(ItemValue, 2)}, 1, 2);
        fill(1, {RowStartItem, Rec(ItemValue, 7)}, 1, 1);
        Workspace::get().slot(0).FileInfo.Name = QStringLiteral("FIRST");
        Workspace::get().slot(1).FileInfo.Name = QStringLiteral("SECOND");
        Workspace::get().OpenGridCount = 2;
        Workspace::get().CurGridSlot = 1;
    }
    std::vector<QMenu*> popups;
};

TEST_F(DataWindowFrameTest, LoadedWithNoFileShowsAnEmptyLabelledGrid) {
    Workspace::get().OpenGridCount = 0;
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    EXPECT_EQ(grid->atabGrids->count(), 1);
    EXPECT_EQ(grid->atabGrids->tabText(0), QStringLiteral("No file"));
    EXPECT_EQ(grid->lblFormTitle->text(), QStringLiteral("No file"));
    // With no file, a 10 by 10 grid holds only labels, as the corner and inner cell checks show.
    EXPECT_EQ(grid->MSHGridMain[0]->Rows(), 10);
    EXPECT_EQ(grid->MSHGridMain[0]->Cols(), 10);
    EXPECT_FALSE(grid->TextMatrix(0, 0, 9).isEmpty()) << "the labels are written";
    EXPECT_FALSE(grid->TextMatrix(0, 9, 0).isEmpty());
    EXPECT_TRUE(grid->TextMatrix(0, 1, 1).isEmpty());
}

// Another language taken while the window is open: the empty tab's caption and the title's word
// for a file follow it, with no file open and with two.
TEST_F(DataWindowFrameTest, TheTabStripAndTitleFollowALanguageChange) {
    struct Case {
        bool files;
        QString tab, title;
    };
    for (const Case& c : {Case{false, QStringLiteral("Keine Datei"), QStringLiteral("Keine Datei")},
                          Case{true, QStringLiteral("SECOND"), QStringLiteral("SECOND: Daten")}}) {
        // Each case starts from the English texts and a freshly loaded window. The German texts
        // are set only before the languageChanged notice, and unloadAtOnce leaves the next case to
        // load anew.
        LanguageManager::LangText()[Txt::GridFile] = QStringLiteral("Data");
        LanguageManager::LangText()[Txt::GridNoFileOpen] = QStringLiteral("No file");
        if (c.files)
            openTwo();
        else
            Workspace::get().OpenGridCount = 0;
        frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
        LanguageManager::LangText()[Txt::GridFile] = QStringLiteral("Daten");
        LanguageManager::LangText()[Txt::GridNoFileOpen] = QStringLiteral("Keine Datei");
        emit Workspace::get().notices().languageChanged();
        EXPECT_EQ(grid->atabGrids->tabText(grid->atabGrids->currentIndex()), c.tab);
        EXPECT_EQ(grid->lblFormTitle->text(), c.title);
        grid->unloadAtOnce();
    }
}

TEST_F(DataWindowFrameTest, RightClickOnAnotherTabSwitchesThePaneAndOpensTheFileMenu) {
    openTwo();
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    ASSERT_EQ(grid->atabGrids->currentIndex(), 1);
    EXPECT_EQ(grid->lblFormTitle->text(), QStringLiteral("SECOND: Data"));
    // A right click on the first tab switches to slot 0, shows its pane, hides the other one and
    // records the file pop-up for that slot.
    QTest::mouseClick(grid->atabGrids, Qt::RightButton, {}, grid->atabGrids->tabRect(0).center());
    EXPECT_EQ(Workspace::get().CurGridSlot, 0);
    EXPECT_EQ(grid->atabGrids->currentIndex(), 0);
    EXPECT_TRUE(grid->picGrid[0]->isVisible());
    EXPECT_FALSE(grid->picGrid[1]->isVisible());
    ASSERT_EQ(popups, std::vector<QMenu*>{Forms::get<frmGrid>(Workspace::get())->mnuGridFilePopUp});
    EXPECT_EQ(grid->lblFormTitle->text(), QStringLiteral("FIRST: Data")) << "the title names the file shown";

    // Past the last tab: no tab is named, the menu still opens for the current file.
    const QPoint past(grid->atabGrids->tabRect(1).right() + 20, grid->atabGrids->tabRect(1).center().y());
    // A click past the last tab names no tab. The current slot stays 0, while a second pop-up is
    // still recorded.
    QTest::mouseClick(grid->atabGrids, Qt::RightButton, {}, past);
    EXPECT_EQ(Workspace::get().CurGridSlot, 0);
    EXPECT_EQ(popups.size(), 2u);
}

TEST_F(DataWindowFrameTest, RollUpResizeAndRollDownKeepTheHeight) {
    openTwo();
    ConfigManager::CfgWinRect()[CfgR::GridWidth] = 12000;
    ConfigManager::CfgWinRect()[CfgR::GridHeight] = 6000;
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    // Heights are compared in twips with a tolerance of 15, about one pixel at 15 twips per pixel.
    const double before = grid->rectTwips().height();
    EXPECT_NEAR(before, 6000, 15);
    grid->imgResize_Click();
    EXPECT_EQ(GridWinState(), WinState::RolledUp);
    EXPECT_NEAR(grid->rectTwips().height(), 2030, 15);
    // The width is changed while the window is rolled up, and rolling down must still bring back
    // the height it had before.
    grid->outer()->resize(grid->outer()->width() + 40, grid->outer()->height());
    grid->imgResize_Click();
    EXPECT_EQ(GridWinState(), WinState::Open);
    EXPECT_NEAR(grid->rectTwips().height(), before, 15);

    // Saved rolled up: the next load is 4200 high.
    grid->imgResize_Click();
    // The rolled-up height is stored as the configured height, and the reload then opens at 4200
    // instead of the stored value.
    ConfigManager::CfgWinRect()[CfgR::GridHeight] = static_cast<float>(grid->rectTwips().height());
    grid->unload();
    grid = Forms::get<frmGrid>(Workspace::get());
    EXPECT_NEAR(grid->rectTwips().height(), 4200, 15);
}

TEST_F(DataWindowFrameTest, TheLowerRightCornerSizesTheWindowButNotBelowItsMinimum) {
    openTwo();
    ConfigManager::CfgWinRect()[CfgR::GridWidth] = 8000;
    ConfigManager::CfgWinRect()[CfgR::GridHeight] = 4200;
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    QWidget* corner = grid->sizeGrip;
    ASSERT_TRUE(corner->isVisible());
    EXPECT_EQ(grid->mapTo(grid->outer(), corner->geometry().bottomRight()) + QPoint(1, 1),
              QPoint(grid->outer()->width(), grid->outer()->height()))
        << "the grip sits in the window's lower right corner";
    // A drag presses at the grip's centre, sends one move with the left button held and releases
    // at the moved point.
    const auto drag = [corner](QPoint by) {
        const QPoint from = corner->rect().center();
        QTest::mousePress(corner, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(from + by), corner->mapToGlobal(QPointF(from + by)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(corner, &move);
        QTest::mouseRelease(corner, Qt::LeftButton, {}, from + by);
    };
    const QPoint before = grid->outer()->pos();
    drag(QPoint(150, 200));
    // At 15 twips per pixel, dragging by 150 and 200 pixels adds 2250 and 3000 twips.
    EXPECT_NEAR(grid->rectTwips().width(), 8000 + 150 * 15, 30);
    EXPECT_NEAR(grid->rectTwips().height(), 4200 + 200 * 15, 30);
    EXPECT_EQ(grid->outer()->pos(), before) << "sizing is not moving";
    EXPECT_NEAR(grid->unrolledHeight(), 4200 + 200 * 15, 30);

    // A drag far past the top left clamps the window at its minimum of 4000 by 2000 twips.
    drag(QPoint(-2000, -2000));
    EXPECT_NEAR(grid->rectTwips().width(), 4000, 15);
    EXPECT_NEAR(grid->rectTwips().height(), 2000, 15);
}

TEST_F(DataWindowFrameTest, PaneEdgesResizeAndTheBodyMoves) {
    openTwo();
    ConfigManager::CfgWinRect()[CfgR::GridWidth] = 12000;
    ConfigManager::CfgWinRect()[CfgR::GridHeight] = 7000;
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    PictureBox* pane = grid->picGrid[1];
    // The pane is first set to 6000 by 3000 twips so that it no longer fills the container, and
    // the sizes measured next are the start for each drag.
    grid->ResizeGrid(1, 6000, 3000);
    const int w = pane->width(), h = pane->height();
    auto twip = [](double t) { return Twips::toPx(t); };
    // The hover sends a move with no button held, which only sets the pointer shape for that spot.
    auto hover = [pane](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), pane->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &move);
    };
    // 150 twips inside the right edge.
    hover(QPoint(w - twip(150), h / 2));
    EXPECT_EQ(pane->cursor().shape(), Qt::SizeHorCursor);
    QTest::mousePress(pane, Qt::LeftButton, {}, QPoint(w - twip(150), h / 2));
    // With the right edge pressed, a move of 20 pixels right and 20 down widens the pane by 20 and
    // leaves its height unchanged.
    QMouseEvent drag(QEvent::MouseMove, QPointF(w - twip(150) + 20, h / 2 + 20),
                     pane->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &drag);
    EXPECT_EQ(pane->width(), w + 20);
    EXPECT_EQ(pane->height(), h);
    QTest::mouseRelease(pane, Qt::LeftButton, {}, QPoint(w + 10, h / 2));

    // Inside both edges: the diagonal pointer, both sizes.
    const int w2 = pane->width();
    hover(QPoint(w2 - twip(150), h - twip(150)));
    EXPECT_EQ(pane->cursor().shape(), Qt::SizeFDiagCursor);
    // This move carries the left button as held, and within 150 twips of both edges it grows the
    // width and height by 10 each.
    QMouseEvent both(QEvent::MouseMove, QPointF(w2 - twip(150) + 10, h - twip(150) + 10), QPointF(),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &both);
    EXPECT_EQ(pane->width(), w2 + 10);
    EXPECT_EQ(pane->height(), h + 10);

    // Elsewhere: a drag moves the pane and keeps its size.
    const QPoint at = pane->pos();
    hover(QPoint(w2 / 2, h / 2));
    EXPECT_EQ(pane->cursor().shape(), Qt::ArrowCursor);
    QTest::mousePress(pane, Qt::LeftButton, {}, QPoint(w2 / 2, h / 2));
    // From the middle, the same kind of move shifts the pane by 30 and 12 pixels and leaves its
    // size as it was.
    QMouseEvent move(QEvent::MouseMove, QPointF(w2 / 2 + 30, h / 2 + 12), QPointF(), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &move);
    EXPECT_EQ(pane->pos(), at + QPoint(30, 12));
    EXPECT_EQ(pane->width(), w2 + 10);
}

// A file's pane fills the container when it opens; it keeps filling it as the window grows and is
// pulled back in as it shrinks. A pane the user made smaller keeps its size.
TEST_F(DataWindowFrameTest, APaneFillingTheContainerFollowsTheWindow) {
    openTwo();
    ConfigManager::CfgWinRect()[CfgR::GridWidth] = 10000;
    ConfigManager::CfgWinRect()[CfgR::GridHeight] = 6000;
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    PictureBox* pane = grid->picGrid[1];
    QWidget* box = grid->picGridMain;
    QWidget* window = grid->outer();
    // The gap between container and pane is measured once. The pane fills the container while the
    // gap stays within 2 pixels, and the checks below hold it to that gap.
    const QSize gap = box->size() - pane->size();
    ASSERT_TRUE(gap.width() <= 2 && gap.height() <= 2) << "fills the container";
    window->resize(window->size() + QSize(120, 90));
    EXPECT_EQ(box->size() - pane->size(), gap) << "grew with the window";
    // The grid inside the pane is 80 twips narrower than the pane.
    EXPECT_EQ(grid->MSHGridMain[1]->width(), pane->width() - Twips::toPx(80));
    window->resize(window->size() - QSize(200, 150));
    EXPECT_EQ(box->size() - pane->size(), QSize(2, 2)) << "pulled in, 30 twips free";
    window->resize(window->size() + QSize(100, 100));
    EXPECT_EQ(box->size() - pane->size(), QSize(2, 2)) << "and follows again";

    // After ResizeGrid the pane no longer fills the container, so it keeps its size as the window
    // grows.
    grid->ResizeGrid(1, 6000, 3000);
    const QSize user = pane->size();
    window->resize(window->size() + QSize(100, 100));
    EXPECT_EQ(pane->size(), user);
}

TEST_F(DataWindowFrameTest, DoubleClickFillsTheContainerWithAndWithoutTheStrip) {
    openTwo();
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    PictureBox* pane = grid->picGrid[1];
    grid->ResizeGrid(1, 2000, 1000);
    const QSize box = grid->picGridMain->size();
    // A double click sizes the pane to the container less 2 pixels each way. With ExtraMode 1,
    // about 710 twips of height are left free below it.
    QTest::mouseDClick(pane, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(pane->size(), QSize(box.width() - 2, box.height() - 2));
    EXPECT_EQ(grid->MSHGridMain[1]->width(), pane->width() - Twips::toPx(80) + 0) << "80 twips less";
    Workspace::get().slot(1).FileInfo.ExtraMode = 1;
    QTest::mouseDClick(pane, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_NEAR(Twips::fromPx(pane->height()), Twips::fromPx(box.height()) - 710, 15);
}

TEST_F(DataWindowFrameTest, ASlotMarkedForRefreshIsRebuiltOnceWhenShown) {
    openTwo();
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    // Both flags are set and the cell data changed before the tab is shown, so showing the tab
    // must rebuild the grid and clear both flags.
    Workspace::get().slot(0).FileInfo.NeedsRefresh = true;
    Workspace::get().slot(0).GraphInfo.NeedsRedraw = true;
    Workspace::get().slot(0).Cells[1].Value = 40;
    grid->atabGrids->setCurrentIndex(0);
    EXPECT_EQ(grid->TextMatrix(0, 1, 1), QStringLiteral("40"));
    EXPECT_FALSE(Workspace::get().slot(0).FileInfo.NeedsRefresh);
    EXPECT_FALSE(Workspace::get().slot(0).GraphInfo.NeedsRedraw);
    EXPECT_EQ(grid->lblFormTitle->text(), QStringLiteral("FIRST: Data"));
    Workspace::get().slot(0).Cells[1].Value = 41;
    // The flags were cleared by the first showing, so switching away and back does not rebuild,
    // and the later 41 is not shown.
    grid->atabGrids->setCurrentIndex(1);
    grid->atabGrids->setCurrentIndex(0);
    EXPECT_EQ(grid->TextMatrix(0, 1, 1), QStringLiteral("40")) << "no second rebuild";
}

} // namespace
