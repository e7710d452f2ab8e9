#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/ProgramSettings.h"
#include "core/SettingNames.h"
#include "core/WindowStates.h"
#include "link/Link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <optional>

using namespace ConfigManager;

namespace {

class ConfigTest : public ::testing::Test {
protected:
    // A fresh set of settings and a fresh link again, in place of those the test filled, as at the
    // program's next start.
    void resetAll() {
        again.emplace();
        linkAgain.emplace();
    }
    QByteArray fileBytes() const { return folder.read("Tarnovista.cfg"); }
    void writeFile(const QByteArray& bytes) const { folder.write("Tarnovista.cfg", bytes); }

    // Every test reads and writes a fresh set of settings and a fresh link (the link chosen is the
    // linked instrument's); the program's own stay as they were.
    const LinkScope link;
    std::optional<LinkScope> linkAgain;
    ProgramSettings::Scope settings;
    std::optional<ProgramSettings::Scope> again;
    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
};

// A file whose field i holds the number 1000 + i (texts: "t<i>"; the limits' unit a unit), in the
// writer's own layout.
QByteArray numberedFile(int fields = FieldCount) {
    const QList<int> textFields = {20, 21, 22, 23, 62, 63, 64, 65, 66, 67, 68, 115};
    QByteArray out;
    for (int i = 0; i < fields; ++i) {
        if (textFields.contains(i)) {
            out += "t" + QByteArray::number(i);
        } else if (i == LimitsUnitField) {
            out += "3 134"; // the limits' unit: micrometres
        } else if (i >= 105 && i < 115) {
            out += QByteArray::number(i - 100); // language slots must fit a byte
        } else if (i >= 25 && i <= 31) {
            out += QByteArray::number(i - 25 + 1); // link fields: small values
        } else {
            out += QByteArray::number(1000 + i);
        }
        out += '|';
    }
    return out + "\r\n";
}

// The field of the firmware address, the one before the limits' unit.
constexpr int FirmwareAddressField = LimitsUnitField - 1;

// Every used element set to a value of its own.
void fillDistinct() {
    for (int e : {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, FirmwareAddressText})
        CfgText()[e] = QString::fromUtf8("Folder %1 é€").arg(e);
    for (int e : {0,  1,  2,  3,  4,  5,  6,  10, 11, 12, 13, 14, 15, 16, 17,
                  40, 41, 42, 43, 44, 45, 46, 50, 51, 52, 53, 54, 60, 61, 62}) {
        CfgInt()[e] = static_cast<int16_t>(e * 3 - 40);
    }
    CfgSingle()[CfgS::LowAlarm] = -12.5f;
    CfgSingle()[CfgS::HighAlarm] = 1234.5678f;
    CfgSingle()[CfgS::LowWarning] = 0.1f;
    CfgSingle()[CfgS::HighWarning] = 3.0e-5f;
    CfgSingle()[CfgS::Reference] = 98765.43f;
    SetCfgBits(CfgS::WholeFile, 0xE000);
    SetCfgBits(CfgS::Filter, 0xFF00);
    SetCfgBits(CfgS::AlarmEnables, 0xA000);
    SetCfgBits(CfgS::Options, 0xE000);
    SetCfgBits(CfgS::RangeStyle, 0x00FFFFFF);
    SetCfgBits(CfgS::ScanStyle, 0x00ABCDEF);
    SetCfgBits(CfgS::Kept40, 12345678);
    SetCfgBits(CfgS::LabOptions, 0xC000);
    for (int e : {0, 1, 2, 3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}) CfgColor()[e] = 0x010203 * (e + 1);
    for (int e = 0; e <= 35; ++e) {
        if (e < 8 || e > 15) CfgWinRect()[e] = e * 1111 - 5000;
    }
    for (int e = 0; e <= 9; ++e) CfgLangList()[e] = static_cast<uint8_t>(e == 9 ? 255 : e * 20);
}

template <typename A> A copyOf(const A& a) {
    return a;
}

} // namespace

