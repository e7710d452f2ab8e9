#pragma once
// The program's own look: a coloured menu bar and two-colour gradients painted as overlapping strips.
#include <QColor>
#include <QRect>
#include <cstdint>
#include <vector>

class QMainWindow;
class QPaintDevice;

namespace VisualEffects {

// One strip of a gradient: the pixel rectangle it fills and its colour.
struct GradientStrip {
    QRect rect;
    QColor color;
};

// The strips DrawGradient paints, in painting order. Sizes in twips (15 to a pixel), colours
// blue-green-red; direction 0 left to right, 1 top to bottom, anything else nothing. A bar too
// small for one strip gives none.
std::vector<GradientStrip> GradientStrips(int32_t width, int32_t height, int32_t colourFrom, int32_t colourTo,
                                          int32_t direction);

// Paints the gradient over the surface; strips beyond the surface are left out.
void DrawGradient(QPaintDevice& surface, int32_t width, int32_t height, int32_t colourFrom, int32_t colourTo,
                  int32_t direction);

// Gives the window's menu bar a solid background; withSubMenus non-zero colours the drop-down
// menus too.
void SetMenuBarColor(QMainWindow& window, int32_t colour, bool withSubMenus);

} // namespace VisualEffects
