// The data window's grid as a user works it: the statistics of a selection in the boxes and the
// tools panel, double clicks, the right button's cell menu, and the in-place cell editor.
#include "FirstSlotShown.h"
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/ProgramSettings.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/DataFile.h"
#include "data/GridShared.h"
#include "data/GridStats.h"
#include "data/GridStreams.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "graphs/GraphShared.h"
#include "link/DevCommands.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "mainwindow/MDIMain.h"
#include "platform/Basic.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"
#include "platform/PopupMenu.h"
#include "platform/StatChart.h"
#include "reports/Report.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace GridShared;
using namespace GridStreams;

namespace {

// Each test starts from the same state: slot 0 holds three lines (10, 20, a scan and an empty end;
// 30, 40; a struck 50), the data window shows it as "FIRST", and popup menus are recorded instead
// of opened. In the grid, a column is a line and a row is a value's place in that line, so (1,1)
// is 10, (3,1) the scan and (1,3) the struck 50.
class GridCellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data model, tabs, statistics and tools panel state are reset before the main window
        // is built, so nothing left by an earlier test is drawn into the new window.
        ResetDataModel(Workspace::get());
        Workspace::get().resetTabs();
        ResetStats(Workspace::get());
        ToolsShared::Reset();
        // Unit 0 is given one decimal, so its stored Min and Max of -1000 and 1000 read as -100.0
        // and 100.0; the editor tests clamp typed values to these.
        UnitManager::Units()[0].Decimals = 1;
        UnitManager::Units()[0].Threshold = 99999999;
        UnitManager::Units()[0].Min = -1000;
        UnitManager::Units()[0].Max = 1000; // 100.0
        UnitManager::Units()[0].InUse = true;
        LanguageManager::LangText()[Txt::GridFile] = QStringLiteral("Data");
        MDIMain::Services services = MDIMain::DefaultServices();
        // The handler only keeps each menu's pointer, so a test checks which menu a click would
        // open and counts how many were asked for.
        PopupMenu::SetHandler([this](QMenu* menu) { popups.push_back(menu); });
        main = std::make_unique<MDIMain>(services);
        main->resize(1200, 900);
        main->show();
        // Line 1: 10, 20, a scan, an empty end; line 2: 30, 40; line 3: a struck 50.
        Fill(0, {RS(), V(10), V(20), Rec(ItemScan, 1, 0, 0), RS(), V(30), V(40), RS(), V(50, MarkStruck)});
        // The scan cell's three points are 2, 4 and 6, ended by ScanEnd; selected alone it shows
        // min 2, max 6, mean 4, range 4, deviation 1.6 (population: sqrt(8/3) is about 1.63) and
        // count 3.
        for (int i = 0; i < 3; ++i) Workspace::get().slot(0).Scans[i] = static_cast<float>(2 * (i + 1));
        Workspace::get().slot(0).Scans[3] = ScanEnd;
        // ShowFirstSlot reports a failure with ASSERT, which only leaves that helper; the
        // HasFatalFailure check below stops SetUp as well.
        ShowFirstSlot(*main, grid);
        cells = grid->MSHGridMain[0];
        ASSERT_FALSE(HasFatalFailure());
    }
    void TearDown() override {
        // The window goes first so its grids are gone before the data they show is reset.
        main.reset();
        ResetDataModel(Workspace::get());
        ResetStats(Workspace::get());
    }

    // The centre of a grid cell, in the grid's own coordinates, with the view at its top-left.
    QPoint centre(int row, int col) const { return TestSupport::CellCentre(*cells, row, col); }
    // childAt finds the widget drawn at the point, normally the grid's viewport; the grid itself
    // is the fallback, so the event always has a receiver.
    QWidget* under(QPoint pos) const {
        QWidget* target = cells->childAt(pos);
        return target ? target : cells;
    }
    // The point is worked out in the grid's coordinates and mapped into the receiver's own,
    // because QTest places the click relative to the widget it is sent to.
    void click(int row, int col, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {}) {
        const QPoint pos = centre(row, col);
        QWidget* target = under(pos);
        QTest::mouseClick(target, button, modifiers, target->mapFrom(cells, pos));
    }
    // The double click is sent as a press and release followed by the double click and its
    // release, so the grid sees the first click before the second, as it would from a mouse.
    void doubleClick(int row, int col) {
        const QPoint pos = centre(row, col);
        QWidget* target = under(pos);
        const QPoint local = target->mapFrom(cells, pos);
        QTest::mousePress(target, Qt::LeftButton, {}, local);
        QTest::mouseRelease(target, Qt::LeftButton, {}, local);
        QTest::mouseDClick(target, Qt::LeftButton, {}, local);
        QTest::mouseRelease(target, Qt::LeftButton, {}, local);
    }
    // Selects a block from (row1, col1) to (row2, col2) as code does: the grid tells its events.
    void select(int row1, int col1, int row2, int col2) {
        // SetRow and SetCol put the block's anchor; SetRowSel and SetColSel its far corner, which
        // may lie above or left of the anchor.
        cells->SetRow(row1);
        cells->SetCol(col1);
        cells->SetRowSel(row2);
        cells->SetColSel(col2);
    }
    // The six statistics boxes in order, joined by '|': min, max, mean, range, deviation, count.
    // For the block of 10, 20, 30 and 40 that reads "10|40|25|30|11.2| 4"; the count keeps its
    // leading space.
    QString boxes() const {
        QStringList texts;
        for (QLineEdit* box : grid->txtStats) texts << box->text();
        return texts.join('|');
    }
    // The group and its tab are chosen before the panel is fetched, so the panel opens on that
    // tab.
    frmTools* openPanel(uint8_t group, int16_t tab) {
        ToolsShared::ToolGroup() = static_cast<ToolsShared::ToolGroupId>(group);
        ToolsShared::ToolGroupTab()[group] = tab;
        return Forms::get<frmTools>(Workspace::get(), Report::get());
    }
    // Only slot 0's editor; a test working on another slot takes txtEditCell of that slot.
    QLineEdit* editor() const { return grid->txtEditCell[0]; }
    // Opens the cell editor, types and presses Enter.
    void typeInto(int row, int col, const QString& text) {
        // The editor opens holding the cell's value, so it is cleared before the new text is
        // typed.
        doubleClick(row, col);
        editor()->clear();
        QTest::keyClicks(editor(), text);
        QTest::keyClick(editor(), Qt::Key_Return);
    }

    // A fresh link and fresh settings for each test, made first.
    const LinkScope link;
    // Members are built in declaration order, so the link and the settings exist before the window
    // that SetUp makes.
    const ProgramSettings::Scope settings;
    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
    std::vector<QMenu*> popups;
    frmGrid* grid = nullptr;
    FlexGrid* cells = nullptr;
};

