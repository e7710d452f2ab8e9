// Where the parts of a graph pane go for its size, and where a dropped pane lands.
#include "graphs/GraphPaneLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace GraphPaneLayout;

TEST(GraphPaneLayout, PanesUpTo6000By2500AreNotLaidOut) {
    EXPECT_FALSE(Layout(6000, 4000, false));
    EXPECT_FALSE(Layout(8000, 2500, true));
    EXPECT_TRUE(Layout(6001, 2501, false));
}

TEST(GraphPaneLayout, TitleIconsChartAndSideTable) {
    const Parts p = *Layout(8000, 4000, false);
    EXPECT_EQ(p.stripWidth, 8000);
    EXPECT_EQ(p.title, (Rect{120, 60, 4200, TitleHeight}));
    const int32_t lefts[7] = {3700, 4310, 4920, 5530, 6140, 6750, 7360};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(p.icons[k], (Rect{lefts[k], 60, 480, 480})) << k;

    const Parts scan = *Layout(9000, 5000, true);
    EXPECT_EQ(scan.chart, (Rect{0, 620, 7400, 4300}));
    EXPECT_TRUE(scan.tableShown);
    EXPECT_EQ(scan.table, (Rect{7430, 640, 1450, 4240}));

    const Parts range = *Layout(9000, 5000, false);
    EXPECT_EQ(range.chart, (Rect{0, 620, 8920, 4300}));
    EXPECT_FALSE(range.tableShown);

    // Sizes past 16 bits: a pane as wide as a large screen.
    const Parts wide = *Layout(60000, 40000, false);
    EXPECT_EQ(wide.chart.width, 59920);
    EXPECT_EQ(wide.icons[6].left, 59360);
}

TEST(GraphPaneLayout, AtALargeFontTheStripKeepsItsShareAndTheChartTakesTheRest) {
    EXPECT_EQ(StripShare(1.0), 1.0);
    EXPECT_EQ(StripShare(CompactScale), 1.0);
    const double share = StripShare(16.0 / 9.0);
    EXPECT_DOUBLE_EQ(share, 0.75);
    const Parts p = PartsFor(9000, 5000, true, share);
    EXPECT_EQ(p.title, (Rect{120, 45, 5200, 270}));
    EXPECT_EQ(p.icons[0], (Rect{4700, 45, 480, 360}));
    EXPECT_EQ(p.chart, (Rect{0, 465, 7400, 4455})); // its bottom where it was
    EXPECT_EQ(p.table, (Rect{7430, 485, 1450, 4395}));
}

TEST(GraphPaneLayout, ALowContainerSharesItsHeightBetweenTheChartAndTheGrid) {
    struct Case {
        const char* what;
        Size container;
        bool strip;
        int32_t least;
    };
    const Case cases[] = {
        {"roomy: the smallest laid-out pane", {9000, 6000}, false, SmallestHeight},
        {"GridRoom of grid above a chart with room", {9000, 3600}, false, 2370},
        {"a chart that reads before GridRoom of grid", {9000, 3300}, false, ChartRoomHeight},
        {"the grid gives up room down to its least", {9000, 3300}, true, 3300 - 710 - LeastGridRoom},
        {"never lower than LeastHeight", {9000, 2000}, true, LeastHeight},
    };
    for (const Case& c : cases) EXPECT_EQ(LeastFittedHeight(c.container, c.strip), c.least) << c.what;
    // A grid whose header and least rows measure more than GridRoom (a large desktop font) keeps them
    // over a chart that reads, in a container just that high, with or without the strip under them.
    for (const int32_t grid : {1000, 1300, 1600})
        for (const bool strip : {false, true}) {
            const Size box{9000, grid + ChartRoomHeight + (strip ? 710 : 30)};
            EXPECT_EQ(LeastFittedHeight(box, strip, grid), ChartRoomHeight)
                << grid << (strip ? " with the strip" : "");
            const Panes p = KeptWhole({0, 0, 9000, 5000}, {0, 0, 8970, 5000}, box, strip, true, grid);
            EXPECT_GE(p.graph.top, grid) << grid << (strip ? " with the strip" : "");
        }
}

