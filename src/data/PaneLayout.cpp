/*
 * Pure twip arithmetic for the data window's frame and its panes: each function takes sizes and
 * returns a new one, holding no state. Every result is floored, at 0 for grids, frame parts and
 * the extras box width, and at MinPane for panes, because Adjusted and Enlarged both finish
 * through Resized.
 */
#include "data/PaneLayout.h"

#include <algorithm>

namespace PaneLayout {

Size GridFor(Size pane) {
    // A pane 50 wide gives 50 - 80 = -30, floored to a grid 0 wide.
    return {std::max(pane.width - GridInset, 0), std::max(pane.height - GridInset, 0)};
}

Size Resized(Size asked) {
    return {std::max(asked.width, MinPane), std::max(asked.height, MinPane)};
}

Size Adjusted(Size pane, Size container, bool stripShown, uint8_t winState) {
    // Any state other than 2 returns the pane untouched, so no cap applies.
    if (winState != 2) return pane;
    const int bottom = stripShown ? StripReserve : SideReserve;
    // Example: a container 5000 high with the strip shown caps at 5000 - 710 = 4290, so a pane
    // 4500 high becomes 4290; Resized still lifts a cap below 80 back to 80.
    if (container.height - bottom < pane.height) pane.height = container.height - bottom;
    if (container.width - SideReserve < pane.width) pane.width = container.width - SideReserve;
    return Resized(pane);
}

Size Followed(Size pane, int left, int top, Size before, Size after, bool stripShown, int slack) {
    const int bottom = stripShown ? StripReserve : SideReserve;
    const int dw = after.width - before.width, dh = after.height - before.height;
    // Only a growing container moves an edge. Example: before width 6000, slack 15, a pane at left
    // 1000 and 4970 wide ends at 5970 >= 6000 - 30 - 15 = 5955, so it widens by dw.
    if (dw > 0 && left + pane.width >= before.width - SideReserve - slack) pane.width += dw;
    if (dh > 0 && top + pane.height >= before.height - bottom - slack) pane.height += dh;
    return pane;
}

Size Enlarged(Size container, bool stripShown) {
    return Resized(
        {container.width - SideReserve, container.height - (stripShown ? StripReserve : SideReserve)});
}

uint8_t EdgeMode(double x, double y, double w, double h) {
    // The comparison is strict: a pointer exactly at w - 180 moves the pane. The corner test comes
    // first, so a pointer in both zones resizes both ways.
    const bool right = x > w - EdgeZone;
    const bool bottom = y > h - EdgeZone;
    if (right && bottom) return 1;
    if (right) return 2;
    if (bottom) return 3;
    return 0;
}

// Fixed margins come off the window size, each floored at 0.
Size TabStripFor(Size window) {
    return {std::max(window.width - 150, 0), std::max(window.height - 1580, 0)};
}

Size ContainerFor(Size tabStrip) {
    return {std::max(tabStrip.width - 120, 0), std::max(tabStrip.height - 450, 0)};
}

Size WindowAtLeast(Size window) {
    return {std::max(window.width, MinWindowWidth), std::max(window.height, MinWindowHeight)};
}

Rect ExtrasBox(Size container, int gridLeft) {
    // The height is always 550, and the width is floored at 0.
    return {gridLeft + 60, container.height - 580, std::max(container.width - 3360, 0), 550};
}

Rect ExtrasKey(const Rect& box, int index) {
    // Left counts from the box's width plus 150, then 425 per key: index 2 and a box 2000 wide
    // give 850 + 2000 + 150 = 3000.
    return {(ExtrasKeySide + 50) * index + box.width + 150, box.top, ExtrasKeySide, ExtrasKeySide};
}

} // namespace PaneLayout
