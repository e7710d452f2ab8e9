#pragma once
// One byte per child window: a WinState.
#include <array>
#include <cstdint>

namespace WinState {
enum Value : uint8_t {
    NotLoaded = 0,
    RolledUp = 1, // the tools panel and the data window rolled up to their title
    Compact = 1,  // the lab mode in its small form
    Open = 2,
};
} // namespace WinState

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
