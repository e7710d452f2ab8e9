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

namespace WindowStates {
// The windows' states and the settings dialogs' place and first tab, as one object. The program's
// settings (ProgramSettings) own one; the accessors below reach the one in effect.
struct States {
    uint8_t ToolsWinState = WinState::NotLoaded;
    uint8_t GridWinState = WinState::NotLoaded;
    uint8_t LabWinState = WinState::NotLoaded;
    uint8_t RptWinState = WinState::NotLoaded;
    uint8_t TermWinState = WinState::NotLoaded;
    // Where the settings dialogs open (twips inside the main window) and the tab each shows first:
    // element 0 the program settings dialog.
    int32_t CfgDlgLeft = 0;
    int32_t CfgDlgTop = 0;
    std::array<int16_t, 3> CfgDlgTab{};
};
// Every window not loaded, the settings dialogs at their first place and tab.
void Reset();
} // namespace WindowStates

uint8_t& ToolsWinState();
uint8_t& GridWinState();
uint8_t& LabWinState();
uint8_t& RptWinState();
uint8_t& TermWinState();
int32_t& CfgDlgLeft();
int32_t& CfgDlgTop();
std::array<int16_t, 3>& CfgDlgTab();
