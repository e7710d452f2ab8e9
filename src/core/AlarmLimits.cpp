#include "core/AlarmLimits.h"

#include "core/ConfigManager.h"
#include "core/ProgramSettings.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"
#include "platform/Basic.h"

AlarmLimits& AlarmLimits::get() {
    return ProgramSettings::current().alarms;
}

namespace {
bool inRange(int k) {
    return k >= 0 && k < AlarmLimits::Count;
}
} // namespace

float AlarmLimits::value(int k) const {
    return inRange(k) ? ConfigManager::CfgSingle()[static_cast<size_t>(k)] : 0.0f;
}

namespace {
// Two units whose values need no conversion between them.
bool sameScale(const UnitManager::UnitDef& a, const UnitManager::UnitDef& b) {
    return a.ConvId == b.ConvId && a.Exponent == b.Exponent;
}
} // namespace

std::optional<UnitManager::UnitDef> AlarmLimits::keptUnit() const {
    if (unit_) return unit_;
    const std::optional<ConfigManager::LimitsUnit>& read = ConfigManager::LimitsUnitRead();
    if (!read) return std::nullopt;
    // The identity and the exponent are all a conversion from a unit takes.
    UnitManager::UnitDef unit;
    unit.ConvId = read->convId;
    unit.Exponent = read->exponent;
    unit.InUse = true;
    return unit;
}

std::optional<UnitManager::UnitDef> AlarmLimits::valueUnit() const {
    if (std::optional<UnitManager::UnitDef> kept = keptUnit()) return kept;
    const UnitManager::UnitDef* shown = UnitManager::UnitAt(UnitManager::CurUnit());
    if (shown && shown->InUse) return *shown;
    return std::nullopt;
}

float AlarmLimits::valueIn(int k, int unit) const {
    const float v = value(k);
    if (!isSet(k) || firstShown_[static_cast<size_t>(k)]) return v;
    const std::optional<UnitManager::UnitDef> kept = valueUnit();
    const UnitManager::UnitDef* to = UnitManager::UnitAt(unit);
    if (!kept || !to || !to->InUse || sameScale(*kept, *to)) return v;
    return UnitManager::ConvertValue(*kept, *to, v);
}

bool AlarmLimits::isSet(int k) const {
    // The unset marker of either side counts as unset: a unit change keeps the marker as it is.
    const float v = value(k);
    return inRange(k) && v != NoLimit && v != -NoLimit;
}

QString AlarmLimits::text(int k) const {
    return isSet(k) ? Basic::LocaleNumberText(value(k)) : UnitManager::NoValueText();
}

int AlarmLimits::Partner(int k) {
    switch (k) {
    case LowAlarm:
        return HighAlarm;
    case HighAlarm:
        return LowAlarm;
    case LowWarning:
        return HighWarning;
    case HighWarning:
        return LowWarning;
    default:
        return -1;
    }
}

bool AlarmLimits::crosses(int k, float v) const {
    const int other = Partner(k);
    if (other < 0 || !isSet(other) || v == NotSet(k)) return false;
    const float partner = value(other);
    return (k == LowAlarm || k == LowWarning) ? v >= partner : v <= partner;
}

void AlarmLimits::setDisplayUnit(uint8_t unit, bool chosen) {
    if (chosen) instrumentValue_ = {};
    UnitManager::CurUnit() = unit;
    const UnitManager::UnitDef* to = UnitManager::UnitAt(unit);
    if (to && to->InUse) {
        unitShown_ = true;
        // The first display unit takes the values from the unit the settings file names, if any.
        const std::optional<UnitManager::UnitDef> from = keptUnit();
        const bool convert = from && from->InUse && !sameScale(*from, *to);
        for (int k = 0; k < Count; ++k) {
            const auto i = static_cast<size_t>(k);
            if (!isSet(k)) continue;
            Origin& origin = origins_[i];
            const bool stale = !origin.valid || origin.shown != value(k);
            // A number given before any unit was shown is a value of this, the first unit shown.
            const bool asItStands = instrumentValue_[i] || firstShown_[i];
            if (!convert || asItStands) {
                // Taken as a value of the new unit: its number is the one to convert from later.
                if (stale || asItStands) origin = {true, value(k), *to, value(k)};
                continue;
            }
            // Converting a converted value rounds twice: the number as set or read is converted.
            if (stale) origin = {true, value(k), *from, 0};
            origin.shown = UnitManager::ConvertValue(origin.unit, *to, origin.value);
            ConfigManager::CfgSingle()[i] = origin.shown;
        }
        unit_ = *to;
        instrumentValue_ = {};
        firstShown_ = {};
    }
    announceAll();
    emit displayUnitChanged();
}

