#pragma once
// The arithmetic of editing report objects with the mouse and the menus, apart from the editor:
// the hover zones of an object, the size and place a drag gives, the texts of a grid read back as
// values, the re-flow of a grid into eight columns, and the object copy, duplicate and paste on
// the report's records.
#include "reports/Report.h"

#include <QString>
#include <QStringList>
#include <Qt>
#include <array>
#include <cstdint>
#include <vector>

namespace ReportEdit {

// Drag modes kept in an object's record.
constexpr uint8_t DragNone = 0;
constexpr uint8_t DragCorner = 1;
constexpr uint8_t DragWidth = 2;
constexpr uint8_t DragHeight = 3;
constexpr uint8_t DragMove = 4;

struct Hover {
    uint8_t dragMode;
    Qt::CursorShape cursor;
};
// What a drag of the object would do with the pointer at (x, y) twips of a control w x h twips.
Hover HoverZone(int16_t kind, double w, double h, double x, double y);

// A whole number of twips for a 16-bit field: rounded to the nearest, halves to the even one, and
// kept within -32768..32767.
int16_t To16(double v);
// The largest multiple of step not above v (towards minus infinity), in 32 bits.
int32_t Floor32(int32_t v, int32_t step);

// The size and place a left-button drag gives: sizes measured from the record's size at the last
// release, places from the control's place now, minimum sizes applied, then all snapped down to the
// page grid. A size the snap brings to 0 becomes one grid step, so the object stays visible.
struct DragBox {
    int32_t width;
    int32_t height;
    int32_t left;
    int32_t top;
};
DragBox Dragged(int16_t kind, const ReportShared::RptObject& r, double controlLeft, double controlTop,
                double x, double y, int16_t grid);

// A cell text of a grid as a value: the no-value mark ("----", "-----") the no-value code, a scan
// text (the scan label, ": " and a number, compared in capitals) the scan code plus its number, an
// empty text gives 0, a number in the user's form itself, any other text gives 0. An empty scan label matches
// no text.
float CellTextValue(const QString& text, const QString& scanLabel);

// A grid's texts re-flowed into eight columns, read down each column.
struct Reflow {
    int16_t rowTo = 0;         // rows of eight
    std::vector<float> values; // column by column, rowTo values each
    int dropped = 0;           // texts beyond what the grid can hold
};
constexpr int ReflowColumns = 8;
constexpr int ReflowMaxRows = 101;
Reflow ReflowTexts(const QStringList& texts, const QString& scanLabel);

// Object commands on the records of a page (1..50). Copy keeps the object, its information row,
// cells and points for later pastes and stages its values as a data copy would.
void CopyObject(Report& rpt, ReportShared::ReportCopy& copy, int16_t page, int16_t kind, int16_t index);
// The index of the copy on the page, -1 when the page holds no free place for the kind.
int16_t DuplicateObject(Report& rpt, int16_t page, int16_t kind, int16_t index);
// The kind and index of the pasted object, or kind -1 when nothing was copied or the page is full.
struct Pasted {
    int16_t kind = -1;
    int16_t index = -1;
};
Pasted PasteObject(Report& rpt, int16_t page);
// Toggles the keep-on-next-pages mark of an object; gives the new state.
bool ToggleKeep(Report& rpt, int16_t page, int16_t kind, int16_t index);

// The number of objects a kind may have per page; 0 for a code that is no kind.
int16_t PerPage(int16_t kind);

// Where a paste of data goes: the objects of the selected object's group (or the selected one alone
// in group 0), page by page, each as kind and index.
struct Target {
    int16_t page;
    int16_t kind;
    int16_t index;
};
std::vector<Target> PasteTargets(Report& rpt, const ReportShared::ReportCopy& copy, int16_t page,
                                 int16_t kind, int16_t index);

// Fills one target from the copy source and the staging. cell(slot, row, col, fromGraphTable, value)
// reads a cell of the data window and is false when there is no such cell; gridFilled false leaves a
// grid's cells alone (the slot holds no file any more).
using CellReader = bool (*)(void* context, uint8_t slot, int row, int col, bool graphTable, float& value);
void PasteTarget(Report& rpt, const ReportShared::ReportCopy& copy, const Target& t, CellReader cell,
                 void* context, bool gridFilled);

} // namespace ReportEdit
