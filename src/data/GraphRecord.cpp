#include "data/GraphRecord.h"

#include "platform/Basic.h"

namespace GraphShared {

GraphGridCell GraphGridRec::Cell(int32_t row, int32_t col) const {
    if (row < 0 || row >= Rows() || col < 0 || col > 1) return {};
    if (row == 0) return {titles[static_cast<size_t>(col)], {}};
    if (col == 0) return {QString::number(row - 1), {}};
    const Row& r = rows[static_cast<size_t>(row)];
    switch (r.shows) {
    case Shows::Value:
        return {Basic::LocaleNumberText(static_cast<double>(r.value), 7), r.back};
    case Shows::NoValue:
        return {noValue, r.back};
    case Shows::Nothing:
        break;
    }
    return {{}, r.back};
}

} // namespace GraphShared
