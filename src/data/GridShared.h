#pragma once
// The measurement data of the five file slots: each open file's data stream, its side tables and
// its header, and the working copy of one cell through which the windows read and write a cell.
#include <QString>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace GridShared {

constexpr int SlotCount = 5;
constexpr uint8_t NoSlot = 255;

// Item kinds: exactly one of these bits is set in a record's Flags.
constexpr int32_t ItemRowStart = 0x8000;
constexpr int32_t ItemScan = 0x4000;
constexpr int32_t ItemValue = 0x2000;
constexpr int32_t ItemParam = 0x1000;
constexpr int32_t ItemMarker0 = 0x800;
constexpr int32_t ItemMarker1 = 0x400;
constexpr int32_t ItemEmpty = 0x200;
// User marks, OR-ed onto the kind bit of a value or scan item.
constexpr int32_t MarkStruck = 0x100;
constexpr int32_t MarkComment = 0x8;
constexpr int32_t MarkPicture = 0x4;
constexpr int32_t MarkHidden = 0x2;

// Values of records with a fixed meaning.
constexpr float RowStartValue = 65472.0f; // the logger word &HFFC0
constexpr float EndValue = 65535.0f;      // the end record of a stream
// Parameter tags with a fixed meaning.
constexpr int32_t TagDecimals = 0xFFF0;
constexpr int32_t TagTime = 0xFFFC;
constexpr int32_t TagDate = 0xFFFD;
constexpr int32_t TagLineParam = 0xFFFE;
constexpr int32_t TagEnd = 0xFFFF;
// RowParam of a line without a line parameter; readers take 65535 or more as none.
constexpr int32_t NoRowParam = 66000;
constexpr float ScanEnd = 65535.0f; // ends each run of scan points

// Capacities per slot.
constexpr int MaxRowStart = 256; // RowStart 0..256: 257 data lines
constexpr int MaxRowParam = 20000;
constexpr int MaxScans = 40000; // Scans 0..40000, run terminators included
constexpr int MaxComments = 1000;
constexpr int MaxImages = 1000;
constexpr int FreeCellCount = 101; // a free slot's stream: 101 end records

struct CellRec {
    float Value = 0;
    uint8_t Unit = 0;
    int32_t Flags = 0;
    int32_t Extra = 0;
    int16_t CommentIdx = 0;
    int16_t ImageIdx = 0;
};

struct FileInfoRec {
    QString Name;
    int32_t Start = 0;
    int32_t Size = 0;
    QString DateText;
    int16_t LineCount = 0;
    int16_t MaxLineLen = 0;
    int16_t ViewLeftCol = 0;
    int16_t ViewTopRow = 0;
    int16_t ViewCol = 0;
    int16_t ViewRow = 0;
    // The flags are -1 or 0 where a file stores them.
    bool InUse = false; // holds a file (or is a valid directory entry)
    bool NeedsRefresh = false;
    uint8_t RowLabelFirst = 0;
    uint8_t RowLabelStep = 0;
    bool Downloaded = false;
    uint8_t ExtraMode = 0;
    QString ExtraText;
    bool FromDisk = false;
};

extern std::array<std::vector<CellRec>, SlotCount> Cells;
extern std::array<std::array<int32_t, MaxRowStart + 1>, SlotCount> RowStart;
extern std::array<std::array<int32_t, MaxRowParam + 1>, SlotCount> RowParam;
extern std::array<std::array<float, MaxScans + 1>, SlotCount> Scans;
extern std::array<std::array<QString, MaxComments + 1>, SlotCount> Comments;
extern std::array<std::array<QString, MaxImages + 1>, SlotCount> ImagePaths;
extern std::array<int32_t, SlotCount> ScanCount;
extern std::array<int16_t, SlotCount> CommentCount;
extern std::array<int16_t, SlotCount> ImageCount;
// Entries 0..4 belong to the slots; entry 5 never holds a file and ends every free-slot search.
extern std::array<FileInfoRec, SlotCount + 1> FileInfo;

extern CellRec CurCell;
extern int16_t CurRow;
extern int16_t CurCol;

// Per slot: the file changed since it was read or saved: a download never saved, or a comment,
// struck-out mark, typed value, picture, unit conversion or filter since. Closing such a file asks
// first; freeing the slot clears it.
extern std::array<bool, SlotCount> FileChanged;
// Marks the file of the slot as changed (a slot number out of range changes nothing).
void MarkChanged(uint8_t slot);

// The first slot whose FileInfo entry is not in use; NoSlot (255) when all five are.
uint8_t FindFreeSlot();
// Returns one slot to its free state: an empty stream, cleared side tables, a blank header (not in
// use), no differential reference, no statistics and no graph. The one reset of a slot: closing a
// file and a failed load both end here.
void FreeSlot(uint8_t slot);
// Every slot free, FileInfo 0..5 not in use and not waiting for a refresh, the working cell cleared.
void ResetDataModel();

// The kind bit of a record (its Flags without the user marks).
inline int32_t KindOf(const CellRec& cell) {
    return cell.Flags & 0xFE00;
}
// The end record: Value 65535 on an empty record (kind ItemEmpty, or no kind in a free slot). A
// value or parameter item that happens to hold 65535 is not the end of its stream.
inline bool IsEndRecord(const CellRec& cell) {
    return cell.Value == EndValue && (KindOf(cell) == ItemEmpty || KindOf(cell) == 0);
}

