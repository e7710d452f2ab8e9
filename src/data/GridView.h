#pragma once
// What the data window's grid shows for one file slot: one grid column per data line and one row per
// position in the line, each value relative to the differential reference, coloured by alarm zone
// and marked for comments, pictures and strike-out. Row 0 and column 0 hold the labels.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace GridView {

struct CellLook {
    QString text;
    std::optional<int32_t> back; // blue-green-red; none keeps the grid's background
    std::optional<int32_t> fore;
    bool bold = false;
    bool italic = false;
    bool strike = false;
};

// The settings and shared values a grid is built from, read once before the walk.
struct Settings {
    float low = 0, high = 0, lowWarn = 0, highWarn = 0; // CfgSingle(0..3)
    int32_t enables = 0;                                // CfgSingle(7) as bits
    std::array<int32_t, 4> zoneColor{};                 // CfgColor(0..3)
    int32_t normalColor = 0;                            // CfgColor(20)
    int32_t specialColor = 0;                           // CfgColor(14)
    int16_t commentMark = 0;                            // CfgInt(43)
    int16_t pictureMark = 0;                            // CfgInt(44)
    int16_t zoneOnText = 0;                             // CfgInt(45)
    int16_t columnLetters = 0;                          // CfgInt(40)
    int16_t rowLetters = 0;                             // CfgInt(41)
    uint8_t instrumentUnit = 0;                         // OneUnit
    float diffRef = 0;                                  // GridDiffRef of the slot
    QString scanLabel;                                  // the instrument's scan label
    bool instrumentLetters = false;                     // the instrument labels in letters
};
// The settings as the program holds them now, for slot.
Settings CurrentSettings(uint8_t slot);

struct Content {
    int rows = 1;
    int cols = 1;
    // lines[c] holds the cells of grid column c (column 0 the labels), row by row from row 0.
    std::vector<std::vector<CellLook>> columns;
    const CellLook* at(int row, int col) const;
};

// The grid of slot's data stream; labelsOnly leaves the data cells empty.
Content Build(uint8_t slot, const Settings& settings, bool labelsOnly = false);

// The letter label of a number: 1 "A" ... 25 "Y", 26 "AA", 52 "BA".
QString LetterName(int v);

} // namespace GridView
