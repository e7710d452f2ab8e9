#pragma once
// What the data window's grid shows for one file slot, apart from any widget: one grid column per
// data line and one row per position in the line (or the transpose when the instrument asks for a
// rotated grid), each value relative to the differential reference, coloured by alarm zone and
// marked for comments, pictures and strike-out. Row 0 and column 0 hold the labels.
//
// Build gives the whole image of a slot (texts, looks and the cell map, which records the record
// each cell shows); Look gives one cell's look from its record, for the fill and for commands that
// redraw one cell after changing a mark. Texts gives the data cells' texts alone, as Build gives
// them, for a CSV export.
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "platform/LazyArray.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace GridView {

struct CellLook {
    QString text;
    std::optional<int32_t> back; // blue-green-red; none keeps the grid's background
    std::optional<int32_t> fore; // none keeps the grid's text colour
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool centred = false; // centred both ways; otherwise the grid's own alignment
    bool operator==(const CellLook&) const = default;
};

// The settings and shared values a grid is built from, read once before the walk.
struct Settings {
    float low = 0, high = 0, lowWarn = 0, highWarn = 0; // the limits, in the instrument's unit
    int32_t enables = 0;                                // CfgS::AlarmEnables as bits
    std::array<int32_t, 4> zoneColor{};                 // CfgC::LowAlarm .. HighWarning
    int32_t normalColor = 0;                            // CfgC::Normal
    int32_t specialColor = 0;                           // CfgC::SpecialCells
    int16_t commentMark = 0;                            // CfgI::CommentMark
    int16_t pictureMark = 0;                            // CfgI::PictureMark
    int16_t zoneOnText = 0;                             // CfgI::OutOfRangeMark
    int16_t columnLetters = 0;                          // CfgI::ColumnLabels
    int16_t rowLetters = 0;                             // CfgI::RowLabels
    uint8_t instrumentUnit = 0;                         // ZoneUnit
    float diffRef = 0;                                  // GridDiffRef of the slot
    QString scanLabel;                                  // the instrument's scan label
    std::optional<int32_t> gridBits;                    // the instrument's grid option word
    bool rotated = false;                               // data lines as grid rows
};
// The unit whose readings of slot meet the limits and take zone colours: the linked instrument's;
// without a link the one unit all the slot's readings are in, as when the file is opened (a slot
// whose readings mix units keeps the unit of the last instrument or file, OneUnit).
uint8_t ZoneUnit(FileSlot& fs);
// The settings as the program holds them now, for slot.
Settings CurrentSettings(FileSlot& fs);

// The colour of a value in a foreign unit (text only).
constexpr int32_t ForeignUnitColor = 0x0000FF;

// One cell's look from its record: a value (zone colours, or red text in a foreign unit), a scan, or
// the line parameter shown in line 1 (text only); then the comment and picture marks and the
// strike-out. Any other record gives an empty look.
CellLook Look(const GridShared::CellRec& rec, const Settings& settings);

// The label texts along one edge: entry i names grid column (or row) i + 1 with the number
// i * step + begin, for count cells. With params (a slot's RowParam table) each label that has a line
// parameter gets it appended.
using ParamTable = LazyArray<int32_t, GridShared::MaxRowParam + 1>;
std::vector<QString> Labels(bool letters, int32_t begin, int32_t step, int32_t count,
                            const ParamTable* params);

struct Content {
    int rows = 1;
    int cols = 1;
    // columns[c] holds the cells of grid column c (column 0 the labels), row by row from row 0.
    std::vector<std::vector<CellLook>> columns;
    // The record each data cell shows (GridShared keeps it once the grid is filled).
    GridShared::CellMap map;
    const CellLook* at(int row, int col) const;
};

// The grid of slot's data stream; labelsOnly leaves the data cells empty and the map unbuilt.
Content Build(FileSlot& fs, const Settings& settings, bool labelsOnly = false);

// The texts of the data cells of Build's grid (rows and columns from 1) without looks or labels:
// what a CSV export writes, made as Build makes them and appended to the caller's text.
class Texts {
public:
    Texts(FileSlot& fs, const Settings& settings);
    int rows() const { return rows_; } // as Build's, the label row included
    int cols() const { return cols_; } // as Build's, the label column included
    // The text of the cell at row, col appended to out; nothing where no record is shown.
    void append(QString& out, int row, int col) const;

private:
    const FileSlot& fs_;
    Settings settings_;
    QChar point_;
    int rows_ = 1;
    int cols_ = 1;
    std::vector<int32_t> records_; // the record each cell shows, row by row; NoCell for none
};

// The labels alone of a grid of rows x cols showing slot (its size kept): numbered from 1 both ways.
Content LabelsOnly(FileSlot& fs, int rows, int cols, const Settings& settings);

// The texts of the data window's status panels 0..4 for the current cell: gridText is what the grid
// shows there, coords "(" column label " , " row label ")", cell the record read for it (Flags 0:
// none); texts and units come from the language and unit tables.
std::array<QString, 5> StatusTexts(const QString& gridText, const QString& coords,
                                   const GridShared::CellRec& cell, const QString& scanLabel,
                                   const UnitManager::UnitTable& units,
                                   const std::array<QString, 1001>& texts);

} // namespace GridView