// Where the data window's grid shows the records of a slot, as its last fill laid them out: the
// index in Cells of the record shown at position p (from 1) of data line L (from 1). Every cell and
// block command goes through it, so a command always reaches the record the user sees.
constexpr int32_t NoCell = -1;
struct CellMap {
    bool built = false;
    bool rotated = false; // data lines were grid rows
    // records[L][p], NoCell where that cell shows no record; entry 0 of each level is unused.
    std::vector<std::vector<int32_t>> records;
    // lineStart[L]: the index of data line L's row-start record.
    std::vector<int32_t> lineStart;

    int32_t Find(int32_t line, int32_t pos) const;
    // The record shown at a grid cell (grid column, grid row), whichever way the grid was laid out.
    int32_t AtGrid(int32_t gridCol, int32_t gridRow) const;
    // The data line of a grid cell.
    int32_t LineOfGrid(int32_t gridCol, int32_t gridRow) const { return rotated ? gridRow : gridCol; }
    void Place(int32_t line, int32_t pos, int32_t index);
    void StartLine(int32_t line, int32_t index);
};
extern std::array<CellMap, SlotCount> CellMaps;

// How the grid walks a slot's stream. Each record the grid shows is passed to show(index, line, pos,
// kind) with kind ItemRowStart for the head of a line (pos 0), ItemValue or ItemScan for a cell, or
// ItemParam for the line parameter of line 1, which is shown in the cell of the next item and takes
// no position of its own. The walk stops at the end record; hidden items take no position, markers
// and other parameters none either. Only cells inside the header's LineCount x MaxLineLen are passed.
template <class Show> void WalkGrid(uint8_t slot, Show&& show) {
    if (slot >= SlotCount) return;
    const std::vector<CellRec>& cells = Cells[slot];
    const int32_t lines = std::max<int32_t>(FileInfo[slot].LineCount, 0);
    const int32_t positions = std::max<int32_t>(FileInfo[slot].MaxLineLen, 0);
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
CellMap MapCells(uint8_t slot, bool rotated);
// The slot's map of the last fill; a slot never shown gets one made by the same walk now.
const CellMap& CellMapOf(uint8_t slot);

// The record shown at grid column `line` and grid row `pos` of the slot (the data window's CurCol and
// CurRow): read into CurCell (writeBack false) or overwritten by CurCell (true). Gives its index in
// Cells, or NoCell (-1) where the grid shows no record there (a label, an empty cell, an empty slot):
// then a read leaves CurCell all zero (Flags 0: no cell) and a write changes nothing.
int32_t LocateCell(uint8_t slot, int32_t line, int32_t pos, bool writeBack);
// Reads the cell as LocateCell does; withHistory also rebuilds CellHistory from the cell's own data
// line: the markers and parameters met between its row start and the cell, each with the number of
// value records passed before it (the last occurrence wins).
void FetchCellInfo(uint8_t slot, int32_t line, int32_t pos, bool withHistory);
// Row 0 group-0 markers (column: number - 3), 1 group-1 markers, 2 parameter arguments and 3 their
// counts (column: tag And 15); empty where nothing was met.
extern std::array<std::array<QString, 17>, 4> CellHistory;
// The measurement settings in effect at one cell as label and value texts, 0..16; an empty label is
// no entry. Report blocks of the settings history show them.
struct HistoryPair {
    QString Label;
    QString Value;
    bool operator==(const HistoryPair&) const = default;
};
extern std::array<HistoryPair, 17> HistoryPairs;
// The records of a block of grid cells between two corners given in any order (the grid's Row, Col,
// RowSel, ColSel), in grid order row by row; cells that show no record are left out.
std::vector<int32_t> BlockCells(uint8_t slot, int32_t row1, int32_t col1, int32_t row2, int32_t col2);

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

// Shared state of the data window and of data files read from disk (GridShared_window.cpp).
extern uint8_t CurGridSlot;   // the slot of the data window's current tab
extern int16_t OpenGridCount; // files open in the data window
extern QString OpenFileExt;   // data-file extension locked by the first open file; "*" while none is
// The instrument description of the last data file read: 0 model, 1 level code, 2 variant text,
// 3 serial number, 4 data-file extension, 5 graph-style bits, 6 grid bits, 7 model code,
// 8 firmware version, 9 capability bits, up to 20.
extern std::array<QVariant, 21> FileDevInfo;
extern QString MixedUnitsText;           // what a statistic shows when the selection mixes units
extern std::array<uint8_t, 6> TabSlot;   // the slot shown by each tab of the data window
extern std::array<float, 6> GridDiffRef; // per slot, the differential reference subtracted from values
// The data window's height to restore when it is unrolled, in twips.
extern int16_t GridWinHeight;
// The grid panes' mouse handling, per slot (0..4 used): where the button went down, the pointer
// and the pane's size at the last move without a button, and what a drag does (0 moves the pane,
// 1 resizes at the lower-right corner, 2 at the right edge, 3 at the bottom edge).
extern std::array<int16_t, 6> PaneDownX, PaneDownY, PaneHoverX, PaneHoverY, PaneHoverWidth, PaneHoverHeight;
extern std::array<uint8_t, 6> PaneEdgeMode;
// Data lines shown as grid rows: the instrument's grid bits ask for it.
bool IsGridRotated();
void ResetGridWindowState();

// The start state of the whole module: ResetDataModel and ResetGridWindowState.
void Reset();
// Opens a file into the first free slot: load(slot) fills the slot and says whether it succeeded.
// A load that fails leaves the slot free and empty and nothing else changed; one that succeeds
// counts the file as open in the data window and gives the notice fileSlotFilled, on which the data
// window shows it. A file that did not come from disk (a download) counts as changed: it was never
// saved. Gives the slot, or NoSlot when none is free (load is not called) or it failed.
uint8_t OpenInFreeSlot(const std::function<bool(uint8_t slot)>& load);

} // namespace GridShared
