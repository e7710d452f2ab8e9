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
    int sum = LinkConstants::IdentitySeed;
    for (int i = 0; i < 62; ++i) sum += b[i];
    b[62] = static_cast<uint8_t>(sum / 256 % 256);
    b[63] = static_cast<uint8_t>(sum % 256);
}

void Parse(const Block& b) {
    std::copy(b.begin(), b.end(), DualComm::FromDev.begin());
    ParseDeviceInfo();
}

// A block in which every byte differs: byte i = 0x80 + i.
Block Numbered() {
    Block b{};
    for (int i = 0; i < 64; ++i) b[i] = static_cast<uint8_t>(0x80 + i);
    b[43] = 4;
    Seal(b);
    return b;
}

class IdentityBlockTest : public ::testing::Test {
protected:
    void SetUp() override { CommandTest::ResetCommands(); }
    void TearDown() override { CommandTest::ResetCommands(); }
};

TEST_F(IdentityBlockTest, EveryFieldFromItsBytes) {
    Parse(Numbered());
    struct Field {
        const char* name;
        int32_t value;
        int32_t expected;
    };
    const Field fields[] = {
        {"ScriptSize", ScriptSize, 0x8081},
        {"ModelCode", ModelCode, 0x8283},
        {"VersionBuild", VersionBuild, 0x8485},
        {"VersionAux", VersionAux, 0x8687},
        {"AppBegin", AppBegin, 0x878889},
        {"AppSize", AppSize, 0x8D8E8F},
        {"DlogBegin", DlogBegin, 0x919293},
        {"DlogLast", DlogLast, 0x959697},
        {"DlogSize", DlogSize, 0x999A9B},
        {"DlogTable", DlogTable, 0x9C9D},
        {"DlogTableSize", DlogTableSize, 0x9E},
        {"Sets1", Sets1, 0x9F},
        {"Sets2", Sets2, 0xA0},
        {"Sets3", Sets3, 0xA1},
        {"Sets4", Sets4, 0xA2},
        {"AppFlags", AppFlags, 0xA3},
        {"HardCfg", HardCfg, 0xA4},
        {"BootLoaderFlags", BootLoaderFlags, 0xA5},
        {"Enables", Enables, 0xA6A7},
        {"BattLevel", BattLevel, 0xA8},
        {"OneUnit", OneUnit, 0xA9},
        {"TwoUnit", TwoUnit, 0xAA},
        {"Lang", Lang, 5},
        {"What", What, 0xAC},
        {"How", How, 0xAD},
        {"Display", Display, 0xAE},
        {"KeysX", KeysX, 0xAF},
        {"KeysY", KeysY, 0xB0},
    };
    for (const Field& f : fields) EXPECT_EQ(f.value, f.expected) << f.name;
    EXPECT_EQ(UnitManager::CurUnit(), 0xA9); // the display takes the instrument's unit
    EXPECT_FALSE(DevInfoBad);
}

TEST_F(IdentityBlockTest, ByteSevenBelongsToTwoFields) {
    Block b = Numbered();
    b[7] = 0x12;
    Seal(b);
    Parse(b);
    EXPECT_EQ(VersionAux, 0x8612);
    EXPECT_EQ(AppBegin, 0x128889);
}

TEST_F(IdentityBlockTest, CheckWord) {
    // The largest byte sum a block can carry (byte 43 at 254; 255 ends the block) still passes.
    Block largest{};
    largest.fill(255);
    largest[43] = 254;
    Seal(largest);
    Parse(largest);
    EXPECT_FALSE(DevInfoBad);
    EXPECT_EQ(Lang, 255);
    EXPECT_EQ(largest[62] << 8 | largest[63], LinkConstants::IdentitySeed + 61 * 255 + 254);

    struct Case {
        const char* name;
        int at;
        int delta;
    };
    for (const Case& c : {Case{"undecoded byte", 20, 1}, Case{"last counted byte", 61, -1},
                          Case{"first byte", 0, 1}, Case{"check word", 63, 1}}) {
        Block b = Numbered();
        b[c.at] = static_cast<uint8_t>(b[c.at] + c.delta);
        Parse(b);
        EXPECT_TRUE(DevInfoBad) << c.name;
    }
}

