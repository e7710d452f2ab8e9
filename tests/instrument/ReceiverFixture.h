#pragma once
// The text receiver on a port of the tests: its texts numbered ("T<n>"), the messages it gives
// recorded, the window opened on the RS-232 link.
#include "ScriptedPort.h"
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/Workspace.h"
#include "instrument/TextExport.h"
#include "instrument/frmTextTerminal.h"
#include "link/DualComm.h"
#include "platform/CommonDialog.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>
#include <vector>

class ReceiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n : {43, 44, 50}) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
        for (int n = 400; n <= 417; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
        for (int n = 866; n <= 869; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1 %%1").arg(n);
        for (int n = 810; n <= 812; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1 %%1").arg(n);
        LanguageManager::LangText()[Txt::SerialPortTitle] = QStringLiteral("T478");
        LanguageManager::LangText()[Txt::PrintAsText] = QStringLiteral("T974");
        TextReception::SetPort(&port);
        LinkState::Get().Transport = LinkType::Serial;
        recordMessages();
    }
    // The messages given are recorded and answered with `answer` (again after a main window put its
    // own presenter in place).
    void recordMessages() {
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            return answer;
        });
    }
    void TearDown() override {
        if (frmTextTerminal* w = Forms::find<frmTextTerminal>()) w->unload();
        TextReception::SetPort(nullptr);
        General::SetMessagePresenter({});
        CommonDialog::SetHandler({});
    }

    frmTextTerminal* open(bool pcSaved) {
        ConfigManager::CfgInt()[CfgI::ReceiverFormat] = pcSaved ? 1 : 0;
        return Forms::get<frmTextTerminal>(Workspace::get());
    }

    // A print-out as the instrument sends it: a leading carriage return, a name line, a byte
    // above 127.
    static QByteArray Printout(const char* name = "RUN0042") {
        return QByteArray("\r\nTarnovista TV-1 printed data\r\n  ") + name +
               "\r\n1 23.5 C\r\nTemp 21.5 \xB0"
               "C\r\nRange 0 100\r\n";
    }

    // Ticks the receiver every 30 ms on the port's clock, as its timer does, until it rests (no
    // reception runs and nothing waits) or ms went by.
    void tick(frmTextTerminal* w, int64_t ms = 3600000) {
        for (const int64_t end = port.now + ms; port.now < end; port.now += 30) {
            w->TimerForRecv_Timer();
            if (!TextReception::Receiving() && port.Waiting() == 0) return;
        }
    }

    ScriptedPort port;
    std::vector<General::MessageRequest> messages;
    // The answer to every question (2: discard, as the close question is answered by the teardown).
    uint8_t answer = 2;
    TestSupport::ProgramFolderScope folder;
};