TEST_F(ConfigTest, SaveThenLoadRestoresEveryFieldInEitherLocale) {
    for (const QLocale& locale :
         {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        TestSupport::LocaleScope scope(locale);
        resetAll();
        fillDistinct();
        const auto text = copyOf(CfgText());
        const auto ints = copyOf(CfgInt());
        const auto singles = copyOf(CfgSingle());
        const auto colors = copyOf(CfgColor());
        const auto rects = copyOf(CfgWinRect());
        const auto langs = copyOf(CfgLangList());
        ASSERT_TRUE(SaveConfig());
        const QByteArray written = fileBytes();
        EXPECT_EQ(written.count('|'), FieldCount);
        EXPECT_TRUE(written.endsWith("|\r\n"));

        Reset();
        LoadConfig();
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
        EXPECT_EQ(CfgText(), text);
        EXPECT_EQ(CfgInt(), ints);
        EXPECT_EQ(CfgSingle(), singles);
        EXPECT_EQ(CfgColor(), colors);
        for (int e = 0; e <= 35; ++e) {
            if (e < 8 || e > 15) {
                EXPECT_EQ(CfgWinRect()[e], rects[e]) << e;
            }
        }
        EXPECT_EQ(CfgLangList(), langs);
        // Written again, the file is the same byte for byte.
        ASSERT_TRUE(SaveConfig());
        EXPECT_EQ(fileBytes(), written);
    }
}

TEST_F(ConfigTest, HandWrittenFileFillsTheElementsOfTheFieldTable) {
    writeFile(numberedFile());
    LoadConfig();
    EXPECT_TRUE(boxes.shown.empty());
    // Field number -> the element it fills (number fields hold 1000 + field).
    const std::pair<int, double> numbers[] = {
        {0, CfgColor()[CfgC::LowAlarm]},        {3, CfgColor()[CfgC::HighWarning]},
        {4, CfgColor()[CfgC::LabValueBoxes]},   {14, CfgColor()[CfgC::Normal]},
        {15, CfgSingle()[CfgS::LowAlarm]},      {19, CfgSingle()[CfgS::Reference]},
        {24, CfgSingle()[CfgS::Options]},       {32, CfgSingle()[CfgS::RangeStyle]},
        {33, CfgSingle()[CfgS::ScanStyle]},     {34, CfgInt()[CfgI::RangeChartKind]},
        {41, CfgInt()[CfgI::DataSeparation]},   {42, CfgSingle()[CfgS::Kept40]},
        {43, CfgInt()[CfgI::ColumnLabels]},     {49, CfgInt()[CfgI::GridEditing]},
        {50, CfgSingle()[CfgS::LabOptions]},    {51, CfgInt()[CfgI::LabStorage]},
        {55, CfgInt()[CfgI::LabTrace]},         {56, CfgSingle()[CfgS::AlarmEnables]},
        {57, CfgSingle()[CfgS::WholeFile]},     {58, CfgSingle()[CfgS::Filter]},
        {59, CfgInt()[CfgI::CsvSeparator]},     {61, CfgInt()[CfgI::CsvScans]},
        {69, CfgWinRect()[CfgR::ToolsLeft]},    {76, CfgWinRect()[CfgR::GridHeight]},
        {85, CfgWinRect()[CfgR::LabLeft]},      {96, CfgWinRect()[CfgR::TerminalHeight]},
        {97, CfgWinRect()[CfgR::GridPaneLeft]}, {104, CfgWinRect()[CfgR::GraphPaneHeight]},
    };
    for (auto [field, value] : numbers) EXPECT_EQ(value, 1000 + field) << "field " << field;
    const std::pair<int, QString> texts[] = {{20, CfgText()[CfgT::Kept10]},
                                             {23, CfgText()[CfgT::Kept13]},
                                             {62, CfgText()[CfgT::DataFolder]},
                                             {68, CfgText()[CfgT::PictureFolder]}};
    for (const auto& [field, value] : texts) EXPECT_EQ(value, QString("t%1").arg(field));
    EXPECT_EQ(CfgInt()[CfgI::LinkType], 1);
    EXPECT_EQ(CfgInt()[CfgI::ConnectOptions], 7);
    EXPECT_EQ(CfgLangList()[0], 5);
    EXPECT_EQ(CfgLangList()[9], 14);
    // The link and language variables follow their elements.
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Serial);
    EXPECT_EQ(LinkState::Get().ComPort, 2);
    EXPECT_TRUE(LinkState::Get().TermPcFormat == false); // CfgI::ReceiverFormat = 3: paper format
    EXPECT_EQ(LanguageManager::CurLanguage(), 4);
}

