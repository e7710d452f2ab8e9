// The simulator's command set driven packet by packet, without the program's link in between.
#include "SimCommands.h"
#include "link/LinkConstants.h"

#include <gtest/gtest.h>

namespace {

using Packet = SimInstrument::Packet;

// The 16-bit command code goes big-endian into bytes 0 and 1, and each (index, value) pair sets
// one more byte; all other bytes stay zero.
Packet Request(uint16_t command, std::initializer_list<std::pair<int, uint8_t>> bytes = {}) {
    Packet p{};
    p[0] = static_cast<uint8_t>(command >> 8);
    p[1] = static_cast<uint8_t>(command);
    for (const auto& [at, value] : bytes) p[at] = value;
    return p;
}

// Fills all 64 bytes with first, first+1, and so on, wrapping at 256, so Data(0) then Data(64)
// carry the bytes 0 to 127.
Packet Data(uint8_t first) {
    Packet p{};
    for (int i = 0; i < 64; ++i) p[i] = static_cast<uint8_t>(first + i);
    return p;
}

class SimCommandsTest : public ::testing::Test {
protected:
    SimInstrument instrument;
    // Members are built in declaration order, so the instrument exists before commands takes it.
    SimCommands commands{instrument};
};

TEST_F(SimCommandsTest, ClockTravelsInPackedBcd) {
    commands.setClock({59, 7, 23, 31, 12, 99, 5});
    // The read command's reply is fetched with a following CmdLast request; the first six clock
    // fields come back as packed BCD, so 59 becomes 0x59 and 99 becomes 0x99.
    instrument.answer(Request(SimCommands::CmdReadClock));
    const Packet reply = instrument.answer(Request(SimInstrument::CmdLast));
    EXPECT_EQ(std::vector<uint8_t>(reply.begin(), reply.begin() + 6),
              (std::vector<uint8_t>{0x59, 0x07, 0x23, 0x31, 0x12, 0x99}));

    // BCD bytes from byte 2 onward map one to one onto the seven clock fields, so 0x28 becomes 28
    // and byte 8 sets the seventh.
    instrument.answer(Request(SimCommands::CmdWriteClock,
                              {{2, 0x01}, {3, 0x02}, {4, 0x03}, {5, 0x28}, {6, 0x02}, {7, 0x00}, {8, 0x02}}));
    EXPECT_EQ(commands.clock(), (SimCommands::Clock{1, 2, 3, 28, 2, 0, 2}));
}

TEST_F(SimCommandsTest, BlockWriteClosesWithCheckWordAndStatus) {
    instrument.answer(Request(SimCommands::CmdEnableWrite));
    // 128 bytes at 0x000140.
    instrument.answer(Request(SimCommands::CmdBlockWrite, {{4, 0x01}, {5, 0x40}, {9, 0x80}}));
    // Byte 9 gave the count, 0x80 = 128, so two full data packets are taken and a third packet
    // draws the closing reply.
    instrument.answer(Data(0));
    instrument.answer(Data(64));
    const Packet closing = instrument.answer(Data(0));
    // Check word: the seed plus 0+1+...+127 = 8128, kept to 16 bits and sent big-endian in bytes 0
    // and 1; byte 2 is the status, 0 when stored.
    int sum = LinkConstants::BlockWriteSeed;
    for (int i = 0; i < 128; ++i) sum += i;
    EXPECT_EQ(closing[0] << 8 | closing[1], sum % 65536);
    EXPECT_EQ(closing[2], 0);
    const std::vector<uint8_t> stored = commands.memory(0x140, 128);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(stored[i], i);
    // The next packet is a command again.
    EXPECT_EQ(instrument.answer(Request(SimCommands::CmdReadRam, {{4, 1}}))[1], 0x21);
}

TEST_F(SimCommandsTest, WritesToMemoryNeedTheWriteEnable) {
    // Without the write enable the two bytes at 0x10 keep their value 0xFF.
    instrument.answer(Request(SimCommands::CmdWriteMemory, {{5, 0x10}, {6, 2}, {7, 0xAA}, {8, 0xBB}}));
    EXPECT_EQ(commands.memory(0x10, 2), (std::vector<uint8_t>{0xFF, 0xFF}));
    // A count of 0x40 needs one data packet, so the second Data(1) draws the closing reply.
    instrument.answer(Request(SimCommands::CmdBlockWrite, {{9, 0x40}}));
    instrument.answer(Data(1));
    const Packet closing = instrument.answer(Data(1));
    EXPECT_EQ(closing[2], 2); // refused: writing is not enabled
    EXPECT_EQ(commands.memory(0, 1), std::vector<uint8_t>{0xFF});

    instrument.answer(Request(SimCommands::CmdEnableWrite));
    instrument.answer(Request(SimCommands::CmdWriteMemory, {{5, 0x10}, {6, 2}, {7, 0xAA}, {8, 0xBB}}));
    EXPECT_EQ(commands.memory(0x10, 2), (std::vector<uint8_t>{0xAA, 0xBB}));
}

TEST_F(SimCommandsTest, IdentityBlockKinds) {
    // A 0x123-byte script; the identity block reports its length big-endian in bytes 0 and 1.
    commands.setScript(std::vector<uint8_t>(0x123));
    // The block holds when the seed plus bytes 0 to 61 equals the big-endian word in bytes 62 and
    // 63.
    const auto check = [](const Packet& b) {
        int sum = LinkConstants::IdentitySeed;
        for (int i = 0; i < 62; ++i) sum += b[i];
        return sum == (b[62] << 8 | b[63]);
    };
    Packet block = instrument.answer(Request(SimInstrument::CmdIdentity));
    EXPECT_EQ(block[0] << 8 | block[1], 0x123);
    EXPECT_TRUE(check(block));
    commands.setIdentityKind(SimCommands::IdentityKind::BadCheckWord);
    EXPECT_FALSE(check(instrument.answer(Request(SimInstrument::CmdIdentity))));
    // EndsAt43 puts 255 at byte 43 but keeps the check word right, and the script-read command
    // answers with the same block.
    commands.setIdentityKind(SimCommands::IdentityKind::EndsAt43);
    block = instrument.answer(Request(SimCommands::CmdReadScript));
    EXPECT_EQ(block[43], 255);
    EXPECT_TRUE(check(block));
}

// The finish command restarts the instrument: into its boot loader while the upgrade mark holds 128.
TEST(SimUpgradeTest, TheFinishRestartsByTheUpgradeMark) {
    SimFixture fixture;
    // The address whose byte the restart reads to choose between the boot loader and the firmware.
    fixture.upgradeMark = 0x10060;
    SimInstrument instrument(fixture);
    SimCommands commands(instrument);
    instrument.answer(Request(SimCommands::CmdEnableWrite));
    // Writing is enabled before the mark is set, and the finish turns the enable off again.
    commands.setMemory(0x10060, {128});
    // Bytes 2 and 3 give the finish value big-endian, 0x03E8 = 1000; byte 4 gives the mode, 128.
    instrument.answer(Request(SimCommands::CmdFinishUpgrade, {{2, 0x03}, {3, 0xE8}, {4, 128}}));
    EXPECT_EQ(commands.finishUpgradeValue(), 1000);
    EXPECT_EQ(commands.finishUpgradeMode(), 128);
    EXPECT_EQ(instrument.identityBlock()[37], 0x80);
    EXPECT_FALSE(commands.writeEnabled());

    // With the mark cleared, the restart leaves byte 37 of the identity block at 0.
    commands.setMemory(0x10060, {0});
    commands.restart();
    EXPECT_EQ(instrument.identityBlock()[37], 0);
}

// With a firmware record the boot loader starts only a whole firmware, and the identity block then
// reports the versions that firmware carries, not the fixture's.
TEST(SimUpgradeTest, TheRestartRunsAWholeFirmwareWithItsVersions) {
    const auto versions = [](const SimInstrument& instrument) {
        const Packet block = instrument.identityBlock();
        // The two versions sit big-endian in identity bytes 4-5 and 6-7.
        return std::make_pair(block[4] << 8 | block[5], block[6] << 8 | block[7]);
    };
    std::vector<uint8_t> body(300);
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 7);
    // Wraps the 300 varied body bytes as a firmware with versions 0x0205 and 0x0101; the rows then
    // flip one bit of it or keep only its first 150 bytes.
    const std::vector<uint8_t> whole = SimCommands::FirmwareImage(0x0205, 0x0101, body);
    std::vector<uint8_t> changed = whole;
    changed[200] ^= 0x10;
    const std::vector<uint8_t> half(whole.begin(), whole.begin() + 150);
    struct Row {
        const char* name;
        std::vector<uint8_t> written; // at the record's address; empty: nothing written
        uint8_t bootLoader;
        std::pair<int, int> versions;
    };
    // Boot loader 0 means the firmware runs; 0x80 means the restart stayed in the boot loader and
    // the identity block keeps the fixture's versions, 0x0203 and 0x0100.
    const Row rows[] = {
        {"nothing written: the firmware it runs", {}, 0, {0x0203, 0x0100}},
        {"a whole firmware", whole, 0, {0x0205, 0x0101}},
        {"a byte changed", changed, 0x80, {0x0203, 0x0100}},
        {"cut short, the rest as the memory was", half, 0x80, {0x0203, 0x0100}},
        {"nothing but &HFF", std::vector<uint8_t>(400, 0xFF), 0x80, {0x0203, 0x0100}},
    };
    for (const Row& row : rows) {
        SimFixture fixture;
        fixture.upgradeMark = 0x10060;
        fixture.firmwareRecord = 0x10100;
        SimInstrument instrument(fixture);
        SimCommands commands(instrument);
        // An empty row leaves the record's memory as the fixture built it.
        if (!row.written.empty()) commands.setMemory(0x10100, row.written);
        commands.restart();
        EXPECT_EQ(instrument.bootLoader(), row.bootLoader) << row.name;
        EXPECT_EQ(versions(instrument), row.versions) << row.name;
    }
}

