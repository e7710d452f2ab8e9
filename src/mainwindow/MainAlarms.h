#pragma once
// The main window's alarm boxes and unit selector, apart from the window: what an edited box
// stores, and how a change of the display unit converts thresholds and shown statistics.
#include "core/UnitManager.h"

#include <QString>
#include <cstdint>

namespace MainAlarms {

// The stored value of a switched-off threshold: -99999 for the low ones (boxes 0 and 2), +99999 for
// the high ones (boxes 1 and 3).
float SwitchedOff(int box);
bool IsSwitchedOff(int box, float value);

// What leaving alarm box `box` with `typed` gives: the box's new text, normalised in the
// display unit the limits are kept in, and the threshold (switched off when the text is no value).
struct BoxEdit {
    QString shown;
    float value = 0;
    bool refused = false; // text that is no number: the threshold keeps its value
};
BoxEdit EditBox(int box, const QString& typed);

// Converts thresholds 0..3 and the reference (CfgSingle 0..4) from one unit to the other; a
// switched-off threshold keeps its marker.
void ConvertThresholds(const UnitManager::UnitDef& from, const UnitManager::UnitDef& to);

} // namespace MainAlarms
