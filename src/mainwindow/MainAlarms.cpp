#include "mainwindow/MainAlarms.h"

#include "core/ConfigManager.h"
#include "data/GridShared.h"
#include "link/DevCommands.h"
#include "platform/Basic.h"
#include "tools/ToolsLimits.h"

namespace MainAlarms {

namespace {

float spreadValue(const UnitManager::UnitDef& from, const UnitManager::UnitDef& to, float value) {
    // Only the scale of the conversion: an offset (as between °C and °F) does not move a spread.
    const double scaled = static_cast<double>(UnitManager::ConvertValue(from, to, value)) -
                          static_cast<double>(UnitManager::ConvertValue(from, to, 0.0f));
    return static_cast<float>(Basic::Round(scaled, to.Decimals + 1));
}
} // namespace

float SwitchedOff(int box) {
    return ToolsLimits::NotSet(box);
}

bool IsSwitchedOff(int box, float value) {
    return box >= 0 && box <= 3 && value == SwitchedOff(box);
}

const UnitManager::UnitDef* UnitAt(int index) {
    if (index < 0 || index >= static_cast<int>(UnitManager::Units.size())) return nullptr;
    return &UnitManager::Units[index];
}

BoxEdit EditBox(int box, const QString& typed) {
    const ToolsLimits::LimitEdit edit = ToolsLimits::EditLimit(box, typed, UnitAt(DevCommands::OneUnit));
    return {edit.shown, edit.value};
}

void ConvertThresholds(const UnitManager::UnitDef& from, const UnitManager::UnitDef& to) {
    auto& cfg = ConfigManager::CfgSingle;
    for (int j = 0; j <= 4; ++j) {
        if (IsSwitchedOff(j, cfg[j])) continue;
        cfg[j] = UnitManager::ConvertValue(from, to, cfg[j]);
    }
}

QString ConvertStatText(const QString& text, const UnitManager::UnitDef& from, const UnitManager::UnitDef& to,
                        bool spread) {
    if (text.isEmpty() || text == GridShared::MixedUnitsText || text == UnitManager::NoValueText) return text;
    const auto number = Basic::LocaleTextToNumber(text);
    if (!number) return text;
    const float value = static_cast<float>(*number);
    return Basic::LocaleNumberText(spread ? spreadValue(from, to, value)
                                          : UnitManager::ConvertValue(from, to, value));
}

} // namespace MainAlarms
