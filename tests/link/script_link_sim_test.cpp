// The simulated instrument describes itself with its own script; the program reads and parses it over
// the USB stand-in and over the pseudo-terminal, and re-reads and writes single variables.
#include "CommandTestSupport.h"
#include "SimScript.h"
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/UnitManager.h"
#include "link/DevScript.h"

#include <QTimeZone>

using namespace DevScript;
using CommandTest::Path;

namespace {

// Builds the expected date-time values in UTC, the zone the date-time variable types are compared
// in below.
QDateTime Utc(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

class ScriptLink : public CommandTest::CommandSimTest {
protected:
    // The base SetUp runs first because it creates commands, which InstallScript at the end writes
    // the encoded description into. DevScript, unit and language state is reset before that, so no
    // table carries over from an earlier test.
    void SetUp() override {
        CommandTest::CommandSimTest::SetUp();
        Reset();
        UnitManager::Reset();
        LanguageManager::Reset();
        InstallScript(*commands, EncodeScript(description));
    }
    // The same resets run again after the test, before the base TearDown, so the parsed tables do
    // not reach the next test.
    void TearDown() override {
        Reset();
        UnitManager::Reset();
        LanguageManager::Reset();
        CommandTest::CommandSimTest::TearDown();
    }
    // The script held is cleared first, so the parse sees only what DevCommands::ReadScript just
    // fetched over the path under test. EXPECT rather than ASSERT lets the parse still run, and
    // its result tells whether it completed.
    ParseResult connect() {
        ClearScript();
        EXPECT_TRUE(DevCommands::ReadScript().ok());
        return ParseScript();
    }
    // The requests since the last clear, without the continuation packets.
    std::vector<SimInstrument::Packet> commandsSent() const {
        std::vector<SimInstrument::Packet> out;
        for (const auto& r : instrument->requests()) {
            // The command word is the packet's first two bytes, high byte first: a request
            // starting 0x20 0x21 gives 0x2021.
            const int word = r[0] << 8 | r[1];
            if (word != SimInstrument::CmdContinue && word != SimInstrument::CmdLast) out.push_back(r);
        }
        return out;
    }

    // SetUp installs the description as default-constructed. Changes made in a test body reach the
    // instrument only if it is installed again.
    SimScriptDescription description;
    TestSupport::MessageBoxRecorder boxes;
};

// The tables of the description need only one path: the bytes they come from are the same.
class ScriptLinkUsb : public ScriptLink {};

} // namespace

TEST_P(ScriptLink, EveryValueTypeReadsAsTheInstrumentHoldsIt) {
    EXPECT_EQ(connect(), ParseResult::Complete);
    // g refers to group 4, whose cells are indexed by their type number; each checked cell's Type
    // equals its index.
    const auto& g = DevTables::Get().DevVar[4];
    const std::pair<int, DevValue> expected[] = {
        {1, uint8_t(0xA5)},
        {2, int32_t(0xBEEF)},
        {3, int32_t(-123456789)},
        {4, QString("Inline text")},
        {6, Utc(2024, 2, 29, 13, 45, 59)},
        {10, uint8_t(0xC3)},
        {11, int32_t(0xFEDC)},
        {12, int32_t(-2)},
        {13, QString("RAM text")},
        {15, Utc(2023, 12, 31, 23, 59, 58)},
        {16, uint8_t(0x7E)},
        {17, int32_t(1234)},   // -1234 kept as its magnitude
        {18, int32_t(100000)}, // -100000 kept as its magnitude
        {19, uint8_t(0x5A)},
        {20, int32_t(0x1234)},
        {21, int32_t(-7)},
        {22, QString("Far text")},
        {23, QString("Hello")},
        {25, Utc(2029, 1, 2, 3, 4, 5)},
        {26, uint8_t(0x99)},
    };
    // Each listed type must hold exactly the value given, compared as a DevValue, so both the
    // alternative and the contents must match.
    for (const auto& [type, value] : expected) {
        EXPECT_EQ(g[type].Type, type);
        EXPECT_EQ(g[type].Value, value) << "type " << type;
    }
    // Types whose value stays as the cleared cell left it.
    for (int type : {0, 5, 7, 8, 9, 14, 24, 27, 31}) {
        EXPECT_EQ(g[type].Type, type);
        EXPECT_EQ(g[type].Value, DevValue(NoValue)) << "type " << type;
    }
    // Type 16 keeps its near address and type 13 its length, besides its value.
    EXPECT_EQ(g[16].NearAddr, 0xFFF0);
    EXPECT_EQ(g[13].Len, 64);
}

// Reads one whole description and checks the identity, settings and data groups, the units, the
// parameter names, the key codes and the languages it fills.
TEST_P(ScriptLinkUsb, TheInstrumentsDescriptionFillsTheTables) {
    EXPECT_EQ(connect(), ParseResult::Complete);
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value,
              DevValue(QString("TV-105")));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Level].Value, DevValue(uint8_t(2)));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Value,
              DevValue(QString("Pro")));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::HighAlarm].Value,
              DevValue(int32_t(1500)));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::LowAlarm].Value,
              DevValue(int32_t(500)));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::UnitsFile].Value,
              DevValue(QString("basics.uni")));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Data][DataTag::FileExtension].Value,
              DevValue(QString("tvd")));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value, DevValue(QString("Scan")));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Data][DataTag::GraphBits].Value, DevValue(int32_t(3)));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value, DevValue(int32_t(0x2000)));
    // The information block.
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::MadeOn].Value,
              DevValue(Utc(2024, 5, 17, 10, 20, 30)));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::SerialNumber].Value,
              DevValue(int32_t(12345)));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::ProcessorRevision].Value,
              DevValue(uint8_t(3)));
    // Indices 27 and 32 have no named tag; they are checked by number.
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][27].Value, DevValue(int32_t(-1)));
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][32].Value, DevValue(int32_t(9)));

    // Level 2 gets the same name as the Variant cell; level 3 is not described, so it stays empty.
    EXPECT_EQ(DevTables::Get().LevelNames[2], "Pro");
    EXPECT_TRUE(DevTables::Get().LevelNames[3].isEmpty());
    // The first six units are in use, and Units and Units2 get the same symbols. Their AuxByte
    // differs, as the checks below show.
    const char* symbols[] = {"\u00B5m", "mm", "mil", "inch", "\u00B0C", "\u00B0F"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(UnitManager::Units()[i].InUse);
        EXPECT_EQ(UnitManager::Units()[i].Symbol, QString(symbols[i]));
        EXPECT_EQ(UnitManager::Units2()[i].Symbol, QString(symbols[i]));
    }
    // Only six units are described, so unit 6 stays unused.
    EXPECT_FALSE(UnitManager::Units()[6].InUse);
    EXPECT_EQ(UnitManager::Units()[0].Name, "Micrometre");
    EXPECT_EQ(UnitManager::Units()[0].Exponent, 0x86);
    EXPECT_EQ(UnitManager::Units()[3].ConvId, 4);
    EXPECT_EQ(UnitManager::Units()[5].AuxByte, 0x16);
    EXPECT_EQ(UnitManager::Units2()[5].AuxByte, 0);
    EXPECT_EQ(UnitManager::Units()[4].Max, 2000);
    EXPECT_EQ(DevTables::Get().ParamName0[1], "Stop");
    EXPECT_EQ(DevTables::Get().ParamName1[0], "ZoneA");
    EXPECT_EQ(DevTables::Get().ParamName2[1], "Temperature");
    EXPECT_FALSE(UnitManager::ParamUnits()[0].InUse); // the probe has no unit
    EXPECT_EQ(UnitManager::ParamUnits()[1].Symbol, "\u00B0C");
    EXPECT_EQ(UnitManager::ParamUnits()[2].Name, "Millimetre");
    EXPECT_EQ(DevTables::Get().ParamValueName[0][2], "Thin");
    EXPECT_EQ(DevTables::Get().ParamValueName[2][1], "Average");
    EXPECT_TRUE(DevTables::Get().ParamValueName[1][0].isEmpty());
    EXPECT_EQ(DevTables::Get().LabKeys[1].Name, "Enter");
    // Key codes keep their sign; -32768 is the lowest value of a signed 16-bit number.
    EXPECT_EQ(DevTables::Get().LabKeys[2].Code, -2);
    EXPECT_EQ(DevTables::Get().LabKeys[3].Code, -32768);
    EXPECT_EQ(DevTables::Get().DevLangs[1].Code, 2);
    EXPECT_EQ(DevTables::Get().DevLangs[2].Code, 0);
}