TEST_F(IdentityBlockTest, BlockEndingAtByte43KeepsTheLaterFields) {
    Parse(Numbered());
    ASSERT_EQ(Lang, 5);
    Block b{};
    for (int i = 0; i < 64; ++i) b[i] = static_cast<uint8_t>(i);
    b[43] = 255;
    Seal(b); // even a sound check word does not save it
    Parse(b);
    EXPECT_TRUE(DevInfoBad);
    EXPECT_EQ(ScriptSize, 0x0001); // the fields before byte 43 are taken
    EXPECT_EQ(OneUnit, 41);
    EXPECT_EQ(TwoUnit, 42);
    EXPECT_EQ(Lang, 5); // the fields from byte 43 on keep the previous block's values
    EXPECT_EQ(What, 0xAC);
    EXPECT_EQ(How, 0xAD);
    EXPECT_EQ(Display, 0xAE);
    EXPECT_EQ(KeysX, 0xAF);
    EXPECT_EQ(KeysY, 0xB0);
}

TEST_F(IdentityBlockTest, ZeroBlockIsUnusable) {
    Parse(Block{});
    EXPECT_TRUE(DevInfoBad);
    EXPECT_EQ(ScriptSize, 0);
    EXPECT_EQ(Lang, 1);
}

TEST_F(IdentityBlockTest, ModelName) {
    struct Case {
        int32_t code;
        const char* name;
    };
    for (const Case& c : {Case{0x0105, "TVA5"}, Case{0x0200, "TVB0"}, Case{0x03FF, "TVC255"},
                          Case{0x8412, "TVD18"}, Case{0x0512, "TVX18"}, Case{0x0007, "TVX7"}}) {
        ModelCode = c.code;
        EXPECT_EQ(GetModelName(), c.name) << std::hex << c.code;
    }
}

class IdentityCommandTest : public CommandTest::CommandSimTest {};

TEST_P(IdentityCommandTest, GoodBlockFromTheInstrument) {
    commands->setScript(std::vector<uint8_t>(321, 0x20));
    ASSERT_TRUE(GetDeviceInfo(true).ok());
    EXPECT_FALSE(DevInfoBad);
    EXPECT_EQ(ScriptSize, 321);
    EXPECT_EQ(ModelCode, instrument->fixture().model);
    EXPECT_EQ(VersionBuild, instrument->fixture().version);
    EXPECT_EQ(HardCfg, 0x80);
    EXPECT_EQ(Lang, instrument->fixture().language + 1);
}

TEST_P(IdentityCommandTest, BadCheckWordAndEndAtByte43) {
    commands->setIdentityKind(SimCommands::IdentityKind::BadCheckWord);
    ASSERT_TRUE(GetDeviceInfo(true).ok());
    EXPECT_TRUE(DevInfoBad);
    EXPECT_EQ(ModelCode, instrument->fixture().model); // decoded all the same

    commands->setIdentityKind(SimCommands::IdentityKind::Good);
    ASSERT_TRUE(GetDeviceInfo(true).ok());
    EXPECT_FALSE(DevInfoBad);
    Lang = 77;
    commands->setIdentityKind(SimCommands::IdentityKind::EndsAt43);
    ASSERT_TRUE(GetDeviceInfo(true).ok());
    EXPECT_TRUE(DevInfoBad);
    EXPECT_EQ(Lang, 77);
}

TEST_P(IdentityCommandTest, BootLoaderInstrument) {
    SimFixture fixture;
    fixture.bootLoader = 0x80;
    fixture.model = 0x0203;
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    ASSERT_TRUE(GetDeviceInfo(false).ok());
    EXPECT_FALSE(DevInfoBad);
    EXPECT_EQ(BootLoaderFlags, 0x80);
    EXPECT_EQ(GetModelName(), "TVB3");
}

TEST_P(IdentityCommandTest, FailedExchangeIsReportedAndDecodesAsUnusable) {
    ASSERT_TRUE(GetDeviceInfo(true).ok());
    ASSERT_FALSE(DevInfoBad);
    stop(); // the instrument is gone
    const CommandStatus status = GetDeviceInfo(true);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.exchange, DualComm::PacketStatus::PortClosed);
    EXPECT_TRUE(DevInfoBad);
    EXPECT_EQ(ScriptSize, 0);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, IdentityCommandTest,
                         ::testing::Values(CommandTest::Path::Usb, CommandTest::Path::Serial),
                         CommandTest::PathName);

} // namespace
