// The tools panel's frame and start-up, driven as a user drives them: groups and remembered tabs,
// closing and reopening, rolling up, dragging and the fixed width; the start-up state of every tool
// group; the configured colours.
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/GridSelect.h"
#include "data/GridShared.h"
#include "data/GridStats.h"
#include "data/Workspace.h"
#include "instrument/frmDebug.h"
#include "link/DevCommands.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "mainwindow/MDIMain.h"
#include "platform/Colors.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"
#include "platform/StatChart.h"
#include "platform/Twips.h"
#include "reports/PageSetupPanel.h"
#include "reports/Report.h"
#include "reports/ReportObjectPanel.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

// Fixture that gives each test a shown main window and readable language texts; TearDown unloads
// the panel before the main window goes, and tests that close the panel themselves leave nothing
// to unload.
class ToolsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each text index 0 to 1000 reads as "T" and its number, so a check such as a title of
        // "T11" shows which language text the panel chose.
        for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
        main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
        // On screen, as the user sees it: a hidden frame would hold back the panel's resize events.
        main->resize(1200, 900);
        main->show();
    }
    void TearDown() override {
        // find, unlike get, returns null when the panel is not loaded, so this only unloads a
        // panel that is still open.
        if (frmTools* tools = Forms::find<frmTools>()) tools->unload();
        main.reset();
    }

    // Brings up the panel over the workspace and report singletons; the tests use it for the first
    // opening and for reopening after a close.
    frmTools* open() { return Forms::get<frmTools>(Workspace::get(), Report::get()); }
    // Dereferences PageFor's optional without a check, so it is only for group and tab pairs that
    // have a page; some pairs, such as group 4, have none.
    static int page(int group, int tab) { return *ToolsShared::PageFor(group, tab); }
    static void clickTab(frmTools* tools, int tab) {
        // Clicks the centre of the tab's own rectangle so the tab bar's click handling makes the
        // choice, rather than setting the index directly.
        QTest::mouseClick(tools->atabTools, Qt::LeftButton, {}, tools->atabTools->tabRect(tab).center());
    }
    // A mouse event on the title as the platform gives it: the button that changed and the buttons held.
    static void mouse(QWidget* at, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons held) {
        // The global position is mapped from the local one, so handlers that read either
        // coordinate see the same point.
        QMouseEvent event(type, pos, at->mapToGlobal(pos), button, held, Qt::NoModifier);
        QApplication::sendEvent(at, &event);
    }
    // Press at (10, 5), move by the offset with the given buttons held, then release with none
    // held; the press and the move carry the same held set, which lets a test vary it.
    static void drag(frmTools* tools, Qt::MouseButton button, Qt::MouseButtons held, QPoint by) {
        const QPoint from(10, 5);
        mouse(tools->lblFormTitle, QEvent::MouseButtonPress, from, button, held);
        mouse(tools->lblFormTitle, QEvent::MouseMove, from + by, Qt::NoButton, held);
        mouse(tools->lblFormTitle, QEvent::MouseButtonRelease, from + by, button, Qt::NoButton);
    }
    // Pixel geometry relative to the parent, turned into twips, so layout checks can be written in
    // the panel's own twips measures, within a 15-twip tolerance.
    static QRectF twips(QWidget* w) {
        const QRect r = w->geometry();
        return {Twips::fromPx(r.x()), Twips::fromPx(r.y()), Twips::fromPx(r.width()),
                Twips::fromPx(r.height())};
    }

    // Declared before main, so it is destroyed after the main window and outlives everything the
    // window does on teardown.
    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
};

