// Bad files among those the program reads as it starts (settings, language, units): each one is
// told in a short message and changes nothing, neither on disk nor in what was loaded before. How
// long the large ones take, and how much memory, is measured in bench/bench_startup_files.cpp.
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/ProgramSettings.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "link/Link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

using LanguageManager::LangText;

// Joins the source-folder macro with the committed bad-files folder at compile time, so the path
// points into the source tree rather than the build folder.
QString BadFile(const QString& name) {
    return QStringLiteral(TARNOVISTA_SOURCE_DIR "/tests/core/badfiles/") + name;
}

// A file of that size whose bytes the test does not spell out (a sparse file: nothing is written).
std::function<void(const QString&)> Sized(qint64 size) {
    // Resizing a file just opened for writing, and so emptied, gives it the asked size. A failed
    // open or resize ends only this lambda, which is why the test wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    return [size](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
    };
}

// Writes the bytes as given and asserts that every byte went out, so a short write cannot pass for
// the bad file.
std::function<void(const QString&)> Bytes(const QByteArray& bytes) {
    return [bytes](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
}

// Copies a committed bad file to the path. QFile::copy refuses an existing target, so the path
// must not hold a file yet.
std::function<void(const QString&)> Committed(const QString& name) {
    return [name](const QString& path) { ASSERT_TRUE(QFile::copy(BadFile(name), path)); };
}

enum class Reader { Settings, Language, Units };

struct BadFileCase {
    const char* name;
    Reader reader;
    std::function<void(const QString&)> make;
    QString told; // how the message starts
};

// A message can reach each case by two routes. The presenter set in SetUp stores each text in told
// and answers 1, and boxes records message boxes; the test adds both up. TearDown removes the
// presenter so that no later test writes into a fixture that is gone.
class BadStartupFile : public ::testing::TestWithParam<BadFileCase> {
protected:
    void SetUp() override {
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            told.push_back(r.text);
            return uint8_t(1);
        });
    }
    void TearDown() override { General::SetMessagePresenter({}); }

    // A fresh link and fresh settings for each case, made first.
    const LinkScope link;
    const ProgramSettings::Scope settings;
    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
    std::vector<QString> told;
};

TEST_P(BadStartupFile, IsToldBrieflyAndChangesNothing) {
    constexpr int NoFileText = 999; // a number no language file gives a text
    const BadFileCase& c = GetParam();
    const QString name = c.reader == Reader::Settings   ? QStringLiteral("Tarnovista.cfg")
                         : c.reader == Reader::Language ? QStringLiteral("Lang_00.lng")
                                                        : QStringLiteral("basics.uni");
    const QString path = folder.file(name);
    ASSERT_NO_FATAL_FAILURE(c.make(path));
    // Size, modification time and the folder's file list are taken before loading, so the checks
    // below catch a rewrite of the bad file or any new file left beside it.
    const QFileInfo before(path);
    const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);
    // What an earlier load left.
    LangText()[Txt::UnitsFileTitle] = QStringLiteral("T484");
    // This text and the table entry set below stand for an earlier successful load, and a failing
    // load must leave them as they are.
    LangText()[NoFileText] = QStringLiteral("earlier");
    UnitManager::UnitConvTable()[1][2] = {9, 5, 160, 0};

    switch (c.reader) {
    case Reader::Settings:
        ConfigManager::LoadConfig();
        // Saving is run as at exit, and the checks below then require the bad settings file to
        // keep its size and modification time.
        ASSERT_TRUE(ConfigManager::SaveConfig()); // the exit
        break;
    case Reader::Language:
        LanguageManager::LoadLanguageFile();
        break;
    case Reader::Units:
        UnitManager::LoadUnitsFile();
        break;
    }

    // Messages from both routes are counted together, and exactly one must have been given,
    // whichever way it came.
    for (const MessageBox::Request& box : boxes.shown) told.push_back(box.text);
    ASSERT_EQ(told.size(), 1u);
    const QString& text = told.front();
    EXPECT_TRUE(text.startsWith(c.told)) << text.toStdString();
    // Brief means at most 240 characters and at most two line breaks. Only the first 300
    // characters are printed on failure.
    EXPECT_LE(text.size(), 240) << text.left(300).toStdString();
    EXPECT_LE(text.count(QLatin1Char('\n')), 2);
    // The box title is checked only for settings and language, whose message is read from
    // boxes.shown. A units message is not required to arrive as a box.
    if (c.reader != Reader::Units) {
        EXPECT_EQ(boxes.shown.front().title, c.reader == Reader::Settings
                                                 ? QStringLiteral("Error: Get Config")
                                                 : QStringLiteral("Error"));
    }

    const QFileInfo after(path);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.lastModified(), before.lastModified());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), filesBefore);
    EXPECT_EQ(LangText()[NoFileText], QStringLiteral("earlier"));
    EXPECT_EQ(UnitManager::UnitConvTable()[1][2], (std::array<float, 4>{9, 5, 160, 0}));
    // A failed units load must also leave the conversion switch at 0.
    EXPECT_EQ(UnitManager::UnitConvOff(), 0);
}