TEST_F(ConfigTest, FixedRectanglesLiveWindowsAndUnstorableTexts) {
    writeFile(numberedFile());
    LoadConfig();
    CfgText()[CfgT::DataFolder] = "new|folder"; // would shift every later field
    CfgText()[CfgT::ReportFolder] = "line\r\nbreak";
    CfgText()[CfgT::CsvFolder] = "  padded  ";
    ToolsWinState() = WinState::RolledUp;
    SetLiveRectSource(0, [] { return QRectF(10.4, 20.6, 3000.5, 405.0); });
    GridWinState() = WinState::NotLoaded;
    SetLiveRectSource(4, [] { return QRectF(1, 2, 3, 4); }); // not loaded: stored values are written
    ASSERT_TRUE(SaveConfig());
    SetLiveRectSource(0, {});
    SetLiveRectSource(4, {});
    const QStringList fields = QString::fromLatin1(fileBytes()).split('|');
    ASSERT_EQ(fields.size(), FieldCount + 1);
    EXPECT_EQ(fields.mid(77, 8), QStringList({"0", "0", "2000", "1000", "0", "0", "2000", "1000"}));
    EXPECT_EQ(fields.mid(69, 4), QStringList({"10", "21", "3000", "405"}));
    EXPECT_EQ(fields.mid(73, 4), QStringList({"1073", "1074", "1075", "1076"}));
    EXPECT_EQ(fields[62], "t62"); // the value read stays in the file
    EXPECT_EQ(fields[63], "t63");
    EXPECT_EQ(fields[64], "padded");
}

TEST_F(ConfigTest, ControlBytesAreIgnoredAnywhere) {
    QByteArray bytes = numberedFile();
    bytes.replace("|1003|", "|10\t0\n3|");
    bytes.replace("t62", "t\r6\x01"
                         "2");
    bytes.insert(0, "\r\n");
    writeFile(bytes);
    LoadConfig();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(CfgColor()[CfgC::HighWarning], 1003);
    EXPECT_EQ(CfgText()[CfgT::DataFolder], "t62");
}

// A file of a later version (or one with anything after the known fields) still gives every field
// the program knows, up to 201 fields in all; a file of more is no settings file and is refused whole.
TEST_F(ConfigTest, FieldsAfterTheKnownOnesAreIgnored) {
    QByteArray bytes = numberedFile();
    bytes.chop(2);
    for (int i = FieldCount; i < MaxFields; ++i) bytes += i % 3 ? "7|" : "not a number|";
    writeFile(bytes + "trailing\r\n");
    LoadConfig();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    EXPECT_EQ(CfgColor()[CfgC::LowAlarm], 1000);
    EXPECT_EQ(CfgText()[CfgT::PictureFolder], "t68");
    EXPECT_EQ(CfgWinRect()[CfgR::GraphPaneHeight], 1104);
    EXPECT_EQ(CfgLangList()[9], 14);
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Serial);

    resetAll();
    writeFile(bytes + "7|trailing\r\n");
    LoadConfig();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("9 ")) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(CfgColor()[CfgC::LowAlarm], 0) << "nothing of it taken";
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Usb);
}

// A file that did not read is the user's: the exit leaves it as it is while nothing changed, and
// once a setting has changed the old file is kept beside the new one (under a free name) and the
// user is told where.
TEST_F(ConfigTest, FileThatDidNotReadIsKeptAtExit) {
    for (int t : {900, 901, 902}) LanguageManager::LangText()[t] = QStringLiteral("T%1").arg(t);
    QList<QByteArray> fields = numberedFile().split('|');
    fields[30] = "abc";
    const QByteArray damaged = fields.join('|');
    writeFile(damaged);
    folder.write("Tarnovista.cfg.bak", "an older copy");
    LoadConfig();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(CfgColor()[CfgC::LowAlarm], 1000) << "the fields that read are taken";

    ASSERT_TRUE(SaveConfig());
    ASSERT_TRUE(SaveConfig()); // every close request saves
    EXPECT_EQ(fileBytes(), damaged);
    EXPECT_FALSE(QFile::exists(folder.file("Tarnovista.cfg.bak2")));
    EXPECT_EQ(boxes.shown.size(), 1u) << "nothing to tell";

    CfgInt()[CfgI::StepIndex] = 2; // the file said 5
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(folder.read("Tarnovista.cfg.bak2"), damaged);
    EXPECT_EQ(folder.read("Tarnovista.cfg.bak"), "an older copy");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].title, "T900");
    EXPECT_TRUE(boxes.shown[1].text.startsWith("T901")) << boxes.shown[1].text.toStdString();
    EXPECT_TRUE(boxes.shown[1].text.endsWith(folder.file("Tarnovista.cfg.bak2")));
    // The new file reads cleanly and is the program's own from now on.
    resetAll();
    LoadConfig();
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(CfgInt()[CfgI::StepIndex], 2);
    EXPECT_EQ(CfgColor()[CfgC::LowAlarm], 1000);
    CfgInt()[CfgI::StepIndex] = 6;
    ASSERT_TRUE(SaveConfig());
    EXPECT_FALSE(QFile::exists(folder.file("Tarnovista.cfg.bak3")));
}

