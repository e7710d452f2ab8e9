#pragma once
// Shared set-up of the main-window and message-window tests: every module in its start state, a
// private program folder, numbered texts, and a user who answers the message window.
#include "TestSupport.h"
#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "core/frmError.h"
#include "data/GridShared.h"
#include "graphs/GraphShared.h"
#include "link/Bluetooth.h"
#include "link/DevCommands.h"
#include "link/DualComm.h"
#include "link/MainStatus.h"
#include "mainwindow/ResetAll.h"
#include "platform/Forms.h"
#include "reports/ReportShared.h"
#include "tools/ToolsShared.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace MainWindowTest {

// Every text says its own number, so a test can tell which text landed where. Also the language
// loader of the started main windows.
inline void NumberTexts() {
    for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
}

// Limits 650 and 950 (alarms), 700 and 900 (warnings), all four enabled: micrometres for the
// tests of units, set as values of the display unit.
inline void SetMicrometreLimits() {
    AlarmLimits& limits = AlarmLimits::get();
    limits.set(CfgS::LowAlarm, 650);
    limits.set(CfgS::HighAlarm, 950);
    limits.set(CfgS::LowWarning, 700);
    limits.set(CfgS::HighWarning, 900);
    for (int k = 0; k < 4; ++k) limits.setEnabled(k, true);
}

inline void ResetModules() {
    ResetAll();
    // Left as a running program may leave them, so the tests show that start-up puts them right.
    DualComm::Get().AutoConnectArmed = false;
    DualComm::Get().UsbKnown = true;
    Bluetooth::Get().BlueFlags = 0x10;
    NumberTexts();
}

// What the message window showed, as the user saw it.
struct SeenMessage {
    QString title;
    QString text;
    int icon = 0;
    bool extraVisible = false;
    bool closeVisible = false;
    QString extraCaption;
    QString closeCaption;
};

// Watches the message window and answers each question or notice it shows with the next queued
// button (1 close, 2 extra); with no answer left it only records.
class MessageUser {
public:
    explicit MessageUser(std::deque<int> answers = {}) : answers_(std::move(answers)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }
    std::vector<SeenMessage> seen;

private:
    void look() {
        frmError* window = Forms::find<frmError>();
        if (!window || window == last_.data()) return;
        last_ = window;
        seen.push_back({window->lblErrorTitle->text(), window->lblErrorMsg->text(), window->iconImage(),
                        window->xcmdExtraKey->isVisible(), window->xcmdClose->isVisible(),
                        window->xcmdExtraKey->text(), window->xcmdClose->text()});
        if (answers_.empty()) return;
        const int button = answers_.front();
        answers_.pop_front();
        (button == 2 ? window->xcmdExtraKey : window->xcmdClose)->click();
    }
    std::deque<int> answers_;
    QTimer timer_;
    QPointer<frmError> last_; // cleared when the window goes, so a new one is never taken for it
};

} // namespace MainWindowTest
