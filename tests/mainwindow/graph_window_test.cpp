// What the windows do for the graphs: the graph pop-up menu shows the marks the graphs set, the
// zone marks follow the limits' enables (the tools panel's check boxes show them), and the data window
// puts a recoloured scan's side table on its grid.
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "datawindow/frmGrid_graphpane.h"
#include "graphs/GraphShared.h"
#include "menus_fixture.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/PopupMenu.h"
#include "reports/Report.h"
#include "tools/frmTools.h"

#include <QAction>
#include <QCheckBox>

using namespace MainWindowTest;

namespace {

// Runs tests on a started main window whose pop-up handler records each menu that would open
// instead of showing it, so a test can assert which menu a mouse action opened and in what order.
class GraphWindowsTest : public StartedMainWindow {
protected:
    void SetUp() override {
        StartedMainWindow::SetUp();
        // Installed after the base setup, so only menus opened by the test body are recorded; the
        // first test compares the whole vector, so no earlier pop-up may be left in it.
        PopupMenu::SetHandler([this](QMenu* menu) { popups.push_back(menu); });
    }
    std::vector<QMenu*> popups;
};

TEST_F(GraphWindowsTest, GraphMenuShowsTheTypeAndFlipMarks) {
    Workspace::get().slot(0).GraphInfo.IsScan = true;
    // The marks are stored for the slot first, and the menu's check marks are expected to reflect
    // them only once the mouse-down on chart 0 opens the graph pop-up.
    GraphShared::ShowGraphMenuChecks(Workspace::get().slot(0), 0x6C); // stair area, both axes inverted
    const GraphPane* pane = Forms::get<frmGrid>(Workspace::get())->graphPane;
    Forms::get<frmGrid>(Workspace::get())->TChartMain_MouseDown(0, 2);
    ASSERT_EQ(popups, std::vector<QMenu*>{pane->mnuGraphPopUp});
    EXPECT_TRUE(pane->mnuGraphPopUpTypeStairArea->isChecked());
    EXPECT_FALSE(pane->mnuGraphPopUpTypeLine->isChecked());
    EXPECT_TRUE(pane->mnuGraphPopUpFlipX->isChecked());
    EXPECT_TRUE(pane->mnuGraphPopUpFlipY->isChecked());

    // A second pass with no scan and no marks expects the line type checked and both flips
    // cleared, so the checks are rewritten on each opening, not only ever set.
    Workspace::get().slot(0).GraphInfo.IsScan = false;
    GraphShared::ShowGraphMenuChecks(Workspace::get().slot(0), 0);
    Forms::get<frmGrid>(Workspace::get())->TChartMain_MouseDown(0, 2);
    EXPECT_FALSE(pane->mnuGraphPopUpTypeStairArea->isChecked());
    EXPECT_TRUE(pane->mnuGraphPopUpTypeLine->isChecked());
    EXPECT_FALSE(pane->mnuGraphPopUpFlipX->isChecked());
    EXPECT_FALSE(pane->mnuGraphPopUpFlipY->isChecked());
}

TEST_F(GraphWindowsTest, ZoneMarksFollowTheLimitsEnablesWithoutOpeningTheToolsPanel) {
    ConfigManager::CfgColor[CfgC::HighAlarm] = 0x11;       // high alarm
    ConfigManager::CfgColor[CfgC::HighWarning] = 0x33;     // high warning
    ConfigManager::CfgColor[CfgC::Normal] = 0x20;          // normal
    ConfigManager::SetCfgBits(CfgS::AlarmEnables, 0x4000); // the high alarm on
    // With only the high alarm enabled, zone 1 takes the alarm colour 0x11, while zone 3, whose
    // warning is off, falls back to the normal colour 0x20.
    GraphShared::ZoneRule rule = GraphShared::CurrentZoneRule();
    EXPECT_EQ(rule.colour[1], 0x11);
    EXPECT_EQ(rule.colour[3], 0x20);
    // Reading the rule must not create the tools form; the enables come from the stored bits
    // alone.
    EXPECT_EQ(Forms::find<frmTools>(), nullptr) << "a graph's colours open no window";

    // The panel's ticks show the same enables and change them.
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    // The tools form reads its check boxes from the same enables when it is created, at the
    // indices the rule's zones use.
    ASSERT_TRUE(tools->achkAlarm[1]->isChecked());
    ASSERT_FALSE(tools->achkAlarm[3]->isChecked());
    // Turning the warning on and the alarm off swaps the result: zone 1 falls back to normal and
    // zone 3 gets the warning colour.
    tools->achkAlarm[3]->click();
    tools->achkAlarm[1]->click();
    rule = GraphShared::CurrentZoneRule();
    EXPECT_EQ(rule.colour[1], 0x20);
    EXPECT_EQ(rule.colour[3], 0x33);
}

TEST_F(GraphWindowsTest, RecolouredScanSideTableOnTheDataWindowsGrid) {
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    ConfigManager::CfgSingle[CfgS::HighAlarm] = 90;
    ConfigManager::CfgSingle[CfgS::LowAlarm] = -90;
    ConfigManager::CfgSingle[CfgS::HighWarning] = 80;
    ConfigManager::CfgSingle[CfgS::LowWarning] = -80;
    ConfigManager::CfgColor[CfgC::HighAlarm] = 0x11;
    ConfigManager::CfgColor[CfgC::GridBackground] = 0x13;
    LanguageManager::LangText[Txt::GraphPointNumber] = QStringLiteral("No.");
    LanguageManager::LangText[Txt::GraphValue] = QStringLiteral("Value");
    ConfigManager::SetCfgBits(CfgS::AlarmEnables, 0xF000); // every zone marked

    auto& g = Workspace::get().slot(1).GraphInfo;
    g.Present = g.IsScan = true;
    // The table's rows come from PointCount plus a header row (2 + 1 = 3), not from the size of
    // GraphPts, whose third default entry is not shown.
    g.PointCount = 2;
    Workspace::get().slot(1).GraphPts = {
        {95, GraphShared::PointValue, 0, 0}, {50, GraphShared::PointValue, 0, 1}, {}};
    GraphShared::RecolorGraph(Workspace::get().slot(1));

    FlexGrid* table = grid->MSHGraphGrid[1];
    ASSERT_EQ(table->Rows(), 3);
    ASSERT_EQ(table->Cols(), 2);
    EXPECT_EQ(table->ColWidth(0), 600);
    EXPECT_EQ(table->ColWidth(1), 1050);
    EXPECT_EQ(table->TextMatrix(0, 0), QStringLiteral("No."));
    EXPECT_EQ(table->TextMatrix(0, 1), QStringLiteral("Value"));
    const struct {
        int row, col;
        QString text;
        int alignment;
        int32_t back;
    } cells[] = {{1, 0, "0", 4, -1}, {1, 1, "95", 1, 0x11}, {2, 0, "1", 4, -1}, {2, 1, "50", 1, 0x13}};
    for (const auto& c : cells) {
        table->SetRow(c.row);
        table->SetCol(c.col);
        EXPECT_EQ(table->TextMatrix(c.row, c.col), c.text);
        EXPECT_EQ(table->CellAlignment(), c.alignment) << c.row << ',' << c.col;
        EXPECT_EQ(table->CellFontSize(), 9.0f);
        EXPECT_FALSE(table->CellFontBold());
        if (c.back >= 0) {
            EXPECT_EQ(table->CellBackColor(), c.back) << c.row;
        }
    }
    // The rows show the slot's table as it is: once the file's slot is freed, none of its values.
    GridShared::FreeSlot(Workspace::get().slot(1));
    // Cells that held values are now empty, so the table reads the slot when asked rather than
    // keeping its own text.
    EXPECT_EQ(table->TextMatrix(1, 1), QString());
    EXPECT_EQ(table->TextMatrix(2, 0), QString());
}

} // namespace
