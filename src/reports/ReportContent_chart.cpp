// The chart of a report graph, built anew from its record and the page's values each time.
#include "core/ConfigManager.h"
#include "core/SettingNames.h"
#include "graphs/GraphCopyCodes.h"
#include "platform/Basic.h"
#include "platform/Colors.h"
#include "reports/ReportContent.h"

#include <QLocale>
#include <QPainter>
#include <algorithm>

using namespace ReportShared;

namespace ReportContent {

namespace {
// Bits of the graph record's GraphFlags word; BuildReportChart tests each one it reads with a mask
// to switch one chart feature on.
constexpr int32_t GraphOutline = 0x8;
constexpr int32_t GraphLabelOption = 0x10;
constexpr int32_t GraphMeanLine = 0x20;
constexpr int32_t GraphAlarmLines = 0x40;
constexpr int32_t GraphBottomGrid = 0x80;
constexpr int32_t GraphLeftGrid = 0x100;
constexpr int32_t Graph3D = 0x200;
constexpr int32_t GraphLeftInverted = 0x400;
constexpr int32_t GraphBottomInverted = 0x800;
constexpr int32_t GraphStairs = 0x2000;
constexpr int32_t GraphAreaSwitch = 0x4000;
constexpr int32_t GraphLineSwitch = 0x8000;
constexpr int32_t GraphBarSwitch = 0x10000;

// Colors in BGR order, turned into QColor through Colors::FromBgr where they are used.
constexpr int32_t FrameColor = 0x400040;
constexpr int32_t BackWallColor = 0xE3F5FF;
constexpr int32_t BottomWallColor = 0xD1DBE0;

// The series class of a graph type: 1 bars, 2 a line, 5 and 6 the pane's further kinds, else areas.
int ClassOfMode(uint8_t mode) {
    // Mode 1 gives class 1 (bars), 2 gives class 0 (a line), 5 gives 31, 6 gives 6, and any other
    // mode, 0 or 7 for example, gives 3 (areas). BuildReportChart applies stored settings only for
    // classes 1, 0 and 3; classes 31 and 6 get just the series kind from KindOfClass.
    switch (mode) {
    case 1:
        return 1;
    case 2:
        return 0;
    case 5:
        return 31;
    case 6:
        return 6;
    default:
        return 3;
    }
}
} // namespace

// An alarm that is not checked takes the normal color, so points beyond its limit are still
// colored like normal points. The hi and lo limits are read from the settings either way.
ChartAlarms ReadChartAlarms(bool lowChecked, bool highChecked) {
    using ConfigManager::CfgColor;
    using ConfigManager::CfgSingle;
    ChartAlarms a;
    a.hi = CfgSingle()[CfgS::HighAlarm];
    a.lo = CfgSingle()[CfgS::LowAlarm];
    a.normalColor = CfgColor()[CfgC::Normal];
    a.highColor = highChecked ? CfgColor()[CfgC::HighAlarm] : CfgColor()[CfgC::Normal];
    a.lowColor = lowChecked ? CfgColor()[CfgC::LowAlarm] : CfgColor()[CfgC::Normal];
    return a;
}

// BuildReportChart starts from this base. It is also the whole result when the page or index is
// out of range. The margins are 1 percent on the left, top and right and none at the bottom.
Chart InitialReportChart() {
    Chart c;
    c.marginPercent = QMarginsF(1, 1, 1, 0);
    c.frameColor = Colors::FromBgr(FrameColor);
    c.leftAxis.labelColor = Colors::FromBgr(FrameColor);
    c.panelColor = Qt::white;
    c.panelBorder = true;
    c.legend.visible = false;
    c.view3D = false;
    c.bottomWall.visible = false;
    return c;
}

// Half the font size, with halves rounded to even: size 9 gives 4.5, which rounds to 4; size 11
// gives 5.5, which rounds to 6. Printing passes twice the font size instead.
double ScreenAxisPoints(int16_t fontSize) {
    return Basic::RoundHalfEven(fontSize / 2.0);
}

// Series always come in the same order: 0 is the graph, 1 the mean line, 2 the low alarm line and
// 3 the high alarm line. Later steps address them by these numbers.
ReportChartModel BuildReportChart(const Report& rpt, const RptObject& r, int16_t page, int16_t index,
                                  double axisPoints, const ChartAlarms& alarms, bool groupColor) {
    ReportChartModel m;
    m.chart = InitialReportChart();
    Chart& c = m.chart;
    // The range test runs before any series is added. A rejected page or index therefore returns
    // the base chart with no series, and the data lookups below stay within page 0 to MaxPage and
    // index 0 to 5.
    if (page < 0 || page > MaxPage || index < 0 || index > 5) return m;
    const int32_t f = r.GraphFlags;
    const bool outline = (f & GraphOutline) != 0;

    // Series 0, the graph itself.
    const int mainClass = ClassOfMode(r.Mode);
    ChartSeries& main = c.series[c.addSeries(GraphCopyCodes::KindOfClass(mainClass))];
    if (mainClass == 1)
        GraphCopyCodes::ApplyBar(main, {(f & GraphBarSwitch) != 0, r.BarSetting, r.BarValue, outline});
    else if (mainClass == 0)
        GraphCopyCodes::ApplyLine(main, {(f & GraphLineSwitch) != 0, r.Items});
    else if (mainClass == 3)
        GraphCopyCodes::ApplyArea(main,
                                  {r.AreaValue, (f & GraphAreaSwitch) != 0, (f & GraphStairs) != 0, outline});

    // Series 1 the mean line, 2 and 3 the low and high alarm lines.
    for (int k = 1; k <= 3; ++k) {
        ChartSeries& line = c.series[c.addSeries(SeriesKind::Line)];
        // Style 4 for the mean line (k == 1) and style 1 for both alarm lines.
        GraphCopyCodes::SetLineStyle(line, k == 1 ? 4 : 1);
        line.color = Qt::black;
        line.onFront = true; // read against the value axis, also in the 3-D look
    }

    c.leftAxis.inverted = (f & GraphLeftInverted) != 0;
    c.bottomAxis.inverted = (f & GraphBottomInverted) != 0;
    c.view3D = (f & Graph3D) != 0;
    c.bottomAxis.gridVisible = (f & GraphBottomGrid) != 0;
    c.leftAxis.gridVisible = (f & GraphLeftGrid) != 0;

    c.backWall = {true, Colors::FromBgr(BackWallColor)};
    c.bottomWall = {true, Colors::FromBgr(BottomWallColor)};

    // The loops run from 0 to n inclusive, so there are n + 1 points. A negative PointLast still
    // gives one point, and a PointLast of 5000 gives 1001 points.
    const int n = std::clamp<int>(r.PointLast, 0, 1000);
    // Every point of the line gets the same value, giving a level line with as many points as the
    // main series.
    const auto fillLine = [n, &c](int series, float value) {
        ChartSeries& s = c.series[series];
        s.points.reserve(n + 1);
        for (int k = 0; k <= n; ++k) s.add(value, QString(), Qt::black);
    };
    // The mean is item 2 of the block's statistics row. The low alarm value is item 0 of its value
    // row and the high alarm value is item 1.
    if (f & GraphMeanLine) fillLine(1, rpt.RptInfoStats[page][index][2]);
    // An unflagged line is made inactive and left without points rather than removed, so series 2
    // and 3 keep their numbers.
    c.series[1].active = (f & GraphMeanLine) != 0;
    if (f & GraphAlarmLines) {
        fillLine(2, rpt.RptInfoVals[page][index][0]);
        fillLine(3, rpt.RptInfoVals[page][index][1]);
    }
    c.series[2].active = c.series[3].active = (f & GraphAlarmLines) != 0;

    c.leftAxis.automatic = false;
    c.leftAxis.maximum = r.AxisMax;
    c.leftAxis.minimum = r.AxisMin;
    c.leftAxis.valueFormat = r.UserText;
    // The label option forces upright labels at 90 degrees; otherwise the stored angle BottomAxisB
    // applies.
    c.bottomAxis.labelAngle = (f & GraphLabelOption) ? 90 : r.BottomAxisB;
    c.bottomAxis.labelSeparation = r.BottomAxisA;

    c.legend.visible = false;
    // The group color replaces the back color only when the caller asks for it and the object
    // belongs to a group, that is, Group is nonzero.
    c.panelColor = Colors::FromBgr(groupColor && r.Group != 0 ? GroupColor(r.Group) : r.BackColor);
    c.panelBorder = false;

    QFont font(r.FontName);
    // The font size is at least 1 point, so an axisPoints value of 0 from a font size of 0 still
    // gives a usable font.
    font.setPointSizeF(std::max(1.0, axisPoints));
    c.bottomAxis.labelFont = font;
    c.leftAxis.labelFont = font;

    const QColor high = Colors::FromBgr(alarms.highColor);
    const QColor low = Colors::FromBgr(alarms.lowColor);
    const QColor normal = Colors::FromBgr(alarms.normalColor);
    const auto& values = rpt.RptGraphData[page][index][0];
    const auto& labels = rpt.RptGraphData[page][index][1];
    main.points.reserve(n + 1);
    // One locale for all the labels.
    QLocale plain;
    // Numbers formatted with this locale leave out group separators.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // A value of exactly 0 becomes a null point that keeps its label. Any other value v is colored
    // high when v >= hi, normal when lo < v < hi, and low when v <= lo. With hi 80 and lo 20, the
    // value 80 is high, 50 is normal and 20 is low.
    for (int k = 0; k <= n; ++k) {
        const QString label = GraphCopyCodes::DecodeLabel(labels[k], plain);
        const float v = values[k];
        if (v == 0)
            main.addNull(label);
        else
            main.add(v, label, v >= alarms.hi ? high : (v > alarms.lo ? normal : low));
    }
    return m;
}

// Each color is passed through PrintInk against the ground it is drawn on. Series and point colors
// are judged against the back wall, or against the panel when the wall is hidden. Axis labels and
// the frame are judged against the panel. Points without a valid color, such as null points, are
// left as they are.
void InkForPrint(Chart& c) {
    // The traces stand on the plot's wall, the labels on the panel.
    const int32_t plot = Colors::ToBgr(c.backWall.visible ? c.backWall.color : c.panelColor);
    const int32_t panel = Colors::ToBgr(c.panelColor);
    const auto ink = [](const QColor& color, int32_t ground) {
        return Colors::FromBgr(PrintInk(Colors::ToBgr(color), ground));
    };
    for (ChartSeries& s : c.series) {
        s.color = ink(s.color, plot);
        for (ChartPoint& p : s.points)
            if (p.color.isValid()) p.color = ink(p.color, plot);
    }
    for (ChartAxis* axis : {&c.leftAxis, &c.bottomAxis}) axis->labelColor = ink(axis->labelColor, panel);
    c.frameColor = ink(c.frameColor, panel);
}

QImage PrintedGraph(Report& rpt, int16_t page, int16_t index, QSize pixels, const ChartAlarms& alarms,
                    bool groupColor) {
    // The size is raised to at least 1×1 in each dimension, so a zero or negative size still
    // yields an image to paint.
    QImage picture(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    PaintPrintedGraph(rpt, page, index, alarms, groupColor, picture);
    return picture;
}

void PaintPrintedGraph(Report& rpt, int16_t page, int16_t index, const ChartAlarms& alarms, bool groupColor,
                       QImage& picture) {
    picture.fill(Qt::white);
    // The image is filled with white before the range test, so an out-of-range page or index
    // yields a blank white picture.
    if (page < 0 || page > MaxPage || index < 0 || index > LastIndex(KindGraph)) return;
    // Graph records sit in the page's object row at KindGraph + index.
    const RptObject& r = rpt.RptObjs[page][KindGraph + index];
    // Print uses twice the record's font size as axis points, where the screen uses half of it
    // through ScreenAxisPoints.
    Chart chart = BuildReportChart(rpt, r, page, index, 2.0 * r.FontSize, alarms, groupColor).chart;
    InkForPrint(chart);
    QPainter painter(&picture);
    chart.paint(painter, QRectF(picture.rect()));
}

} // namespace ReportContent