// Group 2 is the alarms group here: its remembered tab lands in ToolGroupTab()[2], and switching
// away and back restores tab 1 with its page.
TEST_F(ToolsPanelTest, GroupsRememberTheirTabsAcrossSwitchesAndAReopening) {
    ToolsShared::ToolGroup() = ToolsShared::GroupAlarms;
    frmTools* tools = open();
    EXPECT_EQ(tools->lblFormTitle->text(), QStringLiteral("T11"));
    ASSERT_EQ(tools->atabTools->count(), 3);
    EXPECT_EQ(tools->atabTools->tabText(1), QStringLiteral("T151"));
    clickTab(tools, 1);
    // A user's tab click is stored per group at once, not only when the group is left.
    EXPECT_EQ(ToolsShared::ToolGroupTab()[2], 1);
    EXPECT_EQ(tools->currentPage(), page(2, 1));

    // Group 0 shows its own title and page 0 of its tabs, so the alarms group's tab choice did not
    // carry over.
    QTest::mouseClick(tools->imgTools[0], Qt::LeftButton);
    EXPECT_EQ(tools->lblFormTitle->text(), QStringLiteral("T13"));
    EXPECT_EQ(tools->currentPage(), page(0, 0));
    QTest::mouseClick(tools->imgTools[2], Qt::LeftButton);
    EXPECT_EQ(tools->currentPage(), page(2, 1)) << "the filters again";
    EXPECT_EQ(tools->atabTools->currentIndex(), 1);
    EXPECT_TRUE(tools->picTab1[0]->isVisible());
    EXPECT_FALSE(tools->picTab0[2]->isVisible());

    // The analysis group on its zones tab, then closed: the menu entry opens it there again.
    QTest::mouseClick(tools->imgTools[3], Qt::LeftButton);
    clickTab(tools, 1);
    QTest::mouseClick(tools->imgClose, Qt::LeftButton);
    // The close button unloads the panel completely rather than hiding it.
    EXPECT_EQ(ToolsWinState(), WinState::NotLoaded);
    EXPECT_FALSE(Forms::find<frmTools>());
    // A different stored group is set first, so the checks show that the menu entry itself picks
    // the analysis group, and at its remembered tab 1.
    ToolsShared::ToolGroup() = ToolsShared::GroupInstrument;
    main->mnuToolsDataAnalisis_Click();
    tools = Forms::find<frmTools>();
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->currentPage(), page(3, 1));
    EXPECT_EQ(tools->lblFormTitle->text(), QStringLiteral("T12"));
    EXPECT_EQ(tools->atabTools->currentIndex(), 1);
}

