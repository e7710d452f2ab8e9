// The link's waits that run to their time-outs: a device that fails or goes silent in the middle of
// an exchange, and the connect dialog through a sequence that is cancelled or finds no instrument.
#include "ConnectTestSupport.h"
#include "LinkTestSupport.h"
#include "NoticeLog.h"
#include "TestSupport.h"
#include "data/Workspace.h"
#include "platform/BusyCursor.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

using namespace DualComm;
using ConnectTest::ConnectDialogTest;
using LinkTest::TransferPacketTest;
using LinkTest::UsbLinkTest;

namespace {

// Failed exchanges leave zeros where the reply goes, never the previous reply.
TEST_F(TransferPacketTest, UnusableReportsAreFailuresWithZeros) {
    ASSERT_EQ(TransferPacket(0x2010, true, true, 0), PacketStatus::Done); // a previous reply in InReport
    struct Case {
        const char* what;
        std::function<void()> arrange;
        PacketStatus expected;
    };
    const std::vector<Case> cases = {
        {"input report length 1", [&] { MyUSB_Lib::Get().HidCaps.InputReportByteLength = 1; },
         PacketStatus::DeviceError},
        {"report of one byte", [&] { backend->readResult = 1; }, PacketStatus::DeviceError},
        {"output report length 1", [&] { MyUSB_Lib::Get().HidCaps.OutputReportByteLength = 1; },
         PacketStatus::DeviceError},
        {"failed read", [&] { backend->readResult = -1; }, PacketStatus::DeviceError},
        {"device not open", [&] { MyUSB_Lib::Get().DeviceDetected = false; }, PacketStatus::PortClosed},
    };
    for (const Case& c : cases) {
        for (const bool toFromDev : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (toFromDev ? " into FromDev" : " into InReport"));
            MyUSB_Lib::FindDevice();
            backend->readResult = 65;
            c.arrange();
            DualComm::Get().FromDev.fill(0xEE);
            EXPECT_EQ(TransferPacket(0x2010, true, toFromDev, 0), c.expected);
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ(toFromDev ? DualComm::Get().FromDev[i] : MyUSB_Lib::Get().InReport[i], 0) << i;
            EXPECT_EQ(DualComm::Get().FromDev[64], 0xEE);
        }
    }
    EXPECT_FALSE(MyUSB_Lib::Get().DeviceDetected); // the failed read left the device unusable
}

TEST_F(UsbLinkTest, SilentDeviceDropsTheLinkWithOneDiagnosticBox) {
    TestSupport::MessageBoxRecorder boxes;
    NoticeLog notices;
    TestSupport::UseEnglishTexts({972});
    // The pause that lets the device settle shows the busy cursor, and it is gone after it.
    int busy = 0;
    BusyCursor::SetShownHandler([&busy] {
        ++busy;
        QTimer::singleShot(0, [] {
            ASSERT_TRUE(QApplication::overrideCursor());
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        });
    });
    ASSERT_TRUE(OpenLink());
    ASSERT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Done);
    LinkState::Get().Connected = true;
    sim.instrument.switches.silent = true;

    // A long read: the first continuation times out, the rest find the device closed.
    DualComm::Get().TxIndex = DualComm::Get().RxIndex = 0;
    DualComm::Get().RxLeft = 200;
    DualComm::Get().FromDev.fill(0xEE);
    EXPECT_EQ(TransferPacket(0xFF01, false, false, 5), PacketStatus::TimedOut);
    while (DualComm::Get().RxLeft > 63)
        EXPECT_EQ(TransferPacket(0xFF01, false, false, 5), PacketStatus::PortClosed);
    EXPECT_EQ(TransferPacket(0xFF02, false, false, 5), PacketStatus::PortClosed);

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("USB Read Error!"));
    BusyCursor::SetShownHandler({});
    EXPECT_EQ(busy, 1);
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(boxes.shown[0].style, MessageBox::Critical);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        "ToDevPtr: $3E - FromDevPtr: $0 - ToDevSize: -60 - FromDevSize: C8\r\n"))
        << qPrintable(boxes.shown[0].text);
    EXPECT_FALSE(LinkState::Get().Connected);
    EXPECT_FALSE(DualComm::Get().UsbKnown);
    EXPECT_FALSE(MyUSB_Lib::Get().DeviceDetected);
    EXPECT_FALSE(sim.backend->isOpen());
    // The auto-connect pauses while the closed device settles, then the status bar shows the link
    // gone: once each.
    EXPECT_EQ(notices.lines, (std::vector<std::string>{"autoConnectPaused 3000", "instrumentLost"}));
    for (int i = 0; i < 256; ++i) ASSERT_EQ(DualComm::Get().FromDev[i], 0) << i;
    EXPECT_EQ(DualComm::Get().FromDev[256], 0xEE);
}

// A click on Close during the first steps cancels; the dialog shows it and unloads itself.
TEST_F(ConnectDialogTest, CloseClickCancelsAndTheDialogUnloads) {
    LinkState::Get().Transport = LinkType::Usb;
    frmConnect::Open(Workspace::get());
    QPointer<frmConnect> dialog = Forms::find<frmConnect>();
    ASSERT_FALSE(dialog.isNull());
    std::vector<QString> texts;
    QTimer::singleShot(100, [&] {
        QTest::mouseClick(dialog->xcmdClose, Qt::LeftButton);
        texts.push_back(dialog->lblPercent->text());
    });
    QTimer::singleShot(600, [&] { texts.push_back(dialog->lblConnect->text()); });
    EXPECT_EQ(dialog->DoConnect(Workspace::get()), ConnectSequence::Outcome::Cancelled);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0], "0%"); // the bar had moved on
    EXPECT_EQ(texts[1], "T468");
    EXPECT_EQ(Forms::find<frmConnect>(), nullptr);
    EXPECT_FALSE(DualComm::Get().Connecting);
}

// No instrument: the Failed display with the bar full, Close disabled, then the dialog unloads.
TEST_F(ConnectDialogTest, NoInstrumentEndsInTheFailedDisplay) {
    LinkState::Get().Transport = LinkType::Serial;
    LinkState::Get().ComPort = 0; // nothing answers the handshake
    frmConnect::Open(Workspace::get());
    frmConnect* dialog = Forms::find<frmConnect>();
    ASSERT_NE(dialog, nullptr);
    QString text, percent;
    bool closeEnabled = true;
    QTimer::singleShot(1500, [&] {
        text = dialog->lblConnect->text();
        percent = dialog->lblPercent->text();
        closeEnabled = dialog->xcmdClose->isEnabled();
    });
    EXPECT_EQ(dialog->DoConnect(Workspace::get()), ConnectSequence::Outcome::Failed);
    EXPECT_EQ(text, "T467");
    EXPECT_EQ(percent, "100%");
    EXPECT_FALSE(closeEnabled);
    EXPECT_FALSE(LinkState::Get().Connected);
}

} // namespace
