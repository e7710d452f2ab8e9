/*
 * Each accessor returns a reference into the window states held by the settings in effect, so
 * writes land there directly.
 */
#include "core/WindowStates.h"
#include "core/ProgramSettings.h"

namespace {
WindowStates::States& states() {
    return ProgramSettings::current().windows;
}
} // namespace

uint8_t& ToolsWinState() {
    return states().ToolsWinState;
}
uint8_t& GridWinState() {
    return states().GridWinState;
}
uint8_t& LabWinState() {
    return states().LabWinState;
}
uint8_t& RptWinState() {
    return states().RptWinState;
}
uint8_t& TermWinState() {
    return states().TermWinState;
}
int32_t& CfgDlgLeft() {
    return states().CfgDlgLeft;
}
int32_t& CfgDlgTop() {
    return states().CfgDlgTop;
}
std::array<int16_t, 3>& CfgDlgTab() {
    return states().CfgDlgTab;
}

void WindowStates::Reset() {
    // Assigning a default-built States marks every window NotLoaded and zeroes the dialog place
    // and tabs.
    states() = WindowStates::States();
}
