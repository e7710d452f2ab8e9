// Statistics of a block of grid cells or of one scan, and the figures the histogram chart draws.
#include "data/GridStats.h"

#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "platform/Basic.h"

#include <cmath>
#include <optional>
#include <vector>

namespace GridShared {

namespace {

// Gathers the minimum, maximum, sum, count and zone counts for one statistics run. samples refers
// to the slot's StatSamples, so the deviation and the histogram can go over the values again after
// the loop.
struct Tally {
    // The samples counted, in the slot's scratch vector.
    explicit Tally(std::vector<float>& kept) : samples(kept) {}
    std::vector<float>& samples;
    float minimum = 0;
    float maximum = 0;
    double sum = 0; // double: a single float stops adding increments past 2^24
    int32_t n = 0;
    std::array<int32_t, 5> zones{}; // by ZoneEntry
};

// Values are counted only with StatValues and zones only with StatZones. The first value sets both
// the minimum and the maximum.
void count(Tally& t, float v, uint8_t what, const ZoneLimits& limits) {
    if (what & StatValues) {
        if (t.n == 0 || v > t.maximum) t.maximum = v;
        if (t.n == 0 || v < t.minimum) t.minimum = v;
        t.sum += v;
        t.samples.push_back(v);
        ++t.n;
    }
    // ZoneEntry gives only 0, 1, 3 or 4, so zones[2] stays zero.
    if (what & StatZones) ++t.zones[static_cast<size_t>(ZoneEntry(v, limits))];
}

QString valueText(double v, const UnitManager::UnitDef& unit) {
    // The value is rounded for its unit before it is formatted in the locale.
    return Basic::LocaleNumberText(UnitManager::RoundForDisplay(static_cast<float>(v), unit));
}

void buildHistogram(FileSlot& fs, const Tally& t) {
    // Twelve equal bins from the minimum to the maximum; samples that are all equal sit in the
    // middle of twelve bins 1/12 wide around them. Edge b is start + b x span / 12, so the edges
    // of whole spans fall on whole numbers.
    double span = 1.0;
    // For example, all samples equal to 5 give start 4.5 and span 1. Edge 6 is 4.5 + 6/12 = 5.0,
    // which is not below 5, so every sample lands in bin 6.
    double start = static_cast<double>(t.minimum) - 0.5;
    if (t.maximum > t.minimum) {
        span = static_cast<double>(t.maximum) - t.minimum;
        start = t.minimum;
    }
    std::array<int32_t, HistogramBins + 1>& bins = fs.Histogram;
    bins.fill(0);
    // Bin b holds values above edge b-1 and at or below edge b. The minimum lands in bin 1 and
    // anything past edge 11 in bin 12; bins[0] stays 0.
    for (const float v : t.samples) {
        int b = 1;
        while (b < HistogramBins && start + b * span / HistogramBins < v) ++b;
        ++bins[static_cast<size_t>(b)];
    }
}

void finishValues(FileSlot& fs, const Tally& t, const UnitManager::UnitDef& unit, bool mixed) {
    std::array<QString, 11>& out = fs.SelStats;
    StatFigures& figures = fs.SelFigures;
    figures = StatFigures{};
    figures.unit = unit;
    // With mixed units or no values, the six texts get the same notice and no histogram is built,
    // so Histogram keeps its previous bins.
    if (mixed || t.n == 0) {
        for (int k = 0; k <= 5; ++k)
            out[static_cast<size_t>(k)] = mixed ? UnitManager::MixedUnitsText() : UnitManager::NoValueText();
        figures.kind = mixed ? StatFigures::Kind::Mixed : StatFigures::Kind::NoValue;
        figures.notInstrumentUnit = mixed && fs.NotInstrumentUnit;
        figures.instrumentUnit = LinkState::Get().OneUnit;
        return;
    }
    // n is at least 1 here, so the division is defined.
    const double mean = t.sum / t.n;
    double squares = 0;
    for (const float v : t.samples) squares += (v - mean) * (v - mean);
    figures.kind = StatFigures::Kind::Values;
    figures.values = {t.minimum, t.maximum, mean, static_cast<double>(t.maximum - t.minimum),
                      std::sqrt(squares / t.n)};
    figures.count = t.n;
    for (size_t k = 0; k < figures.values.size(); ++k) out[k] = valueText(figures.values[k], unit);
    // Entries 0..4 hold minimum, maximum, mean, range and deviation; entry 5 holds the count with
    // a leading space.
    out[5] = QStringLiteral(" ") + QString::number(t.n);
    buildHistogram(fs, t);
}

void finishZones(FileSlot& fs, const Tally& t, bool mixed) {
    const int32_t normal = t.zones[0], warning = t.zones[1], high = t.zones[3], low = t.zones[4];
    // zones[2] is never filled, so the total is the sum of the four zones used.
    const int32_t total = normal + warning + high + low;
    std::array<QString, 21>& text = fs.AlarmStats;
    std::array<float, 21>& num = fs.AlarmStatsNum;
    // Only entries 0..15 are reset; entries 16..20 of both arrays are never written here.
    std::fill(num.begin(), num.begin() + 16, 0.0f);
    if (mixed || total == 0) {
        const QString& none = mixed ? UnitManager::MixedUnitsText() : UnitManager::NoValueText();
        for (int k = 0; k <= 15; ++k)
            if (k <= 6 || k >= 10) text[static_cast<size_t>(k)] = none;
        return;
    }
    // Entries 0..6 hold normal, warning, their sum, high alarm, low alarm, their sum and the
    // total. Entries 10..15 hold the first six as percentages of the total.
    const std::array<int32_t, 7> counts = {normal, warning, normal + warning, high, low, high + low, total};
    for (size_t k = 0; k < counts.size(); ++k) {
        num[k] = static_cast<float>(counts[k]);
        text[k] = QString::number(counts[k]);
    }
    for (size_t k = 0; k <= 5; ++k) {
        // The share is computed in double and then narrowed to float. For example, 1 normal of 3
        // total gives about 0.3333, which is multiplied by 100 before Basic::Round.
        const float share = static_cast<float>(static_cast<double>(counts[k]) / total);
        const float percent = static_cast<float>(Basic::Round(share * 100.0f, 2));
        num[k + 10] = percent;
        text[k + 10] = Basic::LocaleNumberText(percent);
    }
}

void finish(FileSlot& fs, const Tally& t, uint8_t what, const UnitManager::UnitDef& unit, bool mixed) {
    if (what & StatValues) finishValues(fs, t, unit, mixed);
    if (what & StatZones) finishZones(fs, t, mixed);
}

} // namespace

ZoneLimits CurrentZoneLimits(uint8_t unit) {
    const AlarmLimits& a = AlarmLimits::get();
    // Limits are taken in the given unit, so readings are compared in their own unit. The enable
    // bits come from the configuration.
    return {a.valueIn(AlarmLimits::LowAlarm, unit), a.valueIn(AlarmLimits::HighAlarm, unit),
            a.valueIn(AlarmLimits::LowWarning, unit), a.valueIn(AlarmLimits::HighWarning, unit),
            ConfigManager::CfgBits(CfgS::AlarmEnables)};
}

int ZoneEntry(float v, const ZoneLimits& z) {
    const int32_t en = z.enables;
    // The order sets precedence: low alarm (0x8000), then high alarm (0x4000), then either warning
    // (0x1000 high, 0x2000 low). All bounds are inclusive. For example, with enables 0xC000, low
    // 10 and high 90, the value 10 gives 4, 90 gives 3 and 50 gives 0.
    if ((en & 0x8000) && v <= z.low) return 4;
    if ((en & 0x4000) && v >= z.high) return 3;
    if (((en & 0x1000) && v >= z.highWarn) || ((en & 0x2000) && v <= z.lowWarn)) return 1;
    return 0;
}

void ComputeSelectionStats(FileSlot& fs, int32_t pos1, int32_t line1, int32_t pos2, int32_t line2,
                           uint8_t what, bool /*swapAxes: the cell map already holds the grid's layout*/) {
    // The first visible value fixes the reference unit and the zone limits. Any later value in
    // another unit, or not in the instrument's unit while linked with a converting display unit,
    // is skipped and marks the selection mixed. The whole result then becomes the mixed notice
    // rather than partial figures.
    if (fs.Index >= SlotCount) return;
    fs.MixedUnits = false;
    bool otherUnit = false; // a reading in another unit than the first
    ZoneLimits limits;      // in the unit of the block's readings, once the first is met
    const auto& units = UnitManager::Units();
    const uint8_t shown = UnitManager::CurUnit();
    // While an instrument is linked and the display unit converts, only the instrument's unit counts.
    const bool oneUnitOnly = LinkState::Get().Connected && shown < units.size() && units[shown].ConvId < 254;
    std::optional<uint8_t> reference;
    Tally t(fs.StatSamples);
    t.samples.clear();
    // Reserving the stream's size covers any block, since a block holds no more records than the
    // stream.
    t.samples.reserve(fs.Cells.size());
    for (const int32_t index : BlockCells(fs, pos1, line1, pos2, line2)) {
        const CellRec& rec = fs.Cells[static_cast<size_t>(index)];
        if (KindOf(rec) != ItemValue || (rec.Flags & (MarkStruck | MarkHidden))) continue;
        if (!reference) {
            reference = rec.Unit;
            fs.SelUnit = rec.Unit;
            limits = CurrentZoneLimits(rec.Unit);
        }
        if (rec.Unit != *reference || (oneUnitOnly && rec.Unit != LinkState::Get().OneUnit)) {
            otherUnit = otherUnit || rec.Unit != *reference;
            fs.MixedUnits = true;
            fs.SelUnit = MixedUnit;
            continue;
        }
        count(t, rec.Value, what, limits);
    }
    // Readings all in one unit, left out only as they are not in the instrument's unit.
    fs.NotInstrumentUnit = fs.MixedUnits && !otherUnit;
    const UnitManager::UnitDef none;
    // With no counted value, or an unknown unit, a default unit definition is used.
    const UnitManager::UnitDef& unit = reference && *reference < units.size() ? units[*reference] : none;
    finish(fs, t, what, unit, fs.MixedUnits);
}

bool ComputeScanStats(FileSlot& fs, uint8_t what) {
    if (fs.Index >= SlotCount) return false;
    const int32_t index = CellMapOf(fs).AtGrid(fs.workspace().CurCol, fs.workspace().CurRow);
    if (index < 0 || index >= static_cast<int32_t>(fs.Cells.size())) return false;
    // Flags must equal ItemScan exactly, so a scan record with any user mark set gives false and
    // leaves the figures untouched.
    if (fs.Cells[static_cast<size_t>(index)].Flags != ItemScan) return false;
    // Reads the scan record into CurCell; its Extra is the first point in Scans.
    LocateCell(fs, fs.workspace().CurCol, fs.workspace().CurRow, false);
    // A scan's points carry no unit of their own: they meet the limits as they are kept.
    const ZoneLimits limits = CurrentZoneLimits(UnitManager::CurUnit());
    Tally t(fs.StatSamples);
    t.samples.clear();
    t.samples.reserve(MaxScans + 1);
    const auto& points = fs.Scans;
    // Points run from Extra up to ScanEnd or to index MaxScans, whichever comes first. A negative
    // Extra starts at 0.
    for (int32_t i = std::max<int32_t>(fs.workspace().CurCell.Extra, 0);
         i <= MaxScans && points[i] != ScanEnd; ++i)
        count(t, points[static_cast<size_t>(i)], what, limits);
    // Figures are formatted with unit table entry 0 and flagged asKept.
    finish(fs, t, what, UnitManager::Units()[0], false);
    if (what & StatValues) fs.SelFigures.asKept = true;
    return true;
}

int32_t HistogramAxisMax(const std::array<int32_t, HistogramBins + 1>& bins) {
    int32_t highest = 0;
    for (int b = 1; b <= HistogramBins; ++b) highest = std::max(highest, bins[static_cast<size_t>(b)]);
    // The axis top is 110% of the highest bin, floored. For example, a highest bin of 7 gives
    // floor(7.7) = 7, and one of 10 gives 11.
    return static_cast<int32_t>(std::floor(1.1 * highest));
}

// Scales a normal density by the total count so it lies over the bins. Bin b sits at b - 6, so mu
// and sigma are in bin units with bin 6 at zero, and 2.5066 is about sqrt(2 pi). Any sigma that is
// not positive and finite, or any non-finite mu, gives all zeros. For example, with total 12,
// sigma 1 and mu 0, bin 6 gets 12 / 2.5066, about 4.79.
std::array<double, HistogramBins + 1> NormalCurve(const std::array<int32_t, HistogramBins + 1>& bins,
                                                  double mu, double sigma) {
    std::array<double, HistogramBins + 1> curve{};
    if (!(sigma > 0) || !std::isfinite(sigma) || !std::isfinite(mu)) return curve;
    double total = 0;
    for (int b = 1; b <= HistogramBins; ++b) total += bins[static_cast<size_t>(b)];
    for (int b = 1; b <= HistogramBins; ++b) {
        const double z = (b - 6 - mu) / sigma;
        curve[static_cast<size_t>(b)] = total * std::exp(-0.5 * z * z) / (sigma * 2.5066);
    }
    return curve;
}

// Clears each slot's texts, figures, bins and unit state, but leaves StatSamples and Scans as they
// are.
void ResetStats(Workspace& ws) {
    for (int slot = 0; slot < SlotCount; ++slot) {
        FileSlot& fs = ws.slot(slot);
        fs.SelStats.fill(QString());
        fs.SelFigures = StatFigures{};
        fs.Histogram.fill(0);
        fs.AlarmStats.fill(QString());
        fs.AlarmStatsNum.fill(0.0f);
        fs.SelUnit = 0;
        fs.MixedUnits = false;
        fs.NotInstrumentUnit = false;
    }
}

} // namespace GridShared
