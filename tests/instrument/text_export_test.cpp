// What the text receiver makes of a print-out: the name line, the table of its rows, the text file
// and the printed pages.
#include "TestSupport.h"
#include "instrument/TextExport.h"
#include "platform/CodePage.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace TextExport;

// Returned whenever the print-out gives no usable name.
const QString Fallback = QStringLiteral("fallback");

QByteArray Golden(const char* name) {
    // EXPECT rather than ASSERT: a missing file fails the test but returns empty bytes, so the
    // caller goes on.
    QFile file(QStringLiteral(TARNOVISTA_SOURCE_DIR "/tests/instrument/golden/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A text of `length` characters of "x", with the given characters placed at 1-based positions.
QString Text(int length, std::initializer_list<std::pair<int, QChar>> placed) {
    // Positions are 1-based, so position 1 writes index 0.
    QString text(length, QLatin1Char('x'));
    for (const auto& [position, ch] : placed) text[position - 1] = ch;
    return text;
}

// A name line needs at least 80 characters, a d or D at positions 2 to 70, and a line feed at most
// 69 characters after it. The name is the ten characters after that line feed, with blanks
// removed, and start is the 1-based position after the feed: a feed at 139 gives 140, and one at
// 80 in an 80-character text gives 81 and an empty name.
TEST(TextExportNameLine, FollowsTheFirstDNearTheStart) {
    const QChar d = QLatin1Char('d');
    const QChar feed = QLatin1Char('\n');
    struct Case {
        const char* name;
        QString text;
        QString defaultName;
        int32_t start;
    };
    const Case cases[] = {
        {"70 characters are too few", Text(70, {{2, d}, {3, feed}}), Fallback, 0},
        {"a d at position 1 is not looked at", Text(80, {{1, d}, {5, feed}}), Fallback, 0},
        {"a capital D counts", Text(80, {{2, QLatin1Char('D')}, {3, feed}}), QStringLiteral("xxxxxxxxxx"), 4},
        {"no d among positions 2..70", Text(90, {{71, d}, {72, feed}}), Fallback, 0},
        {"line feed 69 after the d", Text(150, {{70, d}, {139, feed}}), QStringLiteral("xxxxxxxxxx"), 140},
        {"line feed 70 after the d", Text(150, {{70, d}, {140, feed}}), Fallback, 0},
        {"no line feed after the d", Text(150, {{70, d}}), Fallback, 0},
        {"line feed at the end", Text(80, {{70, d}, {80, feed}}), QString(), 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NameLine line = FindNameLine(c.text, Fallback);
        EXPECT_EQ(line.defaultName, c.defaultName);
        EXPECT_EQ(line.start, c.start);
    }
    // The ten characters include the blanks, which are then removed.
    const QString named =
        QStringLiteral("Printout of data\r\n  FILE0001X2\r\n") + QString(60, QLatin1Char('-'));
    // The ten characters after the line feed are "  FILE0001"; removing the two blanks leaves
    // "FILE0001".
    EXPECT_EQ(FindNameLine(named, Fallback).defaultName, QStringLiteral("FILE0001"));
}

// Slashes and leading dots become underscores, control characters are dropped, and a name with
// nothing left falls back.
TEST(TextExportNameLine, ProposedNameStaysABareSafeName) {
    struct Case {
        const char* name;
        QString given;
        QString proposed;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("FILE0001"), QStringLiteral("FILE0001")},
        {"climbs out of the folder", QStringLiteral("../../etc"), QStringLiteral("______etc")},
        {"absolute path", QStringLiteral("/tmp/x"), QStringLiteral("_tmp_x")},
        {"control characters",
         QStringLiteral("A\tB\x01"
                        "C\x7F"),
         QStringLiteral("ABC")},
        {"leading dots", QStringLiteral("..hidden"), QStringLiteral("__hidden")},
        {"nothing left", QStringLiteral("\t\r "), Fallback},
        {"empty", QString(), Fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProposedFileName(c.given, Fallback), c.proposed);
    }
}

TEST(TextExportTable, RowsFollowTheirRulesToTheGoldenFile) {
    const QString text = CodePage::ToUnicode(Golden("rows.txt"));
    const NameLine name = FindNameLine(text, Fallback);
    // CheckTable must find no reason to refuse before BuildTable is used on the same name start.
    ASSERT_EQ(CheckTable(text, name), TableRefusal::None);
    EXPECT_EQ(name.defaultName, QStringLiteral("FILE0001"));
    // The print-out comes in the instrument's code page; the table is written for the system's
    // programs, in its encoding (the golden file holds it as UTF-8).
    bool valid = false;
    // SystemText decodes the bytes in the system's encoding and reports through valid whether they
    // decoded cleanly.
    EXPECT_EQ(TestSupport::SystemText(TableFileBytes(BuildTable(text, name.start)), &valid),
              QString::fromUtf8(Golden("rows.csv")));
    EXPECT_TRUE(valid);
}

// Every case starts with a 100-character line after the name line; rows are quoted and their
// tokens joined by semicolons.
TEST(TextExportTable, LastCharacterEndsTheLastTokenWhateverItsLength) {
    const QString head =
        QStringLiteral("Printed data\r\nNAME\r\n") + QString(100, QLatin1Char('#')) + QStringLiteral("\r\n");
    struct Case {
        const char* name;
        QString tail;
        QString rows;
    };
    const Case cases[] = {
        {"one character", QStringLiteral("END Q"), QStringLiteral("\"  \";END\r\n\"Q\"\r\n")},
        {"two characters", QStringLiteral("END QR"), QStringLiteral("\"  \";END\r\n\"QR\"\r\n")},
        {"a lone token", QStringLiteral("Q"), QStringLiteral("\"Q\"\r\n")},
        {"a trailing blank leaves the row open", QStringLiteral("END "), QStringLiteral("\"  \";END;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = head + c.tail;
        const NameLine name = FindNameLine(text, Fallback);
        const QString rows = BuildTable(text, name.start);
        EXPECT_EQ(rows, QStringLiteral("\"NAME\"\r\n\"") + QString(100, QLatin1Char('#')) +
                            QStringLiteral("\"\r\n") + c.rows);
    }
}

TEST(TextExportTable, LimitIsInclusiveAndReachesTheEnd) {
    QString text = QStringLiteral("Printed data\r\nNAME\r\n");
    while (text.size() < MaxTableLength - 2) text += QStringLiteral("a ");
    text = text.left(MaxTableLength - 2) + QStringLiteral(" Z");
    ASSERT_EQ(text.size(), MaxTableLength);
    const NameLine name = FindNameLine(text, Fallback);
    ASSERT_EQ(CheckTable(text, name), TableRefusal::None);
    EXPECT_TRUE(BuildTable(text, name.start).endsWith(QStringLiteral("\r\n\"Z\"\r\n")));
    // One character over the limit is refused as too long; 200 characters without a d and line
    // feed are refused for lacking a name line.
    EXPECT_EQ(CheckTable(text + QLatin1Char('x'), name), TableRefusal::TooLong);
    EXPECT_EQ(
        CheckTable(QString(200, QLatin1Char('x')), FindNameLine(QString(200, QLatin1Char('x')), Fallback)),
        TableRefusal::NoNameLine);
}

TEST(TextExportFiles, TextFileIsTheTextAndALineBreakInTheSystemsEncoding) {
    const QString text = QStringLiteral("\r\n21,5 \u00B0C \u20AC\u00E9 K\u00FChlraum");
    bool valid = false;
    // The file holds the text followed by CRLF, and the characters outside ASCII have to survive
    // the round trip.
    EXPECT_EQ(TestSupport::SystemText(TextFileBytes(text), &valid), text + QStringLiteral("\r\n"));
    EXPECT_TRUE(valid);
}

TEST(TextExportPrint, LinesWrapAtBlanksOntoNewPages) {
    // One unit per character: a page 10 wide holds 10 characters, 3 lines high.
    const Measure measure = [](const QString& line) { return static_cast<double>(line.size()); };
    // "one two three four" wraps at the blank into "one two" and "three four". The empty line is
    // kept and opens page 2 as the fourth line. The word without blanks is cut at ten characters.
    const std::vector<QStringList> pages = PrintPages(
        QStringLiteral("one two three four\r\nshort\r\n\r\nabcdefghijklmno"), QSizeF(10, 3), 1, measure);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], QStringList({"one two", "three four", "short"}));
    EXPECT_EQ(pages[1], QStringList({"", "abcdefghij", "klmno"}));
}

} // namespace
