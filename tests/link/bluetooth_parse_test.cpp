// The token reader and the transfer parser over texts of their own: no port, no window.
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/ProgramSettings.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"
#include "link/Bluetooth.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "link/Link.h"

#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

using namespace Bluetooth;

namespace {

std::vector<QString> Tokens(const QString& text, const QString& separator = QString()) {
    Bluetooth::Get().BlueText = text;
    Bluetooth::Get().BluePos = 1;
    std::vector<QString> out;
    for (int guard = 0; guard < 100 && Bluetooth::Get().BluePos < Bluetooth::Get().BlueText.size(); ++guard)
        out.push_back(NextToken(separator));
    return out;
}

TEST(BluetoothTokens, TableOfTexts) {
    using V = std::vector<QString>;
    const struct {
        const char* text;
        const char* separator;
        V tokens;
    } cases[] = {
        {"ROW=12 ", "", V{"ROW=", "12"}},           // "=" ends a token and stays in it
        {"ROW =12 ", "", V{"ROW", "=12"}},          // a leading "=" does not end the token
        {"a b&c\n", "&", V{"a b", "c"}},            // "&" lets a value hold blanks
        {"END", "", V{"EN"}},                       // the last character never enters a token
        {"AB\r\nCD\n", "", V{"AB", "CD"}},          // CR dropped, LF ends
        {"A\rB C\n", "", V{"AB", "C"}},             // a CR inside a token is dropped without ending it
        {"   x    y   ", "", V{"x", "y", ""}},      // separators skipped, blanks trimmed
        {"one \r\ntwo\n", "", V{"one", "", "two"}}, // a blank before a line end gives an empty token
        {"a& b &c\n", "&", V{"a", "b", "c"}},       // trimmed of surrounding blanks
        {"x&&&y\n", "&", V{"x", "y"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tokens(QString::fromLatin1(c.text), QString::fromLatin1(c.separator)), c.tokens) << c.text;
    }
    // At or past the end: empty, and the position stays.
    Bluetooth::Get().BlueText = "abc";
    Bluetooth::Get().BluePos = 3;
    EXPECT_EQ(NextToken(), QString());
    EXPECT_EQ(Bluetooth::Get().BluePos, 3);
    Bluetooth::Get().BlueText.clear();
    Bluetooth::Get().BluePos = 1;
    EXPECT_EQ(NextToken(), QString());
}

TEST(BluetoothTokens, PackedDateAndTime) {
    EXPECT_EQ(PackDate("25/12/19"), 25 * 2048 + 12 * 128 + 19);
    EXPECT_EQ(PackTime("9:05"), 2309);
    EXPECT_EQ(PackTime("12:30"), 3102);
    EXPECT_EQ(PackTime("12:30:00"), 256); // only five-character texts take two hour digits
    EXPECT_EQ(PackTime("7"), 7 * 256 + 7);
    EXPECT_EQ(PackDate(""), 0);
    EXPECT_EQ(PackDate("xx/yy/zz"), 0);
}

class BluetoothParse : public ::testing::Test {
protected:
    void SetUp() override {
        DevScript::ClearDlogTable();
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            return uint8_t{1};
        });
    }
    void TearDown() override { General::SetMessagePresenter({}); }
    void parse(const QString& text) {
        Bluetooth::Get().BlueText = text;
        ParseTransfer();
    }
    std::vector<int32_t> words(int from, int count) const {
        return std::vector<int32_t>(Bluetooth::Get().BlueWords.begin() + from,
                                    Bluetooth::Get().BlueWords.begin() + from + count);
    }

    // A fresh link and fresh settings (every single-precision setting 0) for each test.
    const LinkScope link;
    const ProgramSettings::Scope settings;
    TestSupport::LocaleScope locale{QLocale(QLocale::English)};
    std::vector<General::MessageRequest> messages;
    QSignalSpy alarmRefreshes{&Notices::get(), &Notices::thresholdsChanged};
    QSignalSpy done{&Notices::get(), &Notices::transferDone};
};

// Keywords ROW UNIT TIME DATE LINE END for the data of the files.
const char* const Keywords = "DEV_H0 row DEV_H1 unit DEV_H2 time DEV_H3 date DEV_H4 line DEV_H5 end\n";

