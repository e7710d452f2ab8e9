#pragma once
// State the tools panel keeps between its openings. For now only what the main window's start-up
// sets; the tools panel fills this module in.
#include <array>
#include <cstdint>

namespace ToolsShared {

// The group shown: 0 instrument, 1 reports, 2 alarms and filters, 3 data analysis, 4 plug-ins.
extern uint8_t ToolGroup;
// The remembered tab of each group.
extern std::array<int16_t, 9> ToolGroupTab;
// Mean and sigma of the drawn normal curve, in histogram bins.
extern float NormMu;
extern float NormSigma;

void Reset();

} // namespace ToolsShared
