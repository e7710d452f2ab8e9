// Every command's request packets as the simulator receives them, over USB and the serial line.
#include "CommandTestSupport.h"

#include <QDateTime>
#include <functional>

using namespace DevCommands;
using CommandTest::Path;
using CommandTest::Pattern;

namespace {

// One table entry: the command to run, the command word expected at the start of each request it
// sends, and byte positions checked in the first request only.
struct Row {
    std::string name;
    std::function<CommandStatus()> run;
    std::vector<int> words;                 // command word of each request, in order (0 = data)
    std::vector<std::pair<int, int>> bytes; // position and value in the first request
    bool enable = false;                    // run with writing enabled
};

using Bytes = std::vector<std::pair<int, int>>;

// Request positions first..last carry ToDev(first - 2 ..).
Bytes FromToDev(int first, int last) {
    Bytes bytes;
    // Request position k carries ToDev byte k - 2, since positions 0 and 1 hold the command word;
    // for example, FromToDev(3, 63) expects Pattern(1) at 3 and Pattern(61) at 63.
    for (int k = first; k <= last; ++k) bytes.push_back({k, Pattern(k - 2)});
    return bytes;
}

// Takes a by value and appends b, so the caller's lists stay as they were and a's entries come
// first.
Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first two bytes of a data packet that carries ToDev(index..).
int Data(int index) {
    // A data packet starts with ToDev bytes rather than a command, so commandWords() reads its
    // first two bytes big-endian; for example, Data(64) is Pattern(64) << 8 | Pattern(65).
    return Pattern(index) << 8 | Pattern(index + 1);
}

// Command words of a long read: the command, &HFF01 while more than 63 bytes are missing, &HFF02.
std::vector<int> LongRead(int cmd, int length) {
    std::vector<int> words{cmd};
    // Traced: length 0 or 63 gives {cmd, 0xFF02}; 64 gives {cmd, 0xFF01, 0xFF02}; 200 passes 200,
    // 136 and 72 and gives three 0xFF01 before 0xFF02.
    for (int left = length; left > 63; left -= 64) words.push_back(0xFF01);
    words.push_back(0xFF02);
    return words;
}

// Each test below runs once per Path, chosen by INSTANTIATE_TEST_SUITE_P at the end of the file.
class CommandRequestTest : public CommandTest::CommandSimTest {};

TEST_P(CommandRequestTest, EveryCommandsRequestBytes) {
    std::vector<Row> rows = {
        {"GetDeviceInfo(True)",
         [] { return GetDeviceInfo(true); },
         {0x2010},
         Join({{2, 1}}, FromToDev(3, 63))},
        {"GetDeviceInfo(False)", [] { return GetDeviceInfo(false); }, {0x2010}, {{2, 0}}},
        {"EndSession(800)",
         [] { return EndSession(800); },
         {0x2011},
         Join({{2, 0x03}, {3, 0x20}}, FromToDev(4, 63))},
        {"FinishUpgrade(1000, 128)",
         [] { return FinishUpgrade(1000, 128); },
         {0x2014},
         {{2, 0x03}, {3, 0xE8}, {4, 0x80}}},
        {"ReadClock", [] { return ReadClock(nullptr), CommandStatus{}; }, {0x2023, 0xFF02}, FromToDev(2, 63)},
        {"WriteDisplay",
         [] { return WriteDisplay(true, 3, 10, 20, "Hello"); },
         {0x2030},
         Join({{2, 1}, {3, 10}, {4, 20}, {5, 5}, {6, 3}, {10, 'H'}, {11, 'e'}, {14, 'o'}}, FromToDev(7, 9))},
        {"WriteDisplay(60 characters)",
         [] { return WriteDisplay(false, 1, 0, 0, QString(60, 'x')); },
         {0x2030},
         {{2, 0}, {5, 53}, {10, 'x'}, {62, 'x'}, {63, Pattern(61)}}},
        {"WriteRam(60 bytes)",
         [] {
             // Count is in/out: 60 asks for more than one request holds, and WriteRam hands back
             // the 56 it sent.
             uint8_t count = 60;
             const CommandStatus status = WriteRam(0xBEEF, count);
             EXPECT_EQ(count, 56);
             return status;
         },
         {0x2031},
         Join({{2, 0xBE}, {3, 0xEF}, {4, 56}},
              [] {
                  Bytes b;
                  // Positions 7..62 are 56 bytes carrying ToDev(0..55), matching the count handed
                  // back.
                  for (int k = 7; k <= 62; ++k) b.push_back({k, Pattern(k - 7)});
                  return b;
              }())},
        {"WriteEepromByte",
         [] { return WriteEepromByte(0x0A0B0C, 0x5A); },
         {0x2032},
         {{2, 0}, {3, 0x0A}, {4, 0x0B}, {5, 0x0C}, {6, 1}, {7, 0x5A}},
         true},
        {"WriteEeprom(3 bytes)",
         [] {
             uint8_t count = 3;
             return WriteEeprom(0x0A0B0C, count);
         },
         {0x2032},
         {{2, 0}, {3, 0x0A}, {4, 0x0B}, {5, 0x0C}, {6, 3}, {7, Pattern(0)}, {9, Pattern(2)}},
         true},
        {"StoreBlock(0x1000, 100)",
         [] {
             // The length is rounded up to 128, two 64-byte data packets, which is why byte 9 of
             // the command expects 128 and not 100.
             int32_t addr = 0x1000, len = 100;
             return StoreBlock(addr, len);
         },
         {0x2033, Data(0), Data(64), Data(0)}, // two data packets, then the closing packet
         {{2, 0}, {3, 0x00}, {4, 0x10}, {5, 0x00}, {6, 0}, {7, 0}, {8, 0}, {9, 128}},
         true},
        {"WriteFirmwareBlock(0x020000, 64)",
         [] {
             // 64 bytes already fill one packet, so there is a single data packet before the
             // closing packet, which also starts with Data(0).
             int32_t addr = 0x020000, len = 64;
             return WriteFirmwareBlock(addr, len);
         },
         {0x2033, Data(0), Data(0)},
         {{3, 0x02}, {4, 0x00}, {5, 0x00}, {9, 64}},
         true},
        {"WriteClock",
         [] { return WriteClock(QDateTime(QDate(2009, 3, 7), QTime(13, 45, 56), Qt::UTC)); },
         {0x2034},
         {{2, 0x56}, {3, 0x45}, {4, 0x13}, {5, 0x07}, {6, 0x03}, {7, 0x09}, {8, 0x06}}},
        {"EnableWrite", [] { return EnableWrite(); }, {0x2040}, {}},
        {"DisableWrite", [] { return DisableWrite(); }, {0x2041}, {}},
        {"WriteHeaderBlock",
         [] { return WriteHeaderBlock(); },
         {0x2042, Data(0), Data(64)},
         FromToDev(2, 63),
         true},
        {"ReadLiveValues", [] { return ReadLiveValues(), CommandStatus{}; }, {}, {}},
        {"GetModelName", [] { return GetModelName(), CommandStatus{}; }, {}, {}},
    };
    // Lengths 0, 63, 64 and 200 sit on both sides of the 63-byte limit that decides whether
    // LongRead adds 0xFF01 continuations.
    for (int length : {0, 63, 64, 200}) {
        const std::string n = std::to_string(length);
        rows.push_back(
            {"ReadRam(" + n + ")", [length] { return ReadRam(0x1234, static_cast<uint8_t>(length)); },
             LongRead(0x2021, length), Join({{2, 0x12}, {3, 0x34}, {4, length}}, FromToDev(5, 63))});
        rows.push_back({"ReadEeprom(" + n + ")",
                        [length] { return ReadEeprom(0x012345, length); },
                        LongRead(0x2022, length),
                        {{2, 0}, {3, 0x01}, {4, 0x23}, {5, 0x45}, {6, 0}, {7, 0}, {8, 0}, {9, length}}});
        rows.push_back({"ReadScript(" + n + ")",
                        [this, length] {
                            // The script in the simulator is set to the row's length, so
                            // ReadScript needs as many continuations as LongRead predicts for it.
                            commands->setScript(std::vector<uint8_t>(length, 0x11));
                            return ReadScript();
                        },
                        LongRead(0x2020, length), FromToDev(2, 63)});
    }

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // ToDev is refilled with the pattern and old requests are dropped before each row, so one
        // row's commands cannot change what the next one checks.
        FillToDev();
        instrument->clearRequests();
        // The gated EEPROM and block commands are refused unless the row sets enable, so every row
        // states its write flag.
        DevCommands::Get().WriteEnabled = row.enable;
        EXPECT_TRUE(row.run().ok());
        EXPECT_EQ(commandWords(), row.words);
        const auto requests = instrument->requests();
        // ReadLiveValues and GetModelName send nothing here, and skipping also keeps requests[0]
        // from being read on an empty list.
        if (requests.empty()) continue;
        for (const auto& [at, value] : row.bytes) EXPECT_EQ(requests[0][at], value) << "byte " << at;
    }
}

