// The arithmetic of the data window's panes when the window grows.
#include "data/PaneLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace PaneLayout;

// A pane reaching the container's right or bottom edge (less the reserve) grows with it; a pane the
// user left short of an edge keeps its size; a smaller container changes nothing here (the pull back
// into the container does that).
TEST(PaneLayout, PanesReachingAnEdgeFollowTheGrowingContainer) {
    const Size before{10000, 6000};
    const Size after{12000, 7000};
    const struct {
        const char* name;
        Size pane;
        int left, top;
        bool strip;
        Size after;
        Size result;
    } cases[] = {
        {"fills the container", {9970, 5970}, 0, 0, false, after, {11970, 6970}},
        {"a pane at full width and down to the bottom edge",
         {10000, 3000},
         0,
         3000,
         false,
         after,
         {12000, 4000}},
        {"within a pixel of the reserve", {9960, 5960}, 0, 0, false, after, {11960, 6960}},
        {"short of both edges", {6000, 3000}, 0, 0, false, after, {6000, 3000}},
        {"moved to the right edge", {6000, 3000}, 3970, 0, false, after, {8000, 3000}},
        {"the strip's reserve at the bottom", {9970, 5290}, 0, 0, true, after, {11970, 6290}},
        {"no strip: a pane ending at the strip's reserve is short",
         {9970, 5290},
         0,
         0,
         false,
         after,
         {11970, 5290}},
        {"a smaller container", {9970, 5970}, 0, 0, false, {8000, 5000}, {9970, 5970}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Followed(c.pane, c.left, c.top, before, c.after, c.strip, 15), c.result) << c.name;
}

} // namespace
