// The graph pane's commands on a slot's graph, and what the chart's mouse reads of its points.
#include "core/ConfigManager.h"
#include "core/DevTables.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "graphs/GraphShared.h"
#include "platform/Basic.h"

namespace GraphShared {

namespace {

// The style bit, the saved look it belongs to (0: none) and the menu mark of each look option.
struct OptionRec {
    int32_t bit;
    // The number of the saved look that the option's bit is also written into. 0 means only the
    // graph's own style changes.
    int savedLook;
    bool GraphMenuChecksRec::*mark;
};
OptionRec OptionOf(LookOption option) {
    using namespace StyleBit;
    using M = GraphMenuChecksRec;
    switch (option) {
    case LookOption::View3D:
        return {View3D, 30, &M::View3D};
    case LookOption::AlarmLines:
        return {AlarmLines, 0, &M::Alarms};
    case LookOption::ColorByAlarm:
        return {ColorByAlarm, 0, &M::ColorAlarm};
    case LookOption::MeanLine:
        return {MeanLine, 0, &M::Mean};
    case LookOption::DivisionsVertical:
        return {DivisionsVertical, 30, &M::DivisionVer};
    case LookOption::DivisionsHorizontal:
        return {DivisionsHorizontal, 30, &M::DivisionHor};
    case LookOption::LabelAxisInverted:
        return {LabelAxisInverted, 30, &M::FlipX};
    case LookOption::ValueAxisInverted:
        return {ValueAxisInverted, 30, &M::FlipY};
    case LookOption::NoBatchSplit:
        return {NoBatchSplit, 30, &M::NoSplit};
    }
    return {0, 0, nullptr};
}

int32_t WithBit(int32_t word, int32_t bit, bool on) {
    return on ? word | bit : word & ~bit;
}

// The chart property an option steers, where the chart has one.
void SetChartProperty(Chart& c, LookOption option, bool on) {
    // ColorByAlarm and NoBatchSplit have no chart property; SwitchLook recolours or redraws for
    // them instead.
    switch (option) {
    case LookOption::View3D:
        c.view3D = on;
        break;
    case LookOption::AlarmLines:
        // The alarm lines are series 2 and 3 and are switched together, only when both exist. A
        // chart with fewer series does not change.
        if (c.seriesCount() > 3) c.series[2].active = c.series[3].active = on;
        break;
    case LookOption::MeanLine:
        if (c.seriesCount() > 1) c.series[1].active = on;
        break;
    case LookOption::DivisionsVertical:
        c.bottomAxis.gridVisible = on;
        break;
    case LookOption::DivisionsHorizontal:
        c.leftAxis.gridVisible = on;
        break;
    case LookOption::LabelAxisInverted:
        c.bottomAxis.inverted = on;
        break;
    case LookOption::ValueAxisInverted:
        c.leftAxis.inverted = on;
        break;
    case LookOption::ColorByAlarm:
    case LookOption::NoBatchSplit:
        break;
    }
}
} // namespace

bool LookMark(FileSlot& fs, LookOption option) {
    return fs.GraphMenuChecks.*OptionOf(option).mark;
}

void SwitchLook(FileSlot& fs, LookOption option, bool on) {
    if (fs.Index >= GridShared::SlotCount) return;
    const OptionRec o = OptionOf(option);
    // The mark, the chart, the style bit and the saved look all change together, so the next
    // toggle, which reads the mark, goes the other way.
    fs.GraphMenuChecks.*o.mark = on;
    GraphInfoRec& g = fs.GraphInfo;
    SetChartProperty(fs.Chart, option, on);
    g.Style = WithBit(g.Style, o.bit, on);
    if (o.savedLook != 0)
        ConfigManager::SetCfgBits(o.savedLook, WithBit(ConfigManager::CfgBits(o.savedLook), o.bit, on));
    // This option has no saved look number, so the whole style is saved under the graph's kind
    // here. The recolour runs after the style bit is set, because the colouring reads that bit
    // from the style.
    if (option == LookOption::ColorByAlarm) {
        ConfigManager::SetCfgBits(g.IsScan ? CfgS::ScanStyle : CfgS::RangeStyle, g.Style);
        RecolorGraph(fs);
    }
    // The batch split changes which entries give points, so only a full redraw from the new style
    // can show it.
    if (option == LookOption::NoBatchSplit) DrawGraph(fs, GridShared::IsGridRotated(), false);
}

void ToggleLook(FileSlot& fs, LookOption option) {
    SwitchLook(fs, option, !LookMark(fs, option));
}

void ChooseGraphType(FileSlot& fs, int32_t kindBit) {
    if (fs.Index >= GridShared::SlotCount) return;
    using M = GraphMenuChecksRec;
    const struct {
        int32_t bit;
        bool M::*mark;
        int16_t setting;
    } types[] = {{StyleBit::Bars, &M::TypeBars, 3},
                 {StyleBit::Line, &M::TypeLine, 1},
                 {StyleBit::Area, &M::TypeArea, 2},
                 {StyleBit::StairArea, &M::TypeStairArea, 4}};
    const auto chosen =
        std::find_if(std::begin(types), std::end(types), [&](const auto& t) { return t.bit == kindBit; });
    GraphMenuChecksRec& marks = fs.GraphMenuChecks;
    // An unknown bit, or the type already marked, returns before anything changes, so choosing the
    // current type does not redraw.
    if (chosen == std::end(types) || marks.*chosen->mark) return;
    for (const auto& t : types) marks.*t.mark = &t == chosen;
    GraphInfoRec& g = fs.GraphInfo;
    // TypeMask also clears BarJoin, FastLine and 0x80, so those bits are dropped along with the
    // old type.
    g.Style = (g.Style & ~StyleBit::TypeMask) | kindBit;
    // The range saved look and RangeChartKind are written whatever the graph's kind, scan graphs
    // included.
    ConfigManager::SetCfgBits(CfgS::RangeStyle,
                              (ConfigManager::CfgBits(CfgS::RangeStyle) & ~StyleBit::TypeMask) | kindBit);
    ConfigManager::CfgInt()[CfgI::RangeChartKind] = chosen->setting;
    DrawGraph(fs, GridShared::IsGridRotated(), false);
}

void LookByInstrument(FileSlot& fs) {
    if (fs.Index >= SlotCount || !LinkState::Get().Connected) return;
    // A missing instrument value counts as 0, which gives a line graph with no flips and ByLines
    // cleared.
    ShowGraphMenuChecks(
        fs, DevTables::ValueNumber(DevTables::Get().DevVar[DevGroup::Data][DataTag::GraphBits].Value)
                .value_or(0));
    DrawGraph(fs, GridShared::IsGridRotated(), false);
}

void UseLookAsDefault(FileSlot& fs) {
    if (fs.Index >= GridShared::SlotCount) return;
    const GraphInfoRec& g = fs.GraphInfo;
    // The mask keeps bits 0x100 through 0x800000 and drops the low byte, so NoBatchSplit, ByLines,
    // ParamMarks and 0x80 are not saved.
    ConfigManager::SetCfgBits(g.IsScan ? CfgS::ScanStyle : CfgS::RangeStyle, g.Style & 0xFFFF00);
}

bool CloseGraph(FileSlot& fs) {
    if (fs.Index >= GridShared::SlotCount || !fs.GraphInfo.Present) return false;
    // Only the Present flag is cleared; the chart, the points and the marks stay in the slot.
    fs.GraphInfo.Present = false;
    return true;
}

void ZoomGraph(FileSlot& fs, int step) {
    if (fs.Index >= GridShared::SlotCount) return;
    GraphInfoRec& g = fs.GraphInfo;
    // ZoomSteps counts the in and out steps. The full view leaves it unchanged.
    if (step > 0) {
        fs.Chart.zoomPercent(120);
        g.ZoomSteps = static_cast<int16_t>(g.ZoomSteps + 1);
    } else if (step < 0) {
        fs.Chart.zoomPercent(80);
        g.ZoomSteps = static_cast<int16_t>(g.ZoomSteps - 1);
    } else {
        fs.Chart.undoZoom();
    }
}

std::optional<int32_t> EntryOfPoint(FileSlot& fs, int32_t point) {
    if (fs.Index >= GridShared::SlotCount || fs.Chart.seriesCount() == 0) return std::nullopt;
    const ChartSeries& main = fs.Chart.series[0];
    if (point < 0 || point >= main.count()) return std::nullopt;
    const ChartPoint p = main.point(point);
    // The closing point of an area is the only one without a label.
    if (p.gap || (!p.numbered && !p.labelled)) return std::nullopt;
    const std::vector<GraphPt>& table = fs.GraphPts;
    // The entry must lie within both PointCount and the table, and it must be a value; headers and
    // parameter marks give none. Example: PointCount 5 with a 100-entry table allows entries 0..5.
    const int32_t last = std::min<int32_t>(fs.GraphInfo.PointCount, static_cast<int32_t>(table.size()) - 1);
    if (p.entry < 0 || p.entry > last || table[static_cast<size_t>(p.entry)].Kind != PointValue)
        return std::nullopt;
    return p.entry;
}

std::optional<int32_t> PointOfEntry(FileSlot& fs, int32_t entry) {
    if (fs.Index >= GridShared::SlotCount || fs.Chart.seriesCount() == 0) return std::nullopt;
    const ChartSeries& main = fs.Chart.series[0];
    // This is a linear search. The second test repeats EntryOfPoint's checks, so a point whose
    // entry is a header or out of range is not returned.
    for (int32_t i = 0; i < main.count(); ++i)
        if (main.point(i).entry == entry && EntryOfPoint(fs, i) == entry) return i;
    return std::nullopt;
}

namespace {
// The outer index of a range point is a grid row when the traces run along grid rows.
bool OuterIsRow(const GraphInfoRec& g, bool rotated) {
    const bool byLines = (g.Style & StyleBit::ByLines) != 0;
    // True when ByLines and rotated agree. Example: ByLines set on an unrotated grid gives false,
    // so SourceCell swaps Row and Col.
    return !(byLines ^ rotated);
}
} // namespace

GridCell SourceCell(const GraphInfoRec& g, const GraphPt& pt, bool rotated) {
    if (OuterIsRow(g, rotated)) return {pt.Row, pt.Col};
    return {pt.Col, pt.Row};
}

QString PointTip(FileSlot& fs, int32_t point, bool rotated) {
    const std::optional<int32_t> entry = EntryOfPoint(fs, point);
    if (!entry) return {};
    const GraphInfoRec& g = fs.GraphInfo;
    const GraphPt& pt = fs.GraphPts[static_cast<size_t>(*entry)];
    // The value shown is the chart point's value, not the table entry's.
    const double v = fs.Chart.series[0].point(point).value;
    // A unit outside the unit table rounds to 0 decimals.
    const int decimals = g.Unit < UnitManager::Units().size() ? UnitManager::Units()[g.Unit].Decimals : 0;
    const QString value = Basic::LocaleNumberText(static_cast<float>(Basic::Round(v, decimals)));
    // A scan's tip numbers its point by the entry's Col.
    if (g.IsScan) return QLatin1Char('(') + QString::number(pt.Col) + QStringLiteral(") : ") + value;
    // Row and Col get opposite flags, both taken from OuterIsRow, so turning the grid swaps how
    // each one is named.
    const bool x = OuterIsRow(g, rotated);
    using GridShared::FormatIndexName;
    return QLatin1Char('(') + FormatIndexName(pt.Row, !x) + QLatin1Char(',') + FormatIndexName(pt.Col, x) +
           QStringLiteral(") : ") + value;
}

} // namespace GraphShared
