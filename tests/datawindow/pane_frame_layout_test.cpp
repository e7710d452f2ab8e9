// The frame of the data window's pane container as arithmetic: the container's height for the part
// shown and what the panes need, where the frame's bar stands, the grid's least rows over a graph and
// the grid pane once its graph is closed.
#include "datawindow/PaneFrameLayout.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace PaneFrameLayout;

// The smallest desktop as its windows see it (16 points on 1366 x 768): a frame 180 px high under a
// 16 px bar, a grid of 15 px rows with a 16 px scroll bar, a chart that reads in 153 px and the strip
// under the panes 47 px high.
constexpr int Bar = 16, Shown = 180, Width = 700;
constexpr int Row = 15, Scroll = 16, Inset = 5, Chart = 153, Strip = 47, Reserve = 2;

TEST(PaneFrameLayout, TheGridsLeastRowsAreItsHeaderAndThreeRowsOverItsScrollBar) {
    EXPECT_EQ(GridLeast(Row, Row, 1, Scroll, Inset), 4 * Row + 2 + Scroll + Inset);
    // (a taller header, a larger font's rows)
    EXPECT_EQ(GridLeast(30, 20, 0, Scroll, Inset), 30 + 3 * 20 + Scroll + Inset);
    EXPECT_EQ(Need(false, 100, Chart, Reserve), 0);
    EXPECT_EQ(Need(true, 100, Chart, Strip), 100 + Chart + Strip);
}

TEST(PaneFrameLayout, TheBarStandsWhereThePartShownStands) {
    const int least = GridLeast(Row, Row, 1, Scroll, Inset);
    const int need = Need(true, least, Chart, Reserve), strip = Need(true, least, Chart, Strip);
    struct Case {
        const char* what;
        Input in;
        Frame frame;
    };
    const Case cases[] = {
        {"no graph: the container is the frame, no bar",
         {Width, Shown, Bar, 0, 0, true},
         {Width, Shown, false, 0, 0}},
        {"a graph opens in a low frame: its foot shown, the bar at its foot",
         {Width, Shown, Bar, need, 0, true},
         {Width - Bar, need, true, need - Shown, need - Shown}},
        {"the strip opens under the graph: the foot again",
         {Width, Shown, Bar, strip, 0, true},
         {Width - Bar, strip, true, strip - Shown, strip - Shown}},
        {"scrolled up to the grid: the bar stays at the top",
         {Width, Shown, Bar, need, 0, false},
         {Width - Bar, need, true, need - Shown, 0}},
        {"scrolled part way, the strip closes: within the smaller range",
         {Width, Shown, Bar, need, strip - Shown, false},
         {Width - Bar, need, true, need - Shown, need - Shown}},
        {"the window grows past the need: no bar",
         {Width, need + 40, Bar, need, 20, false},
         {Width, need + 40, false, 0, 0}},
        {"the graph closes: the container is the frame again",
         {Width, Shown, Bar, 0, 30, true},
         {Width, Shown, false, 0, 0}},
        {"a frame of no height", {Width, -3, Bar, need, 0, true}, {Width - Bar, need, true, need, need}},
    };
    for (const Case& c : cases) {
        const Frame f = Layout(c.in);
        EXPECT_EQ(f, c.frame) << c.what << ": " << f.width << " x " << f.height << ", bar " << f.value
                              << " of " << f.maximum;
        // The container stands as far above the frame as the bar's value; at the bar's foot its foot is
        // the frame's.
        EXPECT_EQ(f.top(), -f.value) << c.what;
        if (c.in.atFoot) {
            EXPECT_EQ(f.top() + f.height, std::max(c.in.shownHeight, 0)) << c.what;
        }
    }
}

TEST(PaneFrameLayout, TheUsersScrollMovesTheContainerTheSameWay) {
    const Frame f = Layout({Width, Shown, Bar, 300, 0, true});
    ASSERT_EQ(f.maximum, 120);
    struct Case {
        const char* what;
        int value;
        Position at;
    };
    const Case cases[] = {
        {"up to the grid", 0, {0, false}},        {"a row down", Row, {-Row, false}},
        {"down to the graph", 120, {-120, true}}, {"past the foot", 500, {-120, true}},
        {"above the top", -5, {0, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(Scrolled(f, c.value), c.at) << c.what;
}

TEST(PaneFrameLayout, AClosedGraphGivesTheGridItsRoomBack) {
    // (a grid pane the graph lowered to its least rows, in a container the frame's 180 px)
    EXPECT_EQ(GridWithoutGraph(0, 82, true, Shown, Reserve), Shown - Reserve);
    EXPECT_EQ(GridWithoutGraph(10, 82, true, Shown, Strip), Shown - Strip - 10);
    // A pane the user sized beside the graph keeps its size.
    EXPECT_EQ(GridWithoutGraph(0, 82, false, Shown, Reserve), 82);
    EXPECT_EQ(GridWithoutGraph(200, 82, true, Shown, Reserve), 0);
}

} // namespace
