#pragma once
// The graph of each file slot: its record (title, kind, unit, style word, where it came from), its
// point table, its chart and, for a scan graph, its side table. The chart and the side table are
// held here as plain data, so the points can be built, drawn and recoloured without a window; the
// data window's graph pane shows them and hears of a recolouring through the notice graphRecoloured.
#include "data/Workspace.h"
#include "platform/Chart.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace GraphShared {

constexpr int SlotCount = 5;
// The records run 0..5; entry 5 belongs to no slot.
constexpr int RecordCount = 6;

// Bits of a graph's style word.
namespace StyleBit {
constexpr int32_t NoBatchSplit = 0x4; // plain trace headers give no point; range points numbered
constexpr int32_t ByLines = 0x8;      // one trace per data line, else one per position
constexpr int32_t ParamMarks = 0x10;  // a trace header with a parameter adds a "[p]" gap
constexpr int32_t TypeMask = 0x3F80;  // the type bits (0x80 means nothing, cleared with them)
constexpr int32_t BarJoin = 0x100;
constexpr int32_t StairArea = 0x200;
constexpr int32_t Area = 0x400;
constexpr int32_t FastLine = 0x800;
constexpr int32_t Line = 0x1000;
constexpr int32_t Bars = 0x2000;
constexpr int32_t ValueAxisInverted = 0x4000;
constexpr int32_t LabelAxisInverted = 0x8000;
constexpr int32_t View3D = 0x10000;
constexpr int32_t AlarmLines = 0x20000;
constexpr int32_t ColorByAlarm = 0x40000;
constexpr int32_t MeanLine = 0x80000;
constexpr int32_t DivisionsVertical = 0x100000;
constexpr int32_t DivisionsHorizontal = 0x200000;
} // namespace StyleBit

// Bits of the default word, the layout in which the instrument reports its graph preferences.
namespace DefaultBit {
constexpr int32_t RangeTypeMask = 0x1C00; // 0 line, RangeArea, RangeBars, RangeStairArea
constexpr int32_t RangeArea = 0x400;
constexpr int32_t RangeBars = 0x800;
constexpr int32_t RangeStairArea = 0xC00;
constexpr int32_t RangeValueInverted = 0x2000;
constexpr int32_t Spare = 0x4000; // carried from the settings; no graph applies it
constexpr int32_t ByLines = 0x8000;
constexpr int32_t ScanTypeMask = 0x1C; // 0 line, ScanArea, ScanBars, ScanStairArea
constexpr int32_t ScanArea = 0x4;
constexpr int32_t ScanBars = 0x8;
constexpr int32_t ScanStairArea = 0xC;
constexpr int32_t ScanValueInverted = 0x20;
constexpr int32_t ScanLabelInverted = 0x40;
} // namespace DefaultBit

// The rule from the settings and the zone marks of the tools panel (bit k: check box k checked),
// with the limits as values of unit `unit` (an index of the unit table: a graph's values are of its
// unit, the limits are kept in the display unit).
ZoneRule MakeZoneRule(uint8_t marks, uint8_t unit);
ZoneRule MakeZoneRule(uint8_t marks);
// The rule as the program holds it now, for a graph of unit `unit`. Asking for the zone marks loads
// and shows the tools panel.
ZoneRule CurrentZoneRule(uint8_t unit);
ZoneRule CurrentZoneRule();
// The rule for the graph of a slot: a range graph's values are of its unit; a scan's points carry
// no unit of their own and meet the limits as they are kept.
ZoneRule GraphZoneRule(const FileSlot& fs);
// The colour the drawing gives the point showing `entry` of the slot's table: the entry's zone
// colour when the graph is coloured by alarm, else the normal colour; a plain trace header (the drop
// to 0 between traces) takes the colour of the entry before it.
int32_t DrawnPointColour(FileSlot& fs, int32_t entry, const ZoneRule& rule);

// The chart points of a scan graph read from the slot's point table where they lie: point k shows
// entry k (a value, numbered k) for k below `values`; with `closes` the area's closing point, entry
// `values`, follows. Each is coloured as DrawnPointColour colours its entry under `rule`, as the
// settings are now. The slot keeps the table: a new drawing of its graph makes a new source.
std::shared_ptr<const ChartPointSource> ScanPointSource(const FileSlot& fs, int32_t values, bool closes,
                                                        const ZoneRule& rule);

