// The identity block: every field, the check word and the block that ends at byte 43; then the
// identity command against the simulator over both paths.
#include "CommandTestSupport.h"
#include "core/UnitManager.h"
#include "link/LinkConstants.h"

using namespace DevCommands;

namespace {

using Block = std::array<uint8_t, 64>;

// The check word the instrument puts in bytes 62-63, computed here on its own.
void Seal(Block& b) {
    // The sum is the seed plus bytes 0 to 61; byte 62 takes its high byte and byte 63 its low
    // byte, so bytes 62 and 63 together read as the sum, taken modulo 65536.
    int sum = LinkConstants::IdentitySeed;
    for (int i = 0; i < 62; ++i) sum += b[i];
    b[62] = static_cast<uint8_t>(sum / 256 % 256);
    b[63] = static_cast<uint8_t>(sum % 256);
}

// Copies all 64 bytes into FromDev, so FromDev must hold at least 64, and has ParseDeviceInfo
// decode them from there, as it would a block that came over the link.
void Parse(const Block& b) {
    std::copy(b.begin(), b.end(), DualComm::Get().FromDev.begin());
    ParseDeviceInfo();
}

// A block in which every byte differs: byte i = 0x80 + i.
Block Numbered() {
    Block b{};
    for (int i = 0; i < 64; ++i) b[i] = static_cast<uint8_t>(0x80 + i);
    // Byte 43 is the language, read as its value plus one, so 4 reads back as 5. The block is
    // sealed after this change so that its check word holds.
    b[43] = 4;
    Seal(b);
    return b;
}

// Feeds hand-built blocks straight to the parser, without the simulator.
class IdentityBlockTest : public ::testing::Test {
protected:
    // A fresh link for each test.
    const LinkScope link;
};

// Fields are big-endian: bytes 0-1 give 0x8081. Bytes 10-12, 16, 20 and 24 are skipped, and the
// language is byte 43 plus one. Bytes 49 to 61 are counted in the check word but never decoded.
TEST_F(IdentityBlockTest, EveryFieldFromItsBytes) {
    Parse(Numbered());
    struct Field {
        const char* name;
        int32_t value;
        int32_t expected;
    };
    const Field fields[] = {
        {"ScriptSize", LinkState::Get().ScriptSize, 0x8081},
        {"ModelCode", LinkState::Get().ModelCode, 0x8283},
        {"VersionBuild", LinkState::Get().VersionBuild, 0x8485},
        {"VersionAux", LinkState::Get().VersionAux, 0x8687},
        {"AppBegin", LinkState::Get().AppBegin, 0x878889},
        {"AppSize", LinkState::Get().AppSize, 0x8D8E8F},
        {"DlogBegin", LinkState::Get().DlogBegin, 0x919293},
        {"DlogLast", LinkState::Get().DlogLast, 0x959697},
        {"DlogSize", LinkState::Get().DlogSize, 0x999A9B},
        {"DlogTable", LinkState::Get().DlogTable, 0x9C9D},
        {"DlogTableSize", LinkState::Get().DlogTableSize, 0x9E},
        {"Sets1", LinkState::Get().Sets1, 0x9F},
        {"Sets2", LinkState::Get().Sets2, 0xA0},
        {"Sets3", LinkState::Get().Sets3, 0xA1},
        {"Sets4", LinkState::Get().Sets4, 0xA2},
        {"AppFlags", LinkState::Get().AppFlags, 0xA3},
        {"HardCfg", LinkState::Get().HardCfg, 0xA4},
        {"BootLoaderFlags", LinkState::Get().BootLoaderFlags, 0xA5},
        {"Enables", LinkState::Get().Enables, 0xA6A7},
        {"BattLevel", LinkState::Get().BattLevel, 0xA8},
        {"OneUnit", LinkState::Get().OneUnit, 0xA9},
        {"TwoUnit", LinkState::Get().TwoUnit, 0xAA},
        {"Lang", LinkState::Get().Lang, 5},
        {"What", LinkState::Get().What, 0xAC},
        {"How", LinkState::Get().How, 0xAD},
        {"Display", LinkState::Get().Display, 0xAE},
        {"KeysX", LinkState::Get().KeysX, 0xAF},
        {"KeysY", LinkState::Get().KeysY, 0xB0},
    };
    for (const Field& f : fields) EXPECT_EQ(f.value, f.expected) << f.name;
    // The display takes the instrument's unit when the unit selector is filled from its description,
    // not from the block alone.
    EXPECT_EQ(UnitManager::CurUnit(), 0);
    EXPECT_FALSE(LinkState::Get().DevInfoBad);
}

// VersionAux is read from bytes 6-7 and AppBegin from bytes 7-9, so one changed byte shows in both
// fields.
TEST_F(IdentityBlockTest, ByteSevenBelongsToTwoFields) {
    Block b = Numbered();
    b[7] = 0x12;
    Seal(b);
    Parse(b);
    EXPECT_EQ(LinkState::Get().VersionAux, 0x8612);
    EXPECT_EQ(LinkState::Get().AppBegin, 0x128889);
}

TEST_F(IdentityBlockTest, CheckWord) {
    // The largest byte sum a block can carry (byte 43 at 254; 255 ends the block) still passes.
    Block largest{};
    largest.fill(255);
    largest[43] = 254;
    Seal(largest);
    Parse(largest);
    EXPECT_FALSE(LinkState::Get().DevInfoBad);
    EXPECT_EQ(LinkState::Get().Lang, 255);
    EXPECT_EQ(largest[62] << 8 | largest[63], LinkConstants::IdentitySeed + 61 * 255 + 254);

    struct Case {
        const char* name;
        int at;
        int delta;
    };
    // Each case changes one byte of a sealed block without sealing it again, so the sum no longer
    // matches. Byte 20 is never decoded into a field, yet it is still counted.
    for (const Case& c : {Case{"undecoded byte", 20, 1}, Case{"last counted byte", 61, -1},
                          Case{"first byte", 0, 1}, Case{"check word", 63, 1}}) {
        Block b = Numbered();
        b[c.at] = static_cast<uint8_t>(b[c.at] + c.delta);
        Parse(b);
        EXPECT_TRUE(LinkState::Get().DevInfoBad) << c.name;
    }
}

TEST_F(IdentityBlockTest, BlockEndingAtByte43KeepsTheLaterFields) {
    Parse(Numbered());
    ASSERT_EQ(LinkState::Get().Lang, 5);
    // Byte i holds i here, so fields read their own offsets: ScriptSize is bytes 0-1, 0x0001, and
    // OneUnit is byte 41.
    Block b{};
    for (int i = 0; i < 64; ++i) b[i] = static_cast<uint8_t>(i);
    b[43] = 255;
    Seal(b); // even a sound check word does not save it
    Parse(b);
    EXPECT_TRUE(LinkState::Get().DevInfoBad);
    EXPECT_EQ(LinkState::Get().ScriptSize, 0x0001); // the fields before byte 43 are taken
    EXPECT_EQ(LinkState::Get().OneUnit, 41);
    EXPECT_EQ(LinkState::Get().TwoUnit, 42);
    EXPECT_EQ(LinkState::Get().Lang, 5); // the fields from byte 43 on keep the previous block's values
    EXPECT_EQ(LinkState::Get().What, 0xAC);
    EXPECT_EQ(LinkState::Get().How, 0xAD);
    EXPECT_EQ(LinkState::Get().Display, 0xAE);
    EXPECT_EQ(LinkState::Get().KeysX, 0xAF);
    EXPECT_EQ(LinkState::Get().KeysY, 0xB0);
}

TEST_F(IdentityBlockTest, ZeroBlockIsUnusable) {
    // Byte 43 is zero, so the language reads as 1.
    Parse(Block{});
    EXPECT_TRUE(LinkState::Get().DevInfoBad);
    EXPECT_EQ(LinkState::Get().ScriptSize, 0);
    EXPECT_EQ(LinkState::Get().Lang, 1);
}

TEST_F(IdentityBlockTest, ModelName) {
    struct Case {
        int32_t code;
        const char* name;
    };
    // Bit 15 is no part of the family; families other than 1 to 4 share the last prefix.
    for (const Case& c : {Case{0x0105, "TV-105"}, Case{0x0200, "TV-200"}, Case{0x03FF, "TV-30255"},
                          Case{0x8412, "TV-4018"}, Case{0x0512, "TV-018"}, Case{0x0007, "TV-07"}}) {
        LinkState::Get().ModelCode = c.code;
        EXPECT_EQ(GetModelName(), c.name) << std::hex << c.code;
    }
}

class IdentityCommandTest : public CommandTest::CommandSimTest {};

TEST_P(IdentityCommandTest, GoodBlockFromTheInstrument) {
    // A script of 321 bytes is reported in ScriptSize.
    commands->setScript(std::vector<uint8_t>(321, 0x20));
    ASSERT_TRUE(GetDeviceInfo(true).ok());
    EXPECT_FALSE(LinkState::Get().DevInfoBad);
    EXPECT_EQ(LinkState::Get().ScriptSize, 321);
    EXPECT_EQ(LinkState::Get().ModelCode, instrument->fixture().model);
    EXPECT_EQ(LinkState::Get().VersionBuild, instrument->fixture().version);
    EXPECT_EQ(LinkState::Get().HardCfg, 0x80);
    EXPECT_EQ(LinkState::Get().Lang, instrument->fixture().language + 1);
}

TEST_P(IdentityCommandTest, BadCheckWordAndEndAtByte43) {
    // A bad check word only raises DevInfoBad; the fields are decoded all the same.
    commands->setIdentityKind(SimCommands::IdentityKind::BadCheckWord);
    ASSERT_TRUE(GetDeviceInfo(true).ok());
    EXPECT_TRUE(LinkState::Get().DevInfoBad);
    EXPECT_EQ(LinkState::Get().ModelCode, instrument->fixture().model); // decoded all the same

    commands->setIdentityKind(SimCommands::IdentityKind::Good);
    ASSERT_TRUE(GetDeviceInfo(true).ok());
    EXPECT_FALSE(LinkState::Get().DevInfoBad);
    // A value set by hand shows that a block ending at byte 43 leaves the language untouched.
    LinkState::Get().Lang = 77;
    commands->setIdentityKind(SimCommands::IdentityKind::EndsAt43);
    ASSERT_TRUE(GetDeviceInfo(true).ok());
    EXPECT_TRUE(LinkState::Get().DevInfoBad);
    EXPECT_EQ(LinkState::Get().Lang, 77);
}

TEST_P(IdentityCommandTest, BootLoaderInstrument) {
    SimFixture fixture;
    fixture.bootLoader = 0x80;
    fixture.model = 0x0203;
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    // 0x0203 is family 2 with low byte 3, which gives TV-203.
    ASSERT_TRUE(GetDeviceInfo(false).ok());
    EXPECT_FALSE(LinkState::Get().DevInfoBad);
    EXPECT_EQ(LinkState::Get().BootLoaderFlags, 0x80);
    EXPECT_EQ(GetModelName(), "TV-203");
}

TEST_P(IdentityCommandTest, FailedExchangeIsReportedAndDecodesAsUnusable) {
    ASSERT_TRUE(GetDeviceInfo(true).ok());
    ASSERT_FALSE(LinkState::Get().DevInfoBad);
    stop(); // the instrument is gone
    // A failed exchange sets DevInfoBad and reads ScriptSize as 0, as the all-zero block does.
    const CommandStatus status = GetDeviceInfo(true);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.exchange, DualComm::PacketStatus::PortClosed);
    EXPECT_TRUE(LinkState::Get().DevInfoBad);
    EXPECT_EQ(LinkState::Get().ScriptSize, 0);
}

// Each identity command test runs once over USB and once over the serial path.
INSTANTIATE_TEST_SUITE_P(BothPaths, IdentityCommandTest,
                         ::testing::Values(CommandTest::Path::Usb, CommandTest::Path::Serial),
                         CommandTest::PathName);

} // namespace
