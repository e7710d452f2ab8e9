#pragma once
// Alarm limits and zone colours the graph tests draw and colour with: limits 10, 20, 80, 90 and a
// colour of its own for each zone, the grid background, the graph background and normal points.
#include "core/ConfigManager.h"

#include <cstdint>

namespace ZoneSettings {

constexpr int32_t LowAlarm = 0x000001, HighAlarm = 0x000002, LowWarning = 0x000003, HighWarning = 0x000004,
                  GridBack = 0x131313, Background = 0x191919, Normal = 0x202020;

inline void Set() {
    using namespace ConfigManager;
    CfgSingle[0] = 10; // low alarm
    CfgSingle[1] = 90; // high alarm
    CfgSingle[2] = 20; // low warning
    CfgSingle[3] = 80; // high warning
    CfgColor[0] = LowAlarm;
    CfgColor[1] = HighAlarm;
    CfgColor[2] = LowWarning;
    CfgColor[3] = HighWarning;
    CfgColor[13] = GridBack;
    CfgColor[19] = Background;
    CfgColor[20] = Normal;
}

// The zones the graphs mark (bit k for limit k), through the limits' enables.
inline void SetMarks(uint8_t marks) {
    int32_t bits = 0;
    for (int k = 0; k < 4; ++k)
        if (marks & (1 << k)) bits |= 0x8000 >> k;
    ConfigManager::SetCfgBits(7, bits);
}

} // namespace ZoneSettings
