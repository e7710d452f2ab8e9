#pragma once
// Window geometry of the program is kept in twips; a screen pixel is 15 twips.
#include <cmath>

namespace Twips {
constexpr int PerPixel = 15;
inline int toPx(double twips) {
    return static_cast<int>(std::lround(twips / PerPixel));
}
inline double fromPx(double px) {
    return px * PerPixel;
}
} // namespace Twips
