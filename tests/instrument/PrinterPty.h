#pragma once
// The text receiver's port on a pseudo-terminal whose instrument pushes what it is given, on its own
// thread: the link on RS-232 port 7 in the PC format, the receiver's texts numbered ("T<n>"), the
// messages it gives recorded, every reception bounded at receptionBytes.
#include "ReceiverFixture.h"
#include "SimBluetooth.h"
#include "core/LinkState.h"
#include "link/Link.h"
#include "link/TextReception.h"
#include "platform/SerialPortControl.h"

#include <gtest/gtest.h>
#include <vector>

template <class Base = ::testing::Test> class PrinterPty : public Base {
protected:
    explicit PrinterPty(int32_t receptionBytes) : receptionBytes_(receptionBytes) {}

    void SetUp() override {
        for (int n = 400; n <= 417; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
        QString error;
        ASSERT_TRUE(printer.open(&error)) << qPrintable(error);
        qputenv("TARNOVISTA_COM7", printer.path().toLocal8Bit());
        LinkState::Get().ComPort = 7;
        LinkState::Get().Transport = LinkType::Serial;
        ConfigManager::CfgInt()[CfgI::ReceiverFormat] = 1;
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            told.push_back(r.text);
            // (the close question is answered: discard)
            return uint8_t{2};
        });
        TextReception::SetLimits(receptionBytes_, TextReception::MaxMs);
    }
    void TearDown() override {
        printer.stopPushing();
        if (frmTextTerminal* w = Forms::find<frmTextTerminal>()) w->unload();
        DualComm::MSComm1().SetPortOpen(false);
        printer.close();
        qunsetenv("TARNOVISTA_COM7");
        General::SetMessagePresenter({});
    }

    // A fresh link for each test, made first.
    const LinkScope link;
    SimBluetoothLink printer; // a pseudo-terminal that pushes what it is given
    std::vector<QString> told;
    TestSupport::ProgramFolderScope folder;

private:
    int32_t receptionBytes_;
};