TEST_P(ScriptLinkUsb, NamesFollowTheCurrentLanguage) {
    // The language is set before connect because the parse picks the names of the current
    // language: "Profi", "Hallo" and "Zoll" instead of the defaults.
    LanguageManager::CurLanguage() = 1;
    EXPECT_EQ(connect(), ParseResult::Complete);
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Value,
              DevValue(QString("Profi")));
    EXPECT_EQ(DevTables::Get().DevVar[4][23].Value, DevValue(QString("Hallo")));
    EXPECT_EQ(UnitManager::Units()[3].Name, "Zoll");
}

TEST_P(ScriptLinkUsb, CapabilityFlagsComeFromTheIdentityBlock) {
    // LiveSupported is set true first, so the false after connect shows the parse overwrote it
    // from the identity block.
    DevCommands::Get().LiveSupported = true;
    EXPECT_EQ(connect(), ParseResult::Complete);
    EXPECT_FALSE(DevCommands::Get().UpgradeAllowed); // the default instrument does not allow it
    EXPECT_TRUE(DevCommands::Get().ClockSupported);
    EXPECT_FALSE(DevCommands::Get().LiveSupported);
}

TEST_P(ScriptLink, RefreshReadsAndWriteSendsTheRightBytes) {
    EXPECT_EQ(connect(), ParseResult::Complete);
    // Variable 12 reads at 0x0100 and variable 13 at 0xA000, the addresses the requests below
    // name.
    commands->setRam(0x0100, {0x01, 0x02, 0x03, 0x05});
    commands->setRam(0xA000, {'N', 'e', 'w', ' ', 't', 'e', 'x', 't'});
    // Clearing here leaves only the two refresh reads for commandsSent.
    instrument->clearRequests();
    RefreshParValue(4, 12);
    RefreshParValue(4, 13);
    // The read asks for 8 bytes, but the number is built from the first four, high byte first: 01
    // 02 03 05 gives 0x01020305.
    EXPECT_EQ(DevTables::Get().DevVar[4][12].Value, DevValue(int32_t(0x01020305)));
    EXPECT_EQ(DevTables::Get().DevVar[4][13].Value, DevValue(QString("New text")));
    auto sent = commandsSent();
    ASSERT_EQ(sent.size(), 2u);
    // A read request is laid out as the command word 0x2021, the address high byte then low byte,
    // and a count of 8.
    EXPECT_EQ((std::vector<int>{sent[0][0], sent[0][1], sent[0][2], sent[0][3], sent[0][4]}),
              (std::vector<int>{0x20, 0x21, 0x01, 0x00, 8}));
    // The text read asks 8 bytes at 0xA000, the length of "New text".
    EXPECT_EQ((std::vector<int>{sent[1][2], sent[1][3], sent[1][4]}), (std::vector<int>{0xA0, 0x00, 8}));

    // A RAM number: high byte first, at the variable's address.
    DevTables::Get().DevVar[4][12].Value = int32_t(0x01020304);
    instrument->clearRequests();
    EXPECT_TRUE(WriteParValue(4, 12));
    sent = commandsSent();
    ASSERT_EQ(sent.size(), 1u);
    // A write request is the command word 0x2031, the address 0x0100, a length of 4 and then the
    // data. Bytes 5 and 6 are not checked.
    EXPECT_EQ((std::vector<int>(sent[0].begin(), sent[0].begin() + 11)),
              (std::vector<int>{0x20, 0x31, 0x01, 0x00, 4, sent[0][5], sent[0][6], 1, 2, 3, 4}));
    EXPECT_EQ(commands->ram(0x0100, 4), (std::vector<uint8_t>{1, 2, 3, 4}));

    // A text goes as its code-page bytes.
    DevTables::Get().DevVar[4][13].Value = QString("\u00B5m");
    WriteParValue(4, 13);
    // Only the text's bytes are written: the µ sign goes as 0xB5 and the next byte keeps the 'w'
    // of "New text".
    EXPECT_EQ(commands->ram(0xA000, 3), (std::vector<uint8_t>{0xB5, 'm', 'w'}));

    // A far variable is written only while writing is enabled.
    DevTables::Get().DevVar[4][20].Value = int32_t(0xABCD);
    const int32_t at = DevTables::Get().DevVar[4][20].FarAddr;
    instrument->clearRequests();
    // While writing is disabled the far write returns false, sends no request and leaves the old
    // bytes 0x12 0x34.
    EXPECT_FALSE(WriteParValue(4, 20)) << "nothing sent";
    EXPECT_TRUE(instrument->requests().empty());
    EXPECT_EQ(commands->memory(at, 2), (std::vector<uint8_t>{0x12, 0x34}));
    ASSERT_TRUE(DevCommands::EnableWrite().ok());
    EXPECT_TRUE(WriteParValue(4, 20));
    ASSERT_TRUE(DevCommands::DisableWrite().ok());
    EXPECT_EQ(commands->memory(at, 2), (std::vector<uint8_t>{0xAB, 0xCD}));
    sent = commandsSent();
    // Three commands are sent: the enable, the write and the disable. The write is 0x2032, a zero
    // byte, a three-byte address, a count of 2 and the data.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ((std::vector<int>(sent[1].begin(), sent[1].begin() + 9)),
              (std::vector<int>{0x20, 0x32, 0, at >> 16, (at >> 8) & 0xFF, at & 0xFF, 2, 0xAB, 0xCD}));
    // Reading the far variable back gives the value written.
    EXPECT_TRUE(RefreshParValue(4, 20));
    EXPECT_EQ(DevTables::Get().DevVar[4][20].Value, DevValue(int32_t(0xABCD)));
}

// ScriptLink runs on both paths; ScriptLinkUsb, for the description's tables, runs on the USB path
// only.
INSTANTIATE_TEST_SUITE_P(BothPaths, ScriptLink, ::testing::Values(Path::Usb, Path::Serial),
                         CommandTest::PathName);
INSTANTIATE_TEST_SUITE_P(UsbPath, ScriptLinkUsb, ::testing::Values(Path::Usb), CommandTest::PathName);
