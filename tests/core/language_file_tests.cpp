// Reading language files: the byte grammar, the choice of file, the fallback and the lookups.
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/ProgramSettings.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "link/Link.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace LanguageManager;

namespace {

struct GrammarCase {
    const char* name;
    QByteArray bytes;
    std::vector<std::pair<int, QString>> stored;
    int errorNumber; // 0: read to the end
};

// Flattens the parsed texts into number and text pairs, keeping their order, so a whole parse
// compares with one EXPECT_EQ.
std::vector<std::pair<int, QString>> Stored(const LanguageParse& parse) {
    std::vector<std::pair<int, QString>> out;
    for (const StoredText& t : parse.texts) out.emplace_back(t.index, t.text);
    return out;
}

class LanguageGrammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(LanguageGrammar, StoresTextsAtTheirNumbers) {
    const GrammarCase& c = GetParam();
    const LanguageParse parse = ParseLanguageBytes(c.bytes);
    EXPECT_EQ(Stored(parse), c.stored);
    // A parse is ok exactly when no error number was expected.
    EXPECT_EQ(parse.ok, c.errorNumber == 0);
    EXPECT_EQ(parse.errorNumber, c.errorNumber) << parse.errorDescription.toStdString();
}

// A number followed by this byte sets the number of the next text outright: after "300" and this
// byte, A is stored at 300.
const QByteArray kBlock("\xA1");    // "¡"
// A number followed by this byte counts from the start of the current block: 7 after the block at
// 300 puts B at 307 and C at 308.
const QByteArray kPosition("\xBF"); // "¿"

// The lambda names each case after its name field, so a failure points to the case.
// "TextAfterLastNumberFails" shows that the last text number is 1000: "Past" would be 1001 and
// fails with 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageGrammar,
    ::testing::Values(
        GrammarCase{"BlockSharesLineWithFirstText",
                    "100" + kBlock + "First\r\n\r\n   \r\nNext\r\n",
                    {{100, "First"}, {101, ""}, {102, "Next"}},
                    0},
        GrammarCase{"PositionInsideBlockThenNewBlock",
                    "300" + kBlock + "\r\nA\r\n7" + kPosition + "\r\nB\r\nC\r\n5" + kBlock + "D\r\n",
                    {{300, "A"}, {307, "B"}, {308, "C"}, {5, "D"}},
                    0},
        GrammarCase{"TextsStartAtZero", "Zero\r\nOne\r\n", {{0, "Zero"}, {1, "One"}}, 0},
        GrammarCase{"LastTextWithoutLineEndIsLostAndTheFileCut", "1" + kPosition + "A\r\nB", {{1, "A"}}, 62},
        GrammarCase{"BlanksAfterTheLastLineEnd", "A\r\n  \t", {{0, "A"}}, 0},
        GrammarCase{"LineFeedOnlyJoinsLines", "A\nB\nC\r\nD\r\n", {{0, "ABC"}, {1, "D"}}, 0},
        GrammarCase{"CarriageReturnOnlyLosesFirstByte",
                    "Alpha\rBeta\rGamma\r",
                    {{0, "Alpha"}, {1, "eta"}, {2, "amma"}},
                    0},
        GrammarCase{"BlanksTrimmedTabsDropped", "  A\tb  \r\n\t\r\nC\r\n", {{0, "Ab"}, {1, "C"}}, 0},
        GrammarCase{"NumberWithBlanks", " 12 " + kPosition + " X \r\n", {{12, "X"}}, 0},
        GrammarCase{"CodePageCharacters", "\x80 \xB5m\r\n", {{0, QString::fromUtf8("€ µm")}}, 0},
        GrammarCase{"QuestionMarkInsideTextFails",
                    "0" + kBlock + "Ok\r\nReally" + kPosition + "\r\n",
                    {{0, "Ok"}},
                    13},
        GrammarCase{"TextAfterLastNumberFails", "1000" + kBlock + "Last\r\nPast\r\n", {{1000, "Last"}}, 9},
        GrammarCase{"NegativeIndexFails", "-1" + kBlock + "A\r\n", {}, 9},
        GrammarCase{"NumberBeyond16BitsFails", "40000" + kBlock + "A\r\n", {}, 6},
        GrammarCase{"EmptyFileHoldsNoText", "", {}, 62},
        GrammarCase{"LineEndsOnlyHoldNoText", "\r\n\r\n\r\n", {}, 62}),
    [](const ::testing::TestParamInfo<GrammarCase>& info) { return std::string(info.param.name); });

class LanguageLoad : public ::testing::Test {
protected:
    // A fresh link (the instrument's language among it) and fresh settings for each test, made first.
    const LinkScope link;
    const ProgramSettings::Scope settings;
    // The tests write their language files here, and the load reads Lang_NN.lng from it.
    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
};

