// The English texts that come with the program cover every text number the program uses.
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>

namespace {

std::map<int, QString> EnglishTexts() {
    QFile file(TestSupport::SourceDataDir() + "/Lang_00.lng");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const auto parse = LanguageManager::ParseLanguageBytes(file.readAll());
    EXPECT_TRUE(parse.ok) << parse.errorDescription.toStdString();
    std::map<int, QString> texts;
    for (const auto& t : parse.texts) texts[t.index] = t.text;
    return texts;
}

QString ReadSource(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text names of core/TextNumbers.h and their numbers.
std::map<QString, int> TextNames() {
    static const QRegularExpression name(R"(inline\s+constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;)");
    std::map<QString, int> names;
    const QString header = ReadSource(QStringLiteral(TARNOVISTA_SOURCE_DIR "/src/core/TextNumbers.h"));
    for (auto m = name.globalMatch(header); m.hasNext();) {
        const auto match = m.next();
        names[match.captured(1)] = match.captured(2).toInt();
    }
    return names;
}

// The program's sources without their comments, one entry a file (path relative to src/).
std::map<QString, QString> Sources() {
    std::map<QString, QString> sources;
    const QDir root(QStringLiteral(TARNOVISTA_SOURCE_DIR "/src"));
    QDirIterator it(root.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        // Comments go; string and character literals stay whole (a "//" inside one is no comment).
        QString code;
        for (qsizetype i = 0; i < text.size();) {
            const QChar c = text[i];
            if (text.mid(i, 2) == QStringLiteral("//")) {
                const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
                i = end < 0 ? text.size() : end;
            } else if (text.mid(i, 2) == QStringLiteral("/*")) {
                const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
                for (qsizetype k = i; k < (end < 0 ? text.size() : end); ++k)
                    if (text[k] == QLatin1Char('\n')) code += QLatin1Char('\n'); // keeps the line numbers
                i = end < 0 ? text.size() : end + 2;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                qsizetype k = i + 1;
                while (k < text.size() && text[k] != c && text[k] != QLatin1Char('\n'))
                    k += text[k] == QLatin1Char('\\') ? 2 : 1;
                code += text.mid(i, k + 1 - i);
                i = k + 1;
            } else {
                code += c;
                ++i;
            }
        }
        sources[root.relativeFilePath(it.filePath())] = code;
    }
    return sources;
}

// Text numbers the sources use: LangText[n] and its local names t[n] and text[n], the rows of the
// window text tables ({control, Caption, n}), the named text constants, the notices by number and
// the texts filled in with values.
std::set<int> TextNumbersInSources() {
    static const QRegularExpression uses[] = {
        QRegularExpression(R"re(\b(?:LangText|t|text)(?:\s*\[\s*|\.at\(\s*)(\d+)\s*[\]\)])re"),
        QRegularExpression(R"re(\b(?:Caption|ToolTip)\w*,\s*(\d+)\s*\})re"),
        QRegularExpression(
            R"re(\bconstexpr\s+(?:int|int16_t|int32_t|size_t)\s+\w*Text\w*\s*=\s*(\d+)\s*;)re"),
        QRegularExpression(R"re(\bnotice\([^;]*,\s*(\d+)\)\s*;)re"),
        QRegularExpression(R"re(\b\w*Text\s*=\s*(\d+)\s*;)re"),
        QRegularExpression(R"re(\bTextWith\(\s*(\d+)\s*,)re"),
    };
    static const QRegularExpression named(R"re(\bTxt::(\w+))re");
    const auto names = TextNames();
    std::set<int> numbers;
    for (const auto& [file, code] : Sources()) {
        for (auto m = named.globalMatch(code); m.hasNext();) {
            const QString name = m.next().captured(1);
            const auto found = names.find(name);
            EXPECT_TRUE(found != names.end()) << "Txt::" << name.toStdString() << " has no number";
            if (found != names.end()) numbers.insert(found->second);
        }
        for (const auto& use : uses)
            for (auto m = use.globalMatch(code); m.hasNext();) {
                const int n = m.next().captured(1).toInt();
                if (n <= 1000) numbers.insert(n);
            }
    }
    return numbers;
}

TEST(EnglishTexts, EveryTextNumberTheProgramUsesHasAText) {
    const auto texts = EnglishTexts();
    const auto used = TextNumbersInSources();
    // The program shows some four hundred texts: far fewer found means the sources name their
    // texts in a way the patterns above no longer see, and they need to follow.
    EXPECT_GT(used.size(), 350u);
    for (int n : used) {
        const auto it = texts.find(n);
        EXPECT_TRUE(it != texts.end() && !it->second.isEmpty())
            << "text " << n << " is missing in Lang_00.lng";
    }
}

// Literals that read like words but are no text for the user: names of fonts, of files and of
// controls, date patterns, markers of the files' formats, texts the instrument's data replaces.
struct Allowed {
    const char* file; // relative to src/; nullptr: any file
    const char* literal;
};
constexpr Allowed AllowedLiterals[] = {
    {nullptr, "Arial"},
    {nullptr, "Verdana"},
    {nullptr, "Tahoma"},
    {nullptr, "Times New Roman"},
    {nullptr, "Courier"},
    {nullptr, "Tarnovista"}, // the program's name
    {"mainwindow/frmAbout.cpp", ": Tarnovista "},
    {"mainwindow/MDIMain.cpp", "  Klv Tarnovista"},
    {"mainwindow/MainCommands.cpp", "Tarnovista_"}, // the manual's file name
    // The settings are read before any text: their box keeps its fixed title and run-time errors.
    {"core/ConfigManager.cpp", "Error: Get Config"},
    // What a message shows when the language file lacks its text: no message is ever blank.
    {"core/MessageRequest.cpp", "The language file holds no text for this message."},
    {"core/ConfigManager.cpp", "Overflow"},
    {"core/ConfigManager.cpp", "File too large (more than %1 bytes)"},
    {"core/ConfigManager.cpp", "Subscript out of range (more than %1 fields)"},
    {"core/ConfigManager.cpp", "Type mismatch"},
    {"core/ConfigManager.cpp", "Path/File access error"},
    {"graphs/GraphShared_draw.cpp", "Grph_"},
    {"reports/ReportFile_write.cpp", "Unit"}, // a key of the report file
    {"reports/ReportFile_write.cpp", "Pasted%1.bmp"},
    {"tools/frmTools_pages.cpp", "Command1"}, // hidden test buttons of the panel
    {"tools/frmTools_pages.cpp", "Command2"},
    // The lab display's placeholders, replaced by the instrument's own unit and parameter names.
    {"instrument/frmLabMode.cpp", "Unit"},
    {"instrument/frmLabMode.cpp", "Parameter"},
    // The line under the USB time-out box: the link's counters and the last reports, for service.
    {"link/MyUSB_Lib.cpp", "ToDevPtr: $"},
    {"link/MyUSB_Lib.cpp", " - FromDevPtr: $"},
    {"link/MyUSB_Lib.cpp", " - ToDevSize: "},
    {"link/MyUSB_Lib.cpp", " - FromDevSize: "},
    {"link/MyUSB_Lib.cpp", "Cmd: "},
    {"link/MyUSB_Lib.cpp", "MsgCode: "},
    {"platform/HidApiBackend.cpp", "libhidapi-hidraw.so.0"}, // the library loaded at the first search
};

// Whole files whose words are no text for the user: the language loader runs before any text is
// loaded and tells its failures as run-time errors (number and description), as the units loader
// does; the service and developer windows (and the two settings windows no menu shows) are for the
// maker's technicians; the serial port's own failure descriptions; the programs that write the
// manual and the tool-bar pictures at build time.
constexpr const char* AllowedFiles[] = {
    "core/LanguageManager.cpp",
    "core/UnitManager.cpp",
    "instrument/Form1.cpp",
    "instrument/frmDebug.cpp",
    "instrument/frmFactoryConfig.cpp",
    "instrument/ConsoleDumps.cpp",
    "instrument/frmConfigDev.cpp",
    "instrument/frmConfigLab.cpp",
    "platform/SerialPortControl.cpp",
    "app/manualgen.cpp",
    "app/toolpictures.cpp",
};

// A literal that reads as words: a capitalised word, or two words with a blank or a mark between
// them; not a style sheet (a "property: value;", a rule in braces, a border), a date or time
// pattern or a file name.
bool ReadsAsText(const QString& literal) {
    static const QRegularExpression capitalised(R"re(^[A-Z][a-z]{2,})re");
    static const QRegularExpression words(R"re([A-Za-z]{2,}[ ,.:;!?']+[A-Za-z]{2,})re");
    static const QRegularExpression style(R"re(\{|[a-z-]+:\s*[^;]*;|^\s*[a-z-]+:|\b\d+px\b)re");
    static const QRegularExpression pattern(R"re(^[dMyHhmsz:./ -]+$)re");
    static const QRegularExpression fileName(R"re(^/?[\w%-]+\.[A-Za-z0-9]{2,4}$)re");
    if (style.match(literal).hasMatch() || pattern.match(literal).hasMatch() ||
        fileName.match(literal).hasMatch())
        return false;
    return capitalised.match(literal).hasMatch() || words.match(literal).hasMatch();
}

// The string literals of a line of code, without their quotes (escapes left as written).
QStringList StringLiterals(const QString& line) {
    QStringList found;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar quote = line[i];
        if (quote != QLatin1Char('"') && quote != QLatin1Char('\'')) continue;
        qsizetype k = i + 1;
        while (k < line.size() && line[k] != quote) k += line[k] == QLatin1Char('\\') ? 2 : 1;
        if (quote == QLatin1Char('"')) found.append(line.mid(i + 1, k - i - 1));
        i = k;
    }
    return found;
}

TEST(EnglishTexts, NoTextForTheUserIsWrittenInTheSources) {
    static const QRegularExpression skipped(
        R"re(^\s*#\s*include|static_assert|\bq(?:Debug|Info|Warning|Critical)\b|fprintf|std::c(?:err|out))re");
    int files = 0;
    for (const auto& source : Sources()) {
        // Named copies: lambdas take no structured binding in every compiler CI builds with.
        const QString& name = source.first;
        const QString& code = source.second;
        ++files;
        if (std::find_if(std::begin(AllowedFiles), std::end(AllowedFiles),
                         [&](const char* f) { return name == QLatin1String(f); }) != std::end(AllowedFiles))
            continue;
        const QStringList lines = code.split(QLatin1Char('\n'));
        for (qsizetype n = 0; n < lines.size(); ++n) {
            if (skipped.match(lines[n]).hasMatch()) continue;
            for (const QString& text : StringLiterals(lines[n])) {
                if (!ReadsAsText(text)) continue;
                const bool allowed = std::any_of(std::begin(AllowedLiterals), std::end(AllowedLiterals),
                                                 [&](const Allowed& a) {
                                                     return (!a.file || name == QLatin1String(a.file)) &&
                                                            text == QString::fromUtf8(a.literal);
                                                 });
                EXPECT_TRUE(allowed) << name.toStdString() << ":" << n + 1 << ": \"" << text.toStdString()
                                     << "\" is a text for the user: give it a number in Lang_00.lng";
            }
        }
    }
    EXPECT_GT(files, 100);
}

TEST(EnglishTexts, MarkersFilledWithValues) {
    struct Case {
        const char* text;
        const char* filled;
    };
    const Case cases[] = {
        {"Cell %1, %2 of %3", "Cell B, 7 of run %2"}, // a value's own marker stays as it is
        {"%3 before %1", "run %2 before B"},
        {"no markers", "no markers"},
        {"%4 has no value; 100%", " has no value; 100%"},
        {"", ""},
    };
    for (const Case& c : cases) {
        LanguageManager::LangText[Txt::FindCellPicture] = QString::fromLatin1(c.text);
        EXPECT_EQ(LanguageManager::TextWith(Txt::FindCellPicture, {"B", "7", "run %2"}),
                  QString::fromLatin1(c.filled))
            << c.text;
    }
    EXPECT_EQ(LanguageManager::TextWith(static_cast<int>(LanguageManager::LangText.size()), {"B"}),
              QString());
}

TEST(EnglishTexts, EveryTextNameNamesAText) {
    const auto texts = EnglishTexts();
    const auto names = TextNames();
    EXPECT_GT(names.size(), 400u);
    for (const auto& [name, n] : names) {
        const auto it = texts.find(n);
        EXPECT_TRUE(it != texts.end() && !it->second.isEmpty())
            << "Txt::" << name.toStdString() << " (" << n << ") has no text in Lang_00.lng";
    }
}

// A menu entry says what its command does: the data window's tab menu saves and restores the
// layout of the panes, it opens or saves no file.
TEST(EnglishTexts, MenuEntriesNameWhatTheyDo) {
    const auto texts = EnglishTexts();
    const std::pair<int, const char*> cases[] = {
        {Txt::GridSaveLayout, "Save layout"},
        {Txt::GridRestoreLayout, "Restore layout"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(texts.at(number), QString::fromLatin1(text)) << number;
}

TEST(EnglishTexts, NamesTheLanguagesAndTheFallbackName) {
    const auto texts = EnglishTexts();
    EXPECT_EQ(texts.at(716), "English");
    for (int n = 716; n <= 721; ++n) EXPECT_FALSE(texts.at(n).isEmpty()) << n; // the instrument's six
    EXPECT_FALSE(texts.at(40).isEmpty());
}

} // namespace