// The side table of a scan graph of `pointCount` points: rows 1..pointCount show entries 0..pointCount - 1
// of the slot's point table, numbered as the chart numbers them, each value on its zone colour under
// `rule` (gridBack for the normal zone).
void FillGraphGrid(GraphGridRec& grid, int32_t pointCount, const ZoneRule& rule, int32_t gridBack,
                   const QString& noValue, const std::array<QString, 2>& titles);

// The default word from the settings CfgI::RangeChartKind .. PlotDirection and the linked instrument's
// preferences.
int32_t GetDefaultGraphStyle();
// Sets the style of the slot's graph from the saved look of its kind (IsScan set before) and the
// type, inversion and orientation bits of `word`, the type and flip check marks, and the type setting
// of the graph's kind (CfgI::RangeChartKind or ScanChartKind).
void ShowGraphMenuChecks(FileSlot& fs, int32_t word);

// Fills the slot's point table: the points of the scan in the data window's current cell (IsScan),
// or the values the slot's grid shows in the range between two corners (any order), one trace per
// outer index with a header first. selUnit is the unit of the last statistics selection, 255 when it
// mixed units: then nothing is built. append adds behind the entries of a table that has any. The
// grid's current cell and selection stay; a table that would pass MaxPointTable entries is refused
// with a message and changes nothing.
void BuildGraphPoints(FileSlot& fs, int32_t row1, int32_t col1, int32_t row2, int32_t col2, bool rotated,
                      bool append, uint8_t selUnit);

// The titles of new graphs, with the grid's labels: a scan "text (C,R)" of its cell; a range
// "C,R - C,R" of its selection's anchor and other end as selected.
QString ScanTitle(const QString& cellText, int32_t col, int32_t row);
QString RangeText(int32_t row, int32_t col, int32_t rowSel, int32_t colSel);
// Whether one selected cell's text shows a scan: it begins with the scan label (any case) and its
// colon; with no scan label, with the colon alone.
bool ShowsScan(const QString& cellText, const QString& scanLabel);

// What a drawing takes besides the graph's record and points, read once at its start.
struct DrawSettings {
    ZoneRule rule;
    int32_t look = 0; // the saved look of the shown graph's kind: 3-D, lines, divisions
    int decimals = 0; // of the graph's unit: the value axis' number format
};
DrawSettings CurrentDrawSettings(FileSlot& fs);

// The value axis' number format for a unit's decimals 0..5; none for any other number (the axis
// keeps the format it had).
std::optional<QString> ValueFormatFor(int decimals);
// The value axis' range from the values a main series plots: minimum - 0.2 x |minimum| to maximum +
// 0.2 x |maximum|, equal ends 1 apart each way; none (automatic) when the series plots no value.
std::optional<ChartRange> ValueAxisRange(const ChartSeries& main);
// The six look marks of a saved look word.
void LookChecks(int32_t look, GraphMenuChecksRec& checks);

// The chart of the slot's graph (its record and point table), built from nothing: series 0 the
// graph by its style word, 1 the mean line, 2 and 3 the low and high alarm lines with as many points
// as series 0; each point of series 0 carries the table entry it shows. Colours come from the
// settings CfgC::GraphBackground and CfgC::Normal. `before` is the chart this one replaces: a unit whose
// decimals have no format keeps its value format.
Chart DrawChart(FileSlot& fs, const DrawSettings& s, const Chart& before);

// Rebuilds the chart of the slot's graph from its graph record and points (nothing without a graph),
// fills a scan's side table, sets the look marks of the graph pop-up menu and gives the notice
// graphDrawn, on which the graph pane shows it. rotated and clearFirst change nothing of the result.
void DrawGraph(FileSlot& fs, bool rotated, bool clearFirst);
// Brings the colours of the slot's chart points, side table and background up to the alarm limits,
// zone marks and colours now; nothing else of the chart changes. Gives the notice graphRecoloured.
void RecolorGraph(FileSlot& fs);

