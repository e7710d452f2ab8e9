#pragma once
// Statistics of a block of grid cells or of one scan: minimum, maximum, mean, range, standard
// deviation and count, a 12-bin histogram, and the number and share of values in each alarm zone.
// The results stay per slot until the next computation for that slot; the data window's statistics
// boxes, the tools panel's analysis, the graph builder and the copy commands read them.
//
// A block is resolved through the slot's cell map (BlockCells), so it covers exactly the records
// the grid shows there, whatever the layout and whichever cells are hidden. Its samples are the
// value records not struck out; every value of a scan is a sample.
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "data/ShownStatistics.h"

#include <QString>
#include <array>
#include <cstdint>

namespace GridShared {

// What a computation is asked for (bits of `what`).
constexpr uint8_t StatValues = 1; // SelStats and Histogram
constexpr uint8_t StatZones = 2;  // AlarmStats and AlarmStatsNum
// Neither: only the units of the block (SelUnit, MixedUnits, NotInstrumentUnit); no figure changes.
constexpr uint8_t StatUnitsOnly = 0;

// The slot's SelUnit after a block that mixed units.
constexpr uint8_t MixedUnit = 255;

// The alarm thresholds and their enable bits, as the statistics compare them.
struct ZoneLimits {
    float low = 0, high = 0, lowWarn = 0, highWarn = 0; // the limits CfgS::LowAlarm .. HighWarning
    int32_t enables = 0;                                // CfgS::AlarmEnables: &H8000 low alarm,
                                                        // &H4000 high, &H2000 low warning, &H1000 high
};
// The limits as values of unit `unit` (an index of the unit table); the limits are kept in the
// display unit.
ZoneLimits CurrentZoneLimits(uint8_t unit);
// The zone entry of a value, the first that matches: 4 low alarm, 3 high alarm, 1 warning, else
// 0 normal (a value on a threshold is inside that zone).
int ZoneEntry(float v, const ZoneLimits& limits);

// Statistics of the block between grid cells (pos1, line1) and (pos2, line2), the grid's Row, Col,
// RowSel and ColSel in any order, kept in the slot with the unit of its first value (SelUnit) and
// whether it mixed units (MixedUnits). The cell map holds the layout the grid shows, so swapAxes (the
// grid's rotation) needs no exchange here. Samples in another unit than the first one (or, while an
// instrument is linked and the display unit converts, in another unit than the instrument's) make
// the block mixed: the texts say so and nothing is counted of them. CurCell is left as it was.
void ComputeSelectionStats(FileSlot& fs, int32_t pos1, int32_t line1, int32_t pos2, int32_t line2,
                           uint8_t what, bool swapAxes);
// When the current cell (CurCol, CurRow) is a scan cell: the same results over its points, read
// into CurCell, texts rounded with the first unit; true. Otherwise false and nothing changes.
bool ComputeScanStats(FileSlot& fs, uint8_t what);

// The histogram chart's value axis: the whole part of 1.1 x the highest bin (0 when all are 0).
int32_t HistogramAxisMax(const std::array<int32_t, HistogramBins + 1>& bins);
// The normal curve drawn over the histogram, bins 1..12: total x e^(-0.5 ((b - 6 - mu) / sigma)^2)
// / (sigma x 2.5066), mu and sigma in bins; 0 everywhere when sigma is not a positive number.
std::array<double, HistogramBins + 1> NormalCurve(const std::array<int32_t, HistogramBins + 1>& bins,
                                                  double mu, double sigma);

// The result tables of every slot emptied, its SelUnit 0 and MixedUnits false.
void ResetStats(Workspace& ws);

} // namespace GridShared
