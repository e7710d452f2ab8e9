#pragma once
// What a graph copy records of a chart and what a report graph gives back from it: the label codes of
// the points, the series class numbers, and the series settings the copy keeps in the report record.
// The graph pane's copy writes these and the report graph reads them through the same functions, so a
// pasted graph looks like the pane's.
#include "platform/Chart.h"

#include <QLocale>
#include <QString>
#include <cstdint>

namespace GraphCopyCodes {

// A point label as a number: a label starting below "A" is its own number; one character is 1000000
// plus its code; two or more characters keep the first two, 1000000 + 512 x first + second.
float EncodeLabel(const QString& label);
// The label a code stands for. Codes from 1000256 to 1001000 name no character and give an empty
// label; codes up to 1000000 are the number as the locale writes it.
QString DecodeLabel(float code, const QLocale& locale = QLocale());

// Series class numbers as copies record them: 0 line, 1 bar, 3 area, 6 and 31 the pane's two further
// kinds. Any other number gives an area.
SeriesKind KindOfClass(int seriesClass);

// The settings a copy keeps of a bar, a line or an area series.
struct BarSettings {
    bool barSwitch = true;  // bars stand on the origin
    int16_t barSetting = 2; // kept as the series' pen width
    int32_t barValue = 0;   // the origin
    bool outline = true;
};
struct LineSettings {
    bool lineSwitch = true; // the line's outline
    uint8_t pen = 2;        // the pen width
};
struct AreaSettings {
    float number = 0;       // the origin
    bool areaSwitch = true; // filled from the origin
    bool stairs = false;
    bool outline = true;
};

void ApplyBar(ChartSeries& s, const BarSettings& b);
BarSettings ReadBar(const ChartSeries& s);
void ApplyLine(ChartSeries& s, const LineSettings& l);
LineSettings ReadLine(const ChartSeries& s);
void ApplyArea(ChartSeries& s, const AreaSettings& a);
AreaSettings ReadArea(const ChartSeries& s);
// The value axis a graph shows for values from lo to hi: a fifth of each end's size more on each
// side, so that the lowest bar keeps a height; one unit each way when all values are equal.
ChartRange ValueAxisAround(double lo, double hi);

// The second pen setting of the mean line (4) and the alarm lines (1): the line's pen style, as the
// graph pane draws those lines (dash-dot-dot and dashes).
void SetLineStyle(ChartSeries& s, int style);

} // namespace GraphCopyCodes