TEST_F(GridCellsTest, SelectionFillsTheBoxesAndAnEmptyCellChangesNothing) {
    select(1, 1, 2, 2);
    // Values 10, 20, 30, 40: mean 25, range 30, population deviation sqrt(500/4), about 11.18,
    // shown as 11.2.
    EXPECT_EQ(boxes(), QStringLiteral("10|40|25|30|11.2| 4"));
    // The same block selected from its lower corner gives the same figures.
    select(2, 2, 1, 1);
    EXPECT_EQ(boxes(), QStringLiteral("10|40|25|30|11.2| 4")) << "upward";
    select(3, 1, 3, 1);
    EXPECT_EQ(boxes(), QStringLiteral("2|6|4|4|1.6| 3")) << "a scan cell alone: its points";
    select(1, 1, 1, 1);
    EXPECT_EQ(boxes(), QStringLiteral("10|10|10|0|0| 1"));
    // Clicking an empty cell leaves the last figures on show, and the tools panel is not loaded by
    // it.
    click(3, 2); // past line 2's last value
    EXPECT_EQ(boxes(), QStringLiteral("10|10|10|0|0| 1")) << "an empty cell changes nothing";
    EXPECT_EQ(ToolsWinState(), WinState::NotLoaded) << "the panel is not loaded for it";
}

