#include "mainwindow/MainAlarms.h"

#include "core/ConfigManager.h"
#include "data/GridShared.h"
#include "link/DevCommands.h"
#include "platform/Basic.h"

#include <optional>

namespace MainAlarms {

namespace {
constexpr float NoThreshold = 99999.0f;

float spreadValue(const UnitManager::UnitDef& from, const UnitManager::UnitDef& to, float value) {
    // Only the scale of the conversion: an offset (as between °C and °F) does not move a spread.
    const double scaled = static_cast<double>(UnitManager::ConvertValue(from, to, value)) -
                          static_cast<double>(UnitManager::ConvertValue(from, to, 0.0f));
    return static_cast<float>(Basic::Round(scaled, to.Decimals + 1));
}
} // namespace

float SwitchedOff(int box) {
    return (box == 0 || box == 2) ? -NoThreshold : NoThreshold;
}

bool IsSwitchedOff(int box, float value) {
    return box >= 0 && box <= 3 && value == SwitchedOff(box);
}

const UnitManager::UnitDef* UnitAt(int index) {
    if (index < 0 || index >= static_cast<int>(UnitManager::Units.size())) return nullptr;
    return &UnitManager::Units[index];
}

BoxEdit EditBox(int box, const QString& typed) {
    static const UnitManager::UnitDef noUnit; // not in use: every text gives no value
    const UnitManager::UnitDef* unit = UnitAt(DevCommands::OneUnit);
    BoxEdit edit;
    edit.shown = UnitManager::NormalizeValueText(typed, unit ? *unit : noUnit, false);
    const auto number =
        edit.shown == UnitManager::NoValueText ? std::nullopt : Basic::LocaleTextToNumber(edit.shown);
    if (number) {
        edit.value = static_cast<float>(*number);
    } else {
        // Anything that is no value of the unit switches the threshold off.
        edit.shown = UnitManager::NoValueText;
        edit.value = SwitchedOff(box);
    }
    return edit;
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
