// The texts of information blocks and the cells of report grids.
#include "core/General.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "link/DevScript.h"
#include "reports/ReportContent.h"

#include <algorithm>

using namespace ReportShared;

namespace ReportContent {

namespace {

// Text number n of the current language table.
QString Lang(int n) {
    return LanguageManager::LangText()[n];
}

QString ScanLabel() {
    return DevScript::ScanLabel();
}

// A whole number as text without blanks.
QString Whole(int n) {
    return QString::number(n);
}

// The separator character a locale's short date or time format puts between its fields.
// The first sign between a format's fields; a blank separates words (as in "d MMM yyyy"), not
// numbers, so a format with no other sign gives the fallback.
QChar FieldSeparator(const QString& format, QChar fallback) {
    // In "HH.mm" the dot is the first sign that is not a letter, blank or quote. In "d MMM yyyy"
    // none is found, so the fallback is returned. Quote marks are passed over because they only
    // mark literal text in a format.
    for (const QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\'')) return c;
    return fallback;
}

QString TwoDigits(int n) {
    // The number is padded with zeros to two places: 7 gives "07", while 123 stays "123".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Modes 3 to 6: item bit -> item number and title, in the order the items are appended.
struct InfoItem {
    int bit;
    int item;
    int title;
};
// Bits and items need not match. In ValueItems, bit 2 reads item 3 and bit 3 reads item 2. The
// percent items read the alarm row at the count item numbers plus 10 and reuse the count titles.
constexpr InfoItem ValueItems[] = {{0, 0, 32}, {1, 1, 33}, {2, 3, 335}, {3, 2, 334}};
constexpr InfoItem StatItems[] = {{1, 1, 184}, {2, 0, 185}, {0, 2, 186},
                                  {3, 3, 187}, {4, 4, 188}, {5, 5, 189}};
constexpr InfoItem CountItems[] = {{0, 0, 195}, {1, 1, 196}, {2, 3, 198},
                                   {3, 4, 199}, {4, 5, 200}, {5, 6, 325}};
constexpr InfoItem PercentItems[] = {{0, 10, 195}, {1, 11, 196}, {2, 13, 198}, {3, 14, 199}, {4, 15, 200}};

// The composition of one block: the text, its separator and the separator last appended.
struct Composer {
    const Report& rpt;
    Workspace& ws;
    const RptObject& r;
    const InfoInputs& in;
    bool titles;
    QString sep;
    QString text;
    QString tail;

    // Bit n of the block's Items word selects item n of the current mode.
    bool has(int bit) const { return (r.Items >> bit) & 1; }
    // An item is written as the optional "Title: " text, then the value, then the separator, which
    // is also recorded as the tail.
    void item(int title, const QString& value, const QString& itemSep) {
        if (titles) text += Lang(title) + QStringLiteral(": ");
        text += value + itemSep;
        tail = itemSep;
    }
    void pageNumber();
    void timeAndDate();
    void values(const InfoArray& array, int16_t index, const InfoItem* first, const InfoItem* last,
                const QString& unit);
    void source();
    void comments();
    void history();
};

// The shown page is RowFrom + page: RowFrom 1 on page 2 shows 3, and with bit 1 set it shows 3/10
// for 10 pages. The Roman numeral uses the page without RowFrom. Set bits are appended with
// nothing between them.
void Composer::pageNumber() {
    if (titles) text += Lang(Txt::PropPage) + QLatin1Char(' ');
    const float shown = static_cast<float>(r.RowFrom + in.page);
    if (has(0)) text += InvariantText(shown);
    if (has(1)) text += InvariantText(shown) + QLatin1Char('/') + InvariantText(in.pageCount);
    if (has(2)) text += General::RomanNumeral(in.page);
    if (has(3)) text += InvariantText(in.pageCount);
}

// Items are separated by three blanks. The separators inside a time and a date are taken from the
// locale's short formats, falling back to ':' and '/'.
void Composer::timeAndDate() {
    const QString blanks = QStringLiteral("   ");
    const QLocale& loc = in.locale;
    const QChar ts = FieldSeparator(loc.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    const QChar ds = FieldSeparator(loc.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
    const QTime t = in.now.time();
    const QDate d = in.now.date();
    const auto add = [this, &blanks](const QString& item) {
        text += item + blanks;
        tail = blanks;
    };
    const QString hm = TwoDigits(t.hour()) + ts + TwoDigits(t.minute());
    if (has(0)) add(hm);
    if (has(1)) add(hm + ts + TwoDigits(t.second()));
    if (has(2)) {
        // The hours 0 and 12 both show as 12 and hour 13 shows as 1, so 14:05 gives "02:05"
        // followed by the locale's PM text.
        const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        const QString designator = t.hour() < 12 ? loc.amText() : loc.pmText();
        add(TwoDigits(h12) + ts + TwoDigits(t.minute()) + QLatin1Char(' ') + designator);
    }
    const QString yy = TwoDigits(d.year() % 100);
    if (has(3)) add(TwoDigits(d.day()) + ds + TwoDigits(d.month()) + ds + yy);
    if (has(4)) add(TwoDigits(d.month()) + ds + TwoDigits(d.day()) + ds + yy);
    // QDate::dayOfWeek counts 1 to 7 from Monday, which is the numbering QLocale::dayName expects.
    if (has(5)) add(loc.dayName(d.dayOfWeek(), QLocale::LongFormat));
}

// Each selected item reads array[page][index][item] and appends the unit. The unit is "%" only for
// mode 6.
void Composer::values(const InfoArray& array, int16_t index, const InfoItem* first, const InfoItem* last,
                      const QString& unit) {
    for (const InfoItem* it = first; it != last; ++it)
        if (has(it->bit)) item(it->title, InvariantText(array[in.page][index][it->item]) + unit, sep);
}

void Composer::source() {
    using GridShared::FormatIndexName;
    const auto col = [](int n) { return FormatIndexName(n, true); };
    const auto row = [](int n) { return FormatIndexName(n, false); };
    const QString unknown = QStringLiteral("?");
    if (has(0)) item(Txt::File, r.SourceName, sep);
    if (has(1)) item(Txt::PropDate, r.SourceDate, sep);
    // A column or row below 1 names no cell and shows as "?".
    if (has(2)) item(Txt::PropFirstColumn, r.ColFrom < 1 ? unknown : col(r.ColFrom), sep);
    if (has(3)) item(Txt::PropFirstRow, r.RowFrom < 1 ? unknown : row(r.RowFrom), sep);
    // A block filled from a graph shows the scan label and its point range, for example "<label> -
    // 1,50". A block filled from cells shows "column,row - column,row". Any other block shows "?".
    if (has(4)) {
        QString range = unknown;
        // The block's own range: each block keeps the points it was filled from.
        if (r.Flags & FlagFromGraph)
            range =
                ScanLabel() + QStringLiteral(" - ") + Whole(r.RowFrom) + QLatin1Char(',') + Whole(r.RowTo);
        else if (r.RowFrom >= 1 && r.ColFrom >= 1)
            range = col(r.ColFrom) + QLatin1Char(',') + row(r.RowFrom) + QStringLiteral(" - ") +
                    col(r.ColTo) + QLatin1Char(',') + row(r.RowTo);
        item(Txt::PropRange, range, sep);
    }
}

// The walk covers each cell of the block's range, row by row, and appends the comment each cell
// points to.
void Composer::comments() {
    using namespace GridShared;
    if (r.RowFrom < 1 || r.ColFrom < 1) return;
    // A range of graph points names no cells of the data grid; a slot that no longer holds the
    // block's file would name the cells of another file.
    if (r.Flags & FlagFromGraph) return;
    FileSlot& fs = ws.slot(r.SrcTab);
    if (r.SrcTab >= SlotCount || !fs.FileInfo.InUse || fs.FileInfo.Name != r.SourceName) return;
    // Cells beyond the file's lines and positions hold no comment, so the walk stops at them.
    const int lastRow = std::min<int>(r.RowTo, fs.FileInfo.MaxLineLen);
    const int lastCol = std::min<int>(r.ColTo, fs.FileInfo.LineCount);
    int counter = 1;
    for (int i = r.RowFrom; i <= lastRow; ++i)
        for (int j = r.ColFrom; j <= lastCol; ++j) {
            // LocateCell fills ws.CurCell, whose CommentIdx is read on the next line, so this call
            // must come first.
            LocateCell(fs, j, i, false);
            const int16_t idx = ws.CurCell.CommentIdx;
            // A comment index outside 0 to MaxComments marks a cell without a comment.
            if (idx < 0 || idx > MaxComments) continue;
            QString comment = fs.Comments[idx];
            if (comment.isEmpty()) continue;
            // A comment starting with '-' is skipped when bit 0 is set. Otherwise it is shown
            // without the dash and without the blanks around it.
            if (comment.startsWith(QLatin1Char('-'))) {
                if (has(0)) continue;
                comment = comment.mid(1).trimmed();
            }
            // The counter advances only for comments actually shown, so the shown comments are
            // numbered 1, 2, 3 with no gaps.
            if (has(1)) text += Whole(counter) + QStringLiteral(" - ");
            if (has(2)) {
                // With bit 3 set, cells are named by their place in the file. Otherwise they are
                // named from 1 within the range, so the column at ColFrom + 2 is named as column
                // 3.
                const bool own = has(3);
                text += QLatin1Char('(') + FormatIndexName(own ? j : j - r.ColFrom + 1, true) +
                        QStringLiteral(", ") + FormatIndexName(own ? i : i - r.RowFrom + 1, false) +
                        QStringLiteral(") : ");
            }
            // Mode 8 returns without trimming, so this text ends with a separator.
            text += comment + sep;
            ++counter;
        }
}

void Composer::history() {
    // The history text replaces any user text. It starts with the history file name on a line of
    // its own.
    text = rpt.RptHistoryFile + QStringLiteral("\r\n");
    bool any = false;
    // The k >= 8 test limits the pairs read to 0 to 7. Pairs with an empty label are skipped, and
    // with titles on each pair is written as "Label:Value".
    for (int k = 0; k <= 16; ++k) {
        if (k >= 8 || !has(k)) continue;
        const GridShared::HistoryPair& pair = ws.HistoryPairs[k];
        if (pair.Label.isEmpty()) continue;
        text += (titles ? pair.Label + QLatin1Char(':') + pair.Value : pair.Value) + sep;
        any = true;
    }
    // The last separator is removed only when at least one pair was written, so the file line's
    // CRLF stays.
    if (any) text.chop(sep.size());
}

} // namespace

// The current time and the default locale are captured once, so every block composed with these
// inputs shows the same time.
InfoInputs CurrentInfoInputs(int16_t page, int16_t pageCount) {
    return {page, pageCount, QDateTime::currentDateTime(), QLocale()};
}

QString ComposeInfo(const Report& rpt, Workspace& ws, const RptObject& r, int16_t index,
                    const InfoInputs& in) {
    if (!r.Used) return QString();
    // Indices run from 0 to 20. An unused block or an index or page out of range gives an empty
    // text.
    if (index < 0 || index > 20 || in.page < 0 || in.page > MaxPage) return QString();
    // Stacked blocks put each item on a line of its own (CRLF); other blocks join items with " -
    // ".
    Composer c{rpt,
               ws,
               r,
               in,
               (r.Flags & FlagInfoTitles) != 0,
               (r.Flags & FlagInfoStacked) ? QStringLiteral("\r\n") : QStringLiteral(" - "),
               QString(),
               QString()};
    // The user text leads, followed by a separator recorded as the tail. A block with no selected
    // items is therefore trimmed back to the user text alone.
    if (!r.UserText.isEmpty()) {
        c.text = r.UserText + c.sep;
        c.tail = c.sep;
    }
    switch (r.Mode) {
    case 1:
        c.pageNumber();
        return c.text;
    case 2:
        c.timeAndDate();
        break;
    case 3:
        c.values(rpt.RptInfoVals, index, std::begin(ValueItems), std::end(ValueItems), QString());
        break;
    case 4:
        c.values(rpt.RptInfoStats, index, std::begin(StatItems), std::end(StatItems), QString());
        break;
    case 5:
        c.values(rpt.RptInfoAlarms, index, std::begin(CountItems), std::end(CountItems), QString());
        break;
    case 6:
        c.values(rpt.RptInfoAlarms, index, std::begin(PercentItems), std::end(PercentItems),
                 QStringLiteral("%"));
        break;
    case 7:
        c.source();
        break;
    case 8:
        c.comments();
        return c.text;
    case 9:
        c.history();
        return c.text;
    default:
        return c.text;
    }
    // Modes 2 to 7 drop the separator that ends the text.
    if (c.text.size() > 3 && !c.tail.isEmpty() && c.text.endsWith(c.tail)) c.text.chop(c.tail.size());
    return c.text;
}

std::optional<GridCells> ComposeGrid(const Report& rpt, RptObject& r, int16_t page, int16_t index,
                                     const QLocale& locale) {
    // Grids read from source tabs 0 to 4 and use indices 0 to 3.
    if (r.SrcTab >= 5 || index < 0 || index > 3 || page < 0 || page > MaxPage) return std::nullopt;
    // The range is limited to 101 rows and 31 columns, and the limit is written back into the
    // record itself.
    if (r.RowTo - r.RowFrom > 100) r.RowTo = static_cast<int16_t>(r.RowFrom + 100);
    if (r.ColTo - r.ColFrom > 30) r.ColTo = static_cast<int16_t>(r.ColFrom + 30);
    const int nr = r.RowTo - r.RowFrom + 1;
    const int nc = r.ColTo - r.ColFrom + 1;
    GridCells g;
    g.headers = (r.Flags & FlagGridHeaders) != 0;
    // An empty or reversed range returns a grid that has its headers flag but no rows or columns.
    if (nr < 1 || nc < 1) return g;
    // Headers take the first row and the first column. Their corner cell (0, 0) stays empty.
    const int shift = g.headers ? 1 : 0;
    g.rows = nr + shift;
    g.cols = nc + shift;
    g.texts.assign(static_cast<size_t>(g.rows) * g.cols, QString());
    const auto cell = [&g](int row, int col) -> QString& {
        return g.texts[static_cast<size_t>(row) * g.cols + col];
    };
    if (g.headers) {
        // With FlagCountFromOne, headers count from 1; otherwise they show the source rows and
        // columns, starting at RowFrom and ColFrom.
        const bool fromOne = (r.Flags & FlagCountFromOne) != 0;
        for (int k = 0; k < nr; ++k)
            cell(k + 1, 0) = GridShared::FormatIndexName(fromOne ? k + 1 : r.RowFrom + k, false);
        for (int k = 0; k < nc; ++k)
            cell(0, k + 1) = GridShared::FormatIndexName(fromOne ? k + 1 : r.ColFrom + k, true);
    }
    const QString scan = ScanLabel() + QStringLiteral(": ");
    const auto& values = rpt.RptGridData[page][index];
    // The grid data is indexed from 1 in both directions, which is why 1 is subtracted when
    // placing a cell.
    for (int row = 1; row <= nr; ++row)
        for (int col = 1; col <= nc; ++col) {
            const float v = values[row][col];
            QString& text = cell(row - 1 + shift, col - 1 + shift);
            // These texts mirror CellTextValue in ReportEdit. NoValueCell shows as "----". A value
            // at or above ScanCellBase shows the scan label and the value minus the base. A 0
            // stays an empty cell, and any other value is written in the given locale.
            if (v == NoValueCell)
                text = QStringLiteral("----");
            else if (v >= ScanCellBase)
                text = scan + InvariantText(v - ScanCellBase);
            else if (v != 0)
                text = LocaleText(v, locale);
        }
    return g;
}

} // namespace ReportContent
