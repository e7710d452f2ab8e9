/*
 * Sorts a value into an alarm zone and colours it, and reads the scan graph's side table one cell
 * at a time from the slot's point table, so the table keeps no rows of its own.
 */
#include "data/GraphRecord.h"

#include "platform/Basic.h"

namespace GraphShared {

int ZoneOf(const ZoneRule& rule, float v) {
    // High alarm is tested before low alarm, so a value within overlapping limits takes the higher
    // zone.
    if (v >= rule.highAlarm) return 1;
    if (v <= rule.lowAlarm) return 0;
    if (v >= rule.highWarning) return 3;
    if (v <= rule.lowWarning) return 2;
    return -1;
}

int32_t ZoneColour(const ZoneRule& rule, float v, int32_t normal) {
    const int zone = ZoneOf(rule, v);
    return zone < 0 ? normal : rule.colour[static_cast<size_t>(zone)];
}

GraphGridCell GraphGridRec::Cell(const std::vector<GraphPt>& points, int32_t row, int32_t col) const {
    if (row < 0 || row >= Rows() || col < 0 || col > 1) return {};
    if (row == 0) return {titles[static_cast<size_t>(col)], {}};
    if (col == 0) return {QString::number(row - 1), {}};
    // A row past the point table, for instance rows set larger than points.size() + 1, shows an
    // empty cell.
    if (static_cast<size_t>(row - 1) >= points.size()) return {};
    const GraphPt& p = points[static_cast<size_t>(row - 1)];
    if (p.Kind == PointValue)
        return {Basic::LocaleNumberText(static_cast<double>(p.Value), 7), ZoneColour(rule, p.Value, back)};
    if (p.Kind == PointEmpty) return {noValue, back};
    return {};
}

} // namespace GraphShared
