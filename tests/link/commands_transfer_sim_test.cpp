// What the commands do to the instrument and bring back: block writes and their verdicts, the
// clock, memory reads and writes, the firmware header; over both paths to the simulator.
#include "CommandTestSupport.h"
#include "TestSupport.h"
#include "core/Notices.h"
#include "link/LinkConstants.h"

#include <QDateTime>
#include <QSignalSpy>

using namespace DevCommands;
using CommandTest::Pattern;

namespace {

class CommandTransferTest : public CommandTest::CommandSimTest {
protected:
    // Copies count bytes of the shared ToDev buffer starting at from, for comparison with what the
    // simulator stored.
    static std::vector<uint8_t> ToDevBytes(int from, int count) {
        return {DualComm::Get().ToDev.begin() + from, DualComm::Get().ToDev.begin() + from + count};
    }
    static std::vector<uint8_t> FromDevBytes(int from, int count) {
        return {DualComm::Get().FromDev.begin() + from, DualComm::Get().FromDev.begin() + from + count};
    }
    // The levels of the upgrade progress notices a spy saw.
    static std::vector<int> Levels(const QSignalSpy& spy) {
        std::vector<int> levels;
        // Argument 0 of each recorded upgradeProgress emission is the level.
        for (const QList<QVariant>& arguments : spy) levels.push_back(arguments.at(0).toInt());
        return levels;
    }
};

TEST_P(CommandTransferTest, BlockWriteOfHundredBytesAtAnAlignedAddress) {
    // EnableWrite sets both the program's WriteEnabled flag and the simulator's own state; the two
    // checks below read each side.
    ASSERT_TRUE(EnableWrite().ok());
    EXPECT_TRUE(DevCommands::Get().WriteEnabled);
    EXPECT_TRUE(commands->writeEnabled());
    FillToDev();
    // Clears the list so that requests[0] is the block command and 1 and 2 are its data packets.
    instrument->clearRequests();

    int32_t addr = 0x1000, len = 100;
    ASSERT_TRUE(StoreBlock(addr, len).ok());
    EXPECT_EQ(addr, 0x1000);
    // len is in/out: 100 is rounded up to two full 64-byte packets, while addr, already on a
    // boundary, is kept.
    EXPECT_EQ(len, 128); // handed back rounded up
    const auto requests = instrument->requests();
    ASSERT_EQ(requests.size(), 4u); // command, two data packets, closing packet
    for (int k = 0; k < 64; ++k) {
        ASSERT_EQ(requests[1][k], Pattern(k)) << k;
        ASSERT_EQ(requests[2][k], Pattern(64 + k)) << k;
    }
    EXPECT_EQ(commands->memory(0x1000, 128), ToDevBytes(0, 128));
    // The byte just past the 128 written still reads 0xFF, so the rounding wrote no extra packet.
    EXPECT_EQ(commands->memory(0x1080, 1), std::vector<uint8_t>{0xFF}); // nothing beyond
    int sum = LinkConstants::BlockWriteSeed;
    for (int i = 0; i < 128; ++i) sum += Pattern(i);
    // The reply's check word is big-endian in FromDev[0..1]: BlockWriteSeed plus the 128 pattern
    // bytes, kept to 16 bits by % 65536.
    EXPECT_EQ(DualComm::Get().FromDev[0] << 8 | DualComm::Get().FromDev[1], sum % 65536);
    EXPECT_EQ(DevCommands::Get().BlockWriteResult, BlockWriteDone);
}

TEST_P(CommandTransferTest, BlockWriteVerdicts) {
    ASSERT_TRUE(EnableWrite().ok());
    struct Case {
        const char* name;
        uint8_t status;
        uint16_t checkWordError;
        int16_t verdict;
    };
    const Case cases[] = {
        {"stored", 0, 0, BlockWriteDone},
        {"check word differs", 0, 1, BlockWriteCheckWordBad},
        {"status 1", 1, 0, BlockWriteStatus1},
        {"status 2", 2, 0, BlockWriteRefusedStatus},
        {"unknown status", 7, 0, BlockWriteUnknownStatus}, // a failure, not the previous verdict
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commands->setBlockStatus(c.status);
        commands->setCheckWordError(c.checkWordError);
        // The verdict is reset to Done before each case, so a failing case can only pass by
        // setting its own verdict.
        DevCommands::Get().BlockWriteResult = BlockWriteDone;
        int32_t addr = 0x2000, len = 64;
        // The exchange itself succeeds in every case; the instrument's status and check word
        // decide only BlockWriteResult.
        EXPECT_TRUE(StoreBlock(addr, len).ok());
        EXPECT_EQ(DevCommands::Get().BlockWriteResult, c.verdict);
    }
}

TEST_P(CommandTransferTest, BlockWriteThatCannotBeSentSendsNothing) {
    int32_t addr = 0x1000, len = 100;
    // Starting from Done shows that the refusal, and not an earlier write, sets RefusedStatus.
    DevCommands::Get().BlockWriteResult = BlockWriteDone;
    QSignalSpy progress(&Notices::get(), &Notices::upgradeProgress);
    EXPECT_EQ(WriteFirmwareBlock(addr, len).refused, CommandStatus::Refusal::NotEnabled);
    EXPECT_EQ(DevCommands::Get().BlockWriteResult, BlockWriteRefusedStatus);
    // A refused firmware block still reports one final level of 100 and no intermediate ones.
    EXPECT_EQ(Levels(progress), std::vector<int>{100});
    EXPECT_TRUE(instrument->requests().empty());

    // A start between two 64-byte boundaries would put every byte at another address.
    DevCommands::Get().WriteEnabled = true;
    addr = 0x1001;
    EXPECT_EQ(StoreBlock(addr, len).refused, CommandStatus::Refusal::Unaligned);
    EXPECT_EQ(DevCommands::Get().BlockWriteResult, BlockWriteNotSent);
    // A refused block keeps its start address, unlike a sent one, whose length is handed back
    // rounded.
    EXPECT_EQ(addr, 0x1001);
    addr = 0;
    len = DualComm::BufferSize + 1; // more than the staging buffer holds
    EXPECT_EQ(StoreBlock(addr, len).refused, CommandStatus::Refusal::TooLong);
    // Neither the unaligned start nor the too-long block reached the simulator.
    EXPECT_TRUE(instrument->requests().empty());
}

TEST_P(CommandTransferTest, FirmwareBlockDrivesTheProgress) {
    ASSERT_TRUE(EnableWrite().ok());
    QSignalSpy progress(&Notices::get(), &Notices::upgradeProgress);
    int32_t addr = 0x4000, len = 512; // 512 / 1024 rounds to 0: a step of one packet
    ASSERT_TRUE(WriteFirmwareBlock(addr, len).ok());
    // The levels rise by 6 per progress notice and end with 100 once the block is stored.
    EXPECT_EQ(Levels(progress), (std::vector<int>{0, 6, 12, 18, 24, 30, 36, 42, 48, 100}));
    EXPECT_EQ(DevCommands::Get().BlockWriteResult, BlockWriteDone);
    EXPECT_EQ(commands->memory(0x4000, 512), ToDevBytes(0, 512));

    progress.clear();
    // 2048 / 1024 gives a step of two packets, so this block reaches 96 before the closing 100.
    addr = 0x8000, len = 2048; // a step of two packets
    ASSERT_TRUE(WriteFirmwareBlock(addr, len).ok());
    EXPECT_EQ(Levels(progress),
              (std::vector<int>{0, 6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 66, 72, 78, 84, 90, 96, 100}));
}

TEST_P(CommandTransferTest, CommandStartedDuringAnotherIsRefusedAndChangesNothing) {
    ASSERT_TRUE(EnableWrite().ok());
    std::vector<CommandStatus> nested;
    // The progress is shown between two data packets, where window events are handled.
    QObject window;
    // The lambda runs inside WriteFirmwareBlock while the first data packets are still being sent;
    // at level 6 it tries a read and a state change mid-block.
    QObject::connect(&Notices::get(), &Notices::upgradeProgress, &window, [&](int level) {
        if (level == 6) {
            nested.push_back(ReadRam(0x0300, 200));
            nested.push_back(DisableWrite());
        }
    });
    int32_t addr = 0x4000, len = 256;
    ASSERT_TRUE(WriteFirmwareBlock(addr, len).ok());
    ASSERT_EQ(nested.size(), 2u);
    // Both nested commands come back Busy without sending anything, so the running block is not
    // interleaved.
    for (const CommandStatus& s : nested) EXPECT_EQ(s.exchange, DualComm::PacketStatus::Busy);
    EXPECT_TRUE(DevCommands::Get().WriteEnabled);
    EXPECT_EQ(DevCommands::Get().BlockWriteResult, BlockWriteDone);
    EXPECT_EQ(commands->memory(0x4000, 256), ToDevBytes(0, 256));
    // 256 bytes are four data packets; the total count shows that the nested ReadRam and
    // DisableWrite added no packets.
    EXPECT_EQ(commandWords().size(), 1u + 1u + 4u + 1u); // enable, block command, data, closing
}

TEST_P(CommandTransferTest, ClockWrittenAndReadBack) {
    struct Case {
        QDateTime set;
        SimCommands::Clock kept;
        QDateTime read;
    };
    const QTime t(13, 45, 56);
    // The simulator keeps seconds, minutes, hours, day, month, two-digit year and weekday as plain
    // numbers (while the request carries BCD, 0x56 for 56); the weekday counts from Sunday as 0,
    // so Saturday 7 March is 6.
    const Case cases[] = {
        {QDateTime(QDate(2009, 3, 1), t, Qt::UTC),
         {56, 45, 13, 1, 3, 9, 0},
         QDateTime(QDate(2009, 3, 1), t, Qt::UTC)},
        {QDateTime(QDate(2009, 3, 7), t, Qt::UTC),
         {56, 45, 13, 7, 3, 9, 6},
         QDateTime(QDate(2009, 3, 7), t, Qt::UTC)},
        // Two digits of the year travel; 30 and later read back in the 1900s.
        {QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59), Qt::UTC),
         {59, 59, 23, 31, 12, 31, 3},
         QDateTime(QDate(1931, 12, 31), QTime(23, 59, 59), Qt::UTC)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(WriteClock(c.set).ok());
        EXPECT_EQ(commands->clock(), c.kept);
        CommandStatus status;
        EXPECT_EQ(ReadClock(&status), c.read);
        EXPECT_TRUE(status.ok());
    }
}

