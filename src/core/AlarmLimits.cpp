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

float AlarmLimits::valueIn(int k, int unit) const {
    const float v = value(k);
    if (!isSet(k) || unit == UnitManager::CurUnit()) return v;
    const UnitManager::UnitDef* shown = UnitManager::UnitAt(UnitManager::CurUnit());
    const UnitManager::UnitDef* to = UnitManager::UnitAt(unit);
    if (!shown || !to) return v;
    return UnitManager::ConvertValue(*shown, *to, v);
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

void AlarmLimits::convertUnit(const UnitManager::UnitDef& from, const UnitManager::UnitDef& to) {
    const bool same = from.ConvId == to.ConvId && from.Exponent == to.Exponent;
    if (from.InUse && to.InUse && !same) {
        for (int k = 0; k < Count; ++k) {
            if (!isSet(k)) continue;
            Origin& origin = origins_[static_cast<size_t>(k)];
            // Converting a converted value rounds twice: the number as set or read is converted.
            if (!origin.valid || origin.shown != value(k)) origin = {true, value(k), from, 0};
            origin.shown = UnitManager::ConvertValue(origin.unit, to, origin.value);
            ConfigManager::CfgSingle()[static_cast<size_t>(k)] = origin.shown;
        }
    }
    announceAll();
}

void AlarmLimits::set(int k, float v) {
    if (!inRange(k)) return;
    ConfigManager::CfgSingle()[static_cast<size_t>(k)] = v;
    Origin& origin = origins_[static_cast<size_t>(k)];
    origin = {};
    // Without a display unit in use the number has no unit to be converted from later.
    const UnitManager::UnitDef* shown = UnitManager::UnitAt(UnitManager::CurUnit());
    if (shown && shown->InUse) origin = {true, v, *shown, v};
    emit limitChanged(k);
}

void AlarmLimits::Reset() {
    origins_ = {};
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
