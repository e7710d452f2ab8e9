#pragma once
// Alarm limits and zone colours the graph tests draw and colour with: limits 10, 20, 80, 90 and a
// colour of its own for each zone, the grid background, the graph background and normal points.
#include "core/ConfigManager.h"
#include "core/SettingNames.h"

#include <cstdint>

namespace ZoneSettings {

constexpr int32_t LowAlarm = 0x000001, HighAlarm = 0x000002, LowWarning = 0x000003, HighWarning = 0x000004,
                  GridBack = 0x131313, Background = 0x191919, Normal = 0x202020;

inline void Set() {
    using namespace ConfigManager;
    CfgSingle()[CfgS::LowAlarm] = 10;    // low alarm
    CfgSingle()[CfgS::HighAlarm] = 90;   // high alarm
    CfgSingle()[CfgS::LowWarning] = 20;  // low warning
    CfgSingle()[CfgS::HighWarning] = 80; // high warning
    CfgColor()[CfgC::LowAlarm] = LowAlarm;
    CfgColor()[CfgC::HighAlarm] = HighAlarm;
    CfgColor()[CfgC::LowWarning] = LowWarning;
    CfgColor()[CfgC::HighWarning] = HighWarning;
    CfgColor()[CfgC::GridBackground] = GridBack;
    CfgColor()[CfgC::GraphBackground] = Background;
    CfgColor()[CfgC::Normal] = Normal;
}

// The zones the graphs mark (bit k for limit k), through the limits' enables.
inline void SetMarks(uint8_t marks) {
    int32_t bits = 0;
    for (int k = 0; k < 4; ++k)
        if (marks & (1 << k)) bits |= 0x8000 >> k;
    ConfigManager::SetCfgBits(CfgS::AlarmEnables, bits);
}

} // namespace ZoneSettings
