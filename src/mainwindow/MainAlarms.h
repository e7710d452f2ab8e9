#pragma once
// The main window's alarm boxes, apart from the window: what an edited box stores.
#include "core/UnitManager.h"

#include <QString>
#include <cstdint>

namespace MainAlarms {

// What leaving alarm box `box` with `typed` gives: the box's new text, normalised in the
// display unit the limits are kept in, and the threshold (switched off when the text is no value).
struct BoxEdit {
    QString shown;
    float value = 0;
    bool refused = false; // text that is no number: the threshold keeps its value
};
BoxEdit EditBox(int box, const QString& typed);

} // namespace MainAlarms