// The file is picked by CurLanguage, with at least two digits, so 5 reads Lang_05.lng and 100
// reads Lang_100.lng.
TEST_F(LanguageLoad, ReadsTheFileOfTheCurrentLanguage) {
    folder.write("Lang_05.lng", "0" + kBlock + "Five\r\n");
    folder.write("Lang_100.lng", "0" + kBlock + "Hundred\r\n");
    CurLanguage() = 5;
    LoadLanguageFile();
    // "0" and the block byte store "Five" at text 0, read here as Txt::File.
    EXPECT_EQ(LangText()[Txt::File], "Five");
    CurLanguage() = 100;
    LoadLanguageFile();
    EXPECT_EQ(LangText()[Txt::File], "Hundred");
    EXPECT_EQ(CurLanguage(), 100);
    EXPECT_TRUE(boxes.shown.empty());
}

// Lang_01 holds only text 0, so after loading it text 1 (Txt::MenuTools) still holds "Two" from
// language 0.
TEST_F(LanguageLoad, KeepsTextsTheNewLanguageLeavesOut) {
    folder.write("Lang_00.lng", "One\r\nTwo\r\n");
    folder.write("Lang_01.lng", "Uno\r\n");
    LoadLanguageFile();
    CurLanguage() = 1;
    LoadLanguageFile();
    EXPECT_EQ(LangText()[Txt::File], "Uno");
    EXPECT_EQ(LangText()[Txt::MenuTools], "Two");
}

TEST_F(LanguageLoad, MissingOrShortFileFallsBackToLanguageZeroAndStays) {
    folder.write("Lang_00.lng", "English\r\n");
    folder.write("Lang_04.lng", "Ab\r\n"); // four bytes
    // A missing file (3) and one of only four bytes (4) are both refused.
    for (int16_t language : {3, 4}) {
        // Clearing the table makes each pass prove that language 0 was read again, not left over
        // from the pass before.
        LangText().fill(QString());
        CurLanguage() = language;
        ConfigManager::CfgInt()[CfgI::Language] = language;
        LoadLanguageFile();
        EXPECT_EQ(LangText()[Txt::File], "English");
        EXPECT_EQ(CurLanguage(), 0);
        EXPECT_EQ(ConfigManager::CfgInt()[CfgI::Language], 0);
    }
    // The fallback creates no file for the missing language and leaves the short file as it was.
    EXPECT_FALSE(QFile::exists(folder.file("Lang_03.lng")));
    EXPECT_EQ(folder.read("Lang_04.lng"), "Ab\r\n");
    EXPECT_TRUE(boxes.shown.empty());
}

// With no file for the language and none for language 0, one critical error box is shown, its text
// starting with 53, and no file is written.
TEST_F(LanguageLoad, NoFallbackFileIsReportedAndNothingCreated) {
    CurLanguage() = 2;
    LoadLanguageFile();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Error");
    EXPECT_EQ(boxes.shown[0].style & 0x70, MessageBox::Critical);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("53 "));
    EXPECT_FALSE(QFile::exists(folder.file("Lang_00.lng")));
    EXPECT_FALSE(QFile::exists(folder.file("Lang_02.lng")));
}

// Reading stops at the marker inside text 2: texts 0 and 1 are stored, the failing text keeps its
// earlier value, and the box text starts with 13, as the grammar case does.
TEST_F(LanguageLoad, ReadingErrorKeepsEarlierTextsAndSaysWhy) {
    LangText()[Txt::MenuWindows] = "Before";
    folder.write("Lang_00.lng", "Zero\r\nOne\r\nWhy" + kPosition + "\r\nNever\r\n");
    LoadLanguageFile();
    EXPECT_EQ(LangText()[Txt::File], "Zero");
    EXPECT_EQ(LangText()[Txt::MenuTools], "One");
    EXPECT_EQ(LangText()[Txt::MenuWindows], "Before");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Error");
    EXPECT_TRUE(boxes.shown[0].text.startsWith("13 "));
}

TEST_F(LanguageLoad, FollowsTheInstrumentLanguageWhenAsked) {
    folder.write("Lang_00.lng", "Zero\r\n");
    folder.write("Lang_02.lng", "Two\r\n");
    // When connected and with bit 0x8000 set in the options, the file read is the instrument's
    // language, while CurLanguage stays 0.
    LinkState::Get().Connected = true;
    ConfigManager::SetCfgBits(CfgS::Options, 0x8000);
    LinkState::Get().Lang = 2;
    LoadLanguageFile();
    EXPECT_EQ(LangText()[Txt::File], "Two");
    EXPECT_EQ(CurLanguage(), 0);

    // The instrument speaks the configured language: nothing is read.
    LangText()[Txt::File] = "Untouched";
    LinkState::Get().Lang = 0;
    LoadLanguageFile();
    EXPECT_EQ(LangText()[Txt::File], "Untouched");

    // Without the option the configured language counts.
    ConfigManager::SetCfgBits(CfgS::Options, 0);
    LinkState::Get().Lang = 2;
    LoadLanguageFile();
    EXPECT_EQ(LangText()[Txt::File], "Zero");
}

