// The chart of a slot's graph, built from its record and point table.
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "graphs/GraphCopyCodes.h"
#include "graphs/GraphShared.h"
#include "platform/Colors.h"

#include <algorithm>
#include <cmath>

namespace GraphShared {

namespace {
constexpr int32_t MeanColour = 0xFF0000; // blue
constexpr int32_t BackWallColour = 0xE3F5FF;
constexpr int32_t BottomWallColour = 0xD1DBE0;

// The series kind of a style word: the first type bit set decides, an area when none is.
void SetMainKind(ChartSeries& main, int32_t style) {
    using namespace StyleBit;
    if (style & Bars) {
        main.kind = SeriesKind::Bar;
        GraphCopyCodes::ApplyBar(main, {});
    } else if (style & Line) {
        main.kind = SeriesKind::Line;
        GraphCopyCodes::ApplyLine(main, {});
    } else if (style & Area) {
        main.kind = SeriesKind::Area;
        GraphCopyCodes::ApplyArea(main, {0, true, false, true});
    } else if (style & StairArea) {
        main.kind = SeriesKind::Area;
        GraphCopyCodes::ApplyArea(main, {0, true, true, true});
        main.areaLinesVisible = false;
    } else if (style & BarJoin) {
        main.kind = SeriesKind::BarJoin;
    } else if (style & FastLine) {
        main.kind = SeriesKind::FastLine;
    } else {
        main.kind = SeriesKind::Area;
        GraphCopyCodes::ApplyArea(main, {0, true, false, true});
    }
}
} // namespace

QString ScanTitle(const QString& cellText, int32_t col, int32_t row) {
    using GridShared::FormatIndexName;
    return cellText + QStringLiteral(" (") + FormatIndexName(col, true) + QLatin1Char(',') +
           FormatIndexName(row, false) + QLatin1Char(')');
}

QString RangeText(int32_t row, int32_t col, int32_t rowSel, int32_t colSel) {
    using GridShared::FormatIndexName;
    return FormatIndexName(col, true) + QLatin1Char(',') + FormatIndexName(row, false) +
           QStringLiteral(" - ") + FormatIndexName(colSel, true) + QLatin1Char(',') +
           FormatIndexName(rowSel, false);
}

bool ShowsScan(const QString& cellText, const QString& scanLabel) {
    // A scan cell reads "<label>: <ordinal>"; the colon keeps a reading that begins like the label,
    // or any reading when the instrument gave no label, from passing for one.
    const QString head = scanLabel.trimmed().toUpper() + QLatin1Char(':');
    return cellText.trimmed().left(head.size()).toUpper() == head;
}

DrawSettings CurrentDrawSettings(FileSlot& fs) {
    DrawSettings s;
    s.rule = GraphZoneRule(fs);
    const uint8_t shown = fs.workspace().CurGridSlot < RecordCount ? fs.workspace().CurGridSlot : 0;
    s.look = ConfigManager::CfgBits(fs.workspace().slot(shown).GraphInfo.IsScan ? CfgS::ScanStyle
                                                                                : CfgS::RangeStyle);
    const uint8_t unit = fs.Index < RecordCount ? fs.GraphInfo.Unit : 0;
    s.decimals = unit < UnitManager::Units().size() ? UnitManager::Units()[unit].Decimals : 0;
    return s;
}

std::optional<QString> ValueFormatFor(int decimals) {
    static const char* const formats[] = {"#####", "####.#", "###.##", "##.###", "#.####", "0.#####"};
    if (decimals < 0 || decimals > 5) return std::nullopt;
    return QString::fromLatin1(formats[decimals]);
}

std::optional<ChartRange> ValueAxisRange(const ChartSeries& main) {
    std::optional<ChartRange> r;
    for (int i = 0; i < main.count(); ++i) {
        const ChartPoint p = main.point(i);
        if (p.gap || !std::isfinite(p.value)) continue;
        if (!r) r = ChartRange{p.value, p.value};
        r->min = std::min(r->min, p.value);
        r->max = std::max(r->max, p.value);
    }
    if (!r) return r;
    return GraphCopyCodes::ValueAxisAround(r->min, r->max);
}

void LookChecks(int32_t look, GraphMenuChecksRec& checks) {
    using namespace StyleBit;
    checks.View3D = look & View3D;
    checks.Alarms = look & AlarmLines;
    checks.ColorAlarm = look & ColorByAlarm;
    checks.DivisionHor = look & DivisionsHorizontal;
    checks.DivisionVer = look & DivisionsVertical;
    checks.Mean = look & MeanLine;
}

namespace {
// The sum and the number of the values a chart shows: its mean line's level.
struct ValueSum {
    double sum = 0;
    int32_t count = 0;
};

// The chart's frame and its main series, named and coloured as the slot's graph says.
ChartSeries& AddMainSeries(Chart& c, const FileSlot& fs, const DrawSettings& s, const Chart& before) {
    const GraphInfoRec& g = fs.GraphInfo;
    const int32_t style = g.Style;
    ChartSeries& main = c.series[static_cast<size_t>(c.addSeries(SeriesKind::Area))];
    SetMainKind(main, style);
    c.leftAxis.inverted = style & StyleBit::ValueAxisInverted;
    c.bottomAxis.inverted = style & StyleBit::LabelAxisInverted;
    c.gradient = {true, Colors::FromBgr(ConfigManager::CfgColor()[CfgC::GraphBackground]),
                  Colors::FromBgr(0xFFFFFF)};
    main.name = QStringLiteral("Grph_") + QString::number(fs.Index);
    main.title = g.Title;
    main.color = Colors::FromBgr(ConfigManager::CfgColor()[CfgC::Normal]);
    c.leftAxis.valueFormat = ValueFormatFor(s.decimals).value_or(before.leftAxis.valueFormat);
    c.legend.alignment = LegendAlignment::Bottom;
    c.legend.style = LegendStyle::Series;
    c.backWall = {true, Colors::FromBgr(BackWallColour)};
    c.bottomWall = {true, Colors::FromBgr(BottomWallColour)};
    return main;
}

// The mean line and the two alarm lines, series 1 to 3, still without their points.
void AddLevelSeries(Chart& c, const DrawSettings& s) {
    const struct {
        Qt::PenStyle pen;
        int32_t colour;
    } lines[] = {{Qt::DashDotDotLine, 0}, {Qt::DashLine, s.rule.colour[0]}, {Qt::DashLine, s.rule.colour[1]}};
    for (const auto& l : lines) {
        ChartSeries& line = c.series[static_cast<size_t>(c.addSeries(SeriesKind::Line))];
        line.penStyle = l.pen;
        line.onFront = true; // read against the value axis, also in the 3-D look
        line.color = Colors::FromBgr(l.colour);
    }
}

// The main series' points, entry by entry of the point table up to `last`: values, and the gaps or
// drops the headers make between traces.
ValueSum AddEntryPoints(ChartSeries& main, FileSlot& fs, const DrawSettings& s, int32_t last) {
    const GraphInfoRec& g = fs.GraphInfo;
    const std::vector<GraphPt>& points = fs.GraphPts;
    const int32_t style = g.Style;
    const bool split = style & (StyleBit::StairArea | StyleBit::Area);
    const bool noSplit = style & StyleBit::NoBatchSplit;
    ValueSum values;
    int32_t running = 0;
    // At most a point an entry and the closing one: room for them all at once.
    main.points.reserve(static_cast<size_t>(std::max(last, -1)) + 2);
    const auto colour = [&](int32_t k) { return Colors::FromBgr(DrawnPointColour(fs, k, s.rule)); };
    for (int32_t k = 0; k <= last; ++k) {
        const GraphPt& e = points[static_cast<size_t>(k)];
        if (e.Kind == PointHeader) {
            if (noSplit) continue;
            const QString label = GridShared::FormatIndexName(e.Row, true);
            // Between traces an area drops to 0 in the colour of the trace it ends. The label names
            // the trace that follows: the chart writes it under that trace, apart from the points'.
            const int at = split && k > 0 ? main.add(0, label, colour(k), k) : main.addNull(label, k);
            main.points[static_cast<size_t>(at)].heading = true;
            ++running;
        } else if (e.Kind == PointHeaderParam) {
            if (split && k > 0) main.add(e.Value, GridShared::FormatIndexName(e.Col, false), colour(k), k);
            if (style & StyleBit::ParamMarks)
                main.addNull(
                    QLatin1Char('[') + GridShared::PlainNumberText(e.Value).trimmed() + QLatin1Char(']'), k);
            else if (!split && !noSplit)
                // A trace starts here like after a plain header: a gap with the trace's name, so
                // that two traces never run into one line.
                main.points[static_cast<size_t>(main.addNull(GridShared::FormatIndexName(e.Row, true), k))]
                    .heading = true;
            ++running;
        } else if (e.Kind == PointValue) {
            values.sum += e.Value;
            ++values.count;
            ++running;
            if (g.IsScan) {
                main.addNumbered(e.Value, colour(k), k);
                continue;
            }
            const QString label =
                noSplit ? QString::number(running) : GridShared::FormatIndexName(e.Col, false);
            main.add(e.Value, label, colour(k), k);
        }
    }
    // An area closes with the last entry, the empty one of value 0.
    if (split && last >= 0) main.add(points[static_cast<size_t>(last)].Value, QString(), colour(last), last);
    return values;
}

// The main series' points: a scan's table of values is read where it lies, any other table entry
// by entry.
ValueSum FillMainSeries(ChartSeries& main, FileSlot& fs, const DrawSettings& s) {
    const GraphInfoRec& g = fs.GraphInfo;
    const std::vector<GraphPt>& points = fs.GraphPts;
    const int32_t last = std::min<int32_t>(g.PointCount, static_cast<int32_t>(points.size()) - 1);
    // A scan's table is values up to its closing entry: the chart reads them where they lie.
    const bool allValues = g.IsScan && (last < 0 || points[static_cast<size_t>(last)].Kind != PointValue) &&
                           std::all_of(points.begin(), points.begin() + std::max(last, 0),
                                       [](const GraphPt& e) { return e.Kind == PointValue; });
    if (!allValues) return AddEntryPoints(main, fs, s, last);
    ValueSum values;
    for (int32_t k = 0; k < last; ++k) values.sum += points[static_cast<size_t>(k)].Value;
    values.count = std::max(last, 0);
    const bool split = g.Style & (StyleBit::StairArea | StyleBit::Area);
    main.source = ScanPointSource(fs, values.count, split && last >= 0, s.rule);
    return values;
}

// Each a level line over the main series: from its first position to its last, in two points.
void PlaceLevelLines(Chart& c, const ChartSeries& main, const DrawSettings& s, double mean) {
    const double levels[] = {mean, s.rule.lowAlarm, s.rule.highAlarm};
    const int32_t colours[] = {MeanColour, s.rule.colour[0], s.rule.colour[1]};
    for (int j = 0; j < 3; ++j) {
        ChartSeries& line = c.series[static_cast<size_t>(j + 1)];
        for (int p = 0; p < std::min(main.count(), 2); ++p)
            line.add(levels[j], QString(), Colors::FromBgr(colours[j]));
        if (main.count() > 1) line.spacing = main.count() - 1;
    }
}

// The look's choices: the 3-D view, the alarm and mean lines and the divisions.
void ApplyLook(Chart& c, int32_t lookBits) {
    GraphMenuChecksRec look;
    LookChecks(lookBits, look);
    c.view3D = look.View3D;
    c.series[2].active = c.series[3].active = look.Alarms;
    c.leftAxis.gridVisible = look.DivisionHor;
    c.bottomAxis.gridVisible = look.DivisionVer;
    c.series[1].active = look.Mean;
}
} // namespace

Chart DrawChart(FileSlot& fs, const DrawSettings& s, const Chart& before) {
    Chart c;
    c.legend.visible = false;
    if (fs.Index >= GridShared::SlotCount) return c;
    ChartSeries& main = AddMainSeries(c, fs, s, before);
    AddLevelSeries(c, s);
    const ValueSum values = FillMainSeries(main, fs, s);
    if (const std::optional<ChartRange> range = ValueAxisRange(main)) {
        c.leftAxis.automatic = false;
        c.leftAxis.minimum = range->min;
        c.leftAxis.maximum = range->max;
    }
    PlaceLevelLines(c, main, s, values.count >= 1 ? values.sum / values.count : 0);
    ApplyLook(c, s.look);
    return c;
}

void DrawGraph(FileSlot& fs, bool, bool) {
    if (fs.Index >= GridShared::SlotCount || !fs.GraphInfo.Present) return;
    const DrawSettings s = CurrentDrawSettings(fs);
    fs.Chart = DrawChart(fs, s, fs.Chart);
    const GraphInfoRec& g = fs.GraphInfo;
    if (g.IsScan) {
        const auto& text = LanguageManager::LangText();
        FillGraphGrid(fs.GraphGrid, g.PointCount, s.rule, ConfigManager::CfgColor()[CfgC::GridBackground],
                      UnitManager::NoValueText(), {text[Txt::GraphPointNumber], text[Txt::GraphValue]});
    }
    LookChecks(s.look, fs.GraphMenuChecks);
    fs.GraphMenuChecks.NoSplit = g.Style & StyleBit::NoBatchSplit;
    // The chart's points are new: a point clicked before names none of them.
    fs.workspace().ChartClickPoint = -1;
    emit fs.workspace().graphDrawn(fs.Index);
}

} // namespace GraphShared
