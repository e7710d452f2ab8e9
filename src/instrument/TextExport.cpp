/*
 * Prepares received instrument text for saving and printing. FindNameLine gives a 1-based name
 * line start that CheckTable and BuildTable use, and BuildTable turns the rest into rows of
 * quoted, semicolon-separated tokens. Both file forms gain a final CR LF before conversion to the
 * system code page. PrintPages wraps and paginates with the caller's width measure, and
 * WithLossMarks inserts a marker line at each loss, recording spans that WithoutMarks later cuts
 * out.
 */
#include "instrument/TextExport.h"

#include "core/General.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"

#include <QRegularExpression>
#include <algorithm>

namespace TextExport {

namespace {

constexpr QChar Blank = QLatin1Char(' ');
constexpr QChar Cr = QLatin1Char('\r');
const QString LineBreak = QStringLiteral("\r\n");

// Capped two below INT32_MAX so that 1-based positions, and BuildTable's steps of 2 over CR LF,
// cannot overflow int32.
int32_t Length(const QString& text) {
    return static_cast<int32_t>(std::min<qsizetype>(text.size(), INT32_MAX - 2));
}

} // namespace

// Example: a 'D' at position 5 with the next line feed at index 20 (16 characters on, within 69)
// gives start 22, and the name is the following ten characters, trimmed. Position 1 is never
// searched.
NameLine FindNameLine(const QString& text, const QString& fallback) {
    const int32_t length = Length(text);
    if (length <= 70) return {fallback, 0};
    int32_t d = 0;
    for (int32_t p = 2; p <= 70 && d == 0; ++p)
        if (text[p - 1] == QLatin1Char('d') || text[p - 1] == QLatin1Char('D')) d = p;
    if (d == 0) return {fallback, 0};
    const qsizetype feed = text.indexOf(QLatin1Char('\n'), d); // 0-based index d is position d + 1
    if (feed < 0 || feed + 1 - d > 69) return {fallback, 0};
    const auto start = static_cast<int32_t>(feed + 2);
    return {Basic::TrimBlanks(text.mid(start - 1, 10)), start};
}

QString ProposedFileName(const QString& defaultName, const QString& fallback) {
    // Drops characters below 0x20, 0x7F and 0x80-0x9F. A name left empty after trimming and
    // removing leading dots takes the fallback.
    QString name;
    for (QChar ch : defaultName)
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F && !(ch.unicode() >= 0x80 && ch.unicode() < 0xA0))
            name += ch;
    // Separators and dots become underscores, so the name stays one bare name in the folder chosen.
    name = Basic::TrimBlanks(General::SafeFileName(name));
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    return name.isEmpty() ? fallback : name;
}

QByteArray TextFileBytes(const QString& text) {
    return CodePage::ToSystemEncoding(text + LineBreak);
}

TableRefusal CheckTable(const QString& text, const NameLine& name) {
    // A missing name line is reported before the length is checked.
    if (name.start == 0) return TableRefusal::NoNameLine;
    if (text.size() > MaxTableLength) return TableRefusal::TooLong;
    return TableRefusal::None;
}

QString BuildTable(const QString& text, int32_t nameLineStart) {
    const int32_t length = Length(text);
    // A look beyond the end of the text finds no character.
    const auto at = [&](int32_t p) { return p >= 1 && p <= length ? text[p - 1] : QChar(); };
    const auto within = [&](int32_t p) { return p >= 1 && p <= length; };

    QString out;
    const qsizetype cr =
        nameLineStart >= 1 && nameLineStart <= length ? text.indexOf(Cr, nameLineStart - 1) : -1;
    // With no carriage return after the name line, the name runs to the end of the text and no
    // rows follow.
    const int32_t nameEnd = cr < 0 ? length + 1 : static_cast<int32_t>(cr + 1);
    out += QLatin1Char('"') + text.mid(nameLineStart - 1, std::max(0, nameEnd - nameLineStart)) +
           QLatin1Char('"') + LineBreak;
    // The next line begins after the carriage return and its line feed.
    int32_t a = cr < 0 ? length + 1 : nameEnd + 2;

    QString token;
    bool rowOpen = false;
    // Trace: the line A B C becomes the row "  ";A;B followed by the line "C", while a line
    // holding one token becomes that token in quotes alone.
    while (a <= length) {
        // A token runs to the next blank or carriage return; the first character is always taken.
        do {
            if (within(a)) token += at(a);
            ++a;
        } while (within(a) && at(a) != Blank && at(a) != Cr);
        const QString trimmed = Basic::TrimBlanks(token);
        if (at(a) == Blank) {
            // A blank separates tokens of a row; blanks alone wait for the next pass.
            if (!trimmed.isEmpty()) {
                if (!rowOpen) out += QStringLiteral("\"  \";");
                out += trimmed + QLatin1Char(';');
                token.clear();
                rowOpen = true;
                ++a;
                // A blank directly before a line break skips the CR LF, so the row stays open and
                // continues with the next line's tokens.
                if (at(a) == Cr) a += 2;
            }
        } else {
            // A carriage return, or the end of the text, ends the row with its last token.
            if (!trimmed.isEmpty()) {
                if (rowOpen) out.replace(out.size() - 1, 1, LineBreak);
                out += QLatin1Char('"') + trimmed + QLatin1Char('"') + LineBreak;
                token.clear();
                rowOpen = false;
            }
            a += 2;
        }
    }
    return out;
}

