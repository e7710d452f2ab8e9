#include "DemoLook.h"

#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"

#include <algorithm>

namespace DemoLook {

void SetLimits() {
    AlarmLimits& limits = AlarmLimits::get();
    limits.set(AlarmLimits::LowAlarm, 650);
    limits.set(AlarmLimits::HighAlarm, 950);
    limits.set(AlarmLimits::LowWarning, 700);
    limits.set(AlarmLimits::HighWarning, 900);
    for (int k = 0; k < 4; ++k) limits.setEnabled(k, true);
}

void BringWhereNoneSet() {
    using namespace ConfigManager;
    for (int k = 0; k < 4; ++k)
        if (AlarmLimits::get().isSet(k)) return;
    if (std::none_of(CfgColor().begin(), CfgColor().end(), [](int32_t c) { return c != 0; })) {
        CfgColor()[0] = 0xF0B060; // blue-green-red: low alarm blue
        CfgColor()[1] = 0x5050F0; // high alarm red
        CfgColor()[2] = 0xF0E0A0; // low warning light blue
        CfgColor()[3] = 0x80E0F8; // high warning yellow
        CfgColor()[13] = 0xFFFFFF;
        CfgColor()[14] = 0xE0B0F0;
        CfgColor()[20] = 0xE0F4E0;
    }
    // Micrometres, the demo instrument's unit: numbers of the unit it shows first.
    AlarmLimits::get().takeAsFirstUnitShown();
    SetLimits();
}

} // namespace DemoLook
