#pragma once
// One byte per child window: 0 while it is not loaded; other values as each window defines
// (1 rolled up or compact, 2 open).
#include <cstdint>

extern uint8_t ToolsWinState;
extern uint8_t GridWinState;
extern uint8_t LabWinState;
extern uint8_t RptWinState;
extern uint8_t TermWinState;

void ResetWindowStates();
