#include "tools/ToolsLimits.h"

#include "platform/Basic.h"

#include <cmath>

namespace ToolsLimits {

namespace {
// Enough digits for any value a box can show, none of the binary noise of a sum.
constexpr int StepDigits = 7;

// A typed number, with either decimal separator.
std::optional<double> TypedNumber(const QString& trimmed) {
    if (!UnitManager::IsTypedNumber(trimmed)) return std::nullopt;
    QString s = trimmed;
    s.replace(QLatin1Char('.'), Basic::DecimalSeparator());
    s.replace(QLatin1Char(','), Basic::DecimalSeparator());
    return Basic::LocaleTextToNumber(s);
}
} // namespace

float NotSet(int k) {
    return AlarmLimits::NotSet(k);
}

LimitEdit EditLimit(int k, const QString& typed, const UnitManager::UnitDef* unit) {
    LimitEdit edit;
    const QString trimmed = typed.trimmed();
    if (!trimmed.isEmpty() && trimmed != UnitManager::NoValueText().trimmed() &&
        !UnitManager::IsTypedNumber(trimmed)) {
        edit.refused = true;
        return edit;
    }
    if (unit && unit->InUse) {
        edit.shown = UnitManager::NormalizeValueText(typed, *unit, false);
    } else if (const auto typedNumber = trimmed.isEmpty() ? std::nullopt : TypedNumber(trimmed)) {
        // No unit known yet (no instrument, no file): the number is taken as it is, with no range
        // to hold it in; the first unit shown takes it as one of its values.
        edit.shown = Basic::LocaleNumberText(*typedNumber, StepDigits);
    } else {
        edit.shown = UnitManager::NoValueText();
    }
    const auto number =
        edit.shown == UnitManager::NoValueText() ? std::nullopt : Basic::LocaleTextToNumber(edit.shown);
    if (number) {
        edit.value = static_cast<float>(*number);
    } else {
        edit.shown = UnitManager::NoValueText();
        edit.value = NotSet(k);
    }
    return edit;
}

LimitEdit StepLimit(int k, const QString& shown, bool up, int stepSetting, const UnitManager::UnitDef* unit) {
    const QString trimmed = shown.trimmed();
    const auto number = Basic::LocaleTextToNumber(trimmed);
    if (!number) {
        if (trimmed.isEmpty() || trimmed == UnitManager::NoValueText().trimmed())
            return {UnitManager::NoValueText(), NotSet(k)};
        return {{}, 0, true};
    }
    const double step = std::pow(10.0, stepSetting - 3);
    const double stepped = up ? *number + step : *number - step;
    return EditLimit(k, Basic::LocaleNumberText(stepped, StepDigits), unit);
}

float InstrumentValue(int32_t raw, const UnitManager::UnitDef& one, const UnitManager::UnitDef* display) {
    const float value = UnitManager::RawToValue(raw, one);
    return display ? UnitManager::ConvertValue(one, *display, value) : value;
}

std::optional<int32_t> RawToSend(const QString& shown, const UnitManager::UnitDef& one,
                                 const UnitManager::UnitDef* display) {
    const auto number = Basic::LocaleTextToNumber(shown.trimmed());
    if (!number) return std::nullopt;
    float value = static_cast<float>(*number);
    if (display) value = UnitManager::ConvertValue(*display, one, value);
    return UnitManager::ValueToRaw(value, one);
}

} // namespace ToolsLimits
