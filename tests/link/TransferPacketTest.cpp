// Cursors, counters and failure statuses of the packet exchange, seen through a recording USB backend.
#include "LinkTestSupport.h"

using namespace DualComm;
using LinkTest::ReplyByte;

namespace {

using LinkTest::TransferPacketTest;

TEST_F(TransferPacketTest, RestartAndFullPacketThenFollowOn) {
    EXPECT_EQ(TransferPacket(0x2021, true, true, 0), PacketStatus::Done);
    ASSERT_EQ(backend->written.size(), 1u);
    EXPECT_EQ(backend->command(0), 0x2021);
    for (int k = 2; k < 64; ++k) ASSERT_EQ(sent(0, k), DualComm::Get().ToDev[k - 2]) << k;
    EXPECT_EQ(DualComm::Get().TxIndex, 62);
    EXPECT_EQ(DualComm::Get().TxLeft, 2);
    EXPECT_EQ(DualComm::Get().RxIndex, 64);
    EXPECT_EQ(DualComm::Get().RxLeft, 0);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(DualComm::Get().FromDev[i], ReplyByte(0, i));

    // The 2 bytes left and 60 more; all 62 from ToDev although TxLeft runs out on the way.
    DualComm::Get().FromDev.fill(0xEE);
    EXPECT_EQ(TransferPacket(0x2022, false, false, 0), PacketStatus::Done);
    for (int k = 2; k < 64; ++k) ASSERT_EQ(sent(1, k), DualComm::Get().ToDev[62 + k - 2]) << k;
    EXPECT_EQ(DualComm::Get().TxIndex, 124);
    EXPECT_EQ(DualComm::Get().TxLeft, 0);
    EXPECT_EQ(DualComm::Get().RxLeft, 0);
    // RxLeft 0: the reply stays in InReport.
    EXPECT_EQ(DualComm::Get().FromDev[0], 0xEE);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(MyUSB_Lib::Get().InReport[i], ReplyByte(1, i));
}

TEST_F(TransferPacketTest, TxLeftZeroSendsOutReportAsItStands) {
    // After a packet from ToDev, OutReport still holds that payload: it goes out again unchanged.
    ASSERT_EQ(TransferPacket(0x2021, true, true, 0), PacketStatus::Done);
    DualComm::Get().TxLeft = 0;
    MyUSB_Lib::Get().OutReport[5] = 0x99; // what a command writes there itself
    ASSERT_EQ(TransferPacket(0x2031, true, false, 0), PacketStatus::Done);
    EXPECT_EQ(backend->command(1), 0x2031);
    for (int k = 2; k < 64; ++k) {
        if (k == 5) continue;
        ASSERT_EQ(sent(1, k), DualComm::Get().ToDev[k - 2]) << k;
    }
    EXPECT_EQ(sent(1, 5), 0x99);
    EXPECT_EQ(DualComm::Get().TxIndex, 0);

    // Command 0: the whole packet is payload, bytes 0 and 1 included.
    DualComm::Get().TxLeft = 0;
    MyUSB_Lib::Get().OutReport[0] = 0x12;
    MyUSB_Lib::Get().OutReport[1] = 0x34;
    ASSERT_EQ(TransferPacket(0, false, false, 0), PacketStatus::Done);
    EXPECT_EQ(sent(2, 0), 0x12);
    EXPECT_EQ(sent(2, 1), 0x34);
}

TEST_F(TransferPacketTest, DataPacketWithoutCommandTakesAllBytesFromToDev) {
    ASSERT_EQ(TransferPacket(0, true, true, 0), PacketStatus::Done);
    for (int k = 0; k < 64; ++k) ASSERT_EQ(sent(0, k), DualComm::Get().ToDev[k]) << k;
    EXPECT_EQ(DualComm::Get().TxIndex, 64);
    EXPECT_EQ(DualComm::Get().TxLeft, 0);
}

// A long read as the command layer runs it: the command packet, then &HFF01 while more than 63
// bytes are due, then one &HFF02.
struct LongRead {
    int length;
    int continues;        // &HFF01 packets
    int repliesInFromDev; // continuation replies gathered into FromDev
    bool lastInReport;    // the &HFF02 reply stays in InReport
};

class LongReadTest : public TransferPacketTest, public ::testing::WithParamInterface<LongRead> {};

TEST_P(LongReadTest, GathersReplyStream) {
    const LongRead c = GetParam();
    ASSERT_EQ(TransferPacket(0x2022, true, true, 5), PacketStatus::Done);
    DualComm::Get().TxIndex = DualComm::Get().RxIndex = 0;
    DualComm::Get().RxLeft = c.length;
    while (DualComm::Get().RxLeft > 63)
        ASSERT_EQ(TransferPacket(0xFF01, false, false, 5), PacketStatus::Done);
    ASSERT_EQ(TransferPacket(0xFF02, false, false, 5), PacketStatus::Done);

    ASSERT_EQ(static_cast<int>(backend->written.size()), 2 + c.continues);
    for (int n = 1; n <= c.continues; ++n) EXPECT_EQ(backend->command(n), 0xFF01);
    EXPECT_EQ(backend->command(1 + c.continues), 0xFF02);
    // The first continuation carries ToDev(0..61) (2 bytes were left), later ones repeat it.
    for (size_t n = 1; n < backend->written.size(); ++n) {
        for (int k = 2; k < 64; ++k) ASSERT_EQ(sent(n, k), DualComm::Get().ToDev[k - 2]) << n << "/" << k;
    }
    for (int r = 0; r < c.repliesInFromDev; ++r) {
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(DualComm::Get().FromDev[r * 64 + i], ReplyByte(r + 1, i)) << r << "/" << i;
    }
    if (c.repliesInFromDev == 0) {
        // Length 0: FromDev keeps the command packet's own reply.
        for (int i = 0; i < 64; ++i) ASSERT_EQ(DualComm::Get().FromDev[i], ReplyByte(0, i));
    }
    if (c.lastInReport) {
        for (int i = 0; i < 64; ++i) ASSERT_EQ(MyUSB_Lib::Get().InReport[i], ReplyByte(1 + c.continues, i));
    }
    EXPECT_EQ(DualComm::Get().RxIndex, c.repliesInFromDev * 64);
    EXPECT_EQ(DualComm::Get().RxLeft, 0);
    EXPECT_EQ(DualComm::Get().TxLeft, 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongReadTest,
                         ::testing::Values(LongRead{0, 0, 0, true}, LongRead{63, 0, 1, false},
                                           LongRead{64, 1, 1, true}, LongRead{200, 3, 4, false}));

// A request or reply that would pass the end of a buffer is refused before anything is sent.
struct BufferEdge {
    int32_t txIndex, txLeft, rxIndex, rxLeft;
    int32_t cmd;
    PacketStatus expected;
};

class BufferEdgeTest : public TransferPacketTest, public ::testing::WithParamInterface<BufferEdge> {};

TEST_P(BufferEdgeTest, RefusesCursorsPastTheEnd) {
    const BufferEdge c = GetParam();
    DualComm::Get().TxIndex = c.txIndex;
    DualComm::Get().TxLeft = c.txLeft;
    DualComm::Get().RxIndex = c.rxIndex;
    DualComm::Get().RxLeft = c.rxLeft;
    EXPECT_EQ(TransferPacket(c.cmd, false, false, 0), c.expected);
    EXPECT_EQ(DualComm::Get().LastPacketStatus, c.expected);
    if (c.expected == PacketStatus::BufferFull) {
        EXPECT_TRUE(backend->written.empty());
        EXPECT_EQ(DualComm::Get().TxIndex, c.txIndex);
        EXPECT_EQ(DualComm::Get().RxIndex, c.rxIndex);
        EXPECT_EQ(DualComm::Get().TxLeft, c.txLeft);
        EXPECT_EQ(DualComm::Get().RxLeft, c.rxLeft);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BufferEdgeTest,
    ::testing::Values(BufferEdge{65536 - 62, 62, 0, 0, 0xFF01, PacketStatus::Done}, // ends on the last byte
                      BufferEdge{65536 - 61, 62, 0, 0, 0xFF01, PacketStatus::BufferFull}, // one too far
                      BufferEdge{65536 - 62, 62, 0, 0, 0, PacketStatus::BufferFull},      // 64 payload bytes
                      BufferEdge{70000, 0, 0, 0, 0xFF01, PacketStatus::Done},             // ToDev not used
                      BufferEdge{0, 0, 65536 - 64, 64, 0xFF01, PacketStatus::Done},
                      BufferEdge{0, 0, 65536 - 63, 64, 0xFF01, PacketStatus::BufferFull},
                      BufferEdge{0, 0, -1, 64, 0xFF01, PacketStatus::BufferFull},
                      BufferEdge{-5, 10, 0, 0, 0xFF01, PacketStatus::BufferFull}));

TEST_F(TransferPacketTest, SecondExchangeWhileOneRunsIsRefused) {
    PacketStatus inner = PacketStatus::Done;
    bool innerOpen = true;
    backend->onWrite = [&] {
        inner = TransferPacket(0x2010, true, true, 0);
        innerOpen = OpenLink();
    };
    EXPECT_EQ(TransferPacket(0x2021, true, true, 0), PacketStatus::Done);
    EXPECT_EQ(inner, PacketStatus::Busy);
    EXPECT_FALSE(innerOpen);
    EXPECT_EQ(backend->written.size(), 1u);
    EXPECT_EQ(DualComm::Get().LastPacketStatus, PacketStatus::Done);
    EXPECT_FALSE(DualComm::Get().LinkBusy);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(DualComm::Get().FromDev[i], ReplyByte(0, i));
}

} // namespace