TEST_F(ConfigTest, DamagedFieldKeepsItsStartValueAndTheRestLoads) {
    struct Case {
        int field;
        QByteArray text;
    };
    const Case cases[] = {{30, "abc"}, {30, ""}, {30, "40000"}, {0, "x"}, {110, "256"}, {110, "-1"}};
    for (const Case& c : cases) {
        resetAll();
        boxes.shown.clear();
        QList<QByteArray> fields = numberedFile().split('|');
        fields[c.field] = c.text;
        writeFile(fields.join('|'));
        LoadConfig();
        ASSERT_EQ(boxes.shown.size(), 1u) << c.field;
        EXPECT_EQ(boxes.shown[0].title, "Error: Get Config");
        EXPECT_TRUE(boxes.shown[0].text.contains(QString("field %1").arg(c.field)))
            << boxes.shown[0].text.toStdString();
        if (c.field == 30) {
            EXPECT_EQ(CfgInt()[CfgI::BluetoothPort], 0);
            EXPECT_EQ(CfgInt()[CfgI::ConnectOptions], 7); // field 31
            EXPECT_EQ(CfgLangList()[9], 14);              // field 114
            EXPECT_EQ(CfgColor()[CfgC::Normal], 1014);
        }
        if (c.field == 110) {
            EXPECT_EQ(CfgLangList()[5], 0);
            EXPECT_EQ(CfgLangList()[6], 11);
        }
    }
}

TEST_F(ConfigTest, ShortFileLoadsWhatItHasAndEmptyTextFieldsReadEmpty) {
    writeFile(numberedFile(21)); // ends after the first text field
    LoadConfig();
    EXPECT_EQ(CfgSingle()[CfgS::Reference], 1019.0f);
    EXPECT_EQ(CfgText()[CfgT::Kept10], "t20");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains("field 24"));
}

TEST_F(ConfigTest, MissingFileStartsSilentlyAndCreatesNothing) {
    LoadConfig();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(QFile::exists(ConfigPath()));
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Usb);
    EXPECT_EQ(CfgLangList()[0], 0);
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(fileBytes().count('|'), FieldCount);
}

TEST_F(ConfigTest, LineWithoutFinalLineBreakReadsTheSame) {
    QByteArray bytes = numberedFile();
    bytes.chop(2);
    writeFile(bytes);
    LoadConfig();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(CfgLangList()[9], 14);
}

TEST_F(ConfigTest, ThresholdsAreWrittenInTheLocaleForm) {
    TestSupport::LocaleScope scope(QLocale(QLocale::German, QLocale::Germany));
    CfgSingle()[CfgS::LowAlarm] = 1.5f;
    SetCfgBits(CfgS::AlarmEnables, 0x8000);
    ASSERT_TRUE(SaveConfig());
    const QStringList fields = QString::fromLatin1(fileBytes()).split('|');
    EXPECT_EQ(fields[15], "1,5");
    EXPECT_EQ(fields[56], "32768");
}

// The fields written as invariant number text come back with their fraction under a decimal-comma
// locale; the thresholds, written in the locale's form, are read in it.
TEST_F(ConfigTest, InvariantFieldsReadBackUnderADecimalCommaLocale) {
    TestSupport::LocaleScope scope(QLocale(QLocale::German, QLocale::Germany));
    CfgSingle()[CfgS::Kept40] = 0.5f;
    CfgSingle()[CfgS::RangeStyle] = 1234.25f;
    CfgSingle()[CfgS::HighAlarm] = 2.5f;
    ASSERT_TRUE(SaveConfig());
    const QStringList fields = QString::fromLatin1(fileBytes()).split('|');
    EXPECT_EQ(fields[42], "0.5");
    EXPECT_EQ(fields[16], "2,5");
    Reset();
    LoadConfig();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    EXPECT_EQ(CfgSingle()[CfgS::Kept40], 0.5f);
    EXPECT_EQ(CfgSingle()[CfgS::RangeStyle], 1234.25f);
    EXPECT_EQ(CfgSingle()[CfgS::HighAlarm], 2.5f);
}

