/*
 * Converts between point labels and the float codes a graph copy stores, and maps a stored series
 * class number to a SeriesKind. Each Apply/Read pair writes and reads the same ChartSeries fields,
 * so reading back a series set by Apply returns its settings as long as they fit the narrower
 * types Read uses. Bar and area settings share useOrigin, origin and outlineVisible. It also
 * derives a value axis from a value range and a pen style from a small number.
 */
#include "graphs/GraphCopyCodes.h"

#include <cmath>

namespace GraphCopyCodes {

namespace {
// Codes above OneCharLast hold two characters. Codes above CodeBase, up to OneCharLast, hold one.
constexpr float CodeBase = 1000000.0f;
constexpr float OneCharLast = 1001000.0f;
} // namespace

float EncodeLabel(const QString& label) {
    if (label.isEmpty()) return 0;
    const char16_t first = label.at(0).unicode();
    // A label starting with a number (or any character below 'A') is stored as that number. For
    // example, "12.5 kg" gives 12.5, while "-x" reads as "-", which does not parse, and gives 0.
    if (first < u'A') {
        // The number the label starts with, as far as it reads as one.
        QString digits;
        // Reading stops at the first character that is not a digit, '.', '-' or '+'. For example,
        // "1-2a" collects "1-2", which fails to parse and gives 0.
        for (const QChar c : label) {
            if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')))
                break;
            digits += c;
        }
        bool ok = false;
        const float v = digits.toFloat(&ok);
        return ok ? v : 0;
    }
    if (label.size() == 1) return CodeBase + first;
    // For example, "Ab" gives 1000000 + 512 × 65 + 98 = 1033378. Any characters after the second
    // are dropped.
    return CodeBase + 512.0f * first + label.at(1).unicode();
}

QString DecodeLabel(float code, const QLocale& locale) {
    // Reverses the two-character code. For example, 1033378 gives v = 33378, so 33378 / 512 = 65
    // ('A') and 33378 % 512 = 98 ('b').
    if (code > OneCharLast) {
        const int v = static_cast<int>(code - CodeBase);
        return QString(QChar(static_cast<char16_t>(v / 512))) + QChar(static_cast<char16_t>(v % 512));
    }
    if (code > CodeBase) {
        const int c = static_cast<int>(code - CodeBase);
        return c <= 255 ? QString(QChar(static_cast<char16_t>(c))) : QString();
    }
    // A locale already without group separators is used as it is: a chart decodes a label a point.
    if (locale.numberOptions() & QLocale::OmitGroupSeparator)
        return locale.toString(static_cast<double>(code), 'g', 7);
    // The copy drops group separators, and 'g' with 7 digits writes 1234567 as "1234567" and
    // 12345678 as "1.234568e+07".
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(static_cast<double>(code), 'g', 7);
}

// Class 3 reaches Area through the default branch, like any unlisted number.
SeriesKind KindOfClass(int seriesClass) {
    switch (seriesClass) {
    case 0:
        return SeriesKind::Line;
    case 1:
        return SeriesKind::Bar;
    case 6:
        return SeriesKind::FastLine;
    case 31:
        return SeriesKind::BarJoin;
    default:
        return SeriesKind::Area;
    }
}

void ApplyBar(ChartSeries& s, const BarSettings& b) {
    s.useOrigin = b.barSwitch;
    s.penWidth = b.barSetting;
    s.origin = b.barValue;
    s.outlineVisible = b.outline;
}

// The origin is rounded to the nearest integer (2.6 gives 3), and the pen width is narrowed to
// int16_t.
BarSettings ReadBar(const ChartSeries& s) {
    return {s.useOrigin, static_cast<int16_t>(s.penWidth), static_cast<int32_t>(std::lround(s.origin)),
            s.outlineVisible};
}

void ApplyLine(ChartSeries& s, const LineSettings& l) {
    s.outlineVisible = l.lineSwitch;
    s.penWidth = l.pen;
}

// The pen width is narrowed to uint8_t.
LineSettings ReadLine(const ChartSeries& s) {
    return {s.outlineVisible, static_cast<uint8_t>(s.penWidth)};
}

void ApplyArea(ChartSeries& s, const AreaSettings& a) {
    s.origin = a.number;
    s.useOrigin = a.areaSwitch;
    s.stairs = a.stairs;
    s.outlineVisible = a.outline;
}

// The origin is narrowed to float.
AreaSettings ReadArea(const ChartSeries& s) {
    return {static_cast<float>(s.origin), s.useOrigin, s.stairs, s.outlineVisible};
}

// For example, lo = 10 and hi = 50 give 8 to 60, and lo = -10 gives a low end of -12. Equal ends
// are widened by the fifth unless they are 0: lo = hi = 5 gives 4 to 6. Only lo = hi = 0 reaches
// the ±1 branch, giving -1 to 1.
ChartRange ValueAxisAround(double lo, double hi) {
    ChartRange r{lo - 0.2 * std::fabs(lo), hi + 0.2 * std::fabs(hi)};
    if (r.min == r.max) {
        r.min -= 1;
        r.max += 1;
    }
    return r;
}

void SetLineStyle(ChartSeries& s, int style) {
    // 0 solid, 1 dashes, 2 dots, 3 dash-dot, 4 dash-dot-dot: the graph pane draws its mean line
    // with 4 and its alarm lines with 1.
    s.penStyle = style >= 0 && style <= 4 ? static_cast<Qt::PenStyle>(Qt::SolidLine + style) : Qt::SolidLine;
}

} // namespace GraphCopyCodes
