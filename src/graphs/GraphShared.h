#pragma once
// The graph state of each file slot. For now only what the main window's start-up sets; the graphs
// fill this module in.
#include <array>

namespace GraphShared {

struct GraphInfoRec {
    bool Present = false;
    bool NeedsRedraw = false;
};

extern std::array<GraphInfoRec, 6> GraphInfo;

void Reset();

} // namespace GraphShared
