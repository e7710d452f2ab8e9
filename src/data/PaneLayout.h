#pragma once
// The arithmetic of the data window's frame and of its floating grid panes, in twips: where the tab
// strip and the pane container go for a window size, how large a pane and its grid become when the
// mouse resizes a pane, pulls it back into the container or a double click enlarges it, and which
// edge zone of a pane the pointer is in.
#include <cstdint>

namespace PaneLayout {

constexpr int GridInset = 80;     // the grid is this much narrower and lower than its pane
constexpr int MinPane = 80;       // no pane gets smaller, so the grid never gets a negative size
constexpr int SideReserve = 30;   // kept free at the container's right and bottom
constexpr int StripReserve = 710; // kept free at the bottom while the cell-extras strip shows
constexpr int EdgeZone = 180;     // width of the right and bottom resize zones of a pane
constexpr int MinWindowWidth = 4000;
constexpr int MinWindowHeight = 2000;
constexpr int RolledUpHeight = 2030;
constexpr int SmallestSavedHeight = 2100; // a saved height up to this loads 4200 high
constexpr int LoadHeight = 4200;

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// The grid inside a pane of that size.
Size GridFor(Size pane);
// The pane size a resize asks for, kept at MinPane at least.
Size Resized(Size asked);
// A pane pulled back inside its container after a drag or a resize of the window: its height capped
// at the container's less the bottom reserve, its width at the container's less 30. Only while the
// window is shown normally (winState 2); otherwise the pane stays as it is.
Size Adjusted(Size pane, Size container, bool stripShown, uint8_t winState);
// A pane whose right (bottom) edge reached the container's right (bottom) edge less the reserve
// follows that edge when the container grows; other panes keep the size the user gave them. Edges
// within `slack` of the reserve count as reaching it (a pixel's rounding).
Size Followed(Size pane, int left, int top, Size before, Size after, bool stripShown, int slack);
// A double click: the pane as large as the container allows.
Size Enlarged(Size container, bool stripShown);

// What a drag of a pane does, from the pointer (x, y) inside a pane of width w and height h:
// 1 resizes at the lower-right corner, 2 at the right edge, 3 at the bottom edge, 0 moves it.
uint8_t EdgeMode(double x, double y, double w, double h);

// The frame for a window of that size: the tab strip and the pane container.
Size TabStripFor(Size window);
Size ContainerFor(Size tabStrip);
// A window size kept at the frame's minimum.
Size WindowAtLeast(Size window);

// The cell-extras strip below the panes, in the container's twips: its text box at the grid's left
// (inside its pane) + 60, 580 above the container's bottom, 3360 narrower than the container; its
// six keys in a row to the right of the box, from the box's top.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};
constexpr int ExtrasKeySide = 375;
Rect ExtrasBox(Size container, int gridLeft);
Rect ExtrasKey(const Rect& box, int index);

} // namespace PaneLayout