TEST_F(GridCellsTest, TheOpenPanelShowsTheStatisticsHistogramAndZones) {
    // With these limits, 10 and 20 are normal, 30 falls on the high warning and 40 passes the high
    // alarm of 35.
    ConfigManager::SetCfgBits(CfgS::AlarmEnables, 0xF000);
    ConfigManager::CfgSingle()[CfgS::LowAlarm] = 0;
    ConfigManager::CfgSingle()[CfgS::HighAlarm] = 35; // 40 is a high alarm
    ConfigManager::CfgSingle()[CfgS::LowWarning] = 5;
    ConfigManager::CfgSingle()[CfgS::HighWarning] = 30; // 30 a warning
    frmTools* tools = openPanel(3, 1);
    // Mu 0 and sigma 1 make the drawn normal curve peak on bin 6.
    tools->txtMu->setText(QStringLiteral("0"));
    tools->txtSigma->setText(QStringLiteral("1"));
    select(1, 1, 2, 2);
    EXPECT_EQ(tools->lblStatData[2]->text(), QStringLiteral("25"));
    EXPECT_EQ(tools->lblStatData[5]->text(), QStringLiteral(" 4"));
    StatChart* histogram = tools->MSChartDistrib;
    EXPECT_FALSE(histogram->valueAxisAutomatic());
    // No bin holds more than one value, so the value axis is fixed at 1.
    EXPECT_EQ(histogram->valueAxisMaximum(), 1.0);
    EXPECT_EQ(histogram->data(1, 1), 1.0);
    EXPECT_EQ(histogram->data(12, 1), 1.0);
    // The curve's height is the count of 4 times the normal density; 2.5066 is about sqrt(2 pi),
    // and bin 7 lies one sigma out, hence exp(-0.5).
    EXPECT_NEAR(histogram->data(6, 2), 4 / 2.5066, 1e-9) << "mu 0, sigma 1: the peak on bin 6";
    EXPECT_NEAR(histogram->data(7, 2), 4 * std::exp(-0.5) / 2.5066, 1e-9);
    EXPECT_EQ(histogram->columnColor(1), QColor(80, 80, 80));
    QTableWidget* table = tools->MSHGridErrors;
    // The zones table counts 2 normal values, 1 warning and 1 alarm.
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("2")); // 10 and 20 normal
    EXPECT_EQ(table->item(2, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(table->item(4, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("50"));
    EXPECT_EQ(table->item(7, 2)->text(), QStringLiteral("100"));
    // 25 matches one value in four as a percentage.
    EXPECT_EQ(tools->MSChartErrors->data(1, 4), 25.0);

    // Struck cells only: the histogram keeps its (zero) counts and its axis runs from 0 to 0.
    ResetStats(Workspace::get());
    // The struck 50 alone gives no values: the label shows the no-value text and the axis runs
    // from 0 to 0.
    click(1, 3);
    EXPECT_EQ(tools->lblStatData[0]->text(), UnitManager::NoValueText());
    EXPECT_EQ(histogram->valueAxisMinimum(), 0.0);
    EXPECT_EQ(histogram->valueAxisMaximum(), 0.0);
}

// Each case sets the whole-file bits, the panel tab and the panel state, then selects 10 and 20.
// Only the parts the selection feeds are rewritten; the rest keep "kept". For example, with
// whole-file statistics the label keeps "kept" while the zones table counts the 2 values, and on
// the statistics tab the table shows the stored "7".
TEST_F(GridCellsTest, WholeFileBitsOtherTabsAndAPanelNotOpenKeepThePanelsFigures) {
    ConfigManager::SetCfgBits(CfgS::AlarmEnables, 0);
    frmTools* tools = openPanel(3, 1);
    const auto panel = [tools] {
        return tools->lblStatData[0]->text() + '|' + tools->MSHGridErrors->item(1, 1)->text();
    };
    const auto mark = [tools] {
        tools->lblStatData[0]->setText(QStringLiteral("kept"));
        tools->MSHGridErrors->item(1, 1)->setText(QStringLiteral("kept"));
    };
    const struct {
        const char* name;
        int32_t wholeFile;
        int16_t tab;
        uint8_t state;
        const char* shown;
    } cases[] = {
        {"whole-file statistics", 0x4000, 1, 2, "kept|2"},
        {"whole-file zones", 0x2000, 1, 2, "10|kept"},
        {"statistics tab: the stored zones", 0, 0, 2, "10|7"},
        {"rolled up", 0, 1, 1, "kept|kept"},
        {"closed", 0, 1, 0, "kept|kept"},
    };
    for (const auto& c : cases) {
        ConfigManager::SetCfgBits(CfgS::WholeFile, c.wholeFile);
        // The user picks the tab on the panel.
        ToolsShared::ToolGroupTab()[ToolsShared::GroupAnalysis] = c.tab;
        tools->LoadTabContainer(ToolsShared::GroupAnalysis, c.tab);
        ToolsWinState() = c.state;
        Workspace::get().slot(0).AlarmStats[0] = QStringLiteral("7");
        // The panel is marked before and after the move away, so only what the two-cell selection
        // writes can replace "kept".
        mark();
        select(1, 1, 1, 1); // a move away, so the next selection is a change
        mark();
        select(1, 1, 2, 1);
        EXPECT_EQ(panel(), QLatin1String(c.shown)) << c.name;
        // The boxes under the grid follow the selection in every case: two values.
        EXPECT_EQ(grid->txtStats[5]->text(), QStringLiteral(" 2")) << c.name << ": the boxes follow";
    }
    // The last case left the panel closed; the state is set back to open.
    ToolsWinState() = WinState::Open;
}

TEST_F(GridCellsTest, DoubleClicks) {
    // A new graph titles the slot's graph record before it builds the points.
    auto& graph = Workspace::get().slot(0).GraphInfo;
    // With editing off and on, a scan cell draws its graph, which sets the title, and never opens
    // the editor.
    for (int16_t editing : {0, 1}) {
        ConfigManager::CfgInt()[CfgI::GridEditing] = editing;
        graph.Title.clear();
        doubleClick(3, 1);
        EXPECT_FALSE(graph.Title.isEmpty()) << "a scan cell draws its graph";
        EXPECT_FALSE(editor()->isVisible());
    }
    graph.Title.clear();
    ConfigManager::CfgInt()[CfgI::GridEditing] = 0;
    doubleClick(1, 2);
    EXPECT_FALSE(editor()->isVisible()) << "editing is off";
    ConfigManager::CfgInt()[CfgI::GridEditing] = 1;
    doubleClick(1, 2);
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_TRUE(editor()->isEnabled());
    EXPECT_EQ(editor()->text(), QStringLiteral("30"));
    EXPECT_TRUE(editor()->hasFocus());
    // Moving with SetRow and SetCol, unlike a click, leaves the keyboard focus in the editor, so
    // the double-click handler is called directly on an open editor.
    cells->SetRow(3); // an empty cell, reached without taking the focus from the editor
    cells->SetCol(2);
    editor()->setFocus();
    grid->MSHGridMain_DblClick(0);
    EXPECT_FALSE(editor()->isVisible()) << "an empty cell hides the editor";
    EXPECT_TRUE(graph.Title.isEmpty()) << "only a scan cell draws a graph";
}

TEST_F(GridCellsTest, TheRightButtonNamesTheCellUnderThePointer) {
    // The two columns are widened before any click, so the point past the last column used below
    // is computed from these widths.
    cells->SetColWidth(1, 3000);
    cells->SetColWidth(2, 2500);
    click(1, 1);
    // A right click makes the cell under the pointer current, both in the workspace and in the
    // grid, and opens the cell menu.
    click(2, 2, Qt::RightButton);
    EXPECT_EQ(Workspace::get().CurCol, 2);
    EXPECT_EQ(Workspace::get().CurRow, 2);
    EXPECT_EQ(popups, std::vector<QMenu*>{Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUp});
    EXPECT_EQ(cells->Row(), 2) << "the grid's own current cell follows";
    click(3, 2, Qt::RightButton);
    EXPECT_EQ(Workspace::get().CurCol, 2);
    EXPECT_EQ(Workspace::get().CurRow, 3) << "an empty cell still becomes current";
    EXPECT_EQ(popups.size(), 1u) << "but opens no menu";
    // A point 40 pixels in from the viewport's right edge, at row 1's height, lies past the last
    // column.
    const QPoint past(cells->viewport()->geometry().right() - 40, centre(1, 1).y());
    QTest::mouseClick(cells->viewport(), Qt::RightButton, {}, cells->viewport()->mapFrom(cells, past));
    EXPECT_EQ(popups.size(), 1u) << "past the last column";
    EXPECT_EQ(Workspace::get().CurCol, 2) << "the current cell stays where the status row names it";
    EXPECT_EQ(Workspace::get().CurRow, 3);
    // The grid's marked cell stays on (3, 2), matching the current cell.
    EXPECT_EQ(cells->MarkRow(), 3);
    EXPECT_EQ(cells->MarkCol(), 2);
}

TEST_F(GridCellsTest, TheEditorStoresATypedNumber) {
    ConfigManager::CfgInt()[CfgI::GridEditing] = 1;
    // Anything not read as a number keeps the old 10; numbers are clamped to the unit's -100 to
    // 100.
    const struct {
        const char* name;
        QString typed;
        float stored;
    } cases[] = {
        {"a number", QStringLiteral("12.5"), 12.5f},
        {"letters", QStringLiteral("abc"), 10},
        {"empty", QString(), 10},
        {"above the unit's maximum", QStringLiteral("5000"), 100},
        {"below its minimum", QStringLiteral("-999"), -100},
    };
    for (const auto& c : cases) {
        Workspace::get().slot(0).Cells[1].Value = 10;
        // The grid is redrawn so the editor opens on the reset 10, not the previous case's value.
        grid->RefreshGridTab(false);
        typeInto(1, 1, c.typed);
        EXPECT_EQ(Workspace::get().slot(0).Cells[1].Value, c.stored) << c.name;
        EXPECT_FALSE(editor()->isVisible()) << c.name;
        // The cell's text is the stored value in the locale's number format.
        EXPECT_EQ(grid->TextMatrix(0, 1, 1), Basic::LocaleNumberText(c.stored)) << c.name;
        EXPECT_EQ(Workspace::get().slot(0).Cells[1].Flags, ItemValue) << c.name << ": only the value changes";
    }
    // The editor takes 7 characters at most: of the 8 digits typed only 7 stay.
    doubleClick(1, 1);
    QTest::keyClicks(editor(), QStringLiteral("12345678"));
    EXPECT_EQ(editor()->text().size(), 7);
}

TEST_F(GridCellsTest, TheEditorInDifferentialModeAndLeavingIt) {
    ConfigManager::CfgInt()[CfgI::GridEditing] = 1;
    // With a reference of 2.5, the stored 12.5 is shown as 10.
    Workspace::get().slot(0).GridDiffRef = 2.5f;
    Workspace::get().slot(0).Cells[2].Value = 12.5f;
    grid->RefreshGridTab(false);
    ASSERT_EQ(grid->TextMatrix(0, 2, 1), QStringLiteral("10"));
    doubleClick(2, 1);
    // Enter with the shown 10 unchanged must not store 10 as a new value.
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(Workspace::get().slot(0).Cells[2].Value, 12.5f) << "Enter without a change keeps the value";

    doubleClick(2, 1);
    // A typed 9 followed by a click on another cell is thrown away.
    QTest::keyClicks(editor(), QStringLiteral("9"));
    click(1, 2);
    EXPECT_FALSE(editor()->isVisible()) << "a click elsewhere discards";
    EXPECT_EQ(Workspace::get().slot(0).Cells[2].Value, 12.5f);
}

TEST_F(GridCellsTest, TheEditorKeepsTheRangeOfTheCellsUnit) {
    ConfigManager::CfgInt()[CfgI::GridEditing] = 1;
    const struct {
        const char* name;
        bool signedValues;
        bool inUse;
        QString typed;
        float stored;
    } cases[] = {
        {"signed values: a negative reading", true, true, QStringLiteral("-12.5"), -12.5f},
        {"signed values: below minus the maximum", true, true, QStringLiteral("-5000"), -100},
        {"signed values: above the maximum", true, true, QStringLiteral("5000"), 100},
        {"unsigned: below the unit's minimum", false, true, QStringLiteral("-12.5"), 0},
        {"a unit not in use: as typed", false, false, QStringLiteral("-12.5"), -12.5f},
    };
    for (const auto& c : cases) {
        // Enables 1 makes the link's values signed: the range becomes minus the maximum to the
        // maximum, and the unit's Min of 0 is passed over.
        LinkState::Get().Enables = c.signedValues ? 1 : 0;
        UnitManager::Units()[0].Min = 0;
        UnitManager::Units()[0].InUse = c.inUse;
        // Max 0 stands for a unit not in use; the value is stored as typed.
        if (!c.inUse) UnitManager::Units()[0].Max = 0; // what a unit not in use holds
        Workspace::get().slot(0).Cells[1].Value = 10;
        grid->RefreshGridTab(false);
        typeInto(1, 1, c.typed);
        EXPECT_EQ(Workspace::get().slot(0).Cells[1].Value, c.stored) << c.name;
        // Max is put back, as the next case expects it at 1000.
        UnitManager::Units()[0].Max = 1000;
    }
}

TEST_F(GridCellsTest, NothingOfAClosedFileReachesTheNextFileInItsSlot) {
    ConfigManager::CfgInt()[CfgI::GridEditing] = 1;
    // The first file is shown against a reference applied in the tools panel, and has a graph.
    frmTools* tools = openPanel(2, 2);
    // A reference of 10 is applied in the tools panel, so the first file's 10 is shown as 0.
    tools->aoptMeasMode[1]->setChecked(true);
    tools->txtAlarm[4]->setText(QStringLiteral("10"));
    QTest::mouseClick(tools->xcmdDiffApplied, Qt::LeftButton);
    ASSERT_EQ(grid->TextMatrix(0, 1, 1), QStringLiteral("0")) << "10 less the reference";
    GraphShared::BuildGraphPoints(Workspace::get().slot(0), 1, 1, 2, 1, false, false, 0);
    ASSERT_FALSE(Workspace::get().slot(0).GraphPts.empty());
    Workspace::get().slot(0).FileInfo.ExtraText = QStringLiteral("old note");

    // Closing the only file frees slot 0, so the next file opens in that same slot.
    grid->RemoveGridTab();
    ASSERT_FALSE(Workspace::get().slot(0).FileInfo.InUse);
    const uint8_t slot = OpenInFreeSlot(Workspace::get(), [](FileSlot& s) {
        Fill(static_cast<uint8_t>(s.Index), {RS(), V(45.5f), V(20)});
        s.FileInfo.Name = QStringLiteral("SECOND");
        return true;
    });
    ASSERT_EQ(slot, 0);
    // The new file has no reference, so 45.5 is shown as stored, not 35.5.
    EXPECT_EQ(grid->TextMatrix(0, 1, 1), QStringLiteral("45.5")) << "shown as stored";
    EXPECT_TRUE(Workspace::get().slot(0).FileInfo.ExtraText.isEmpty());
    EXPECT_TRUE(Workspace::get().slot(0).GraphPts.empty()) << "no points to append to";
    EXPECT_FALSE(Workspace::get().slot(0).GraphInfo.Present);

    QTemporaryDir dir;
    // The export also writes 45.5 and never 45.5 less the old reference of 10.
    ASSERT_TRUE(ExportCsv(Workspace::get().slot(0), dir.filePath("out.csv")).ok);
    QFile csv(dir.filePath("out.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray exported = csv.readAll();
    EXPECT_TRUE(exported.contains("45.5")) << exported.constData();
    EXPECT_FALSE(exported.contains("35.5")) << exported.constData();

    GraphShared::BuildGraphPoints(Workspace::get().slot(0), 1, 1, 2, 1, false, false, 0);
    bool plotted = false;
    for (const GraphShared::GraphPt& pt : Workspace::get().slot(0).GraphPts)
        plotted = plotted || (pt.Kind == GraphShared::PointValue && pt.Value == 45.5f);
    EXPECT_TRUE(plotted) << "the graph plots the stored value";

    // A typed 30 is stored as 30, with no reference added back.
    typeInto(2, 1, QStringLiteral("30"));
    EXPECT_EQ(Workspace::get().slot(0).Cells[2].Value, 30) << "a typed value is stored as typed";
}

// The status row and the statistics boxes belong to the file shown, whatever changed it: a tab
// switch, the last file closed, a typed value, a command that moves the current cell.
TEST_F(GridCellsTest, StatusRowAndStatisticsFollowTheFileShown) {
    ConfigManager::CfgInt()[CfgI::GridEditing] = 1;
    const auto panel = [this] { return grid->lblPanel[0]->text(); };
    const auto shown = [this] { return boxes().toStdString(); };
    // The status row shows the block's anchor cell, 10.
    select(1, 1, 2, 2);
    ASSERT_EQ(shown(), "10|40|25|30|11.2| 4");
    ASSERT_TRUE(panel().contains(QStringLiteral(" = 10"))) << panel().toStdString();

    // The second file opens in slot 1 and becomes the file shown; its current cell is 50.
    const uint8_t second = OpenInFreeSlot(Workspace::get(), [](FileSlot& s) {
        Fill(static_cast<uint8_t>(s.Index), {RS(), V(50), V(60)});
        s.FileInfo.Name = QStringLiteral("SECOND");
        return true;
    });
    ASSERT_EQ(second, 1);
    ASSERT_EQ(grid->atabGrids->count(), 2);
    ASSERT_EQ(Workspace::get().CurGridSlot, 1);
    EXPECT_EQ(shown(), "50|50|50|0|0| 1") << "the new file's current cell";
    EXPECT_TRUE(panel().contains(QStringLiteral(" = 50"))) << panel().toStdString();

    // Back on the first tab, its block and figures return.
    grid->atabGrids->setCurrentIndex(0);
    EXPECT_EQ(shown(), "10|40|25|30|11.2| 4") << "the first file's selection again";
    EXPECT_TRUE(panel().contains(QStringLiteral(" = 10"))) << panel().toStdString();
    grid->atabGrids->setCurrentIndex(1);
    // select() works on cells, so it is pointed at slot 1's grid.
    cells = grid->MSHGridMain[1];
    select(2, 1, 2, 1);
    EXPECT_EQ(shown(), "60|60|60|0|0| 1");

    // A typed value counts at once.
    doubleClick(2, 1);
    // The editor of slot 1, where the double click opened it.
    QLineEdit* editor = grid->txtEditCell[1];
    ASSERT_TRUE(editor->isVisible());
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("65"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(shown(), "65|65|65|0|0| 1");
    EXPECT_TRUE(panel().contains(QStringLiteral(" = 65"))) << panel().toStdString();

    // A command that makes another cell current (as the cell menu's commands do).
    Workspace::get().CurRow = 1;
    Workspace::get().CurCol = 1;
    grid->RedrawCurrentCell();
    EXPECT_EQ(shown(), "50|50|50|0|0| 1");
    EXPECT_TRUE(panel().contains(QStringLiteral(" = 50"))) << panel().toStdString();

    // Nothing of a closed file stays.
    grid->RemoveGridTab();
    EXPECT_EQ(shown(), "10|10|10|0|0| 1") << "the first file's current cell";
    EXPECT_TRUE(panel().contains(QStringLiteral(" = 10"))) << panel().toStdString();
    grid->RemoveGridTab();
    ASSERT_EQ(Workspace::get().OpenGridCount, 0);
    const QString none = UnitManager::NoValueText();
    // With no file open, all six boxes show the no-value text, and the status row names no cell.
    EXPECT_EQ(shown(), QStringList(6, none).join('|').toStdString());
    EXPECT_FALSE(panel().contains(QStringLiteral(" = 10"))) << panel().toStdString();
    EXPECT_TRUE(panel().endsWith(QStringLiteral(" = ") + LanguageManager::LangText()[Txt::GridNone]))
        << panel().toStdString();
    EXPECT_EQ(grid->lblPanel[1]->text(), LanguageManager::LangText()[Txt::GridNoReading]) << "no reading";
}

TEST_F(GridCellsTest, ABlockReachingFromAnEmptyCellShowsItsFiguresAlsoAfterATabSwitch) {
    // A different cell is selected first so that selecting (1, 1) is a change and fills the boxes.
    select(2, 1, 2, 1);
    select(1, 1, 1, 1);
    ASSERT_EQ(boxes(), QStringLiteral("10|10|10|0|0| 1"));
    click(3, 2); // past line 2's last value
    // A shift-click from the empty cell makes it the anchor: Row 3, Col 2, RowSel 1, ColSel 1.
    // Inside this block the scan cell and the empty cell add nothing, so the figures are those of
    // 10, 20, 30 and 40.
    click(1, 1, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(cells->Row(), 3) << "the block reaches from the empty cell";
    EXPECT_EQ(boxes(), QStringLiteral("10|40|25|30|11.2| 4")) << "the block on screen";

    const uint8_t second = OpenInFreeSlot(Workspace::get(), [](FileSlot& s) {
        Fill(static_cast<uint8_t>(s.Index), {RS(), V(50), V(60)});
        return true;
    });
    ASSERT_EQ(second, 1);
    grid->atabGrids->setCurrentIndex(0);
    // The block is still selected on the first file's grid, and its figures are shown.
    ASSERT_EQ(std::vector<int>({cells->Row(), cells->Col(), cells->RowSel(), cells->ColSel()}),
              std::vector<int>({3, 2, 1, 1}));
    EXPECT_EQ(boxes(), QStringLiteral("10|40|25|30|11.2| 4")) << "back on the first file";
}

TEST_F(GridCellsTest, ARightClickOnAnotherTabShowsThatFileWhole) {
    // The block is selected first, so the double click on the scan cell sits beside a selection of
    // the first file.
    select(1, 1, 2, 2);
    doubleClick(3, 1); // a scan graph on the first file
    ASSERT_TRUE(Workspace::get().slot(0).GraphInfo.Present);
    ASSERT_TRUE(grid->picGraph[0]->isVisible());
    const uint8_t second = OpenInFreeSlot(Workspace::get(), [](FileSlot& s) {
        Fill(static_cast<uint8_t>(s.Index), {RS(), V(50), V(60)});
        s.FileInfo.Name = QStringLiteral("SECOND");
        return true;
    });
    ASSERT_EQ(second, 1);
    grid->atabGrids->setCurrentIndex(0);
    ASSERT_TRUE(grid->picGraph[0]->isVisible());
    const QString firstTitle = grid->lblFormTitle->text();

    popups.clear();
    // The right click goes to tab 1, which is not the current tab: that file becomes current and
    // shown whole, with its grid, title, status row and figures, before its menu opens.
    QTest::mouseClick(grid->atabGrids, Qt::RightButton, {}, grid->atabGrids->tabRect(1).center());
    ASSERT_EQ(popups.size(), 1u) << "the file menu opens";
    EXPECT_EQ(Workspace::get().CurGridSlot, 1);
    EXPECT_TRUE(grid->MSHGridMain[1]->isVisible());
    EXPECT_FALSE(grid->picGraph[0]->isVisible()) << "the first file's graph goes with its grid";
    EXPECT_NE(grid->lblFormTitle->text(), firstTitle);
    EXPECT_TRUE(grid->lblFormTitle->text().contains(QStringLiteral("SECOND")))
        << grid->lblFormTitle->text().toStdString();
    EXPECT_TRUE(grid->lblPanel[0]->text().contains(QStringLiteral(" = 50")))
        << grid->lblPanel[0]->text().toStdString();
    EXPECT_EQ(boxes(), QStringLiteral("50|50|50|0|0| 1"));
}

TEST_F(GridCellsTest, TheStripsStrikeOutKeyRewritesTheStatusRowAtOnce) {
    LanguageManager::LangText()[Txt::GridStruckOut] = QStringLiteral("Struck out");
    const auto panel = [this] { return grid->lblPanel[0]->text(); };
    click(1, 2);
    ASSERT_TRUE(panel().contains(QStringLiteral(" = 30"))) << panel().toStdString();
    // Key 4 strikes out the current cell, 30, and the status row ends with the struck-out text at
    // once; a second click restores the value.
    grid->imgGridKeys_Click(4);
    EXPECT_TRUE(panel().endsWith(QStringLiteral(" = ") + LanguageManager::LangText()[Txt::GridStruckOut]))
        << panel().toStdString();
    grid->imgGridKeys_Click(4);
    EXPECT_TRUE(panel().contains(QStringLiteral(" = 30"))) << "restored: " << panel().toStdString();
}

} // namespace
