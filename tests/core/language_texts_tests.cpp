// The English texts that come with the program cover every text number the program uses.
#include "TestSupport.h"
#include "core/LanguageManager.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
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

// Text numbers written as LangText[n] or LangText.at(n), or by their names (Txt::ConnectFailed),
// anywhere in the program's sources.
std::set<int> TextNumbersInSources() {
    static const QRegularExpression literal(R"(LangText(?:\s*\[\s*|\.at\(\s*)(\d+)\s*[\]\)])");
    static const QRegularExpression named(R"(\bTxt::(\w+))");
    const auto names = TextNames();
    std::set<int> numbers;
    QDirIterator it(QStringLiteral(TARNOVISTA_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString text = ReadSource(it.next());
        for (auto m = literal.globalMatch(text); m.hasNext();) numbers.insert(m.next().captured(1).toInt());
        for (auto m = named.globalMatch(text); m.hasNext();) {
            const QString name = m.next().captured(1);
            const auto found = names.find(name);
            EXPECT_TRUE(found != names.end()) << "Txt::" << name.toStdString() << " has no number";
            if (found != names.end()) numbers.insert(found->second);
        }
    }
    return numbers;
}

TEST(EnglishTexts, EveryTextNumberTheProgramUsesHasAText) {
    const auto texts = EnglishTexts();
    const auto used = TextNumbersInSources();
    EXPECT_FALSE(used.empty());
    for (int n : used) {
        const auto it = texts.find(n);
        EXPECT_TRUE(it != texts.end() && !it->second.isEmpty())
            << "text " << n << " is missing in Lang_00.lng";
    }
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

TEST(EnglishTexts, NamesTheLanguagesAndTheFallbackName) {
    const auto texts = EnglishTexts();
    EXPECT_EQ(texts.at(716), "English");
    for (int n = 716; n <= 721; ++n) EXPECT_FALSE(texts.at(n).isEmpty()) << n; // the instrument's six
    EXPECT_FALSE(texts.at(40).isEmpty());
}

} // namespace
