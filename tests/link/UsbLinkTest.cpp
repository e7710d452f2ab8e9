// The USB path against the simulator's stand-in device.
#include "LinkTestSupport.h"
#include "NoticeLog.h"
#include "TestSupport.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "platform/BusyCursor.h"

#include <QApplication>
#include <QCursor>
#include <QSignalSpy>
#include <QTimer>

using namespace DualComm;

namespace {

using LinkTest::UsbLinkTest;

// The command word travels high byte first, and ToDev[0] follows as the first payload byte; the
// reply gathered into FromDev is the simulator's identity block.
TEST_F(UsbLinkTest, IdentityRequestAndReply) {
    ASSERT_TRUE(OpenLink());
    EXPECT_FALSE(DualComm::Get().AutoConnectArmed);
    EXPECT_TRUE(DualComm::Get().UsbKnown);
    EXPECT_EQ(MyUSB_Lib::Get().HidCaps.InputReportByteLength, 65);
    DualComm::Get().ToDev.fill(0);
    DualComm::Get().ToDev[0] = 1;
    EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Done);
    EXPECT_EQ(LinkTest::FromDevPacket(), sim.instrument.identityBlock());
    const auto requests = sim.instrument.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0][0], 0x20);
    EXPECT_EQ(requests[0][1], 0x10);
    EXPECT_EQ(requests[0][2], 1);
}

// A failed open leaves the port closed, so TransferPacket returns PortClosed and the simulator
// sees no request.
TEST_F(UsbLinkTest, AbsentDeviceIsNotFoundAndDisarmsAutoConnect) {
    sim.instrument.switches.absent = true;
    EXPECT_FALSE(OpenLink());
    EXPECT_FALSE(DualComm::Get().AutoConnectArmed);
    EXPECT_FALSE(DualComm::Get().UsbKnown);
    EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::PortClosed);
    EXPECT_TRUE(sim.instrument.requests().empty());
}

TEST_F(UsbLinkTest, QuickAnswerTrustsAKnownDevice) {
    ASSERT_TRUE(MyUSB_Lib::FindDevice());
    sim.instrument.switches.absent = true; // unplugged since
    EXPECT_FALSE(MyUSB_Lib::FindDevice());
    // With connect option 2 and UsbKnown set, FindDevice answers true without searching, even
    // though the device is gone, so findCount stays the same.
    ConfigManager::CfgInt()[CfgI::ConnectOptions] = 2;
    DualComm::Get().UsbKnown = true;
    const int searches = sim.backend->findCount();
    EXPECT_TRUE(MyUSB_Lib::FindDevice());
    EXPECT_EQ(sim.backend->findCount(), searches);
}

// While LinkState reports a connection, OpenLink succeeds without any device search and leaves
// AutoConnectArmed set, unlike the fresh open in IdentityRequestAndReply.
TEST_F(UsbLinkTest, OpenLinkWhileLinkedSendsNothing) {
    LinkState::Get().Connected = true;
    EXPECT_TRUE(OpenLink());
    EXPECT_EQ(sim.backend->findCount(), 0);
    EXPECT_TRUE(DualComm::Get().AutoConnectArmed);
}

// The text is 21 lines: a cursor line, a command line built from OutReport bytes 0 and 1 (here 00
// and 01), a blank line, then eight lines of OutReport and eight of InReport at eight bytes each,
// each block followed by a blank line. TxIndex and RxIndex print in hex after "$"; the sizes print
// in hex without it, padded to two characters (2 gives " 2", 0x48 gives "48").
TEST_F(UsbLinkTest, ReadErrorTextShowsCursorsAndBothReports) {
    DualComm::Get().TxIndex = 0x3E;
    DualComm::Get().RxIndex = 0x1C0;
    DualComm::Get().TxLeft = 2;
    DualComm::Get().RxLeft = 0x48;
    for (int i = 0; i < 64; ++i) {
        MyUSB_Lib::Get().OutReport[i] = static_cast<uint8_t>(i);
        MyUSB_Lib::Get().InReport[i] = static_cast<uint8_t>(0xF0 | (i & 15));
    }
    const QStringList lines = MyUSB_Lib::ReadErrorText().split("\r\n");
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[0], "ToDevPtr: $3E - FromDevPtr: $1C0 - ToDevSize:  2 - FromDevSize: 48");
    EXPECT_EQ(lines[1], "Cmd: 0001MsgCode: 0");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "00  01  02  03  04  05  06  07  ");
    EXPECT_EQ(lines[10], "38  39  3A  3B  3C  3D  3E  3F  ");
    EXPECT_EQ(lines[11], "");
    EXPECT_EQ(lines[12], "F0  F1  F2  F3  F4  F5  F6  F7  ");
    EXPECT_EQ(lines[19], "F8  F9  FA  FB  FC  FD  FE  FF  ");
    EXPECT_EQ(lines[20], "");
}

// When the transport is serial, CloseDevice sends no autoConnectPaused notice and leaves the found
// USB device detected and its backend open.
TEST_F(UsbLinkTest, CloseDeviceOnSerialLinksDoesNothing) {
    ASSERT_TRUE(MyUSB_Lib::FindDevice());
    QSignalSpy paused(&Notices::get(), &Notices::autoConnectPaused);
    LinkState::Get().Transport = LinkType::Serial;
    MyUSB_Lib::CloseDevice();
    EXPECT_EQ(paused.count(), 0);
    EXPECT_TRUE(MyUSB_Lib::Get().DeviceDetected);
    EXPECT_TRUE(sim.backend->isOpen());
}

} // namespace