// Numbers below 10 get a leading zero; larger ones are written in full.
TEST(LanguageNames, FileNamesHaveAtLeastTwoDigits) {
    EXPECT_EQ(LanguageFileName(0), "Lang_00.lng");
    EXPECT_EQ(LanguageFileName(5), "Lang_05.lng");
    EXPECT_EQ(LanguageFileName(12), "Lang_12.lng");
    EXPECT_EQ(LanguageFileName(100), "Lang_100.lng");
}

// Names are compared without case, and the index counts from Txt::LanguageNames: French sits 2
// entries past it and "Last" 50 entries past it.
TEST(LanguageNames, FindLanguageIndexIgnoresCase) {
    Reset();
    LangText()[Txt::LanguageNames] = "English";
    LangText()[Txt::LangFrench] = QString::fromUtf8("Français");
    LangText()[Txt::LanguageNames + 50] = "Last";
    EXPECT_EQ(FindLanguageIndex("english"), 0);
    EXPECT_EQ(FindLanguageIndex(QString::fromUtf8("FRANÇAIS")), 2);
    EXPECT_EQ(FindLanguageIndex("last"), 50);
    // No match also gives 0, the same as the first language.
    EXPECT_EQ(FindLanguageIndex("Klingon"), 0);
    Reset();
}

TEST(LanguageNames, DeviceLanguageNameCodes) {
    Reset();
    // i = 0 writes "L0" one entry before the names, so a code 0 that read it would show "L0"
    // instead of "Unknown".
    for (int i = 0; i <= 6; ++i) LangText()[Txt::LanguageNames + i - 1] = QStringLiteral("L%1").arg(i);
    LangText()[Txt::Unknown] = "Unknown";
    const std::vector<std::pair<uint8_t, QString>> cases = {{0, "Unknown"}, {1, "L1"},      {3, "L3"},
                                                            {6, "L6"},      {7, "Unknown"}, {255, "Unknown"}};
    // Code n reads the name at Txt::LanguageNames + n - 1, so 1 gives L1; 0 and codes above 6 give
    // the unknown text.
    for (const auto& [code, name] : cases) EXPECT_EQ(DeviceLanguageName(code), name) << int(code);
    Reset();
}

} // namespace

// A language file cut short at a line end reads without a fault: the texts it lacks are language
// 0's, not those of the language shown before, and a message whose texts no file holds is never
// blank.
TEST(LanguageFallback, TextsACutFileLacksAreLanguageZerosAndNoMessageIsBlank) {
    Reset();
    // The load writes the language it uses back into the configuration, so that is cleared as well
    // as the texts.
    ConfigManager::Reset();
    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
    folder.write("Lang_00.lng", "English\r\nTools\r\n927" + kBlock + "Not read\r\n");
    folder.write("Lang_02.lng", "Dos\r\nHerramientas\r\n927" + kBlock + "No leido\r\n");
    folder.write("Lang_03.lng", "Tres\r\n"); // cut after its first line
    // Loading language 2 first fills the table with Spanish texts, so the English "Tools" after
    // loading 3 shows that language 0 was read beneath it, not that 2's texts stayed.
    CurLanguage() = 2;
    LoadLanguageFile();
    CurLanguage() = 3;
    LoadLanguageFile();
    EXPECT_EQ(LangText()[Txt::File], "Tres");
    EXPECT_EQ(LangText()[Txt::MenuTools], "Tools");
    EXPECT_EQ(LangText()[Txt::FileReadFailed], "Not read");
    EXPECT_TRUE(boxes.shown.empty());

    std::vector<General::MessageRequest> shown;
    // The presenter records each request instead of showing it and answers 0.
    General::SetMessagePresenter([&shown](const General::MessageRequest& r) {
        shown.push_back(r);
        return uint8_t{0};
    });
    // No file holds text Txt::Unit, so title and text start out blank.
    General::ShowNotice(General::MessageKind::Error, LangText()[Txt::Unit], LangText()[Txt::Unit] + "\r\n");
    // The lambda holds a reference to the local vector; clearing the presenter keeps later
    // messages from writing to it once the test has returned.
    General::SetMessagePresenter({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].title.trimmed().isEmpty());
    EXPECT_FALSE(shown[0].text.trimmed().isEmpty());
    Reset();
}
