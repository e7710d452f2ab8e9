#pragma once
// The arithmetic of a graph pane, in twips: where its title, tool icons, chart and side table go for
// a pane size, and where a pane lands when it is pulled back into the data window's container after
// a drag. Sizes and positions are 32-bit, so a pane may be as large as any screen.
#include <array>
#include <cstdint>
#include <optional>

namespace GraphPaneLayout {

constexpr int32_t SmallestWidth = 6001; // a smaller pane is not laid out
constexpr int32_t SmallestHeight = 2501;
constexpr int32_t StripHeight = 600; // the tool strip along the pane's top
constexpr int32_t TitleHeight = 360;
constexpr int32_t IconCount = 7;

struct Rect {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// Above a 12 point desktop font (windows this much larger than at the usual font) the strips over
// the panes grow only as far as their text needs: the share of their design height they keep.
constexpr double CompactScale = 12.0 / 9.0;
inline double StripShare(double scale) {
    return scale > CompactScale ? CompactScale / scale : 1.0;
}

// The parts of a pane of width w and height h.
struct Parts {
    int32_t stripWidth = 0;
    Rect title;
    std::array<Rect, IconCount> icons{};
    Rect chart;
    Rect table; // the side table of a scan graph
    bool tableShown = false;
};
// The parts for a pane of that size; none when it is 6000 x 2500 or smaller in either direction.
std::optional<Parts> Layout(int32_t w, int32_t h, bool scan);
// The parts whatever the size (the chart and side table of a pane pulled back follow its width); the
// strip's title and icons and the chart's top take `strip` of their design heights (StripShare).
Parts PartsFor(int32_t w, int32_t h, bool scan, double strip = 1.0);

struct Size {
    int32_t width = 0, height = 0;
};
struct Placement {
    int32_t left = 0, top = 0;
    bool relayout = false; // the pane still passes the container's right edge less 30
};
// A pane dropped at `pane` pulled back inside its container: never above or left of it, its right
// edge not past the container's; while the window is shown normally (winState 2) its bottom not
// past the container's less the bottom reserve (710 with the cell-extras strip, else 30). A pane
// larger than the container stays at the top or left edge and is clipped there. The size never
// changes.
Placement Adjusted(Rect pane, Size container, bool extrasShown, uint8_t winState);

// The least height of grid a graph pane leaves showing above it.
constexpr int32_t GridRoom = 1200;
// The lowest pane the fit below makes: its tool strip and a chart under it.
constexpr int32_t LeastHeight = 1200;
// A pane whose chart reads: a few lines of its text and a scale of value labels over its axis; and the
// least grid it leaves above it when the container is too low for that and GridRoom, where the data
// window gives none of its own (it measures its grid's header and least rows).
constexpr int32_t ChartRoomHeight = 2300;
constexpr int32_t LeastGridRoom = 800;
// The height below which the fit does not make a pane: the smallest laid-out pane, or in a container
// too low for that and GridRoom of grid above it (a large desktop font on a small screen), what the
// grid leaves; where that is lower than ChartRoomHeight, the grid gives up its room down to its least
// rows first (`gridLeast`: LeastGridRoom, or what the grid's header and least rows measure), never
// below them while the chart keeps ChartRoomHeight. Never less than LeastHeight.
int32_t LeastFittedHeight(Size container, bool extrasShown, int32_t gridLeast = LeastGridRoom);

// A graph pane kept whole inside its container less the bottom reserve: made smaller where it passes
// the container (never below LeastFittedHeight), grown back to that height when it is lower, and moved
// inside.
Rect Fitted(Rect pane, Size container, bool extrasShown, int32_t gridLeast = LeastGridRoom);
// The panes of a slot after its container changed size, the cell-extras strip came or went, or a new
// trace was made: the graph pane fitted whole into the container; where it would cover the grid pane
// but for less than GridRoom at its top, it starts again over the container's lower half. gridHeight
// is the grid pane's new height, so that it ends where the graph pane begins, or -1 when the grid
// pane keeps its own.
struct Panes {
    Rect graph;
    int32_t gridHeight = -1;
};
// On a new trace the pane starts again only when it leaves the grid less than GridRoom.
Panes KeptWhole(Rect graph, Rect grid, Size container, bool extrasShown, bool newTrace = false,
                int32_t gridLeast = LeastGridRoom);

// The height of a first graph's pane whose chart reads: a scale of several value labels over the
// label axis.
constexpr int32_t ReadableHeight = 3700;
// Where a slot's first graph opens: over the lower half of the container at its full width, but never
// smaller than the smallest pane that is laid out; a pane taller than half the container stands on
// its bottom edge. Where the lower half is lower than a readable pane (the main window kept the data
// window low), the pane also takes what the grid pane above would show below its last row
// (`gridNeeds`: the height that shows all of the grid's rows), up to a readable pane, leaving the
// grid GridRoom at least.
Rect FirstPlacement(Size container, int32_t gridNeeds = 0);
// The container a first graph needs so that its lower half holds a readable pane.
Size RoomForFirstGraph();

} // namespace GraphPaneLayout