// The panel is moved to (900, 600) twips first, so the later restore to (0, 0) is a real move.
TEST_F(ToolsPanelTest, RollsUpDragsOnlyWithTheLeftButtonAloneAndRestoresAtTheTopLeft) {
    frmTools* tools = open();
    tools->moveTwips(900, 600);
    // While pressed, the button shows image 6; after the release it shows image 3, the unroll
    // image.
    QTest::mousePress(tools->imgResize, Qt::LeftButton);
    EXPECT_EQ(tools->imgResize->pixmap().toImage(), ImageLists::ToolsFrameImage(6).toImage())
        << "roll up, pressed";
    QTest::mouseRelease(tools->imgResize, Qt::LeftButton);
    EXPECT_EQ(ToolsWinState(), WinState::RolledUp);
    // Rolled up, only a 1650-twip strip remains.
    EXPECT_EQ(tools->rectTwips().height(), 1650);
    EXPECT_EQ(tools->imgResize->pixmap().toImage(), ImageLists::ToolsFrameImage(3).toImage()) << "unroll";

    drag(tools, Qt::LeftButton, Qt::LeftButton, QPoint(20, 10));
    // A drag of 20 by 10 pixels moves it from (900, 600) to (1200, 750), which is 15 twips a
    // pixel.
    EXPECT_EQ(tools->rectTwips().topLeft(), QPointF(1200, 750));
    drag(tools, Qt::RightButton, Qt::RightButton, QPoint(20, 10));
    // A left press with the right button also held counts as no drag, as does a right-button drag.
    drag(tools, Qt::LeftButton, Qt::LeftButton | Qt::RightButton, QPoint(20, 10));
    EXPECT_EQ(tools->rectTwips().topLeft(), QPointF(1200, 750)) << "right or both buttons do not move it";
    // After the release on the title a move with the button held again is no drag.
    mouse(tools->lblFormTitle, QEvent::MouseMove, QPoint(40, 40), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(tools->rectTwips().topLeft(), QPointF(1200, 750));

    // Unrolling puts the panel back at the top left, at its full 9255-twip height, whatever place
    // it had been dragged to.
    QTest::mouseClick(tools->imgResize, Qt::LeftButton);
    EXPECT_EQ(ToolsWinState(), WinState::Open);
    EXPECT_EQ(tools->rectTwips().topLeft(), QPointF(0, 0));
    EXPECT_EQ(tools->rectTwips().height(), 9255);

    // Widths below, above and just over 4000 twips all snap back to 4000, so the width is fixed,
    // not merely bounded.
    for (int width : {100, 6000, 4100}) {
        tools->outer()->resize(Twips::toPx(width), tools->outer()->height());
        EXPECT_EQ(tools->outer()->width(), Twips::toPx(4000)) << width;
    }
    // The tab strip fills the panel's height after the width changes.
    EXPECT_EQ(tools->atabTools->height(), tools->height());
}

TEST_F(ToolsPanelTest, ARolledUpPanelIsSavedRolledUpAndReopensOpenAtItsPlace) {
    frmTools* tools = open();
    QTest::mouseClick(tools->imgResize, Qt::LeftButton);
    tools->moveTwips(600, 150);
    // Saving and reading back the configuration bytes records the rolled-up height of 1650 along
    // with the dragged place.
    ConfigManager::ApplyConfigBytes(ConfigManager::ConfigBytes());
    EXPECT_EQ(ConfigManager::CfgWinRect()[CfgR::ToolsLeft], 600);
    EXPECT_EQ(ConfigManager::CfgWinRect()[CfgR::ToolsTop], 150);
    EXPECT_EQ(ConfigManager::CfgWinRect()[CfgR::ToolsHeight], 1650);
    QTest::mouseClick(tools->imgClose, Qt::LeftButton);
    tools = open();
    // The width is stored as 4000 twips, but 4000 / 15 is 266.67 pixels, rounded to 267, which
    // reads back as 4005 twips; the height is the full 9255, since reopening is never rolled up.
    EXPECT_EQ(tools->rectTwips(), QRectF(600, 150, 4005, 9255)) << "4000 twips in whole pixels";
    EXPECT_EQ(ToolsWinState(), WinState::Open);
}

// Each row arranges the shared state, opens the panel and checks what the start-up gave it.
TEST_F(ToolsPanelTest, StartUpTable) {
    struct Row {
        const char* name;
        std::function<void()> arrange;
        std::function<void(frmTools&)> check;
    };
    // Taken once, before any row opens the panel; the date checks compare against this value.
    const QDate today = QDate::currentDate();
    const Row rows[] = {
        {"place and sizes",
         [] {
             ConfigManager::CfgWinRect()[CfgR::ToolsLeft] = 1500;
             ConfigManager::CfgWinRect()[CfgR::ToolsTop] = 300;
             ConfigManager::CfgWinRect()[CfgR::ToolsWidth] = 7777;
         },
         [](frmTools& t) {
             // The stored width of 7777 is ignored and overwritten with 4000 in the configuration;
             // left and top are kept.
             EXPECT_EQ(t.rectTwips(), QRectF(1500, 300, 4005, 9255));
             EXPECT_EQ(ConfigManager::CfgWinRect()[CfgR::ToolsWidth], 4000);
             EXPECT_NEAR(twips(t.atabTools).width(), 3880, 15);
             EXPECT_NEAR(twips(t.atabTools).top(), 1180, 15);
             EXPECT_NEAR(twips(t.picMyToolbar).top(), 330, 15);
             EXPECT_NEAR(twips(t.picTab2[1]).left(), 60, 15);
             EXPECT_NEAR(twips(t.picTab2[1]).top(), 1570, 15);
             EXPECT_NEAR(twips(t.picTab2[1]).width(), 3735, 15);
             // The group buttons sit 720 twips apart from 180, so button 3 is at 180 + 2160 =
             // 2340.
             EXPECT_NEAR(twips(t.imgTools[3]).left(), 180 + 720 * 3, 15);
             // Close sits 120 twips in from the right edge; resize sits 20 twips to its left: 3505
             // and 3110.
             EXPECT_NEAR(twips(t.imgClose).left(), 4000 - 375 - 120, 15);
             EXPECT_NEAR(twips(t.imgResize).left(), 4000 - 375 - 120 - 375 - 20, 15);
             // Group button 4 is both hidden and disabled, matching the group that has no pages.
             EXPECT_FALSE(t.imgTools[4]->isVisible());
             EXPECT_FALSE(t.imgTools[4]->isEnabled());
             EXPECT_FALSE(t.Command1->isVisible() || t.Command1->isEnabled());
             EXPECT_FALSE(t.Command2->isVisible() || t.Command2->isEnabled());
         }},
        {"limits 1 and 3 enabled (&HA000), limits not set",
         [] {
             // Per the row name, limits 1 and 3 are the checkboxes at indexes 0 and 2.
             ConfigManager::SetCfgBits(CfgS::AlarmEnables, 0xA000);
             // These two limit values count as not set and are shown as the no-value text, while a
             // set warning limit shows its number.
             ConfigManager::CfgSingle()[CfgS::LowAlarm] = -99999;
             ConfigManager::CfgSingle()[CfgS::HighAlarm] = 99999;
             ConfigManager::CfgSingle()[CfgS::HighWarning] = 12.5f;
         },
         [this](frmTools& t) {
             for (int k = 0; k < 4; ++k) {
                 const bool on = k == 0 || k == 2;
                 EXPECT_EQ(t.achkAlarm[k]->isChecked(), on) << k;
                 EXPECT_EQ(t.txtAlarm[k]->isEnabled(), on) << k;
                 // The main window's alarm fields are enabled and disabled together with the
                 // panel's.
                 EXPECT_EQ(main->txtAlarm[k]->isEnabled(), on) << k;
             }
             EXPECT_EQ(t.txtAlarm[0]->text(), UnitManager::NoValueText());
             EXPECT_EQ(t.txtAlarm[1]->text(), UnitManager::NoValueText());
             EXPECT_EQ(t.txtAlarm[3]->text(), QStringLiteral("12.5"));
         }},
        {"dates only; filter checks and areas",
         [] {
             // These filter bits and the whole-file bit set the checkboxes and the applied-to
             // choices checked below; the times span the whole day.
             ConfigManager::SetCfgBits(CfgS::Filter, 0x8000 | 0x1000 | 0x200 | 0x100);
             ConfigManager::SetCfgBits(CfgS::WholeFile, 0x4000);
         },
         [today](frmTools& t) {
             EXPECT_EQ(t.filterWindow().TimeFrom, QTime(0, 0, 0));
             EXPECT_EQ(t.filterWindow().TimeTo, QTime(23, 59, 59));
             EXPECT_EQ(t.filterWindow().DateFrom, today);
             EXPECT_EQ(t.filterWindow().DateTo, today);
             const bool cells[5] = {true, false, false, true, false};
             for (int k = 0; k < 5; ++k) EXPECT_EQ(t.achkDelCell[k]->isChecked(), cells[k]) << k;
             EXPECT_FALSE(t.achkDelDate[0]->isChecked());
             EXPECT_TRUE(t.achkDelDate[1]->isChecked());
             EXPECT_TRUE(t.achkDelDate[2]->isChecked());
             EXPECT_TRUE(t.aoptStatApplied[0]->isChecked());
             EXPECT_FALSE(t.aoptStatApplied[1]->isChecked());
             EXPECT_TRUE(t.aoptFilterApplied[1]->isChecked());
             EXPECT_TRUE(t.aoptErrApplied[1]->isChecked());
         }},
        {"times of day", [] {},
         [today](frmTools& t) {
             const QTime now = QTime::currentTime();
             // Within two seconds, to allow for the time the start-up takes.
             EXPECT_LE(std::abs(t.filterWindow().TimeFrom.secsTo(now)), 2);
             EXPECT_LE(std::abs(t.filterWindow().TimeTo.secsTo(now)), 2);
             EXPECT_EQ(t.filterWindow().TimeFrom.msec(), 0);
             EXPECT_EQ(t.filterWindow().DateFrom, today);
             EXPECT_EQ(t.DTPickDateTo->date(), today);
         }},
        {"analysis group without a file",
         [] {
             // Slot 0 holds five values with a count of 2; the panel must show the slot's own
             // texts, whose third entry is "3".
             ToolsShared::ToolGroup() = ToolsShared::GroupAnalysis;
             StatFigures& last = Workspace::get().slot(0).SelFigures;
             last.kind = StatFigures::Kind::Values;
             last.values = {1, 2, 3, 4, 5};
             last.count = 2;
         },
         [](frmTools& t) {
             EXPECT_EQ(t.currentPage(), page(3, 0));
             const std::array<QString, 6> last = Workspace::get().slot(0).SelFigures.texts();
             ASSERT_EQ(last[2], QStringLiteral("3"));
             for (int k = 0; k < 6; ++k) EXPECT_EQ(t.lblStatData[k]->text(), last[k]) << k;
             EXPECT_EQ(t.lblStatTitle[0]->text(), QStringLiteral("T185"));
             // With no file loaded, the errors table shows the no-value text, and the errors chart
             // shows zero.
             EXPECT_EQ(t.MSHGridErrors->item(3, 2)->text(), UnitManager::NoValueText());
             EXPECT_EQ(t.MSChartDistrib->data(7, 2), 3);
             EXPECT_EQ(t.MSChartErrors->data(1, 4), 0);
         }},
        {"upgrade tab, no instrument",
         [] {
             ToolsShared::ToolGroup() = ToolsShared::GroupInstrument;
             ToolsShared::ToolGroupTab()[0] = 2;
             // A stale verdict of 100 must be cleared to 0 by the start-up.
             ToolsShared::UpgVerdict() = 100;
         },
         [](frmTools& t) {
             EXPECT_EQ(t.currentPage(), page(0, 2));
             EXPECT_EQ(t.atabTools->currentIndex(), 2);
             EXPECT_EQ(ToolsShared::UpgVerdict(), 0);
             EXPECT_EQ(t.lblUpgHelp->text(), QStringLiteral("T235"));
             for (int row = 1; row <= 4; ++row)
                 for (int col = 1; col <= 2; ++col)
                     EXPECT_EQ(t.MSHGridUpg->item(row, col)->text(), QStringLiteral("-----"));
             EXPECT_FALSE(t.xcmdUpgLocal->isEnabled());
             for (QLabel* value : t.lblDevConfig) EXPECT_EQ(value->text(), QStringLiteral("---"));
             // A single entry, text 38, stands in the file list when no instrument is connected.
             ASSERT_EQ(t.lstFiles->topLevelItemCount(), 1);
             // No instrument: the list says so, not that an instrument holds no file.
             EXPECT_EQ(t.lstFiles->topLevelItem(0)->text(0), QStringLiteral("T38"));
         }},
        {"report editor open meanwhile", [] { RptWinState() = WinState::Open; },
         [](frmTools& t) {
             // Opening the panel does not change the report editor's state.
             EXPECT_EQ(RptWinState(), WinState::Open);
             EXPECT_EQ(t.reportObject->scmbFontSize->count(), 9);
             EXPECT_EQ(t.reportObject->scmbFontSize->currentText(), QStringLiteral("9"));
             EXPECT_FALSE(t.reportObject->txtObjName->isEnabled());
             // No object named: the group's list is in sight and takes no choice.
             EXPECT_FALSE(t.reportObject->scmbObjGroup->isHidden());
             EXPECT_FALSE(t.reportObject->scmbObjGroup->isEnabled());
             EXPECT_FALSE(t.reportObject->scmbFont->isEnabled());
             EXPECT_FALSE(t.reportObject->achkInfoData[5]->isEnabled());
             // With no object chosen, the group list still sits at index 1 and the back colour at
             // index 0, though both are disabled.
             EXPECT_EQ(t.reportObject->scmbObjGroup->currentIndex(), 1);
             EXPECT_EQ(t.reportObject->scmbObjBackColor->currentIndex(), 0);
             EXPECT_FALSE(t.pageSetup->picPageUnit->isVisible());
         }},
        {"normal curve spins", [] {},
         [](frmTools& t) {
             EXPECT_EQ(t.UpDnMu->value(), 0);
             EXPECT_EQ(t.UpDnSigma->value(), 2);
         }},
    };
    // Reset order: configuration, tool state, workspace statistics and report state, then the
    // row's own arrangement.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ConfigManager::Reset();
        ToolsShared::Reset();
        GridShared::ResetStats(Workspace::get());
        RptWinState() = WinState::NotLoaded;
        row.arrange();
        // Snapshots are taken after arrange and before the opening, so any write during the
        // start-up shows as a difference.
        const auto singles = ConfigManager::CfgSingle();
        const auto colors = ConfigManager::CfgColor();
        const auto ints = ConfigManager::CfgInt();
        frmTools* tools = open();
        EXPECT_EQ(ToolsWinState(), WinState::Open);
        row.check(*tools);
        // No change handler wrote anything back while the start-up set the controls.
        EXPECT_EQ(ConfigManager::CfgSingle(), singles);
        EXPECT_EQ(ConfigManager::CfgColor(), colors);
        EXPECT_EQ(ConfigManager::CfgInt(), ints);
        // Unloading after each row makes the next open run the whole start-up again.
        tools->unload();
    }
}