// One byte, placed after a million 'x' bytes and before the line end in the language case below.
const QByteArray kPosition("\xBF");

// Each case's name becomes its test name. The settings size sits one byte over
// ConfigManager::MaxFileBytes. Expected starts differ in form by reader, with a units message
// written as "#7: " rather than "7 ".
INSTANTIATE_TEST_SUITE_P(
    Files, BadStartupFile,
    ::testing::Values(BadFileCase{"SettingsWithADamagedField", Reader::Settings, Committed("damaged.cfg"),
                                  "13 Type mismatch"},
                      BadFileCase{"SettingsTooLarge", Reader::Settings,
                                  Sized(ConfigManager::MaxFileBytes + 1), "7 File too large"},
                      BadFileCase{"LanguageEmpty", Reader::Language, Committed("empty.lng"), "62 "},
                      BadFileCase{"LanguageCutShort", Reader::Language, Committed("cut.lng"), "62 "},
                      BadFileCase{"LanguageOnlyLineEnds", Reader::Language, Bytes("\r\n\r\n\r\n\r\n"), "62 "},
                      BadFileCase{"LanguageMillionBytesBeforeAMarker", Reader::Language,
                                  Bytes(QByteArray(1000000, 'x') + kPosition + "\r\n"), "13 "},
                      BadFileCase{"LanguageOf100MB", Reader::Language, Sized(100000000), "7 File too large"},
                      BadFileCase{"UnitsOf100MB", Reader::Units, Sized(100000000), "#7: File too large"},
                      BadFileCase{"UnitsWithALongTokenThatIsNoNumber", Reader::Units,
                                  Bytes("1X2Y" + QByteArray(500000, 'a') + "#"), "#13: "}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// A cut language file is told, and the texts before the cut stay on the windows.
TEST(BadStartupFiles, CutLanguageFileKeepsTheTextsBeforeTheCut) {
    // Reset runs before and after the test, so no text from an earlier test is taken for what the
    // cut file gave, and no later test sees the cut file's texts.
    LanguageManager::Reset();
    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
    ASSERT_TRUE(QFile::copy(BadFile(QStringLiteral("cut.lng")), folder.file(QStringLiteral("Lang_00.lng"))));
    LanguageManager::LoadLanguageFile();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("Lang_00.lng")))
        << boxes.shown[0].text.toStdString();
    // Texts that come before the cut are loaded, while MenuSettings, past the cut, stays empty.
    EXPECT_EQ(LangText()[Txt::File], QStringLiteral("File"));
    EXPECT_EQ(LangText()[Txt::MenuWindows], QStringLiteral("View"));
    EXPECT_EQ(LangText()[Txt::MenuSettings], QString());
    LanguageManager::Reset();
}

} // namespace
