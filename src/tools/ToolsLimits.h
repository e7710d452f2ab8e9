#pragma once
// What the tools panel's limit boxes store and show, from plain values: a typed or stepped limit, a
// limit read from the instrument and the raw value a box sends to it. The boxes hold values in the
// display unit; the instrument holds raw numbers in its own unit.
#include "core/AlarmLimits.h"
#include "core/UnitManager.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace ToolsLimits {

// The enable bit of limit k (0 low alarm, 1 high alarm, 2 low warning, 3 high warning) in the
// enable word CfgS::AlarmEnables.
constexpr int32_t EnableBit(int k) {
    return AlarmLimits::EnableBit(k);
}

// The value a limit holds while it is not set: -99999 for the low limits (0 and 2), 99999 for the
// high limits and the reference (1, 3 and 4).
float NotSet(int k);

// A box's text and the limit it stores; `refused` when the text is no number and not empty (the
// limit then keeps its value and the box shows it again).
struct LimitEdit {
    QString shown;
    float value = 0;
    bool refused = false;
};
// A typed text in `unit` (null: no unit): the number clamped to the unit's range, as text; with no
// unit in use the number as typed. An empty box (or one showing NoValueText) shows NoValueText and
// stores NotSet(k); any other text that is no number is refused.
LimitEdit EditLimit(int k, const QString& typed, const UnitManager::UnitDef* unit);
// A step of 10 ^ (stepSetting - 3) up or down from what the box shows; the limit stores what the
// box then shows (clamped like a typed value). A box without a number stays without one.
LimitEdit StepLimit(int k, const QString& shown, bool up, int stepSetting, const UnitManager::UnitDef* unit);

// A raw value of the instrument's unit `one` as a value of the display unit (null: the same unit).
float InstrumentValue(int32_t raw, const UnitManager::UnitDef& one, const UnitManager::UnitDef* display);
// The raw number of the instrument's unit that a box's text sends (the text in the display unit,
// null: the instrument's own); nothing for a box without a number.
std::optional<int32_t> RawToSend(const QString& shown, const UnitManager::UnitDef& one,
                                 const UnitManager::UnitDef* display);

} // namespace ToolsLimits