TEST_P(CommandTransferTest, LongReadsBringTheDataToFromDev) {
    // Three different fillings, so each read can only match the source it came from.
    std::vector<uint8_t> ram(200), memory(200), script(200);
    for (int i = 0; i < 200; ++i) {
        ram[i] = static_cast<uint8_t>(i);
        memory[i] = static_cast<uint8_t>(255 - i);
        script[i] = static_cast<uint8_t>('A' + i % 26);
    }
    commands->setRam(0x0100, ram);
    commands->setMemory(0x012345, memory);
    commands->setScript(script);

    ASSERT_TRUE(ReadRam(0x0100, 200).ok());
    // Each long read gathers its data from the start of FromDev and overwrites the previous read.
    EXPECT_EQ(FromDevBytes(0, 200), ram);
    ASSERT_TRUE(ReadEeprom(0x012345, 200).ok());
    EXPECT_EQ(FromDevBytes(0, 200), memory);

    ASSERT_TRUE(ReadScript().ok());
    EXPECT_EQ(LinkState::Get().ScriptSize, 200);
    EXPECT_FALSE(LinkState::Get().DevInfoBad);
    EXPECT_EQ(FromDevBytes(0, 200), script);
    // 200 bytes arrive in packets of 64, so the last packet's 56 unused bytes up to 256 are zero.
    EXPECT_EQ(FromDevBytes(200, 56), std::vector<uint8_t>(56, 0)); // the last packet's tail
    // Positions 256 to 8192 keep 255, so the read stopped after the packets it needed.
    EXPECT_EQ(FromDevBytes(256, 8193 - 256), std::vector<uint8_t>(8193 - 256, 255));

    // Nothing to gather: the command's own reply stays at the start of FromDev.
    ASSERT_TRUE(ReadRam(0x0100, 0).ok());
    // With length 0 no continuation is sent, and FromDev begins with the command's reply, which
    // carries 0x2021.
    EXPECT_EQ(DualComm::Get().FromDev[0] << 8 | DualComm::Get().FromDev[1], 0x2021);
}

