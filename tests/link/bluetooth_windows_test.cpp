// The main window answers the Bluetooth reception's notices with its timers, alarm boxes, the tools
// panel and the text receiver.
#include "SimBluetooth.h"
#include "SimFixture.h"
#include "SimScript.h"
#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/ProgramSettings.h"
#include "core/SettingNames.h"
#include "instrument/frmTextTerminal.h"
#include "link/Bluetooth.h"
#include "link/DlogTable.h"
#include "link/Link.h"
#include "link/frmConnect.h"
#include "mainwindow/MDIMain.h"
#include "platform/Forms.h"
#include "tools/frmTools.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

#include "TestSupport.h"

namespace {

TEST(BluetoothWindows, TheMainWindowsTimersBoxesAndTextReceiver) {
    // A fresh link and fresh settings for the test, made before the main window.
    const LinkScope link;
    const ProgramSettings::Scope settings;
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
    ConfigManager::CfgSingle()[CfgS::LowAlarm] = 10;
    ConfigManager::CfgSingle()[CfgS::LowWarning] = 12.5f;
    Bluetooth::Get().BlueText = "BLUE2KTV! DEV_SE 1 \n";
    Bluetooth::ParseTransfer();
    EXPECT_EQ(main->txtAlarm[0]->text(), "10");
    EXPECT_EQ(main->txtAlarm[2]->text(), "12,5");
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->txtAlarm[4]->text(), "1");

    // A transfer with files fills the tools panel's file list and configuration rows.
    Bluetooth::Get().BlueText = "BLUE2KTV! DEV_SA <i>mm</i> DEV_H5 END KLV 1 2 F7 1/1/20 1:00 5 END\n";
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
    // (closed over the text received and not saved: the question is answered with discard)
    General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{2}; });
    EXPECT_TRUE(terminal->unload());
    General::SetMessagePresenter({});

    delete main;
    // Without the window the notices reach nothing.
    emit notices.bluetoothPolling(true);
    emit notices.statusChanged();
}

// A transfer as the simulator's instrument encodes it: its two alarms (500 and 1500) and the warnings
// they give (600 and 1200), with no reference after them. Every box shows the limits in force.
TEST(BluetoothWindows, TheBoxesShowTheLimitsATransferSets) {
    const QString text = QStringLiteral("file = RUN1\nfile_time = 2026-12-01T10:30\nline = 1 2 3\n");
    QString error;
    const auto fixture = SimFixture::parse(text, &error);
    const auto description = SimScriptDescription::parse(text, &error);
    ASSERT_TRUE(fixture && description) << qPrintable(error);
    const auto transfer = SimBluetoothText::Transfer(*fixture, *description, &error);
    ASSERT_TRUE(transfer) << qPrintable(error);

    const LinkScope link;
    const ProgramSettings::Scope settings;
    MDIMain::Services none;
    auto main = std::make_unique<MDIMain>(none);
    for (int k = 0; k < 4; ++k) ConfigManager::CfgSingle()[k] = 700.0f + 100 * k;
    AlarmLimits::get().announceAll();
    // After the lead byte; the reference, when it is sent, left out.
    Bluetooth::Get().BlueText =
        QString::fromLatin1(transfer->mid(1)).remove(QRegularExpression("DEV_SE [^\\n]*\\n"));
    Bluetooth::ParseTransfer();
    const char* shown[] = {"500", "1500", "600", "1200"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(main->txtAlarm[k]->text(), shown[k]) << k;
    if (frmTools* tools = Forms::find<frmTools>()) {
        for (int k = 0; k < 4; ++k) EXPECT_EQ(tools->txtAlarm[k]->text(), shown[k]) << k;
    }
}

} // namespace
