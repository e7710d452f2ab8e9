/*
 * Places the graph pane and its parts in integer units (twips, as PartsFor calls them). PartsFor
 * lays out the title, icons, chart and, for a scan, the side table inside a pane. Layout does the
 * same but refuses panes below the smallest size. Adjusted and Fitted pull a pane back into its
 * container while keeping a reserve at the bottom. KeptWhole fits the graph and tells how far the
 * grid must shrink. FirstPlacement and RoomForFirstGraph size a new pane over the container's
 * lower half.
 */
#include "graphs/GraphPaneLayout.h"

#include <algorithm>
#include <cmath>

namespace GraphPaneLayout {

namespace {
// Bottom room kept free in the container: ExtrasReserve while the extras are shown, BottomReserve
// otherwise. RightReserve is used only by Adjusted.
constexpr int32_t BottomReserve = 30, ExtrasReserve = 710, RightReserve = 30;
} // namespace

// The strip factor scales only vertical measures (the tops and heights of the title, icons and
// chart). Horizontal positions and widths are not scaled. For example, strip 0.5 puts the chart
// top at 310.
Parts PartsFor(int32_t w, int32_t h, bool scan, double strip) {
    const auto share = [strip](int32_t twips) { return static_cast<int32_t>(std::lround(twips * strip)); };
    Parts p;
    p.stripWidth = w;
    p.title = {120, share(60), w - 3800, share(TitleHeight)};
    for (int32_t k = 0; k < IconCount; ++k) p.icons[k] = {w - 4300 + 610 * k, share(60), 480, share(480)};
    const int32_t chartTop = share(620);
    // A scan's chart leaves 1600 on the right for the table, which starts 30 past the chart's
    // right edge and is 1450 wide. For example, w = 6000 gives a chart 5920 wide without a scan,
    // or 4400 wide with a table from 4430 to 5880.
    p.chart = {0, chartTop, w - (scan ? 1600 : 80), h - 80 - chartTop};
    p.tableShown = scan;
    if (scan) p.table = {p.chart.width + 30, chartTop + 20, 1450, h - 120 - chartTop - 20};
    return p;
}

std::optional<Parts> Layout(int32_t w, int32_t h, bool scan) {
    if (w < SmallestWidth || h < SmallestHeight) return std::nullopt;
    return PartsFor(w, h, scan);
}

// Every winState clamps left and top to at least 0 and pulls the pane left until it fits the
// container's width. Only winState 2 also lifts the pane above the bottom reserve and asks for a
// relayout when the pane's width runs into RightReserve.
Placement Adjusted(Rect pane, Size container, bool extrasShown, uint8_t winState) {
    Placement p{std::max(pane.left, 0), std::max(pane.top, 0), false};
    if (container.width - pane.width < p.left) p.left = std::max(container.width - pane.width, 0);
    if (winState != 2) return p;
    const int32_t reserve = extrasShown ? ExtrasReserve : BottomReserve;
    if (container.height - p.top - reserve < pane.height)
        p.top = std::max(container.height - pane.height - reserve, 0);
    p.relayout = container.width - p.left - RightReserve < pane.width;
    return p;
}

// The height left after the reserve and the grid's room (at least GridRoom), bounded below by the
// chart's room or LeastHeight and above by SmallestHeight.
int32_t LeastFittedHeight(Size container, bool extrasShown, int32_t gridLeast) {
    const int32_t reserve = extrasShown ? ExtrasReserve : BottomReserve;
    const int32_t chart = std::min(ChartRoomHeight, container.height - reserve - gridLeast);
    return std::clamp(container.height - reserve - std::max(GridRoom, gridLeast),
                      std::max(chart, LeastHeight), SmallestHeight);
}

Rect Fitted(Rect pane, Size container, bool extrasShown, int32_t gridLeast) {
    const int32_t reserve = extrasShown ? ExtrasReserve : BottomReserve;
    pane.width = std::min(pane.width, std::max(container.width, SmallestWidth));
    // A pane made smaller for a low container grows back as the container does.
    const int32_t least = LeastFittedHeight(container, extrasShown, gridLeast);
    pane.height = std::clamp(pane.height, least, std::max(container.height, least));
    pane.left = std::clamp(pane.left, 0, std::max(container.width - pane.width, 0));
    // The bottom reserve is kept only when the pane fits above it. A taller pane may go down to
    // the container's bottom edge.
    const int32_t bottom = pane.height <= container.height - reserve ? reserve : 0;
    pane.top = std::clamp(pane.top, 0, std::max(container.height - pane.height - bottom, 0));
    return pane;
}

// A gridHeight of -1 means the grid keeps its height. The graph covers the grid when the two
// overlap horizontally and the graph reaches into the grid's top GridRoom.
Panes KeptWhole(Rect graph, Rect grid, Size container, bool extrasShown, bool newTrace, int32_t gridLeast) {
    Panes p{Fitted(graph, container, extrasShown, gridLeast), -1};
    const auto sideBySide = [&] {
        return grid.left >= p.graph.left + p.graph.width || p.graph.left >= grid.left + grid.width;
    };
    const auto covered = [&] {
        return !sideBySide() && grid.top < p.graph.top + p.graph.height && grid.top + GridRoom > p.graph.top;
    };
    if (newTrace ? container.height - p.graph.height < GridRoom : covered()) {
        // Over the lower half again; in a low container no taller than leaves the grid its room.
        Rect first = FirstPlacement(container);
        first.height = std::min(first.height, LeastFittedHeight(container, extrasShown, gridLeast));
        // A top at the container's bottom makes Fitted pull the pane up to the lowest allowed top,
        // so it sits on the bottom reserve.
        first.top = container.height;
        p.graph = Fitted(first, container, extrasShown, gridLeast);
    }
    // A grid that starts above the graph and reaches below its top is cut to end at that top.
    if (!sideBySide() && grid.top < p.graph.top && grid.top + grid.height > p.graph.top)
        p.gridHeight = p.graph.top - grid.top;
    return p;
}

// Half the container's height, raised toward ReadableHeight only when the grid states a need and
// only as far as leaving the grid the larger of that need and GridRoom. The pane is never lower
// than SmallestHeight and sits at the container's bottom, with its top clamped to 0.
Rect FirstPlacement(Size container, int32_t gridNeeds) {
    const int32_t width = std::max(container.width, SmallestWidth);
    int32_t height = container.height / 2;
    if (height < ReadableHeight && gridNeeds > 0)
        height = std::max(height, std::min(ReadableHeight, container.height - std::max(gridNeeds, GridRoom)));
    height = std::max(height, SmallestHeight);
    return {0, std::max(container.height - height, 0), width, height};
}

// Twice ReadableHeight, so that FirstPlacement's half of a container this tall is ReadableHeight.
Size RoomForFirstGraph() {
    return {SmallestWidth, 2 * ReadableHeight};
}

} // namespace GraphPaneLayout