// A file without a field is told once at start-up, naming the file, and the program starts from
// its start state; it is the user's and stays as it is. An empty one (or one of blanks and line
// breaks) holds nothing of the user's: the program starts as it starts where there is no settings
// file, without a box, and the exit writes that whole.
TEST_F(ConfigTest, FileWithoutAnyFieldIsReportedOnce) {
    // The start where the folder has no settings file, and the file its exit writes.
    resetAll();
    QFile::remove(folder.file("Tarnovista.cfg"));
    LoadConfig();
    ASSERT_TRUE(boxes.shown.empty());
    const QByteArray firstStart = ConfigBytes();
    ASSERT_TRUE(SaveConfig());
    const QByteArray firstExit = fileBytes();
    EXPECT_EQ(CfgSingle()[CfgS::LowAlarm], AlarmLimitNotSet(0));

    struct Row {
        const char* name;
        QByteArray bytes;
        bool asWithoutFile;
    };
    const Row rows[] = {
        {"empty", QByteArray(), true},
        {"line breaks and blanks", QByteArray(" \r\n\r\n"), true},
        {"text without a field", QByteArray("no fields here\r\n"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        resetAll();
        boxes.shown.clear();
        writeFile(row.bytes);
        LoadConfig();
        EXPECT_EQ(fileBytes(), row.bytes) << "the reader leaves the file as it was";
        if (row.asWithoutFile) {
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_EQ(ConfigBytes(), firstStart);
            ASSERT_TRUE(SaveConfig());
            EXPECT_EQ(fileBytes(), firstExit);
            EXPECT_TRUE(boxes.shown.empty());
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, "Error: Get Config");
        EXPECT_TRUE(boxes.shown[0].text.startsWith("13 ")) << boxes.shown[0].text.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.endsWith("\r\n" + ConfigPath())) << boxes.shown[0].text.toStdString();
        EXPECT_EQ(CfgColor()[CfgC::LowAlarm], 0);
        // Nothing changed since the start.
        ASSERT_TRUE(SaveConfig());
        EXPECT_EQ(boxes.shown.size(), 1u) << "nothing kept beside it";
        EXPECT_FALSE(QFile::exists(folder.file("Tarnovista.cfg.bak")));
        EXPECT_EQ(fileBytes(), row.bytes);
    }
}

// A settings file the user made read-only stays as it is at exit, and the user is told once.
TEST_F(ConfigTest, AWriteProtectedFileStaysAndIsToldOnce) {
    TestSupport::UseEnglishTexts();
    writeFile(numberedFile());
    LoadConfig();
    ASSERT_TRUE(boxes.shown.empty());
    ASSERT_TRUE(QFile::setPermissions(folder.file("Tarnovista.cfg"), QFile::ReadOwner | QFile::ReadGroup));
    CfgInt()[CfgI::StepIndex] = 4;
    EXPECT_FALSE(SaveConfig());
    EXPECT_FALSE(SaveConfig());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains("is write-protected")) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(fileBytes(), numberedFile());
    EXPECT_EQ(QFile::permissions(folder.file("Tarnovista.cfg")) & QFileDevice::Permissions(0x7077),
              QFile::ReadOwner | QFile::ReadGroup); // owner, group, others
    EXPECT_EQ(QDir(folder.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
}

// The settings file that comes with the program: every field reads, and it holds the default
// colours, one language with nine free slots and the start values of a first run.
// The firmware web address came after the other fields: a file of the earlier layout reads whole
// and leaves it empty, and the address is written after every earlier field, which stay in place.
TEST_F(ConfigTest, FirmwareAddressAfterTheEarlierFields) {
    writeFile(numberedFile(FirmwareAddressField));
    LoadConfig();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    EXPECT_EQ(CfgLangList()[9], 14);
    EXPECT_TRUE(CfgText()[FirmwareAddressText].isEmpty());
    CfgText()[FirmwareAddressText] = "https://example.com/firmware";
    ASSERT_TRUE(SaveConfig());
    const QStringList fields = QString::fromLatin1(fileBytes()).split('|');
    ASSERT_EQ(fields.size(), FieldCount + 1);
    EXPECT_EQ(fields[FirmwareAddressField - 1], "14");
    EXPECT_EQ(fields[FirmwareAddressField], "https://example.com/firmware");
    Reset();
    LoadConfig();
    EXPECT_EQ(CfgText()[FirmwareAddressText], "https://example.com/firmware");
}

TEST_F(ConfigTest, DefaultSettingsFileOfTheProgram) {
    folder.copyData("Tarnovista.cfg");
    LoadConfig();
    EXPECT_TRUE(boxes.shown.empty());
    const std::pair<int, int32_t> colors[] = {{0, 0x8476FE},  {1, 0x68BEFD},  {2, 0xC2F7FE},  {3, 0xD7E6FF},
                                              {13, 0xFEFEF1}, {14, 0xFDECDB}, {19, 0xFDF7D9}, {20, 0xC5FCC6}};
    for (const auto& [element, color] : colors) EXPECT_EQ(CfgColor()[element], color) << element;
    EXPECT_EQ(CfgLangList()[0], 0);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(CfgLangList()[k], 255) << k;
    EXPECT_EQ(LinkState::Get().Transport, LinkType::Usb);
    EXPECT_EQ(CfgInt()[CfgI::StepIndex], 3);
    EXPECT_EQ(CfgInt()[CfgI::ConnectOptions] & 1, 1);
    EXPECT_TRUE(CfgText()[FirmwareAddressText].isEmpty());
    // Written back, the file is the same.
    ASSERT_TRUE(SaveConfig());
    QFile original(TestSupport::SourceDataDir() + "/Tarnovista.cfg");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(fileBytes(), original.readAll());
}

TEST_F(ConfigTest, FailedSaveLeavesTheOldFile) {
    TestSupport::UseEnglishTexts({900, 984});
    writeFile(numberedFile());
    const QByteArray before = fileBytes();
    fillDistinct();
    bool saved = false;
    {
        TestSupport::FileSizeLimitScope limit(16); // writes beyond a few bytes fail
        saved = SaveConfig();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(fileBytes(), before);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Settings file");
    EXPECT_TRUE(boxes.shown[0].text.startsWith("The settings could not be written to " + ConfigPath() + ": "))
        << boxes.shown[0].text.toStdString();
}

// A settings file that is a link loop or a folder is no first start: the start-up says it could not
// be read, and the exit leaves it where it is instead of writing over it.
TEST_F(ConfigTest, SettingsFileThatIsALinkLoopOrAFolderIsToldAndKept) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "link loop" : "folder");
        boxes.shown.clear();
        resetAll();
        QFile::remove(folder.file("Tarnovista.cfg.bak"));
        if (loop) {
            ASSERT_TRUE(QFile::link(folder.file("Tarnovista.cfg"), folder.file("other.cfg")));
            ASSERT_TRUE(QFile::link(folder.file("other.cfg"), folder.file("Tarnovista.cfg")));
        } else {
            ASSERT_TRUE(QDir().mkdir(folder.file("Tarnovista.cfg")));
        }
        LoadConfig();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, "Error: Get Config");
        CfgInt()[CfgI::StepIndex] = 3;
        // What stands there is not written over; the exit says it could not keep it.
        EXPECT_FALSE(SaveConfig());
        const QFileInfo there(folder.file("Tarnovista.cfg"));
        EXPECT_TRUE(loop ? there.isSymLink() : there.isDir());
        EXPECT_EQ(boxes.shown.size(), 2u);
        QFile::remove(folder.file("other.cfg"));
        QFile::remove(folder.file("Tarnovista.cfg.bak"));
        QFile::remove(folder.file("Tarnovista.cfg"));
        QDir(folder.file("Tarnovista.cfg")).removeRecursively();
        QDir(folder.file("Tarnovista.cfg.bak")).removeRecursively();
    }
}

