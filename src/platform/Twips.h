#pragma once
// Window geometry of the program is kept in twips; a screen pixel is 15 twips at the desktop's usual
// font. A larger desktop font makes every window larger alike (as a screen of more dots per inch
// does), so captions that fit at the usual font fit at the larger one.
#include <cmath>

namespace Twips {
constexpr int PerPixel = 15;
// The desktop font that the twips of the windows were drawn for, in points.
constexpr double DesignPoints = 9.0;

inline double& scaleStore() {
    static double scale = 1.0;
    return scale;
}
// How much larger than at the usual font the windows are (1 at 9 points or less).
inline double Scale() {
    return scaleStore();
}
// For a desktop font of that size; windows made afterwards take it.
inline void SetFontPoints(double points) {
    scaleStore() = points > DesignPoints ? points / DesignPoints : 1.0;
}
inline int toPx(double twips) {
    return static_cast<int>(std::lround(twips * Scale() / PerPixel));
}
inline double fromPx(double px) {
    return px * PerPixel / Scale();
}
} // namespace Twips
