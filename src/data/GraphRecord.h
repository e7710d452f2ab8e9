#pragma once
// A file slot's graph as plain data: its record (title, kind, unit, style word, where it came from),
// the entries of its point table, the marks its pop-up menu shows and, for a scan graph, its side
// table. The slot holds them; graphs/ builds, draws and recolours them.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace GraphShared {

// Kinds of the point-table entries.
constexpr int32_t PointValue = 0x2000;       // a value
constexpr int32_t PointHeaderParam = 0x1000; // a trace header carrying its line's parameter in Value
constexpr int32_t PointHeader = 0x8000;      // a trace header without parameter
constexpr int32_t PointEmpty = 0x200;        // nothing filled it

// A table larger than this is refused: nothing that large can be read off a graph, and the chart,
// its three lines and the side table would take gigabytes.
constexpr int32_t MaxPointTable = 2000000;

struct GraphInfoRec {
    QString Title;            // the pane's title and the main series' legend
    bool Present = false;     // the slot's pane holds a graph
    bool IsScan = false;      // the points of one scan, with a side table
    uint8_t Unit = 0;         // index into the unit table of the values
    int32_t PointCount = 0;   // index of the last entry of the point table
    bool NeedsRedraw = false; // redone when the slot's tab is shown again
    int16_t ZoomSteps = 0;    // zoom-in steps less zoom-out steps since the graph was made
    int32_t Style = 0;        // the style word (StyleBit)
    // The grid selection a range graph was made from, corners as the grid gave them.
    uint8_t SrcSlot = 0;
    int32_t Row = 0;
    int32_t RowSel = 0;
    int32_t Col = 0;
    int32_t ColSel = 0;
};

struct GraphPt {
    float Value = 0;           // a value; a header's line parameter (65535 and above: none)
    int32_t Kind = PointEmpty; // PointValue, PointHeaderParam, PointHeader or PointEmpty
    int32_t Row = 0;           // range: the outer index (the trace); scan: 0
    int32_t Col = 0;           // range: the inner index (a header: the first one); scan: the entry's index
};

// The check marks of the graph pop-up menu that the graph routines set; the main window shows them.
struct GraphMenuChecksRec {
    bool TypeLine = false;
    bool TypeBars = false;
    bool TypeArea = false;
    bool TypeStairArea = false;
    bool FlipX = false; // label axis inverted
    bool FlipY = false; // value axis inverted
    // Set by every drawing from the saved look of the shown graph's kind; the chart follows them.
    bool View3D = false;
    bool Alarms = false;
    bool ColorAlarm = false;
    bool DivisionHor = false; // grid lines of the value axis
    bool DivisionVer = false; // grid lines of the label axis
    bool Mean = false;
    bool NoSplit = false; // set by every drawing from the graph's style word
};
// The alarm zones as a drawing or a recolouring takes them, once at its start.
struct ZoneRule {
    float lowAlarm = 0, highAlarm = 0, lowWarning = 0, highWarning = 0; // the limits, in the graph's unit
    // The colour of each zone: its own (CfgC::LowAlarm .. HighWarning) where the tools panel marks it, else
    // the chart's normal colour CfgC::Normal. In the order low alarm, high alarm, low warning, high warning.
    std::array<int32_t, 4> colour{};
};
// The zone of a value as an index of ZoneRule::colour, the first that holds (high alarm, low alarm,
// high warning, low warning; the limits belong to their zones); -1 for the normal zone.
int ZoneOf(const ZoneRule& rule, float v);
// The colour of a value: its zone's colour, else `normal`.
int32_t ZoneColour(const ZoneRule& rule, float v, int32_t normal);

// The side table of a scan graph: two columns (point number, value), row 0 the titles. It keeps no
// rows: row r (1 .. Rows() - 1) is read from entry r - 1 of the slot's point table when asked for
// (when the grid paints a row, a copy or a print reads it), so a scan of 40,000 points is kept once.
struct GraphGridCell {
    QString text;
    std::optional<int32_t> back; // blue-green-red; none: the grid's own background
};
struct GraphGridRec {
    static constexpr std::array<int, 2> ColWidth{600, 1050}; // twips
    static constexpr float FontSize = 9;                     // points, every row but the titles
    static constexpr int NumberAlignment = 4;                // centred, column 0 and the first title
    static constexpr int ValueAlignment = 1;                 // left and vertically centred
    std::array<QString, 2> titles;
    QString noValue;
    int32_t rows = 0; // the titles' row and one a point; 0: no table
    ZoneRule rule;    // the zone colours of the values
    int32_t back = 0; // the background of a value in the normal zone and of the no-value text
    int32_t Rows() const { return rows; }
    // Cell (row, col) as the grid shows it, from the point table: row 0 the titles, column 0 the
    // entry number (row - 1); column 1 a value in the user's number format (7 digits) on its zone
    // colour, the no-value text for an empty entry, nothing for an entry of another kind.
    GraphGridCell Cell(const std::vector<GraphPt>& points, int32_t row, int32_t col) const;
};

} // namespace GraphShared
