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
        LanguageManager::LangText()[Txt::PrintAsText] = QStringLiteral("T974");
        TextReception::SetPort(&port);
        LinkState::Get().Transport = LinkType::Serial;
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            return uint8_t{0};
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

    ScriptedPort port;
    std::vector<General::MessageRequest> messages;
    TestSupport::ProgramFolderScope folder;
};
