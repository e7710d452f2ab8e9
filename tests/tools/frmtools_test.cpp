// The tools panel's first form: where it opens, its groups and remembered tabs, rolling up and
// closing, the alarm enables and the linked instrument.
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "link/DevCommands.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "mainwindow/MDIMain.h"
#include "platform/Forms.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

class ToolsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigManager::Reset();
        DualComm::Reset();
        DevCommands::ResetDeviceInfo();
        UnitManager::Reset();
        GridShared::ResetDataModel();
        GridShared::ResetGridWindowState();
        ToolsShared::Reset();
        WindowStates::Reset();
        LanguageManager::Reset();
        for (int n = 0; n <= 1000; ++n) LanguageManager::LangText[n] = QStringLiteral("T%1").arg(n);
        main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
    }
    void TearDown() override { main.reset(); }

    frmTools* open() { return Forms::get<frmTools>(); }
    static int page(int group, int tab) { return *ToolsShared::PageFor(group, tab); }

    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
};

TEST_F(ToolsPanelTest, OpensAtTheSavedCornerInItsFixedSizeAndHandsItsRectangleToTheWriter) {
    ConfigManager::CfgWinRect[0] = 1500;
    ConfigManager::CfgWinRect[1] = 300;
    frmTools* tools = open();
    EXPECT_EQ(ToolsWinState, 2);
    EXPECT_EQ(tools->rectTwips(), QRectF(1500, 300, 4005, 9255)) << "4000 and 9255 twips in whole pixels";
    EXPECT_EQ(ConfigManager::CfgWinRect[2], 4000);

    tools->moveTwips(600, 150);
    ConfigManager::ApplyConfigBytes(ConfigManager::ConfigBytes());
    EXPECT_EQ(ConfigManager::CfgWinRect[0], 600);
    EXPECT_EQ(ConfigManager::CfgWinRect[1], 150);
}

TEST_F(ToolsPanelTest, EachGroupRemembersItsTab) {
    ToolsShared::ToolGroup = 2;
    frmTools* tools = open();
    EXPECT_EQ(tools->lblFormTitle->text(), QStringLiteral("T11"));
    ASSERT_EQ(tools->atabTools->count(), 3);
    EXPECT_EQ(tools->atabTools->tabText(1), QStringLiteral("T151"));
    tools->atabTools->setCurrentIndex(1); // the user's tab click
    EXPECT_EQ(ToolsShared::ToolGroupTab[2], 1);
    EXPECT_EQ(tools->currentPage(), page(2, 1));

    QTest::mouseClick(tools->imgTools[0], Qt::LeftButton);
    EXPECT_EQ(tools->shownGroup(), 0);
    EXPECT_EQ(tools->currentPage(), page(0, 0));
    QTest::mouseClick(tools->imgTools[2], Qt::LeftButton);
    EXPECT_EQ(tools->currentPage(), page(2, 1));
    EXPECT_EQ(tools->atabTools->currentIndex(), 1);

    // A pair without a page leaves the pages as they were.
    tools->LoadTabContainer(3, 2);
    EXPECT_EQ(tools->currentPage(), page(2, 1));
}

TEST_F(ToolsPanelTest, RollingUpClosingAndReopening) {
    ToolsShared::ToolGroup = 0;
    ToolsShared::ToolGroupTab[0] = 2;
    frmTools* tools = open();
    tools->moveTwips(900, 900);
    tools->setRolledUp(true);
    EXPECT_EQ(ToolsWinState, 1);
    EXPECT_NEAR(tools->rectTwips().height(), 1650, 15);
    tools->setRolledUp(false);
    EXPECT_EQ(ToolsWinState, 2);
    EXPECT_EQ(tools->rectTwips().topLeft(), QPointF(0, 0)) << "unrolled at the top left";
    EXPECT_NEAR(tools->rectTwips().height(), 9255, 15);

    tools->unload();
    EXPECT_EQ(ToolsWinState, 0);
    EXPECT_FALSE(Forms::find<frmTools>());
    EXPECT_EQ(open()->currentPage(), page(0, 2)) << "back on the same group and tab";
}

TEST_F(ToolsPanelTest, AlarmEnablesSwitchTheBoxesHereAndOnTheMainWindow) {
    ConfigManager::SetCfgBits(7, 0xA000);
    ConfigManager::CfgSingle[1] = 12.5f;
    frmTools* tools = open();
    for (int k = 0; k < 4; ++k) {
        const bool on = k == 0 || k == 2;
        EXPECT_EQ(tools->achkAlarm[k]->isChecked(), on) << k;
        EXPECT_EQ(tools->txtAlarm[k]->isEnabled(), on) << k;
        EXPECT_EQ(main->txtAlarm[k]->isEnabled(), on) << k;
    }
    EXPECT_EQ(tools->txtAlarm[1]->text(), QStringLiteral("12.5"));
}