TEST_F(BluetoothParse, ThresholdsFromTheAlarmTags) {
    parse("BLUE2KTV! DEV_SC 10 DEV_SD 50 DEV_SE 2.5 \n");
    EXPECT_EQ(ConfigManager::CfgSingle()[CfgS::LowAlarm], 10.0f);
    EXPECT_EQ(ConfigManager::CfgSingle()[CfgS::LowWarning], 12.0f);
    EXPECT_EQ(ConfigManager::CfgSingle()[CfgS::HighAlarm], 50.0f);
    EXPECT_EQ(ConfigManager::CfgSingle()[CfgS::HighWarning], 40.0f);
    EXPECT_EQ(ConfigManager::CfgSingle()[CfgS::Reference], 2.5f);
    EXPECT_EQ(Bluetooth::Get().DevConfigCaption[1], "10");
    EXPECT_EQ(Bluetooth::Get().DevConfigCaption[3], "2.5");
    EXPECT_EQ(alarmRefreshes.count(), 1); // only SE refreshes the boxes
    // The greeting without a header: tables filled, no file list.
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 0);
    EXPECT_EQ(done.count(), 0);
    EXPECT_TRUE(Bluetooth::Get().BlueFlags & 0x8000);
}

TEST_F(BluetoothParse, ThresholdsThatAreNoFiniteNumbersChangeNothing) {
    ConfigManager::CfgSingle() = {};
    ConfigManager::CfgSingle()[CfgS::LowAlarm] = 1;
    ConfigManager::CfgSingle()[CfgS::LowWarning] = 2;
    ConfigManager::CfgSingle()[CfgS::HighAlarm] = 3;
    ConfigManager::CfgSingle()[CfgS::HighWarning] = 4;
    parse("BLUE2KTV! DEV_SC abc DEV_SD 1e300 DEV_SE inf DEV_SC 3e38 \n");
    EXPECT_EQ(ConfigManager::CfgSingle()[CfgS::LowAlarm], 1.0f); // 3e38 * 1.2 is beyond a single
    EXPECT_EQ(ConfigManager::CfgSingle()[CfgS::LowWarning], 2.0f);
    EXPECT_EQ(ConfigManager::CfgSingle()[CfgS::HighAlarm], 3.0f);
    EXPECT_EQ(ConfigManager::CfgSingle()[CfgS::HighWarning], 4.0f);
    EXPECT_EQ(ConfigManager::CfgSingle()[CfgS::Reference], 0.0f);
    EXPECT_EQ(Bluetooth::Get().DevConfigCaption[2], "1e300"); // the caption shows what was sent
}

TEST_F(BluetoothParse, DeviceTagsInAnyCase) {
    parse("blue2ktv! dev_ha TV-9 DEV_HB Pro DEV_HC 4711 DEV_HD Made by&xy\n"
          "DEV_SA mm DEV_SB abs DEV_SF 10min DEV_FA 513&\nDEV_FB 128&\nDEV_FC 70000&\nDEV_FE 99 "
          "DEV_PA  owner one &\nDEV_AB Tag&Value\nDEV_DA gone DEV_Z1 DEV_AZ DEV_H9 DEV_U DEV_E \n");
    EXPECT_EQ(DevScript::ValueText(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value),
              "TV-9");
    EXPECT_EQ(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Type, 23);
    EXPECT_EQ(DevScript::ValueText(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Value),
              "Pro");
    EXPECT_EQ(
        DevScript::ValueNumber(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::SerialNumber].Value),
        4711);
    EXPECT_EQ(
        DevScript::ValueText(DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Description].Value),
        "Made by");
    EXPECT_EQ(Bluetooth::Get().DevConfigCaption[0], "mm (abs)");
    EXPECT_EQ(Bluetooth::Get().DevConfigCaption[4], "10min");
    EXPECT_EQ(LinkState::Get().Enables, 513);
    EXPECT_EQ(LinkState::Get().HardCfg, 128);
    EXPECT_EQ(DevScript::ValueNumber(DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value),
              70000 & 0xFFFF);
    EXPECT_EQ(DevScript::ValueText(DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::OwnerData].Value),
              "owner one");
    EXPECT_EQ(Bluetooth::Get().DevConfigTagCaption[8], "Tag");
    EXPECT_EQ(Bluetooth::Get().DevConfigCaption[8], "Value");
    EXPECT_TRUE(Bluetooth::Get().BlueFlags & 0x8000);
}

