#include "core/WindowStates.h"

uint8_t ToolsWinState = WinState::NotLoaded;
uint8_t GridWinState = WinState::NotLoaded;
uint8_t LabWinState = WinState::NotLoaded;
uint8_t RptWinState = WinState::NotLoaded;
uint8_t TermWinState = WinState::NotLoaded;

int32_t CfgDlgLeft = 0;
int32_t CfgDlgTop = 0;
std::array<int16_t, 3> CfgDlgTab{};

void WindowStates::Reset() {
    ToolsWinState = GridWinState = LabWinState = RptWinState = TermWinState = WinState::NotLoaded;
    CfgDlgLeft = CfgDlgTop = 0;
    CfgDlgTab.fill(0);
}