TEST_P(CommandTransferTest, MemoryWritesReachTheInstrument) {
    uint8_t count = 60;
    ASSERT_TRUE(WriteRam(0x0200, count).ok());
    EXPECT_EQ(count, 56);
    // The 57th byte stays 0, showing that only the 56 bytes handed back in count were written to
    // RAM.
    EXPECT_EQ(commands->ram(0x0200, 57), [] {
        auto b = std::vector<uint8_t>(DualComm::Get().ToDev.begin(), DualComm::Get().ToDev.begin() + 56);
        b.push_back(0);
        return b;
    }());

    // WriteEeprom and WriteEepromByte are gated, so writing is enabled only here, after the
    // ungated RAM write.
    ASSERT_TRUE(EnableWrite().ok());
    count = 5;
    auto expected = ToDevBytes(0, 5);
    expected.push_back(0x77);
    ASSERT_TRUE(WriteEeprom(0x030000, count).ok());
    ASSERT_TRUE(WriteEepromByte(0x030005, 0x77).ok()); // carries its byte in ToDev
    EXPECT_EQ(commands->memory(0x030000, 6), expected);

    FillToDev();
    ASSERT_TRUE(WriteHeaderBlock().ok());
    const auto header = commands->header();
    // The header is the 128 ToDev bytes sent in the two data packets.
    EXPECT_EQ(std::vector<uint8_t>(header.begin(), header.end()), ToDevBytes(0, 128));

    ASSERT_TRUE(DisableWrite().ok());
    EXPECT_FALSE(DevCommands::Get().WriteEnabled);
    EXPECT_FALSE(commands->writeEnabled());
}