// --- The graph pane's commands (GraphShared_commands.cpp). Each acts on the slot's graph record,
// its chart and the saved looks, and sets the matching mark of GraphMenuChecks; the window repaints.

// The look options that switch on and off.
enum class LookOption {
    View3D,
    AlarmLines,
    ColorByAlarm,
    MeanLine,
    DivisionsVertical,
    DivisionsHorizontal,
    LabelAxisInverted,
    ValueAxisInverted,
    NoBatchSplit,
};
// One option on or off: the chart's property, the style bit, the saved look it belongs to, and the
// follow-up (colour by alarm recolours, the batch split redraws).
void SwitchLook(FileSlot& fs, LookOption option, bool on);
// The option's mark in GraphMenuChecks, and the option switched the other way: a toggle's direction
// comes from its mark, which the drawing sets, not from the style word.
bool LookMark(FileSlot& fs, LookOption option);
void ToggleLook(FileSlot& fs, LookOption option);
// The graph's series kind (StyleBit Bars, Line, Area or StairArea): the type bits of the style and of
// the range graphs' saved look replaced, the type setting CfgI::RangeChartKind, the type marks, a redraw.
void ChooseGraphType(FileSlot& fs, int32_t kindBit);
// The look the linked instrument asks for, redrawn; nothing without a link.
void LookByInstrument(FileSlot& fs);
// The graph's series kind, axis flips and look bits as the saved look of its kind.
void UseLookAsDefault(FileSlot& fs);
// Takes the slot's graph off its pane: true when there was one.
bool CloseGraph(FileSlot& fs);
// Zoom in (120 %), out (80 %) or back to the full view; only the chart's view changes.
void ZoomGraph(FileSlot& fs, int step); // +1 in, -1 out, 0 the full view

// --- The chart's mouse (GraphShared_commands.cpp). The workspace keeps the pointer at the last
// click on a chart point and the point last clicked (ChartClickX, ChartClickY, ChartClickPoint,
// ChartClickSlot): every drawing forgets the point.
// The table entry a point of the slot's main series shows: only a value entry; none for a gap, a
// trace header's drop, a parameter mark, the closing point or an index out of range.
std::optional<int32_t> EntryOfPoint(FileSlot& fs, int32_t point);
// The tool tip of a point of the slot's main series: "(n) : v" for a scan, "(outer,inner) : v" for a
// range named as the grid names them; v rounded to the unit's decimals in the locale's form. Empty for
// a point that shows no entry.
QString PointTip(FileSlot& fs, int32_t point, bool rotated);
// The grid cell a range point came from (row, column of the data window's grid).
struct GridCell {
    int32_t row = 0;
    int32_t col = 0;
};
GridCell SourceCell(const GraphInfoRec& g, const GraphPt& pt, bool rotated);
// The chart position of the point that shows a table entry; none when no point shows it.
std::optional<int32_t> PointOfEntry(FileSlot& fs, int32_t entry);

// --- Copies for the report editor (GraphShared_copy.cpp).
// The graph copy of the slot into the report copy buffer and the staging (the data window's
// statistics are staged by the caller). Gives the number of chart points left out: the staging holds
// points 0..1000.
int32_t CopyGraph(FileSlot& fs);
// The copy buffer for a copy of side-table rows fromRow..toRow, columns fromCol..toCol, with their
// statistics; a selection made upwards is taken top to bottom.
void CopyGraphGrid(FileSlot& fs, int32_t fromRow, int32_t toRow, int32_t fromCol, int32_t toCol);
// Statistics and alarm-zone counts of side-table rows fromRow..toRow into the staging (page 0,
// block 0): rows without a value count nothing, and with no value every item is 0.
void ComputeGraphGridStats(FileSlot& fs, int32_t fromRow, int32_t toRow);
// The clipboard text of side-table rows and columns: each cell and a TAB ("   " for an empty cell),
// the row's last TAB a CR LF.
QString GraphGridText(FileSlot& fs, int32_t fromRow, int32_t toRow, int32_t fromCol, int32_t toCol);

} // namespace GraphShared
