// The main window gives the Bluetooth reception its timers, alarm boxes and the text receiver.
#include "core/ConfigManager.h"
#include "core/MDIMain.h"
#include "core/WindowStates.h"
#include "instrument/frmTextTerminal.h"
#include "link/Bluetooth.h"
#include "platform/Forms.h"

#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

TEST(BluetoothWindows, TheMainWindowsTimersBoxesAndTextReceiver) {
    TestSupport::LocaleScope locale{QLocale(QLocale::German)};
    MDIMain::Services none;
    auto* main = new MDIMain(none);
    const Bluetooth::ReceptionHooks& hooks = Bluetooth::ReceptionHooksInUse();

    ASSERT_TRUE(hooks.pollTimer);
    hooks.pollTimer(true);
    EXPECT_TRUE(main->tmrBlue->isActive());
    hooks.pollTimer(false);
    EXPECT_FALSE(main->tmrBlue->isActive());
    hooks.progress(true);
    EXPECT_TRUE(main->tmrBlueMsg->isActive());
    hooks.progress(false);
    EXPECT_FALSE(main->tmrBlueMsg->isActive());

    // A transfer's thresholds reach the alarm boxes in the user's number format.
    ConfigManager::CfgSingle[0] = 10;
    ConfigManager::CfgSingle[2] = 12.5f;
    Bluetooth::BlueText = "BLUE2KTV! DEV_SE 1 \n";
    Bluetooth::ParseTransfer();
    EXPECT_EQ(main->txtAlarm[0]->text(), "10");
    EXPECT_EQ(main->txtAlarm[2]->text(), "12,5");

    // Printed text opens the text receiver and is shown as plain text.
    hooks.showText("<b>12</b>\r\n34");
    frmTextTerminal* terminal = Forms::find<frmTextTerminal>();
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(terminal->txtScreen->toPlainText(), "<b>12</b>\n34");
    EXPECT_TRUE(terminal->txtScreen->isReadOnly());
    terminal->unload();

    delete main;
    // Without the window the hooks do nothing.
    hooks.pollTimer(true);
    hooks.statusBar();
    Bluetooth::SetReceptionHooks({});
    Bluetooth::Reset();
    ConfigManager::Reset();
    ResetWindowStates();
}

} // namespace