TEST_F(BluetoothParse, UnitsAndLists) {
    parse(QString("BLUE2KTV! DEV_UB 130&9999&-5&60000&mm&Millimetre&18&3&300\n"
                  "DEV_EA a&b&c&d&e&f&g&h&i&j&k&l&m&n&o&p&q\nDEV_E9 x&y&:\nDEV_E1 Low&High&:\n"
                  "DEV_EB 65534&1&2&10&0&100&%1C&Celsius&0&1&0&:\nDEV_EC Start&:\n")
              .arg(QChar(0xB0)));
    const UnitManager::UnitDef& u = UnitManager::Units()[1];
    EXPECT_TRUE(u.InUse);
    EXPECT_EQ(u.Decimals, 130 & 0x7F);
    EXPECT_EQ(u.Threshold, 9999);
    EXPECT_EQ(u.Min, -5);
    EXPECT_EQ(u.Max, 60000);
    EXPECT_EQ(u.Symbol, "mm");
    EXPECT_EQ(u.Name, "Millimetre");
    EXPECT_EQ(u.AuxByte, 18);
    EXPECT_EQ(u.ConvId, 3);
    EXPECT_EQ(u.Exponent, 0); // 300 is no byte: left as it was
    EXPECT_FALSE(UnitManager::Units()[0].InUse);
    // 16 names kept, the 17th read and dropped; the following tags are read normally.
    EXPECT_EQ(DevTables::Get().ParamName2[0], "a");
    EXPECT_EQ(DevTables::Get().ParamName2[15], "p");
    EXPECT_EQ(DevTables::Get().ParamValueName[1][1], "High");
    EXPECT_FALSE(UnitManager::ParamUnits()[0].InUse);
    EXPECT_TRUE(UnitManager::ParamUnits()[1].InUse);
    EXPECT_EQ(UnitManager::ParamUnits()[1].Symbol, QString(QChar(0xB0)) + "C");
    EXPECT_EQ(DevTables::Get().ParamName0[0], "Start");
}

TEST_F(BluetoothParse, FilesBecomeDirectoryEntriesAndWords) {
    parse(QString("BLUE2KTV! ") + Keywords +
          "DEV_UA 1&0&0&1000&mm&mm&0&0&0\nDEV_UB 2&0&0&1000&in&in&0&0&0\n"
          "DEV_EA Probe&Depth&:\nDEV_E0 Std&Rough&:\nDEV_E1 Thin&:\nDEV_EC Start&Stop&:\nDEV_ED Zone&:\n"
          "KLV 1 2 F001 25/12/19 10:30\n"
          "ROW= 1 100 -5 UNIT= IN 7 DATE= 25/12/19 TIME= 9:05 LINE= 3 LINE= 0\n"
          "PROBE= rough DEPTH= 12 DEPTH= thin DEPTH= nothing Stop Zone nobody\n"
          "END\n"
          "KLV 1 2 \r\n26/12/19 11:00 ROW= 2 1 END\n");
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 2);
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(DualComm::Get().BlueState, 1);
    const auto& e0 = LoggerDirectory::Get().DeviceDir[0];
    EXPECT_TRUE(e0.InUse);
    EXPECT_EQ(e0.Name, "F001");
    // The header's date and time read as a logger directory entry's would.
    EXPECT_EQ(e0.DateText, DevScript::DateTimeText(QDateTime(QDate(2019, 12, 25), QTime(10, 30))));
    EXPECT_EQ(e0.Start, 0);
    const std::vector<int32_t> expected{0xFFC0, 100,    -5,     0xFFD1, 7,      0xFFFD, PackDate("25/12/19"),
                                        0xFFFC, 2309,   0xFFFE, 3,      0xFFF0, 1,      0xFFF1,
                                        12,     0xFFF1, 0,      0xFFF1, 0xFFC4, 0xFFE0};
    EXPECT_EQ(e0.Size, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(words(0, e0.Size), expected);
    EXPECT_EQ(words(e0.Size, 2), (std::vector<int32_t>{0xFFFF, 0xFFFF}));
    // An empty header field keeps the last header's value.
    const auto& e1 = LoggerDirectory::Get().DeviceDir[1];
    EXPECT_EQ(e1.Name, "F001");
    EXPECT_EQ(e1.DateText, DevScript::DateTimeText(QDateTime(QDate(2019, 12, 26), QTime(11, 0))));
    EXPECT_EQ(e1.Start, e0.Size + 2);
    EXPECT_EQ(words(e1.Start, e1.Size + 2), (std::vector<int32_t>{0xFFC0, 1, 0xFFFF, 0xFFFF}));
}

