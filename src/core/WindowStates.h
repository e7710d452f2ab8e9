#pragma once
// One byte per child window: 0 while it is not loaded; other values as each window defines
// (1 rolled up or compact, 2 open).
#include <array>
#include <cstdint>

extern uint8_t ToolsWinState;
extern uint8_t GridWinState;
extern uint8_t LabWinState;
extern uint8_t RptWinState;
extern uint8_t TermWinState;

// Where the settings dialogs open (twips inside the main window) and the tab each shows first:
// element 0 the program settings dialog.
extern int32_t CfgDlgLeft;
extern int32_t CfgDlgTop;
extern std::array<int16_t, 3> CfgDlgTab;

namespace WindowStates {
// Every window not loaded, the settings dialogs at their first place and tab.
void Reset();
} // namespace WindowStates
