// The main window answers the Bluetooth reception's notices with its timers, alarm boxes, the tools
// panel and the text receiver.
#include "core/ConfigManager.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/WindowStates.h"
#include "instrument/frmTextTerminal.h"
#include "link/Bluetooth.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/frmConnect.h"
#include "mainwindow/MDIMain.h"
#include "platform/Forms.h"
#include "tools/frmTools.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

TEST(BluetoothWindows, TheMainWindowsTimersBoxesAndTextReceiver) {
    TestSupport::LocaleScope locale{QLocale(QLocale::German)};
    MDIMain::Services none;
    auto* main = new MDIMain(none);
    Notices& notices = Notices::get();

    emit notices.bluetoothPolling(true);
    EXPECT_TRUE(main->tmrBlue->isActive());
    emit notices.bluetoothPolling(false);
    EXPECT_FALSE(main->tmrBlue->isActive());
    // A burst shows the connect dialog while the progress timer runs.
    emit notices.receptionRunning(true);
    EXPECT_TRUE(main->tmrBlueMsg->isActive());
    EXPECT_NE(Forms::find<frmConnect>(), nullptr);
    emit notices.receptionRunning(false);
    EXPECT_FALSE(main->tmrBlueMsg->isActive());
    EXPECT_EQ(Forms::find<frmConnect>(), nullptr);

    // A transfer's thresholds reach the alarm boxes in the user's number format.
    ConfigManager::CfgSingle[CfgS::LowAlarm] = 10;
    ConfigManager::CfgSingle[CfgS::LowWarning] = 12.5f;
    Bluetooth::BlueText = "BLUE2KTV! DEV_SE 1 \n";
    Bluetooth::ParseTransfer();
    EXPECT_EQ(main->txtAlarm[0]->text(), "10");
    EXPECT_EQ(main->txtAlarm[2]->text(), "12,5");
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->txtAlarm[4]->text(), "1");

    // A transfer with files fills the tools panel's file list and configuration rows.
    Bluetooth::BlueText = "BLUE2KTV! DEV_SA <i>mm</i> DEV_H5 END KLV 1 2 F7 1/1/20 1:00 5 END\n";
    Bluetooth::ParseTransfer();
    EXPECT_EQ(tools->lblDevConfig[0]->text(), "<i>mm</i>");
    EXPECT_EQ(tools->lblDevConfig[0]->textFormat(), Qt::PlainText);
    ASSERT_EQ(tools->lstFiles->topLevelItemCount(), 1);
    EXPECT_EQ(tools->lstFiles->topLevelItem(0)->text(0), "F7");
    tools->unload();

    // Printed text opens the text receiver and is shown as plain text.
    emit notices.printedTextReceived("<b>12</b>\r\n34");
    frmTextTerminal* terminal = Forms::find<frmTextTerminal>();
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(terminal->txtScreen->toPlainText(), "<b>12</b>\n34");
    EXPECT_TRUE(terminal->txtScreen->isReadOnly());
    terminal->unload();

    delete main;
    // Without the window the notices reach nothing.
    emit notices.bluetoothPolling(true);
    emit notices.statusChanged();
    Bluetooth::Reset();
    DevScript::Reset();
    DevScript::ResetDlogTable();
    ConfigManager::Reset();
    WindowStates::Reset();
}

} // namespace
