#pragma once
// Colours of the program are 24-bit values in blue-green-red order (red in the low byte).
#include <QColor>
#include <cstdint>

namespace Colors {
inline QColor FromBgr(int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
inline int32_t ToBgr(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}
inline constexpr int32_t Rgb(int r, int g, int b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
} // namespace Colors