TEST_P(CommandTransferTest, SessionDisplayAndUpgradeCommandsReachTheInstrument) {
    ASSERT_TRUE(WriteDisplay(true, 2, 5, 6, QString::fromUtf8("Grüße")).ok());
    const SimCommands::DisplayText shown = commands->display();
    EXPECT_TRUE(shown.clear);
    EXPECT_EQ(shown.font, 2);
    EXPECT_EQ(shown.x, 5);
    EXPECT_EQ(shown.y, 6);
    // ü and ß travel as single bytes (0xFC, 0xDF), not as UTF-8 pairs, so five characters are five
    // bytes.
    EXPECT_EQ(shown.text, (std::vector<uint8_t>{'G', 'r', 0xFC, 0xDF, 'e'})); // code-page bytes

    ASSERT_TRUE(FinishUpgrade(1000, 128).ok());
    EXPECT_EQ(commands->finishUpgradeValue(), 1000);
    EXPECT_EQ(commands->finishUpgradeMode(), 128);
    ASSERT_TRUE(EndSession(800).ok());
    EXPECT_EQ(commands->endSessionValue(), 800);
}

TEST_P(CommandTransferTest, CommandsReportAFailedExchange) {
    stop(); // the instrument is gone
    int32_t addr = 0x1000, len = 64;
    DevCommands::Get().WriteEnabled = true;
    DevCommands::Get().BlockWriteResult = BlockWriteDone;
    const CommandStatus block = StoreBlock(addr, len);
    EXPECT_EQ(block.exchange, DualComm::PacketStatus::PortClosed);
    EXPECT_FALSE(block.ok());
    EXPECT_EQ(DevCommands::Get().BlockWriteResult, BlockWriteCheckWordBad); // not the previous verdict

    CommandStatus clock;
    // A failed read gives an invalid QDateTime and reports the exchange through the status
    // pointer.
    EXPECT_FALSE(ReadClock(&clock).isValid());
    EXPECT_EQ(clock.exchange, DualComm::PacketStatus::PortClosed);
    // Long reads and plain commands report the closed port through ok() being false.
    EXPECT_FALSE(ReadRam(0, 10).ok());
    EXPECT_FALSE(EndSession(800).ok());
}

INSTANTIATE_TEST_SUITE_P(BothPaths, CommandTransferTest,
                         ::testing::Values(CommandTest::Path::Usb, CommandTest::Path::Serial),
                         CommandTest::PathName);

// A long read stops at the first packet that fails, so a dead link costs one wait, not one per packet.
TEST(CommandFailureTest, LongReadStopsAtTheFirstFailedPacket) {
    LinkTest::LinkStateScope scope;
    // A recording HID backend stands in for the device so that every packet written can be
    // counted.
    auto backend = std::make_shared<LinkTest::RecordingHidBackend>();
    MyUSB_Lib::SetBackend(backend);
    ASSERT_TRUE(DualComm::OpenLink());
    ASSERT_TRUE(ReadRam(0, 200).ok());
    // 200 bytes take the command, three 0xFF01 continuations and 0xFF02: five writes, as LongRead
    // predicts.
    EXPECT_EQ(backend->written.size(), 5u);

    backend->written.clear();
    backend->readResult = -1; // the device fails
    const CommandStatus status = ReadRam(0, 200);
    EXPECT_EQ(status.exchange, DualComm::PacketStatus::DeviceError);
    // After the device read fails, nothing but the command was written, so the continuations were
    // never tried.
    EXPECT_EQ(backend->written.size(), 1u);
}

} // namespace
