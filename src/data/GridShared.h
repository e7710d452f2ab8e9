#pragma once
// The measurement data of the five file slots: each open file's data stream, its side tables and
// its header, and the working copy of one cell through which the windows read and write a cell.
#include "data/Workspace.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace GridShared {

// Marks the file of the slot as changed (a slot number out of range changes nothing).
void MarkChanged(FileSlot& fs);

// The first slot that holds no file and is not reserved by a command filling it; NoSlot (255) when
// there is none.
uint8_t FindFreeSlot(Workspace& ws);
// Returns one slot to its free state: an empty stream, cleared side tables, a blank header (not in
// use), no differential reference, no statistics and no graph. The one reset of a slot: closing a
// file and a failed load both end here.
void FreeSlot(FileSlot& fs);
// Every slot free, FileInfo 0..5 not in use and not waiting for a refresh, the working cell cleared.
void ResetDataModel(Workspace& ws);

// The kind bit of a record (its Flags without the user marks).
inline int32_t KindOf(const CellRec& cell) {
    return cell.Flags & 0xFE00;
}
// The end record: Value 65535 on an empty record (kind ItemEmpty, or no kind in a free slot). A
// value or parameter item that happens to hold 65535 is not the end of its stream.
inline bool IsEndRecord(const CellRec& cell) {
    return cell.Value == EndValue && (KindOf(cell) == ItemEmpty || KindOf(cell) == 0);
}

// How the grid walks a slot's stream. Each record the grid shows is passed to show(index, line, pos,
// kind) with kind ItemRowStart for the head of a line (pos 0), ItemValue or ItemScan for a cell, or
// ItemParam for the line parameter of line 1, which is shown in the cell of the next item and takes
// no position of its own. The walk stops at the end record; hidden items take no position, markers
// and other parameters none either. Only cells inside the header's LineCount x MaxLineLen are passed.
template <class Show> void WalkGrid(FileSlot& fs, Show&& show) {
    if (fs.Index >= SlotCount) return;
    const std::vector<CellRec>& cells = fs.Cells;
    const int32_t lines = std::max<int32_t>(fs.FileInfo.LineCount, 0);
    const int32_t positions = std::max<int32_t>(fs.FileInfo.MaxLineLen, 0);
    const int32_t count = static_cast<int32_t>(cells.size());
    int32_t line = 0;
    int32_t pos = 1;
    for (int32_t i = 0; i < count; ++i) {
        const CellRec& rec = cells[i];
        if (IsEndRecord(rec)) return;
        const int32_t kind = KindOf(rec);
        if (kind == ItemRowStart) {
            ++line;
            pos = 1;
            if (line <= lines) show(i, line, 0, ItemRowStart);
            continue;
        }
        if (rec.Flags & MarkHidden) continue;
        const bool inGrid = line >= 1 && line <= lines && pos <= positions;
        if (kind == ItemScan || kind == ItemValue) {
            if (inGrid) show(i, line, pos, kind);
            ++pos;
        } else if (kind == ItemParam && rec.Extra == TagLineParam && line == 1 && inGrid) {
            show(i, line, pos, ItemParam);
        }
    }
}

// The map the grid's walk gives for a slot (what a fill records, without drawing anything).
CellMap MapCells(FileSlot& fs, bool rotated);
// The slot's map of the last fill; a slot never shown gets one made by the same walk now.
const CellMap& CellMapOf(FileSlot& fs);

// The record shown at grid column `line` and grid row `pos` of the slot (the data window's CurCol and
// CurRow): read into CurCell (writeBack false) or overwritten by CurCell (true). Gives its index in
// Cells, or NoCell (-1) where the grid shows no record there (a label, an empty cell, an empty slot):
// then a read leaves CurCell all zero (Flags 0: no cell) and a write changes nothing.
int32_t LocateCell(FileSlot& fs, int32_t line, int32_t pos, bool writeBack);
// Reads the cell as LocateCell does; withHistory also rebuilds the workspace's CellHistory from the
// cell's own data line: the markers and parameters met between its row start and the cell, each with
// the number of value records passed before it (the last occurrence wins).
void FetchCellInfo(FileSlot& fs, int32_t line, int32_t pos, bool withHistory);
// The records of a block of grid cells between two corners given in any order (the grid's Row, Col,
// RowSel, ColSel), in grid order row by row; cells that show no record are left out.
std::vector<int32_t> BlockCells(FileSlot& fs, int32_t row1, int32_t col1, int32_t row2, int32_t col2);

// The letter or digit name of a line or position number: letters 1 "A" ... 25 "Y", 26 "AA", 52
// "BA", 0 "@"; numbers the letters cannot name (4992 and above, below -64) are written as digits.
QString IndexName(int32_t n, bool letters);
// Whether a label setting (0 as the instrument says, 1 letters, other numbers) gives letters, for
// the instrument's grid option word.
bool LabelsInLetters(int16_t setting, std::optional<int32_t> gridBits);
// The label of line or position n by the column (isColumn) or row naming setting.
QString FormatIndexName(int32_t n, bool isColumn);
// A number as the data files and the history write it: a leading blank unless negative, "." as
// decimal point, no 0 before the point, 7 significant digits (up to 9 where 7 do not read back to
// the same single), else E+nn / E-nn.
QString PlainNumberText(float v);

// Data lines shown as grid rows: the instrument's grid bits ask for it.
bool IsGridRotated();

// The start state of the whole module: ResetDataModel and the workspace's tabs reset.
void Reset(Workspace& ws);
// Opens a file into the first free slot: load(slot) fills the slot and says whether it succeeded.
// A load that fails leaves the slot free and empty and nothing else changed; one that succeeds
// counts the file as open in the data window and gives the notice fileSlotFilled, on which the data
// window shows it. A file that did not come from disk (a download) counts as changed: it was never
// saved. The slot is reserved while load runs, so a command run inside its waits takes another one.
// Gives the slot, or NoSlot when none is free (load is not called) or it failed.
uint8_t OpenInFreeSlot(Workspace& ws, const std::function<bool(FileSlot& fs)>& load);

} // namespace GridShared
