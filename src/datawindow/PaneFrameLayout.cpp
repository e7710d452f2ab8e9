/*
 * Pure arithmetic for the pane container's frame: least grid height, the room the panes need, the
 * container size and bar range and value, and positions after scrolling.
 */
#include "datawindow/PaneFrameLayout.h"

#include <algorithm>

namespace PaneFrameLayout {

int GridLeast(int headerRow, int row, int frame, int scrollBar, int inset) {
    // Example: header 20, row 18, frame 1, bar 16, inset 4 gives 20 + 3·18 + 2 + 16 + 4 = 96.
    return headerRow + LeastRows * row + 2 * frame + scrollBar + inset;
}

int Need(bool graph, int gridLeast, int chartRoom, int reserve) {
    return graph ? gridLeast + chartRoom + reserve : 0;
}

Frame Layout(const Input& in) {
    Frame f;
    const int shown = std::max(in.shownHeight, 0);
    f.scrolls = in.need > shown;
    f.width = std::max(in.shownWidth - (f.scrolls ? in.barWidth : 0), 0);
    f.height = std::max(shown, in.need);
    f.maximum = f.height - shown;
    // Example: shown 300, need 500 gives height 500 and maximum 200; at the foot the value is 200,
    // otherwise the old value clamped to 0..200.
    f.value = in.atFoot ? f.maximum : std::clamp(in.valueBefore, 0, f.maximum);
    return f;
}

Position Scrolled(const Frame& frame, int value) {
    const int v = std::clamp(value, 0, frame.maximum);
    // With maximum 0 every value clamps to 0 and counts as the foot.
    return {-v, v == frame.maximum};
}

int GridWithoutGraph(int top, int height, bool lowered, int container, int reserve) {
    return lowered ? std::max(container - reserve - top, 0) : height;
}

} // namespace PaneFrameLayout
