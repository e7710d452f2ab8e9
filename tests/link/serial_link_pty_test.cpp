// The serial path over a real pseudo-terminal with the simulator behind it.
#include "LinkTestSupport.h"

#include <QElapsedTimer>
#include <QTimer>

using namespace DualComm;

namespace {

class SerialLinkTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.opened); }

    LinkTest::LinkStateScope scope;
    LinkTest::SerialSim sim;
};

TEST_F(SerialLinkTest, HandshakeOpensTheLink) {
    EXPECT_TRUE(OpenLink());
    EXPECT_TRUE(sim.link.inSession());
    EXPECT_TRUE(MSComm1().PortOpen());
    EXPECT_TRUE(DualComm::Get().AutoConnectArmed); // only a USB opening disarms the auto-connect
}

TEST_F(SerialLinkTest, WrongAnswerOrSilenceGivesZero) {
    sim.instrument.switches.wrongAnswer = true;
    EXPECT_FALSE(OpenLink());
    sim.instrument.switches.wrongAnswer = false;
    sim.instrument.switches.silent = true;
    EXPECT_FALSE(OpenLink());
    EXPECT_EQ(DualComm::Get().SerialStatus, -1);
    sim.instrument.switches.silent = false;
    EXPECT_TRUE(OpenLink()); // and the port is usable again
}

TEST_F(SerialLinkTest, NoPortConfiguredOpensNothingAndLinksNothing) {
    LinkState::Get().ComPort = 0;
    EXPECT_TRUE(OpenSerialPort("38400,n,8,1"));
    EXPECT_FALSE(MSComm1().PortOpen());
    EXPECT_FALSE(OpenLink());
    EXPECT_EQ(DualComm::Get().SerialStatus, -1);
}

TEST_F(SerialLinkTest, PortThatCannotOpenGivesZero) {
    qputenv("TARNOVISTA_COM7", "/nonexistent/tty");
    EXPECT_FALSE(OpenSerialPort("38400,n,8,1"));
    EXPECT_FALSE(OpenLink());
    qputenv("TARNOVISTA_COM7", sim.link.path().toLocal8Bit());
    EXPECT_FALSE(OpenSerialPort("38400,x,8,1")); // bad settings
}

TEST_F(SerialLinkTest, IdentityRequestAndReply) {
    ASSERT_TRUE(OpenLink());
    for (int i = 0; i < 62; ++i) DualComm::Get().ToDev[i] = static_cast<uint8_t>(0x40 + i);
    EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Done);
    EXPECT_EQ(DualComm::Get().SerialStatus, 0);
    EXPECT_EQ(LinkTest::FromDevPacket(), sim.instrument.identityBlock());
    const auto requests = sim.instrument.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0][0], 0x20);
    EXPECT_EQ(requests[0][1], 0x10);
    for (int k = 2; k < 64; ++k) ASSERT_EQ(requests[0][k], DualComm::Get().ToDev[k - 2]) << k;
    EXPECT_EQ(DualComm::Get().TxIndex, 62);
    EXPECT_EQ(DualComm::Get().TxLeft, 2);
    EXPECT_EQ(DualComm::Get().RxIndex, 64);
}

TEST_F(SerialLinkTest, TxLeftZeroSendsOutReportButKeepsItsCommandBytes) {
    ASSERT_TRUE(OpenLink());
    DualComm::Get().TxLeft = DualComm::Get().RxLeft = 0;
    MyUSB_Lib::Get().OutReport[0] = 0xAA;
    MyUSB_Lib::Get().OutReport[1] = 0xBB;
    for (int k = 2; k < 64; ++k) MyUSB_Lib::Get().OutReport[k] = static_cast<uint8_t>(k * 3);
    EXPECT_EQ(TransferPacket(0x2010, true, false, 5), PacketStatus::Done);
    const auto requests = sim.instrument.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0][0], 0x20);
    EXPECT_EQ(requests[0][1], 0x10);
    for (int k = 2; k < 64; ++k) ASSERT_EQ(requests[0][k], k * 3) << k;
    EXPECT_EQ(MyUSB_Lib::Get().OutReport[0], 0xAA);
    EXPECT_EQ(MyUSB_Lib::Get().OutReport[1], 0xBB);
    // The reply stayed in InReport.
    for (int i = 0; i < 64; ++i) ASSERT_EQ(MyUSB_Lib::Get().InReport[i], sim.instrument.identityBlock()[i]);
}

TEST_F(SerialLinkTest, SilentInstrumentTimesOutWithZeros) {
    ASSERT_TRUE(OpenLink());
    sim.instrument.switches.silent = true;
    DualComm::Get().FromDev.fill(0xEE);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::TimedOut);
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(DualComm::Get().SerialStatus, -1);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(DualComm::Get().FromDev[i], 0) << i;
    // 64 reply bytes at 20 ms each; the missing echoes add only one echo wait or two.
    EXPECT_GE(elapsed, 64 * 20);
    EXPECT_LT(elapsed, 4000);
}

// Echoes later than the echo wait, as from an instrument held up on a busy machine: each one owed
// is still swallowed before the reply is read, so no echo is taken for a reply byte.
TEST_F(SerialLinkTest, LateEchoDoesNotShiftTheReply) {
    for (const int late : {10, 30}) {
        sim.instrument.switches.echoDelayMs = late;
        ASSERT_TRUE(OpenLink()) << late;
        EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Done) << late;
        EXPECT_EQ(LinkTest::FromDevPacket(), sim.instrument.identityBlock()) << late;
        EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Done) << late;
        EXPECT_EQ(LinkTest::FromDevPacket(), sim.instrument.identityBlock()) << late;
    }
}

TEST_F(SerialLinkTest, NewHandshakeInTheMiddleOfASession) {
    ASSERT_TRUE(OpenLink());
    ASSERT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Done);
    // A disconnect leaves the port open; the next connection wakes the instrument again.
    EXPECT_TRUE(OpenLink());
    DualComm::Get().FromDev.fill(0);
    EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Done);
    EXPECT_EQ(LinkTest::FromDevPacket(), sim.instrument.identityBlock());
}

TEST_F(SerialLinkTest, ClosedPortGivesPortClosedAndZeros) {
    ASSERT_TRUE(OpenLink());
    MSComm1().SetPortOpen(false);
    DualComm::Get().FromDev.fill(0xEE);
    EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::PortClosed);
    EXPECT_EQ(DualComm::Get().SerialStatus, -1);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(DualComm::Get().FromDev[i], 0) << i;
    EXPECT_EQ(DualComm::Get().TxIndex, 62); // the cursors move as for any packet
}

TEST_F(SerialLinkTest, WaitsHandleWindowEvents) {
    // A timer that fires during the reply wait runs, and cannot start a second exchange.
    ASSERT_TRUE(OpenLink());
    sim.instrument.switches.echoDelayMs = 5;
    PacketStatus inner = PacketStatus::Done;
    bool fired = false;
    QTimer::singleShot(1, [&] {
        fired = true;
        inner = TransferPacket(0x2010, true, true, 5);
    });
    EXPECT_EQ(TransferPacket(0x2010, true, true, 50), PacketStatus::Done);
    EXPECT_TRUE(fired);
    EXPECT_EQ(inner, PacketStatus::Busy);
    EXPECT_EQ(sim.instrument.requests().size(), 1u);
}

} // namespace
