#pragma once
// One open file: its data stream with its side tables and header, the cell map of its grid, its
// view state, differential reference and statistics, and its graph (record, points, chart, side
// table, menu marks). Everything of a file lives here, so freeing its slot is one reset() and
// nothing of a closed file can reach the next one opened into the slot.
#include "core/LoggerDirectory.h"
#include "data/GraphRecord.h"
#include "data/ShownStatistics.h"
#include "platform/Chart.h"
#include "platform/LazyArray.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class Workspace;

namespace GridShared {
// The header record of a file, kept in core with the logger directory that lists files by it.
using LoggerDirectory::FileInfoRec;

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

constexpr int HistogramBins = 12;

} // namespace GridShared

struct FileSlot {
    FileSlot();
    FileSlot(const FileSlot&) = delete; // never copied by accident
    FileSlot& operator=(const FileSlot&) = delete;
    // Back to the free state: an empty stream (101 end records), cleared side tables, a blank header
    // (not in use), no reference, no statistics, no graph and no view state. The slot keeps its Index.
    void reset();

    int Index = 0; // the slot's number in its workspace, 0..4
    // The workspace that holds the slot: its current cell and the notices about its slots.
    Workspace& workspace() const { return *Owner; }
    Workspace* Owner = nullptr;

    // The data stream and its side tables.
    std::vector<GridShared::CellRec> Cells;
    std::array<int32_t, GridShared::MaxRowStart + 1> RowStart{};
    // The large side tables take their memory when first used (a free slot reads them as their
    // start values): the program starts without them.
    LazyArray<int32_t, GridShared::MaxRowParam + 1> RowParam{GridShared::NoRowParam};
    LazyArray<float, GridShared::MaxScans + 1> Scans{-1.0f};
    LazyArray<QString, GridShared::MaxComments + 1> Comments;
    LazyArray<QString, GridShared::MaxImages + 1> ImagePaths;
    int32_t ScanCount = 0;
    int16_t CommentCount = 1;
    int16_t ImageCount = 1;
    GridShared::FileInfoRec FileInfo;
    // Taken by a command that is filling the slot (a download waits on the link, a read on the
    // disk): no other command gets the slot while it is filled, even before it holds the file.
    bool Reserved = false;
    // The file changed since it was read or saved: a download never saved, or a comment, struck-out
    // mark, typed value, picture, unit conversion or filter since. Closing such a file asks first.
    bool FileChanged = false;

    // Where the data window's grid shows each record, as its last fill laid them out.
    GridShared::CellMap CellMap;
    // The differential reference subtracted from the values shown.
    float GridDiffRef = 0;
    // The grid pane's mouse handling: where the button went down, the pointer and the pane's size at
    // the last move without a button, and what a drag does (0 moves the pane, 1 resizes at the
    // lower-right corner, 2 at the right edge, 3 at the bottom edge).
    int16_t PaneDownX = 0, PaneDownY = 0, PaneHoverX = 0, PaneHoverY = 0, PaneHoverWidth = 0,
            PaneHoverHeight = 0;
    uint8_t PaneEdgeMode = 0;

    // The statistics of the last block or scan computed: SelStats 0 minimum, 1 maximum, 2 mean,
    // 3 range, 4 standard deviation, 5 count (" 12"), each a number's text, NoValueText or the
    // mixed-units text; Histogram bins 1..12 (entry 0 unused); the alarm-zone entries 0 normal,
    // 1 warning, 2 normal + warning, 3 high alarm, 4 low alarm, 5 high + low, 6 total, and 10..15 the
    // percentages of 0..5 with two decimals.
    std::array<QString, 11> SelStats;
    StatFigures SelFigures; // the same figures as numbers in their unit
    // The unit of the first value counted by the last block computed (MixedUnit, 255, when it mixed
    // units) and whether it mixed units. NotInstrumentUnit: it counted nothing only because its
    // readings, all in one unit, are not in the linked instrument's unit (while an instrument is
    // linked and the display unit converts, only readings in its unit count).
    uint8_t SelUnit = 0;
    bool MixedUnits = false;
    bool NotInstrumentUnit = false;
    std::array<int32_t, GridShared::HistogramBins + 1> Histogram{};
    std::array<QString, 21> AlarmStats;
    std::array<float, 21> AlarmStatsNum{};
    // The samples of the computation in progress. Its capacity is kept between computations, so a
    // selection change allocates nothing once the largest stream has been met.
    std::vector<float> StatSamples;

    // The graph: its record, point table (entries 0..PointCount), chart (series 0 the main series,
    // whose points carry the index of the table entry they show), the marks of its pop-up menu and
    // the side table of a scan graph.
    GraphShared::GraphInfoRec GraphInfo;
    std::vector<GraphShared::GraphPt> GraphPts;
    ::Chart Chart;
    GraphShared::GraphMenuChecksRec GraphMenuChecks;
    GraphShared::GraphGridRec GraphGrid;
    // The graph pane's mouse handling, in twips: the pointer at the last press on the pane or its
    // title, the pointer and the pane's size at the last move without a button, and what a drag does
    // (0 moves, 1 resizes at the lower-right corner, 2 at the right edge, 3 at the bottom edge, 4
    // moves from the title).
    int32_t GraphGrabX = 0, GraphGrabY = 0, GraphDownX = 0, GraphDownY = 0, GraphSavedWidth = 0,
            GraphSavedHeight = 0;
    uint8_t GraphDragMode = 0;
};