// A scope's settings start at their start values and cover the ones in effect only while it lasts.
TEST(ProgramSettingsScope, InstallsAFreshSetAndPutsThePreviousBack) {
    CfgInt()[CfgI::StepIndex] = 3;
    LanguageManager::LangText()[5] = "outer";
    ToolsWinState() = WinState::Open;
    {
        ProgramSettings::Scope inner;
        EXPECT_EQ(&ProgramSettings::current(), &inner.settings());
        EXPECT_EQ(CfgInt()[CfgI::StepIndex], 0);
        EXPECT_EQ(LanguageManager::LangText()[5], "");
        EXPECT_EQ(ToolsWinState(), WinState::NotLoaded);
        EXPECT_EQ(UnitManager::NoValueText(), "----- ");
        EXPECT_EQ(UnitManager::UnitConvTable()[60][60][3], 0.0f);
        CfgInt()[CfgI::StepIndex] = 7;
    }
    EXPECT_EQ(CfgInt()[CfgI::StepIndex], 3);
    EXPECT_EQ(LanguageManager::LangText()[5], "outer");
    EXPECT_EQ(ToolsWinState(), WinState::Open);
}

// The unit the alarm limits are written in came after the firmware address: it reads back as the
// unit it names; a file of the earlier layout, or an empty field (the limits had no unit), reads
// without a word and names none (its limits are values of the first unit shown, as they always were).
TEST_F(ConfigTest, TheLimitsUnitIsTheLastField) {
    const QByteArray earlier = numberedFile(LimitsUnitField);
    const struct {
        const char* field; // nullptr: a file of the earlier layout
        std::optional<LimitsUnit> unit;
    } cases[] = {
        {"3 134", LimitsUnit{3, 134}}, {" 4  131 ", LimitsUnit{4, 131}}, {"255 0", LimitsUnit{255, 0}},
        {"1 140", LimitsUnit{1, 140}}, {nullptr, std::nullopt},          {"", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field ? c.field : "earlier layout");
        writeFile(c.field ? earlier.chopped(2) + c.field + "|\r\n" : earlier);
        Reset();
        LimitsUnitRead() = LimitsUnit{9, 9};
        LoadConfig();
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(LimitsUnitRead(), c.unit);
        EXPECT_EQ(CfgSingle()[CfgS::LowAlarm], 1015.0f) << "the limits read as they stand";
        EXPECT_EQ(CfgLangList()[9], 14) << "the earlier fields read";
    }
    EXPECT_EQ(LimitsUnitText(LimitsUnit{3, 134}), "3 134");
    EXPECT_EQ(LimitsUnitText(std::nullopt), "");
}