// The faults the upgrade tests play: silence after the first block's closing reply, silence at the
// finish (no reply to it either).
TEST(SimUpgradeTest, FaultsFallSilentWhereTheyAreSet) {
    SimInstrument instrument;
    SimCommands commands(instrument);
    // The closing reply of the first block still goes out; the instrument falls silent at the next
    // command, here the write disable.
    commands.setUpgradeFault(SimCommands::UpgradeFault::SilentAfterFirstBlock);
    instrument.answer(Request(SimCommands::CmdEnableWrite));
    instrument.answer(Request(SimCommands::CmdBlockWrite, {{9, 0x40}}));
    instrument.answer(Data(0));
    instrument.answer(Data(0));
    EXPECT_FALSE(instrument.switches.silent) << "the closing reply still goes out";
    instrument.answer(Request(SimCommands::CmdDisableWrite));
    EXPECT_TRUE(instrument.switches.silent);

    SimInstrument second;
    SimCommands secondCommands(second);
    secondCommands.setUpgradeFault(SimCommands::UpgradeFault::SilentAtFinish);
    // Here the finish itself brings the silence, and its value is never stored, so the getter
    // keeps -1.
    second.answer(Request(SimCommands::CmdFinishUpgrade, {{2, 0x03}, {3, 0xE8}}));
    EXPECT_TRUE(second.switches.silent);
    EXPECT_EQ(secondCommands.finishUpgradeValue(), -1);
}

} // namespace
