// Commands on the cells of a grid selection: unit conversion, the filter and the copy's text.
#include "core/General.h"
#include "core/LinkState.h"
#include "core/UnitManager.h"
#include "data/GridSelect.h"
#include "data/GridStats.h"
#include "data/GridView.h"
#include "platform/Basic.h"

#include <algorithm>

namespace GridShared {

namespace {
// The instrument's dates start at 1 January 2000 (date word 2176: day 1, month 1, year 0) at 00:00.
constexpr int32_t FirstDateWord = 2176;
// Three spaces take the place of an empty or struck cell in copied text.
const QString Blank = QStringLiteral("   ");

// An invalid date falls back to ZeroDate's date and an invalid time to midnight, so a partly
// filled window still compares. Everything is in UTC.
QDateTime windowEnd(const QDate& date, const QTime& time) {
    return QDateTime(date.isValid() ? date : ZeroDate().date(), time.isValid() ? time : QTime(0, 0), Qt::UTC);
}

// Keeps the low 16 bits of the value's long form; a value CLng cannot convert gives 0.
int32_t wordOf(float value) {
    return Basic::CLng(value).value_or(0) & 0xFFFF;
}

// Also rejects NoCell and any slot out of range, so it is checked before Cells is indexed.
bool inRange(FileSlot& fs, int32_t index) {
    return fs.Index < SlotCount && index >= 0 && index < static_cast<int32_t>(fs.Cells.size());
}

// Where the filter's walk begins: the row start of the block's first data line, so the dates of that
// line before the first selected cell are taken too.
int32_t walkStart(FileSlot& fs, int32_t firstSelected, int32_t firstLine) {
    const std::vector<CellRec>& cells = fs.Cells;
    int32_t from = firstSelected;
    while (from > 0 && KindOf(cells[static_cast<size_t>(from)]) != ItemRowStart) --from;
    const CellMap& map = CellMapOf(fs);
    if (firstLine >= 1 && firstLine < static_cast<int32_t>(map.lineStart.size())) {
        const int32_t start = map.lineStart[static_cast<size_t>(firstLine)];
        // The map's row start of the block's first line is used when it lies earlier in the
        // stream.
        if (start >= 0 && start < from) from = start;
    }
    return from;
}
} // namespace

// The date a cell holds until its line has met a date or time parameter: 30 December 1899 at
// midnight UTC.
QDateTime ZeroDate() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
}

void ConvertSelectionUnits(FileSlot& fs, int32_t pos1, int32_t line1, int32_t pos2, int32_t line2) {
    // The block goes to BlockCells with positions as grid rows and lines as grid columns.
    if (fs.Index >= SlotCount || pos2 < 1 || line2 < 1) return;
    const UnitManager::UnitTable& units = UnitManager::Units();
    const uint8_t target = UnitManager::CurUnit();
    if (target >= units.size()) return;
    for (const int32_t index : BlockCells(fs, pos1, line1, pos2, line2)) {
        CellRec& rec = fs.Cells[static_cast<size_t>(index)];
        // Only visible value records whose unit is in the table are converted; struck or hidden
        // values, markers and scans are left alone.
        if (KindOf(rec) != ItemValue || (rec.Flags & (MarkStruck | MarkHidden)) || rec.Unit >= units.size())
            continue;
        rec.Value = UnitManager::ConvertValue(units[rec.Unit], units[target], rec.Value);
        rec.Unit = target;
        // The file is marked changed for each converted cell, even when the number comes out the
        // same.
        MarkChanged(fs);
    }
}

void SetCellHidden(FileSlot& fs, int32_t index, bool hidden) {
    if (!inRange(fs, index)) return;
    int32_t& flags = fs.Cells[static_cast<size_t>(index)].Flags;
    const int32_t before = flags;
    flags = hidden ? flags | MarkHidden : flags & ~MarkHidden;
    // Only a real change of the hidden bit marks the file changed.
    if (flags != before) MarkChanged(fs);
}

bool FilterWindowBackwards(const FilterWindow& window) {
    // True when the window's end lies before its start, after the same fallbacks the filter uses.
    return windowEnd(window.DateTo, window.TimeTo) < windowEnd(window.DateFrom, window.TimeFrom);
}