TEST_F(ToolsPanelTest, TakesTheLinkedInstrumentAndClearsItWhenUnlinked) {
    frmTools* tools = open();
    EXPECT_FALSE(tools->xcmdSetClock->isEnabled());
    EXPECT_FALSE(tools->xcmdUpgLocal->isEnabled());
    EXPECT_FALSE(tools->lstFiles->isEnabled());

    UnitManager::Units[1].Name = QStringLiteral("mm");
    UnitManager::Units[1].InUse = true;
    DevCommands::OneUnit = 1;
    DevCommands::ClockSupported = true;
    DevCommands::UpgradeAllowed = true;
    DualComm::Connected = true;
    tools->DoFusion();
    EXPECT_EQ(tools->lblDevConfig[0]->text(), QStringLiteral("mm"));
    EXPECT_TRUE(tools->xcmdSetClock->isEnabled());
    EXPECT_TRUE(tools->xcmdUpgLocal->isEnabled());
    EXPECT_FALSE(tools->xcmdBeginUpg->isEnabled()) << "no firmware file chosen yet";

    EXPECT_FALSE(tools->lstFiles->isEnabled());
    ASSERT_EQ(tools->lstFiles->topLevelItemCount(), 1);
    EXPECT_EQ(tools->lstFiles->topLevelItem(0)->text(0), QStringLiteral("T52")) << "the logger holds no file";

    DevScript::DeviceDir[0].InUse = true;
    DevScript::DeviceDir[0].Name = QStringLiteral("RUN1");
    DevScript::DeviceDir[3].InUse = true;
    DevScript::DeviceDir[3].Name = QStringLiteral("RUN4");
    DevScript::DeviceDir[3].DateText = QStringLiteral("01/02/2026");
    DevScript::DeviceFileCount = 2;
    tools->DoFusion();
    EXPECT_TRUE(tools->lstFiles->isEnabled());
    ASSERT_EQ(tools->lstFiles->topLevelItemCount(), 2);
    EXPECT_EQ(tools->lstFiles->topLevelItem(1)->text(0), QStringLiteral("RUN4"));
    EXPECT_EQ(tools->lstFiles->topLevelItem(1)->text(1), QStringLiteral("01/02/2026"));
    EXPECT_EQ(tools->lstFiles->topLevelItem(1)->data(0, Qt::UserRole).toString(), QStringLiteral("#3"));
    DevScript::DeviceDir = {};
    DevScript::DeviceFileCount = 0;

    DevCommands::OneUnit = 77; // outside the unit table
    tools->DoFusion();
    EXPECT_EQ(tools->lblDevConfig[0]->text(), UnitManager::NoValueText);
    tools->UndoFusion();
    EXPECT_TRUE(tools->lblDevConfig[0]->text().isEmpty());
    EXPECT_FALSE(tools->xcmdSetClock->isEnabled());
}

TEST_F(ToolsPanelTest, AnalysisGroupWithoutAFileKeepsWhatTheStatisticsShow) {
    ToolsShared::ToolGroup = 3;
    frmTools* tools = open();
    EXPECT_EQ(tools->currentPage(), page(3, 0));
    tools->lblStatData[2]->setText(QStringLiteral("4.5"));
    tools->ErrApplied_All();
    tools->StatApplied_All();
    tools->LoadTabContainer(3, 0);
    EXPECT_EQ(tools->lblStatData[2]->text(), QStringLiteral("4.5"));
    EXPECT_EQ(tools->lblStatTitle[0]->text(), QStringLiteral("T185"));
}

TEST(ToolsPages, EveryGroupAndTabHasItsOwnPage) {
    std::set<int> seen;
    for (int group = 0; group <= 4; ++group)
        for (int tab = 0; tab <= 3; ++tab)
            if (const auto p = ToolsShared::PageFor(group, tab)) {
                EXPECT_LT(*p, ToolsShared::PageCount);
                EXPECT_TRUE(seen.insert(*p).second) << group << "/" << tab;
            }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_FALSE(ToolsShared::PageFor(4, 0));
    EXPECT_FALSE(ToolsShared::PageFor(1, 2));
    EXPECT_FALSE(ToolsShared::PageFor(9, 0));
}

} // namespace
