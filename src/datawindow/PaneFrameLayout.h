#pragma once
// The frame of the data window's pane container, in the window's pixels: how large the container is
// for the part of the window its frame shows and for what the current slot's panes need, where the
// frame's bar stands, how many rows of grid a graph leaves above it and how high the grid pane is
// once its graph is closed. Computed from values: the data window reads its controls, calls it and
// shows the result.
namespace PaneFrameLayout {

// The rows of readings a grid shows under its header at least, wherever a graph stands under it.
constexpr int LeastRows = 3;

// The height of a grid pane that shows its header and LeastRows rows: the rows (of heights
// `headerRow` and `row`), the grid's frame (`frame` on each side), the scroll bar under its rows and
// the pane's inset.
int GridLeast(int headerRow, int row, int frame, int scrollBar, int inset);

// The container height the current slot's panes need: with a graph, the grid's least rows over a
// chart that reads and the bottom reserve (the cell-extras strip where it is shown); nothing without
// a graph.
int Need(bool graph, int gridLeast, int chartRoom, int reserve);

// The part of the window the frame shows, the width of its bar and what the panes need; the bar's
// value before the layout and whether the container's foot was shown (or what opened asks for it:
// a graph or a strip stands at the foot).
struct Input {
    int shownWidth = 0, shownHeight = 0;
    int barWidth = 0;
    int need = 0;
    int valueBefore = 0;
    bool atFoot = true;
};
// The container and the frame's bar: the container as high as the frame, or as the panes need where
// the frame is lower; it then scrolls under the bar, which takes its width from the container, over
// the range of what the frame does not show. The bar stands where the part shown stands: at its foot
// (value = maximum) where the foot is shown, else where it stood within the range; the container's
// top is the value above the frame's.
struct Frame {
    int width = 0, height = 0;
    bool scrolls = false;
    int maximum = 0;
    int value = 0;
    int top() const { return -value; }
    bool operator==(const Frame&) const = default;
};
Frame Layout(const Input& in);

// Where the bar stands after it moved to `value` (the user's wheel, arrows or drag): the container's
// top follows it, and the foot counts as shown only at the range's end.
struct Position {
    int top = 0;
    bool atFoot = true;
    bool operator==(const Position&) const = default;
};
Position Scrolled(const Frame& frame, int value);

// The height of a grid pane at `top` once its slot has no graph: where the graph had lowered it, it
// takes the container's room again, down to the container's foot less the bottom reserve; else it
// keeps `height`.
int GridWithoutGraph(int top, int height, bool lowered, int container, int reserve);

} // namespace PaneFrameLayout