TEST_F(BluetoothParse, NumbersInTheTwoWordForm) {
    parse(QString("BLUE2KTV! DEV_FA 512\nDEV_UA 0&1000000000&-1000000000&1000000000&u&u&0&0&0\n") + Keywords +
          "KLV 1 2 A 1/1/20 1:00 " + QString::number(65536 + 5) + " -5 1-2 + 99999999999 END \n");
    // -5 is sent in the logger's own form, so it decodes to -5.
    EXPECT_EQ(words(0, 4), (std::vector<int32_t>{1, 5, 0x3FFF, 0xFFFA}));
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Size, 4);
    LinkState::Get().Transport = LinkType::Bluetooth;
    GridShared::ResetDataModel(Workspace::get());
    ASSERT_TRUE(DevScript::DownloadDlogFile(0, Workspace::get().slot(0)));
    int values = 0;
    for (const GridShared::CellRec& r : Workspace::get().slot(0).Cells) {
        if (GridShared::IsEndRecord(r)) break;
        if (GridShared::KindOf(r) != GridShared::ItemValue) continue;
        EXPECT_EQ(r.Value, values == 0 ? 65541.0f : -5.0f);
        ++values;
    }
    EXPECT_EQ(values, 2);
    GridShared::ResetDataModel(Workspace::get());
    LinkState::Get().Transport = LinkType::Usb;
}

TEST_F(BluetoothParse, TablesAreNeverWrittenPastTheirEnds) {
    // 102 file headers: 101 entries, the last file left out and the user told.
    QString text = QString("BLUE2KTV! ") + Keywords + "end ";
    for (int k = 0; k < 102; ++k) text += QString("KLV 1 2 F%1 1/1/20 1:00 row= 1 %1 end\n").arg(k);
    parse(text);
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 101);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[100].Name, "F100");
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[100].Size, 2);
    ASSERT_EQ(messages.size(), 1u);

    // More words than BlueWords holds.
    messages.clear();
    QString many = QString("BLUE2KTV! ") + Keywords + "KLV 1 2 BIG 1/1/20 1:00 ";
    for (int k = 0; k < BlueWordCount + 10; ++k) many += "7 ";
    parse(many + "end \n");
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Size, BlueWordCount);
    EXPECT_EQ(Bluetooth::Get().BlueWords.back(), 7);
    EXPECT_EQ(messages.size(), 1u);

    // Item letters out of range, value names of parameters without rows, a name at the end.
    parse("BLUE2KTV! DEV_EA a&b&c&d&e&f&g&h&i&j&:\nDEV_E8 x&:\nDEV_H/ DEV_A0 DEV_UZ DEV_E/ i= word j=");
    EXPECT_EQ(DevTables::Get().ParamName2[9], "j");
}

TEST_F(BluetoothParse, EndKeywordBeforeAnyHeaderClosesNothing) {
    parse(QString("BLUE2KTV! ") + Keywords + "end 5 end KLV 1 2 X 1/1/20 1:00 6 end\n");
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 1);
    // A stray word before the header stays where it stood, and the entry starts where the last file
    // ended, so the stray word is its first.
    EXPECT_EQ(Bluetooth::Get().BlueWords[0], 5);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Start, 0);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Size, 1);
    EXPECT_EQ(Bluetooth::Get().BlueWords[1], 6);

    // A text that ends inside a file keeps the file's words.
    parse(QString("BLUE2KTV! ") + Keywords + "KLV 1 2 X 1/1/20 1:00 row= 1 6 7 8\n");
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Size, 4);
}

} // namespace
