#pragma once
// Commands on the cells of a grid selection: converting their values into the display unit, hiding
// them by filter, and the text a copy of the selection puts on the clipboard.
//
// A selection is given as the grid gives it (Row, Col, RowSel, ColSel, corners in any order, grid rows
// and columns whichever way the grid is laid out) and is resolved through the slot's cell map
// (BlockCells), so each command acts on exactly the records the user sees selected.
#include "data/GridShared.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>

namespace GridShared {

// Converts the selected value records that are not struck out into the display unit CurUnit;
// records already in it are converted as well, so they take the conversion's rounding. Parameters,
// markers, scans, empty and hidden cells never change; nothing happens when pos2 or line2 is below 1.
void ConvertSelectionUnits(FileSlot& fs, int32_t pos1, int32_t line1, int32_t pos2, int32_t line2);

// The date a cell has before the first date or time record of its line: day 0 of the calendar the
// instrument's dates are counted against.
QDateTime ZeroDate();
// The date window of the filter, kept by the tools panel's filter tab from its pickers: it runs from
// DateFrom + TimeFrom to DateTo + TimeTo. It starts with every end at ZeroDate.
struct FilterWindow {
    QDate DateFrom = ZeroDate().date();
    QDate DateTo = ZeroDate().date();
    QTime TimeFrom = QTime(0, 0);
    QTime TimeTo = QTime(0, 0);
};
// Whether the window ends before it starts: it then holds no moment.
bool FilterWindowBackwards(const FilterWindow& window);

// Filter choices (filterFlags).
constexpr int32_t FilterAlarms = 0x8000;   // hide alarm values
constexpr int32_t FilterIsolated = 0x4000; // hide an alarm value that stands alone between others
constexpr int32_t FilterNormal = 0x2000;   // hide normal values
constexpr int32_t FilterWarnings = 0x1000; // hide warning values
constexpr int32_t FilterScans = 0x800;     // hide scan cells
// Date choices (dateFlags).
constexpr int32_t FilterInside = 0x400;  // hide cells dated strictly inside the window
constexpr int32_t FilterOutside = 0x200; // hide cells dated strictly before or after it

// Decides the hidden mark of every selected value and scan cell: by alarm zone, by the cell's date
// against the filter window and, for scans, by kind. A cell's date is built from the date and time
// records met in its own line before it (the words carried from line to line of the block, from
// 1 January 2000, 00:00); before the first of them in its line it is ZeroDate. With FilterIsolated,
// a run of exactly one alarm value is hidden when the next value outside the alarms closes it; that
// rule never shows a cell. A cell in another unit than the instrument's OneUnit is
// never hidden; hidden cells are not in the selection and stay hidden. Only the marks change.
void ApplyFilter(FileSlot& fs, int32_t pos1, int32_t line1, int32_t pos2, int32_t line2, int32_t filterFlags,
                 int32_t dateFlags, const FilterWindow& window);
// Sets (hidden) or clears the hidden mark of record `index` of the slot; an index outside the stream
// changes nothing.
void SetCellHidden(FileSlot& fs, int32_t index, bool hidden);

// The clipboard text of a block of grid cells between two corners in any order: one line per grid row
// from the top, fields by column from the left, a TAB between fields and CR LF after every line. A
// field is the text the grid shows (shownText(row, col)), or three blanks for an empty cell and for a
// cell whose record is struck out. Label cells take part only where the block includes them.
QString SelectionClipboardText(FileSlot& fs, int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                               const std::function<QString(int32_t row, int32_t col)>& shownText);

} // namespace GridShared