QByteArray TableFileBytes(const QString& table) {
    return CodePage::ToSystemEncoding(table + LineBreak);
}

std::vector<QStringList> PrintPages(const QString& text, QSizeF page, double lineHeight,
                                    const Measure& measure) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString& line : (text + LineBreak).split(lineEnd)) {
        // Wrapped at blanks; a word wider than the page is cut where it no longer fits.
        QString rest = line;
        // The do loop appends even an empty line, so blank lines keep their place on the page.
        do {
            qsizetype fit = rest.size();
            // fit > 1 keeps at least one character per line, so the loop ends. Example: "ab cd"
            // too wide is cut at the blank to "ab", and the rest " cd" loses its leading blank.
            while (fit > 1 && measure(rest.left(fit)) > page.width()) {
                const qsizetype blank = rest.lastIndexOf(Blank, fit - 1);
                fit = blank > 0 ? blank : fit - 1;
            }
            lines.append(rest.left(fit));
            rest = rest.mid(fit);
            if (rest.startsWith(Blank) && !lines.back().isEmpty()) rest.remove(0, 1);
        } while (!rest.isEmpty());
    }
    lines.removeLast(); // the final line break starts no line of its own
    std::vector<QStringList> pages(1);
    const auto perPage =
        std::max<qsizetype>(1, static_cast<qsizetype>(page.height() / std::max(lineHeight, 1e-9)));
    for (const QString& line : lines) {
        if (pages.back().size() >= perPage) pages.emplace_back();
        pages.back().append(line);
    }
    return pages;
}

QString WithLossMarks(const QString& received, const Losses& losses,
                      const std::function<QString(const Loss&)>& mark, qsizetype offset,
                      std::vector<Span>& marks) {
    if (losses.empty()) return received;
    QString out;
    qsizetype from = 0;
    for (const Loss& loss : losses) {
        // Each loss is clamped between the previous position and the text's end, so losses out of
        // order, or beyond the end, land at the running position.
        const qsizetype to = std::clamp<qsizetype>(loss.at, from, received.size());
        out += QStringView(received).sliced(from, to - from);
        const QString line = QStringLiteral("\r\n") + mark(loss) + QStringLiteral("\r\n");
        // Example: "abcdef" with a loss at 3 marked X gives abc CR LF X CR LF def and appends the
        // span (offset + 3, 5). Spans are added to, never cleared.
        marks.push_back({offset + out.size(), line.size()});
        out += line;
        from = to;
    }
    out += QStringView(received).sliced(from);
    return out;
}

QString WithoutMarks(const QString& text, const std::vector<Span>& marks) {
    const auto endsLine = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    QString out;
    qsizetype from = 0;
    for (const Span& mark : marks) {
        const qsizetype start = std::clamp<qsizetype>(mark.start, from, text.size());
        const qsizetype end = std::clamp<qsizetype>(mark.start + mark.length, start, text.size());
        out += QStringView(text).sliced(from, start - from);
        // Where cutting a mark would join two characters that end no line, a CR LF takes its
        // place, so the example above comes back as abc CR LF def.
        if (!out.isEmpty() && end < text.size() && !endsLine(out.back()) && !endsLine(text.at(end)))
            out += QStringLiteral("\r\n");
        from = end;
    }
    out += QStringView(text).sliced(from);
    return out;
}

} // namespace TextExport
