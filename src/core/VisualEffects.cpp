#include "core/VisualEffects.h"

#include "platform/Basic.h"
#include "platform/Colors.h"
#include "platform/PlainLook.h"
#include "platform/Twips.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace VisualEffects {

namespace {
struct Components {
    double b, g, r;
};

Components split(int32_t c) {
    const int64_t v = c;
    const int64_t b = static_cast<int64_t>(std::floor(static_cast<double>(v) / 65536.0));
    const int64_t g = static_cast<int64_t>(std::floor(static_cast<double>(v - b * 65536) / 256.0));
    const int64_t r = v - b * 65536 - g * 256;
    return {static_cast<double>(b), static_cast<double>(g), static_cast<double>(r)};
}

int channel(double v) {
    return std::clamp(static_cast<int>(Basic::RoundHalfEven(v)), 0, 255);
}
int nearest(double v) {
    return static_cast<int>(Basic::RoundHalfEven(v));
}
} // namespace

namespace {
// Hands each strip to visit in painting order until visit returns false.
template <class Visit>
void forEachStrip(int32_t width, int32_t height, int32_t colourFrom, int32_t colourTo, int32_t direction,
                  Visit visit) {
    if (direction != 0 && direction != 1) return;
    if (width <= 0 || height <= 0) return;
    const double w = width;
    const double h = height;
    const double length = direction == 0 ? w : h;
    const int n = nearest(length / 15.0 - 5.0);
    // Below about 68 twips there is no whole strip to paint, and the step size would divide by
    // zero (at 60 twips) or run backwards.
    if (n < 0) return;
    const double d = length - 60.0;
    const Components from = split(colourFrom);
    const Components to = split(colourTo);
    const double db = (to.b - from.b) / d * 15.0;
    const double dg = (to.g - from.g) / d * 15.0;
    const double dr = (to.r - from.r) / d * 15.0;
    double r = from.r, g = from.g, b = from.b;
    // The strip as left, top, right, bottom with right and bottom excluded.
    int left = 0, top = 0, right, bottom;
    if (direction == 0) {
        right = 3;
        bottom = nearest(h / 15.0 - 2.0);
    } else {
        right = nearest(w / 15.0 - 2.0);
        bottom = 3;
    }
    for (int i = 0; i <= n; ++i) {
        if (!visit(GradientStrip{QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                                 QColor(channel(r), channel(g), channel(b))}))
            return;
        r += dr;
        g += dg;
        b += db;
        if (direction == 0) {
            ++left;
            ++right;
        } else {
            ++top;
            ++bottom;
        }
    }
}
} // namespace

std::vector<GradientStrip> GradientStrips(int32_t width, int32_t height, int32_t colourFrom, int32_t colourTo,
                                          int32_t direction) {
    std::vector<GradientStrip> strips;
    forEachStrip(width, height, colourFrom, colourTo, direction, [&](const GradientStrip& strip) {
        strips.push_back(strip);
        return true;
    });
    return strips;
}

void DrawGradient(QPaintDevice& surface, int32_t width, int32_t height, int32_t colourFrom, int32_t colourTo,
                  int32_t direction) {
    QPainter painter(&surface);
    if (!painter.isActive()) return;
    const QRect bounds(0, 0, surface.width(), surface.height());
    // The routine counts 15 twips to a pixel; at a larger desktop font a twip is more pixels, so the
    // gradient still covers the whole surface.
    const double scale = Twips::Scale();
    width = static_cast<int32_t>(std::lround(width * scale));
    height = static_cast<int32_t>(std::lround(height * scale));
    forEachStrip(width, height, colourFrom, colourTo, direction, [&](const GradientStrip& strip) {
        // The strips only move away from the origin: once one starts past the surface, so do the rest.
        if (strip.rect.left() >= bounds.width() || strip.rect.top() >= bounds.height()) return false;
        if (strip.rect.isValid()) painter.fillRect(strip.rect, strip.color);
        return true;
    });
}

void SetMenuBarColor(QMainWindow& window, int32_t colour, bool withSubMenus) {
    const QColor shade = Colors::FromBgr(colour);
    PlainLook::SetMenuBarColour(window.menuBar(), shade);
    // The drop-downs take the colour through a style sheet, and only when asked to.
    window.menuBar()->setStyleSheet(
        withSubMenus ? QStringLiteral("QMenu { background-color: %1; }").arg(shade.name()) : QString());
}

} // namespace VisualEffects
