#pragma once
// The alarm limits as one model: the four limits and the differential reference (CfgSingle 0..4,
// in the display unit), the limits' enables (CfgSingle 7) and the zone marks that follow them.
// Values live in the configuration; the settings file keeps them with the unit they are values of
// (stored()), so they mean the same after a restart whatever unit is shown first. Every change
// made through the model is announced by a signal, and the windows only show and edit the values.
#include "core/ConfigManager.h"
#include "core/UnitManager.h"

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class AlarmLimits : public QObject {
    Q_OBJECT
public:
    // The limits of the settings in effect (ProgramSettings owns them with the values they model).
    static AlarmLimits& get();
    AlarmLimits() = default;

    static constexpr int LowAlarm = 0, HighAlarm = 1, LowWarning = 2, HighWarning = 3, Reference = 4;
    static constexpr int Count = 5;
    static constexpr float NoLimit = ConfigManager::NoAlarmLimit;

    // The value of a limit that is not set: -99999 for the low limits (0 and 2), 99999 for the high
    // ones and the reference (1, 3 and 4).
    static constexpr float NotSet(int k) { return ConfigManager::AlarmLimitNotSet(k); }
    static_assert(LowAlarm == 0 && LowWarning == 2, "the configuration keeps the low limits at 0 and 2");
    // The enable bit of limit k (0..3) in the enable word CfgSingle[CfgS::AlarmEnables].
    static constexpr int32_t EnableBit(int k) { return 0x8000 >> k; }

    float value(int k) const;
    // Limit k as a value of unit `unit` (an index of the unit table): the limits are kept in the
    // display unit, and a reading is compared with them in its own unit. A limit that is not set
    // keeps its marker; a unit that names no entry, or the display unit itself, takes the value as
    // it is.
    float valueIn(int k, int unit) const;
    bool isSet(int k) const;
    // What a box shows for limit k: the number in the user's format, or the no-value text when the
    // limit is not set.
    QString text(int k) const;
    // The other limit of a low/high pair (0-1, 2-3); -1 for the reference.
    static int Partner(int k);
    // Whether `v` for limit k would cross its set partner: a low limit at or above its high limit
    // (or the reverse) would put every value in one zone.
    bool crosses(int k, float v) const;

    // The display unit (UnitManager::CurUnit, the unit the selector names) becomes entry `unit` of
    // the unit table as it is now, and the limits and the reference follow it: every value is
    // converted from the unit it was kept in, which the model remembers, so the boxes read the same
    // limits in the unit named whatever filled the table since (a connection, a transfer, a file).
    // A value the instrument gave in its own unit since (setInstrumentValue) is taken as it is, and
    // so is every value while no unit was known yet (neither shown nor named by the settings file). A unit
    // the table has no entry for leaves the values in their unit. Everything shown is announced. Before the
    // first display unit the values are those the settings file gave, in the unit it names (a file of an
    // earlier version names none). A value is converted from the number it was set or read as, in the unit it
    // had then, so switching units and back gives that number again. `chosen`: the user picked the unit in
    // the selector, so every value shown so far, the instrument's too, is a value of the unit the selector
    // named before.
    void setDisplayUnit(uint8_t unit, bool chosen = false);
    // What the settings file keeps: the five values and the unit they are values of. A limit keeps
    // the number it was set or read as while every set limit has one in one unit (so a restart in
    // that unit shows it again unrounded); otherwise the values are those shown, in the display
    // unit. Without any unit known the values are written as they are, with no unit named.
    ConfigManager::StoredLimits stored() const;

    // Stores limit k, as a value of the display unit, and announces it (also when the value stays).
    void set(int k, float v);
    // Stores limit k as a number the instrument gave in its own unit (a Bluetooth transfer), which
    // the display unit is about to name: the next change of the display unit takes it as it is.
    void setInstrumentValue(int k, float v);
    bool enabled(int k) const;
    void setEnabled(int k, bool on);
    // The zones the graphs mark in their zone colour: bit k for each enabled limit k.
    uint8_t zoneMarks() const;

    // The values were written in the configuration by other means (a read settings file, a
    // transfer, a change of the display unit): every limit and the enables are announced.
    void announceAll();
    // The same for the enables alone.
    void announceEnables();

    // The values are numbers of the first unit shown, whatever unit the settings file named (limits
    // given before any unit is known, for the instrument about to be linked).
    void takeAsFirstUnitShown();

    // Forgets the numbers the limits were set or read as, and their unit (start-up, tests).
    void Reset();

signals:
    // Limit k (0..4) holds a new value.
    void limitChanged(int k);
    // An enable changed; the zone marks follow.
    void enablesChanged();
    // The display unit changed (the limits, converted into it, were announced first).
    void displayUnitChanged();

private:
    // A limit as it was set or read: the number, its unit, and the value it gave in the display unit
    // at the last conversion (while the configuration still holds that value, the origin stands).
    struct Origin {
        bool valid = false;
        float value = 0;
        UnitManager::UnitDef unit;
        float shown = 0;
    };
    std::array<Origin, Count> origins_{};
    // The unit the values are kept in; none before the first display unit in use.
    std::optional<UnitManager::UnitDef> unit_;
    // Values the instrument gave in the unit the display is about to take.
    std::array<bool, Count> instrumentValue_{};
    // Numbers given while no unit was shown (the selector empty): values of the first unit shown.
    std::array<bool, Count> firstShown_{};
    // A display unit in use has been shown since the start.
    bool unitShown_ = false;
    // The unit the values are kept in: the one kept since the first display unit, else the one the
    // settings file named; none while neither is known.
    std::optional<UnitManager::UnitDef> keptUnit() const;
    // The unit a value set now is a value of: the kept one, else the display unit when in use.
    std::optional<UnitManager::UnitDef> valueUnit() const;
};
