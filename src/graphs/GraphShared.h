#pragma once
// The graph state of each file slot. For now what the main window's start-up and the data window's
// frame use; the graphs fill this module in.
#include <array>
#include <cstdint>

namespace GraphShared {

struct GraphInfoRec {
    bool Present = false;     // the slot shows a graph in its pane
    bool NeedsRedraw = false; // the slot's graph is rebuilt before it is shown again
};

extern std::array<GraphInfoRec, 6> GraphInfo;

void Reset();

// Rebuilds the chart of the slot's graph pane from its graph record and points, and lays the pane
// out again. The slot has no chart to rebuild until graphs can be drawn.
void DrawGraph(uint8_t slot, bool rotated, bool clearFirst);
// Recolours the slot's chart points and scan side table by alarm zone and its panel with the graph
// background colour. The slot has no chart to recolour until graphs can be drawn.
void RecolorGraph(uint8_t slot);

} // namespace GraphShared
