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

// Text numbers written as LangText[n] or LangText.at(n) anywhere in the program's sources.
std::set<int> TextNumbersInSources() {
    static const QRegularExpression use(R"(LangText(?:\s*\[\s*|\.at\(\s*)(\d+)\s*[\]\)])");
    std::set<int> numbers;
    QDirIterator it(QStringLiteral(TARNOVISTA_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = use.globalMatch(text); m.hasNext();) numbers.insert(m.next().captured(1).toInt());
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

TEST(EnglishTexts, NamesTheLanguagesAndTheFallbackName) {
    const auto texts = EnglishTexts();
    EXPECT_EQ(texts.at(716), "English");
    for (int n = 716; n <= 721; ++n) EXPECT_FALSE(texts.at(n).isEmpty()) << n; // the instrument's six
    EXPECT_FALSE(texts.at(40).isEmpty());
}

} // namespace
