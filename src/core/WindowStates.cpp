#include "core/WindowStates.h"

uint8_t ToolsWinState = 0;
uint8_t GridWinState = 0;
uint8_t LabWinState = 0;
uint8_t RptWinState = 0;
uint8_t TermWinState = 0;

void ResetWindowStates() {
    ToolsWinState = GridWinState = LabWinState = RptWinState = TermWinState = 0;
}
