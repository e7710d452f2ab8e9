#include "core/WindowStates.h"

uint8_t ToolsWinState = 0;
uint8_t GridWinState = 0;
uint8_t LabWinState = 0;
uint8_t RptWinState = 0;
uint8_t TermWinState = 0;

int32_t CfgDlgLeft = 0;
int32_t CfgDlgTop = 0;
std::array<int16_t, 3> CfgDlgTab{};

void WindowStates::Reset() {
    ToolsWinState = GridWinState = LabWinState = RptWinState = TermWinState = 0;
    CfgDlgLeft = CfgDlgTop = 0;
    CfgDlgTab.fill(0);
}