void AlarmLimits::set(int k, float v) {
    if (!inRange(k)) return;
    ConfigManager::CfgSingle()[static_cast<size_t>(k)] = v;
    Origin& origin = origins_[static_cast<size_t>(k)];
    origin = {};
    instrumentValue_[static_cast<size_t>(k)] = false;
    // A number given while no unit is shown is one of the first unit shown, whatever unit the
    // settings file names for the limits it gave.
    const UnitManager::UnitDef* shown = UnitManager::UnitAt(UnitManager::CurUnit());
    firstShown_[static_cast<size_t>(k)] = !unitShown_ && !(shown && shown->InUse);
    if (firstShown_[static_cast<size_t>(k)]) {
        emit limitChanged(k);
        return;
    }
    if (const std::optional<UnitManager::UnitDef> unit = valueUnit()) {
        if (!unit_) unit_ = *unit;
        origin = {true, v, *unit, v};
    }
    emit limitChanged(k);
}

void AlarmLimits::setInstrumentValue(int k, float v) {
    if (!inRange(k)) return;
    set(k, v);
    instrumentValue_[static_cast<size_t>(k)] = true;
}

ConfigManager::StoredLimits AlarmLimits::stored() const {
    ConfigManager::StoredLimits out;
    for (int k = 0; k < Count; ++k) out.values[static_cast<size_t>(k)] = value(k);
    const std::optional<UnitManager::UnitDef> kept = keptUnit();
    if (!kept) return out;
    const auto named = [](const UnitManager::UnitDef& unit) {
        return ConfigManager::LimitsUnit{unit.ConvId, unit.Exponent};
    };
    // A unit the field cannot name is not named: the numbers are then those of the first unit shown.
    if (!ConfigManager::NameableUnit(named(*kept))) return out;
    // Numbers all given before any unit was shown are of the first unit shown at the next start too.
    bool typed = false, other = false;
    for (int k = 0; k < Count; ++k)
        if (isSet(k)) (firstShown_[static_cast<size_t>(k)] ? typed : other) = true;
    if (typed && !other) return out;
    out.unit = named(*kept);
    // The numbers as set or read, when every set limit still stands on one in one unit: a value
    // converted for the display and back would come back rounded.
    std::optional<UnitManager::UnitDef> common;
    for (int k = 0; k < Count; ++k) {
        const Origin& origin = origins_[static_cast<size_t>(k)];
        if (!isSet(k)) continue;
        if (!origin.valid || origin.shown != value(k) || instrumentValue_[static_cast<size_t>(k)] ||
            (common && !sameScale(*common, origin.unit)))
            return out;
        common = origin.unit;
    }
    if (!common) return out;
    for (int k = 0; k < Count; ++k)
        if (isSet(k)) out.values[static_cast<size_t>(k)] = origins_[static_cast<size_t>(k)].value;
    out.unit = named(*common);
    return out;
}

void AlarmLimits::takeAsFirstUnitShown() {
    Reset();
    ConfigManager::LimitsUnitRead().reset();
}

void AlarmLimits::Reset() {
    origins_ = {};
    unit_.reset();
    instrumentValue_ = {};
    firstShown_ = {};
    unitShown_ = false;
}

bool AlarmLimits::enabled(int k) const {
    return k >= 0 && k < 4 && (ConfigManager::CfgBits(CfgS::AlarmEnables) & EnableBit(k)) != 0;
}

void AlarmLimits::setEnabled(int k, bool on) {
    if (k < 0 || k >= 4) return;
    const int32_t bits = ConfigManager::CfgBits(CfgS::AlarmEnables);
    ConfigManager::SetCfgBits(CfgS::AlarmEnables, on ? bits | EnableBit(k) : bits & ~EnableBit(k));
    emit enablesChanged();
}

uint8_t AlarmLimits::zoneMarks() const {
    uint8_t marks = 0;
    for (int k = 0; k < 4; ++k)
        if (enabled(k)) marks |= static_cast<uint8_t>(1 << k);
    return marks;
}

void AlarmLimits::announceAll() {
    for (int k = 0; k < Count; ++k) emit limitChanged(k);
    emit enablesChanged();
}

void AlarmLimits::announceEnables() {
    emit enablesChanged();
}
