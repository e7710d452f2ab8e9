#pragma once
// What the instrument settings and lab-mode settings dialogs compute: the boxes they fill from the
// instrument's description, their steppers and counters, and the lab-mode options as stored.
#include "core/UnitManager.h"
#include "link/DevScript.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace SettingsRules {

// ---- Instrument settings ----

// The auto-off minutes: the instrument's count over its time base (hundredths of a second per count)
// in minutes, rounded down. Nothing for a time base of 0 or absent, a count that is no 16-bit number,
// or minutes outside 16 bits.
std::optional<int16_t> AutoOffMinutes(const DevScript::DevVarRec& count,
                                      const DevScript::DevVarRec& timeBase);
// A cell's value as a 16-bit number; nothing when absent, not a number or outside 16 bits.
std::optional<int16_t> SixteenBit(const DevScript::DevVarRec& cell);

// The unit of the instrument's display, or nothing for an index outside the table.
std::optional<UnitManager::UnitDef> DisplayUnit(uint8_t oneUnit);

// Box k (0 low alarm, 1 high alarm, 2 reference) stepped once: what it shows and the threshold
// stored. No step at all (nothing) for a box that holds neither a number nor NoValueText.
struct Stepped {
    QString text;
    float stored = 0;
};
std::optional<Stepped> StepThreshold(const QString& boxText, int box, bool up, int16_t stepIndex,
                                     const std::optional<UnitManager::UnitDef>& unit);
// The edit step 10^(index - 3).
double EditStep(int16_t stepIndex);
// The no-limit value of box k: -99999 for the low alarm, 99999 for the high alarm and the reference.
float NoLimit(int box);
// A counter stepped within 2..highest: down only above 2, up only below highest.
int16_t StepCounter(int16_t counter, bool up, int16_t highest);
constexpr int16_t AutoOffHighest = 119;
constexpr int16_t KeyboardHighest = 254;

// The date options: day first and month first selected. Without a clock neither.
struct DateOptions {
    bool dayFirst = false;
    bool monthFirst = false;
};
DateOptions DateFormat(uint8_t hardCfg, uint8_t sets1);

// The LiveVars2 entries shown as gain rows: entries 0..14 with an address, at most eight.
std::vector<int> GainEntries(const std::array<DevScript::ScriptVar, 16>& vars);
constexpr int GainRows = 8;

// ---- Lab-mode settings ----

// The leading number of a text: blanks skipped, a sign, digits with one "." and an exponent; "&H"
// starts hexadecimal digits. An empty or non-numeric text reads as 0.
double LeadingNumber(const QString& text);
// A number rounded half to even into 16 bits, held at 32767 / -32768 when it does not fit.
int16_t HeldInt16(double value);

// The grouping as the dialog shows it: the instrument's box, the groups-of-N box and the number text.
struct Grouping {
    bool byInstrument = false;
    bool groupsOfN = false;
    QString number;
};
Grouping GroupingShown(int16_t stored);
// The grouping stored from the boxes (0 by the instrument, N groups of N, 1 no grouping).
int16_t GroupingStored(bool byInstrument, bool groupsOfN, const QString& number);
// The number text after a click of either grouping box: "2" for a number of 1 or less.
QString GroupNumberOnClick(const QString& number);
// The number text after typing: "99" for 100 or more.
QString GroupNumberTyped(const QString& number);

// CfgS::LabOptions' bits: colour the display with the alarm colour, sound an alert.
constexpr int32_t AlarmColourBit = 0x8000;
constexpr int32_t AlarmSoundBit = 0x4000;
int32_t WithWarnings(int32_t bits, bool colour, bool sound);

} // namespace SettingsRules
