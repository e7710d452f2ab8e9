#pragma once
// What the text receiver makes of a received print-out: the name line that names it, the text file,
// the semicolon-separated table and the printed pages. Values in, values out; the window only asks
// for the file or the printer and shows what failed.
//
// Positions are counted from 1, as the print-out's rules are written; a line ends with a carriage
// return and a line feed.
#include "link/TextReception.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace TextExport {

// Shorter texts are not saved or printed, and a table needs a longer one still.
constexpr int32_t MinSaveLength = 51;
constexpr int32_t MinTableLength = 101;
// The longest text the table export takes.
constexpr int32_t MaxTableLength = 32767;

struct NameLine {
    // The name proposed for the files: the first 10 characters of the name line without their
    // surrounding blanks, or the fallback when the text has no name line.
    QString defaultName;
    // Where the name line begins (1-based; one past the end when the line feed is the last
    // character), 0 when there is none.
    int32_t start = 0;
};

// The name line: the line after the first line feed within 69 characters after the first "d" (of
// either case) among positions 2..70, in a text of more than 70 characters.
NameLine FindNameLine(const QString& text, const QString& fallback);

// The name proposed in the save dialogs: a bare file name made safe (no folder separators, no
// control characters, no leading dots); the fallback when nothing is left of it.
QString ProposedFileName(const QString& defaultName, const QString& fallback);

// The endings a saved text and an exported table take when the name has none and the type chosen
// names none.
inline constexpr QLatin1String TextEnding("txt");
inline constexpr QLatin1String TableEnding("csv");

// The bytes of the text file: the text and a line break, in the system's encoding.
QByteArray TextFileBytes(const QString& text);

// Why a table cannot be made of a text.
enum class TableRefusal { None, NoNameLine, TooLong };
TableRefusal CheckTable(const QString& text, const NameLine& name);

// The table text without its final line break: the name line in double quotes, then every row of
// blank-separated tokens of the lines after it. Only for a text CheckTable accepts.
QString BuildTable(const QString& text, int32_t nameLineStart);
// The bytes of the table file: the table and a line break, in the system's encoding.
QByteArray TableFileBytes(const QString& table);

// A stretch of a text, counted from 0: where it starts and how long it is.
struct Span {
    qsizetype start = 0;
    qsizetype length = 0;
};

// A place where received bytes were lost: just before received[at], count of them, and why.
using Loss = TextReception::Loss;
using Losses = std::vector<Loss>;
// Received text with the places where bytes were lost marked: before each loss (ascending) a line
// of its own is put, "\r\n", mark(loss), "\r\n", so that nothing lost is hidden and no line is
// joined from text of two places. The marks' spans, moved on by `offset`, are added to `marks`.
QString WithLossMarks(const QString& received, const Losses& losses,
                      const std::function<QString(const Loss&)>& mark, qsizetype offset,
                      std::vector<Span>& marks);
// The text without its loss marks (ascending spans): each gives way to a line break where the
// text on its two sides would otherwise run on in one line, so the table takes no mark for a row
// and joins no two places into one.
QString WithoutMarks(const QString& text, const std::vector<Span>& marks);

// The printed text as pages of lines: each line of the text (the text and a final line break)
// wrapped at blanks to the width, a word longer than the width cut; a new page when the next line
// would pass the height. measure gives a line's width, lineHeight the distance of two lines, in the
// units of the page size.
using Measure = std::function<double(const QString&)>;
std::vector<QStringList> PrintPages(const QString& text, QSizeF page, double lineHeight,
                                    const Measure& measure);

} // namespace TextExport