void ApplyFilter(FileSlot& fs, int32_t pos1, int32_t line1, int32_t pos2, int32_t line2, int32_t filterFlags,
                 int32_t dateFlags, const FilterWindow& window) {
    if (fs.Index >= SlotCount || pos2 < 1 || line2 < 1) return;
    std::vector<int32_t> chosen = BlockCells(fs, pos1, line1, pos2, line2);
    // With nothing selected there is no walk and no flag changes.
    if (chosen.empty()) return;
    // The walk goes through the stream in its own order, whatever order the grid shows the cells in.
    std::sort(chosen.begin(), chosen.end());
    // The block's top-left grid cell gives the first data line, whose row start the walk may have
    // to begin at.
    const int32_t firstLine =
        CellMapOf(fs).LineOfGrid(std::max(std::min(line1, line2), 1), std::max(std::min(pos1, pos2), 1));
    const std::vector<CellRec>& cells = fs.Cells;

    // Only readings in the unit the grid colours by zone are filtered by zone: they meet the limits in it.
    const uint8_t instrumentUnit = GridView::ZoneUnit(fs);
    const ZoneLimits limits = CurrentZoneLimits(instrumentUnit);
    const QDateTime from = windowEnd(window.DateFrom, window.TimeFrom);
    const QDateTime to = windowEnd(window.DateTo, window.TimeTo);
    // Carried from line to line; the cell date starts again at every line.
    int32_t dateWord = FirstDateWord;
    int32_t timeWord = 0;
    int32_t alarmRun = 0;
    int32_t lastAlarm = NoCell;
    QDateTime cellDate = ZeroDate();
    size_t next = 0;
    // The walk ends once every chosen index has been met. Because chosen is sorted, one forward
    // pass meets them in order.
    for (int32_t i = walkStart(fs, chosen.front(), firstLine); next < chosen.size(); ++i) {
        const CellRec& rec = cells[static_cast<size_t>(i)];
        const int32_t kind = KindOf(rec);
        if (kind == ItemRowStart) {
            // A new line resets the cell date but keeps the date and time words, so a time
            // parameter alone on a later line combines with the earlier date.
            cellDate = ZeroDate();
            continue;
        }
        if (kind == ItemParam && (rec.Extra == TagDate || rec.Extra == TagTime)) {
            (rec.Extra == TagDate ? dateWord : timeWord) = wordOf(rec.Value);
            // The date word fills the high 16 bits and the time word the low ones. For example,
            // date 2176 and time 0 give 2176 x 65536 = 142606336.
            cellDate = General::PackedToDate(int64_t{dateWord} * 65536 + timeWord);
            continue;
        }
        // Records between chosen ones only update dates. A chosen record that is neither a value
        // nor a scan is counted off here but never filtered.
        if (chosen[next] != i) continue;
        ++next;
        if (kind != ItemValue && kind != ItemScan) continue;

        // Both date tests exclude the window's ends: a cell dated exactly at from or to is hidden
        // by neither.
        bool hide = ((dateFlags & FilterInside) && from < cellDate && cellDate < to) ||
                    ((dateFlags & FilterOutside) && (cellDate > to || cellDate < from)) ||
                    ((filterFlags & FilterScans) && kind == ItemScan);
        bool isolated = false;
        if (kind == ItemValue) {
            // ZoneEntry gives 0 for normal, 1 for a warning, 3 for a high alarm and 4 for a low
            // alarm.
            const int zone = ZoneEntry(rec.Value, limits);
            const bool alarm = zone == 3 || zone == 4;
            if (alarm) {
                ++alarmRun;
                lastAlarm = i;
            } else {
                // A single alarm followed by a non-alarm value counts as isolated. For example,
                // with normal, alarm, normal, at the second normal alarmRun is 1, so lastAlarm is
                // hidden when FilterIsolated is set. The run carries across lines.
                isolated = alarmRun == 1;
                alarmRun = 0;
            }
            hide = hide || ((filterFlags & FilterAlarms) && alarm) ||
                   ((filterFlags & FilterWarnings) && zone == 1) ||
                   ((filterFlags & FilterNormal) && zone == 0);
        }
        // Readings in another unit are never hidden, and SetCellHidden below then clears any
        // hidden bit they had.
        if (rec.Unit != instrumentUnit) hide = false;
        if ((filterFlags & FilterIsolated) && isolated && inRange(fs, lastAlarm) &&
            cells[static_cast<size_t>(lastAlarm)].Unit == instrumentUnit)
            SetCellHidden(fs, lastAlarm, true);
        // Every chosen value or scan gets its hidden bit set to the verdict, so a run with no
        // filter flags unhides the block.
        SetCellHidden(fs, i, hide);
    }
}

QString SelectionClipboardText(FileSlot& fs, int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                               const std::function<QString(int32_t row, int32_t col)>& shownText) {
    // Negative corners clip to 0, not 1, so row and column 0 are copied. Their text comes only
    // from shownText, because Find never returns a record for index 0.
    const auto [top, bottom] = std::minmax(std::max(row1, 0), std::max(row2, 0));
    const auto [left, right] = std::minmax(std::max(col1, 0), std::max(col2, 0));
    static const CellMap none;
    const CellMap& map = fs.Index < SlotCount ? CellMapOf(fs) : none;
    QString text;
    for (int32_t row = top; row <= bottom; ++row) {
        for (int32_t col = left; col <= right; ++col) {
            // Cells are separated by tabs and each row ends with CRLF.
            if (col > left) text += QLatin1Char('\t');
            const QString shown = shownText(row, col);
            const int32_t index = map.AtGrid(col, row);
            const bool struck =
                inRange(fs, index) && (fs.Cells[static_cast<size_t>(index)].Flags & MarkStruck);
            // Empty or struck cells become Blank; a cell with no record keeps its shown text.
            text += shown.isEmpty() || struck ? Blank : shown;
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace GridShared