TEST_P(CommandRequestTest, ContinuationAndDataPacketsCarryToDev) {
    // The first continuation of a long read carries ToDev(0..61); the header's data packets carry
    // ToDev(0..63) and ToDev(64..127).
    ASSERT_TRUE(ReadRam(0, 200).ok());
    // requests[0] is the ReadRam command, so requests[1] is its first 0xFF01 continuation.
    auto requests = instrument->requests();
    for (int k = 5; k < 64; ++k)
        ASSERT_EQ(requests[1][k], Pattern(k - 2)) << k; // ToDev(0..2): address, count

    // ToDev is refilled and the requests are cleared so that the header's packets are numbered
    // from 0 again.
    FillToDev();
    instrument->clearRequests();
    DevCommands::Get().WriteEnabled = true;
    ASSERT_TRUE(WriteHeaderBlock().ok());
    requests = instrument->requests();
    // The command and two data packets for the 128-byte header; unlike StoreBlock there is no
    // closing packet.
    ASSERT_EQ(requests.size(), 3u);
    for (int k = 0; k < 64; ++k) {
        ASSERT_EQ(requests[1][k], Pattern(k)) << k;
        ASSERT_EQ(requests[2][k], Pattern(64 + k)) << k;
    }
}

TEST_P(CommandRequestTest, GatedCommandsSendNothingWhileWritingIsDisabled) {
    uint8_t count = 10;
    int32_t addr = 0x1000, len = 100;
    // Each of these refusals comes before any packet is built, which the empty request list below
    // confirms.
    EXPECT_EQ(WriteEepromByte(0, 1).refused, CommandStatus::Refusal::NotEnabled);
    EXPECT_EQ(WriteEeprom(0, count).refused, CommandStatus::Refusal::NotEnabled);
    EXPECT_EQ(WriteHeaderBlock().refused, CommandStatus::Refusal::NotEnabled);
    EXPECT_EQ(StoreBlock(addr, len).refused, CommandStatus::Refusal::NotEnabled);
    EXPECT_TRUE(instrument->requests().empty());
    // Memory writes to RAM and the clock are never gated.
    EXPECT_TRUE(WriteRam(0, count).ok());
    // Only WriteRam's own word is recorded, so none of the refused commands left a packet behind.
    EXPECT_EQ(commandWords(), std::vector<int>{0x2031});
}

INSTANTIATE_TEST_SUITE_P(BothPaths, CommandRequestTest, ::testing::Values(Path::Usb, Path::Serial),
                         CommandTest::PathName);

} // namespace