TEST_F(ToolsPanelTest, RepaintGivesAZoneOneColourInTableAndChart) {
    frmTools* tools = open();
    // Kept before the repaint, to show that the total row keeps this colour.
    const QColor totalRow = tools->MSHGridErrors->item(7, 1)->background().color();
    // Colours are stored with blue in the high byte and red in the low byte, so 0x123456 becomes
    // red 0x56, green 0x34, blue 0x12.
    ConfigManager::CfgColor()[CfgC::ZoneRow2] = 0x123456; // the warning zone: row 2, series 2
    // Green sits in the middle byte, so 0x00A000 reads the same in either byte order.
    ConfigManager::CfgColor()[CfgC::Normal] = 0x00A000;
    // 0x0000FF is pure red, as the colour mark at index 2 shows.
    ConfigManager::CfgColor()[CfgC::LowWarning] = 0x0000FF;
    tools->Repaint();
    const QColor warning(0x56, 0x34, 0x12);
    EXPECT_EQ(tools->MSHGridErrors->item(2, 1)->background().color(), warning);
    EXPECT_EQ(tools->MSHGridErrors->item(2, 2)->background().color(), warning);
    EXPECT_EQ(tools->MSChartErrors->columnColor(2), warning);
    EXPECT_EQ(tools->MSHGridErrors->item(7, 1)->background().color(), totalRow)
        << "the total row keeps its colour";
    EXPECT_EQ(tools->lblNormal->palette().color(QPalette::Window), QColor(0, 0xA0, 0));
    EXPECT_EQ(tools->lblColorMark[2]->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    // The mark at index 4 stays black and takes no configured colour here.
    EXPECT_EQ(tools->lblColorMark[4]->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The high-alarm row and series take the high-alarm colour, the low-alarm ones the low-alarm colour.
    EXPECT_EQ(tools->MSChartErrors->columnColor(4),
              Colors::FromBgr(ConfigManager::CfgColor()[CfgC::HighAlarm]));
    EXPECT_EQ(tools->MSChartErrors->columnColor(5),
              Colors::FromBgr(ConfigManager::CfgColor()[CfgC::LowAlarm]));
}

// The console is unloaded by the test itself, because TearDown only unloads the tools panel.
TEST_F(ToolsPanelTest, TheHiddenSecondTestButtonOpensTheDeveloperConsole) {
    frmTools* tools = open();
    ASSERT_FALSE(Forms::find<frmDebug>());
    // Called directly, since the start-up leaves this button hidden and disabled.
    tools->Command2_Click();
    frmDebug* console = Forms::find<frmDebug>();
    ASSERT_TRUE(console);
    EXPECT_TRUE(console->isVisible());
    console->unload();
}

// A plain test with no fixture, because PageFor needs no window.
TEST(ToolsPages, EveryGroupAndTabHasItsOwnPage) {
    std::set<int> seen;
    // Groups 0 to 4 and tabs 0 to 3 cover every pair the panel can ask for; pairs without a page
    // are skipped here.
    for (int group = 0; group <= 4; ++group)
        for (int tab = 0; tab <= 3; ++tab)
            if (const auto p = ToolsShared::PageFor(group, tab)) {
                EXPECT_LT(*p, ToolsShared::PageCount);
                // A page shared by two pairs would fail the insert, and the message shows the
                // second pair.
                EXPECT_TRUE(seen.insert(*p).second) << group << "/" << tab;
            }
    // Ten pairs have pages, all distinct and below PageCount.
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_FALSE(ToolsShared::PageFor(4, 0));
    EXPECT_FALSE(ToolsShared::PageFor(1, 2));
    // A group number past the last group yields no page rather than an out-of-range one.
    EXPECT_FALSE(ToolsShared::PageFor(9, 0));
}

} // namespace