TEST(GraphPaneLayout, ADroppedPaneIsPulledBackIntoTheContainer) {
    const Size box{20000, 10000};
    const struct {
        const char* name;
        Rect pane;
        bool extras;
        uint8_t winState;
        int32_t left, top;
        bool relayout;
    } cases[] = {
        {"inside stays", {1000, 1000, 9000, 5000}, false, 2, 1000, 1000, false},
        {"above and left of it", {-300, -500, 9000, 5000}, false, 2, 0, 0, false},
        {"past the right edge", {15000, 1000, 9000, 5000}, false, 2, 11000, 1000, true},
        {"past the bottom: 30 stay free", {0, 6000, 9000, 5000}, false, 2, 0, 4970, false},
        {"past the bottom with the extras strip: 710", {0, 6000, 9000, 5000}, true, 2, 0, 4290, false},
        {"rolled up: the bottom is not looked at", {-10, 6000, 9000, 5000}, false, 1, 0, 6000, false},
        {"larger than the container: clipped at the top and left",
         {500, 500, 25000, 12000},
         false,
         2,
         0,
         0,
         true},
        {"within 30 of the right edge: laid out again", {10990, 0, 9000, 5000}, false, 2, 10990, 0, true},
    };
    for (const auto& c : cases) {
        const Placement p = Adjusted(c.pane, box, c.extras, c.winState);
        EXPECT_EQ(p.left, c.left) << c.name;
        EXPECT_EQ(p.top, c.top) << c.name;
        EXPECT_EQ(p.relayout, c.relayout) << c.name;
    }
}

// A first graph takes the lower half of its container, but a half too low to lay the pane out gives
// the smallest pane that is laid out, standing on the container's bottom.
TEST(GraphPaneLayout, FirstGraphOverTheLowerHalfNeverBelowTheSmallestPane) {
    const struct {
        const char* name;
        Size box;
        Rect pane;
    } cases[] = {
        {"room enough: the lower half", {12000, 8000}, {0, 4000, 12000, 4000}},
        {"odd height: the top half keeps the odd twip", {12000, 8001}, {0, 4001, 12000, 4000}},
        {"a low container: the smallest height on its bottom", {12000, 3000}, {0, 499, 12000, 2501}},
        {"lower than the smallest pane: from the top", {12000, 2000}, {0, 0, 12000, 2501}},
        {"narrow: the smallest width", {4000, 8000}, {0, 4000, 6001, 4000}},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstPlacement(c.box), c.pane) << c.name;
    // A half lower than a readable pane takes what the grid leaves empty below its rows, up to a
    // readable pane and never the grid's least room.
    const struct {
        const char* name;
        Size box;
        int32_t gridNeeds;
        Rect pane;
    } fitted[] = {
        {"a short grid: a readable pane", {12000, 6000}, 1500, {0, 2300, 12000, ReadableHeight}},
        {"a long grid: the half", {12000, 6000}, 5000, {0, 3000, 12000, 3000}},
        {"the grid keeps its room", {12000, 4400}, 300, {0, GridRoom, 12000, 4400 - GridRoom}},
        {"a roomy container: the half whatever the grid", {12000, 9000}, 1500, {0, 4500, 12000, 4500}},
    };
    for (const auto& c : fitted) EXPECT_EQ(FirstPlacement(c.box, c.gridNeeds), c.pane) << c.name;
    const Size room = RoomForFirstGraph();
    const Rect roomy = FirstPlacement(room);
    EXPECT_TRUE(Layout(roomy.width, roomy.height, false)) << "the room asked for is enough";
    EXPECT_EQ(roomy.height, ReadableHeight) << "for a readable pane";
    EXPECT_EQ(roomy.top + roomy.height, room.height);
}

} // namespace
