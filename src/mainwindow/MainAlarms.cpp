#include "mainwindow/MainAlarms.h"

#include "core/ConfigManager.h"
#include "data/GridShared.h"
#include "platform/Basic.h"
#include "tools/ToolsLimits.h"

namespace MainAlarms {

float SwitchedOff(int box) {
    return ToolsLimits::NotSet(box);
}

bool IsSwitchedOff(int box, float value) {
    return box >= 0 && box <= 3 && value == SwitchedOff(box);
}

BoxEdit EditBox(int box, const QString& typed) {
    // The limits are kept in the display unit: a typed one is a value of it.
    const ToolsLimits::LimitEdit edit =
        ToolsLimits::EditLimit(box, typed, UnitManager::UnitAt(UnitManager::CurUnit));
    return {edit.shown, edit.value, edit.refused};
}

void ConvertThresholds(const UnitManager::UnitDef& from, const UnitManager::UnitDef& to) {
    auto& cfg = ConfigManager::CfgSingle;
    for (int j = 0; j <= 4; ++j) {
        if (IsSwitchedOff(j, cfg[j])) continue;
        cfg[j] = UnitManager::ConvertValue(from, to, cfg[j]);
    }
}

} // namespace MainAlarms
