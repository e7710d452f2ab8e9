// Saved window rectangles that lie out of sight (a smaller screen than the one they were saved on,
// a settings file written by hand) are brought into the area that shows the windows.
#include "core/SavedRects.h"

#include <gtest/gtest.h>

namespace {

TEST(SavedRects, RectanglesOutOfReachComeIntoTheArea) {
    const QSizeF area(15000, 9000);
    const struct {
        const char* name;
        QRectF saved;
        QRectF shown;
    } cases[] = {
        {"inside stays", {1000, 500, 4000, 3000}, {1000, 500, 4000, 3000}},
        {"partly right of the area but reachable stays", {13000, 500, 4000, 3000}, {13000, 500, 4000, 3000}},
        {"far right comes in whole", {90000, 500, 4000, 3000}, {11000, 500, 4000, 3000}},
        {"below comes up", {1000, 40000, 4000, 3000}, {1000, 6000, 4000, 3000}},
        {"above comes down", {1000, -2000, 4000, 3000}, {1000, 0, 4000, 3000}},
        {"left out of sight comes in", {-9000, 500, 4000, 3000}, {0, 500, 4000, 3000}},
        {"larger than the area shows its corner", {50000, 50000, 20000, 12000}, {0, 0, 20000, 12000}},
    };
    for (const auto& c : cases) EXPECT_EQ(SavedRects::WithinArea(c.saved, area), c.shown) << c.name;
    // No area yet: nothing moves.
    EXPECT_EQ(SavedRects::WithinArea({90000, 500, 4000, 3000}, QSizeF()), QRectF(90000, 500, 4000, 3000));
}

} // namespace