// A unit field that does not read (a slip while editing the firmware address before it) is told at
// the start like any field that does not read; the limits are not taken as values of some other
// unit but left unset, and the file stays byte for byte until a setting changes, when it is kept.
TEST_F(ConfigTest, AUnitFieldThatDoesNotReadIsToldAndTheLimitsAreNotReinterpreted) {
    for (int t : {900, 901, 902}) LanguageManager::LangText()[t] = QStringLiteral("T%1").arg(t);
    const struct {
        const char* field;
        int code;
    } cases[] = {
        {"mm", 13},    {"3 -3", 6},  {"3 20", 6},
        {"3 200", 6},  {"100 0", 6}, {"3 134 1", 13},
        {"3.5 1", 13}, {"3 256", 6}, {"https://example.com/firmware", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        resetAll();
        boxes.shown.clear();
        QFile::remove(folder.file("Tarnovista.cfg.bak"));
        const QByteArray damaged = numberedFile(LimitsUnitField).chopped(2) + c.field + "|\r\n";
        writeFile(damaged);
        LoadConfig();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].title, "Error: Get Config");
        EXPECT_TRUE(boxes.shown[0].text.startsWith(QString::number(c.code) + " "));
        EXPECT_TRUE(boxes.shown[0].text.contains(QString("field %1").arg(LimitsUnitField)))
            << boxes.shown[0].text.toStdString();
        EXPECT_EQ(LimitsUnitRead(), std::nullopt);
        for (int k = 0; k <= 4; ++k) EXPECT_EQ(CfgSingle()[static_cast<size_t>(k)], AlarmLimitNotSet(k)) << k;
        EXPECT_EQ(CfgColor()[CfgC::LowAlarm], 1000) << "the other fields are taken";
        TakeStartUpSettings();
        ASSERT_TRUE(SaveConfig());
        EXPECT_EQ(fileBytes(), damaged) << "nothing changed";
        CfgInt()[CfgI::StepIndex] = 2;
        ASSERT_TRUE(SaveConfig());
        EXPECT_EQ(folder.read("Tarnovista.cfg.bak"), damaged);
        EXPECT_NE(fileBytes(), damaged);
    }
}
