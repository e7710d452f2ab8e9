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

int32_t& ChartClickX = Workspace::get().ChartClickX;
int32_t& ChartClickY = Workspace::get().ChartClickY;
int32_t& ChartClickPoint = Workspace::get().ChartClickPoint;
uint8_t& ChartClickSlot = Workspace::get().ChartClickSlot;

namespace {

// The style bit, the saved look it belongs to (0: none) and the menu mark of each look option.
struct OptionRec {
    int32_t bit;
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
    switch (option) {
    case LookOption::View3D:
        c.view3D = on;
        break;
    case LookOption::AlarmLines:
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

bool LookMark(uint8_t slot, LookOption option) {
    return GraphMenuChecks[slot].*OptionOf(option).mark;
}

void SwitchLook(uint8_t slot, LookOption option, bool on) {
    if (slot >= SlotCount) return;
    const OptionRec o = OptionOf(option);
    GraphMenuChecks[slot].*o.mark = on;
    GraphInfoRec& g = GraphInfo[slot];
    SetChartProperty(Charts[slot], option, on);
    g.Style = WithBit(g.Style, o.bit, on);
    if (o.savedLook != 0)
        ConfigManager::SetCfgBits(o.savedLook, WithBit(ConfigManager::CfgBits(o.savedLook), o.bit, on));
    if (option == LookOption::ColorByAlarm) {
        ConfigManager::SetCfgBits(g.IsScan ? CfgS::ScanStyle : CfgS::RangeStyle, g.Style);
        RecolorGraph(slot);
    }
    if (option == LookOption::NoBatchSplit) DrawGraph(slot, GridShared::IsGridRotated(), false);
}

void ToggleLook(uint8_t slot, LookOption option) {
    SwitchLook(slot, option, !LookMark(slot, option));
}

void ChooseGraphType(uint8_t slot, int32_t kindBit) {
    if (slot >= SlotCount) return;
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
    GraphMenuChecksRec& marks = GraphMenuChecks[slot];
    if (chosen == std::end(types) || marks.*chosen->mark) return;
    for (const auto& t : types) marks.*t.mark = &t == chosen;
    GraphInfoRec& g = GraphInfo[slot];
    g.Style = (g.Style & ~StyleBit::TypeMask) | kindBit;
    ConfigManager::SetCfgBits(CfgS::RangeStyle,
                              (ConfigManager::CfgBits(CfgS::RangeStyle) & ~StyleBit::TypeMask) | kindBit);
    ConfigManager::CfgInt[CfgI::RangeChartKind] = chosen->setting;
    DrawGraph(slot, GridShared::IsGridRotated(), false);
}

void LookByInstrument(uint8_t slot) {
    if (slot >= SlotCount || !DualComm::Connected) return;
    ShowGraphMenuChecks(
        slot,
        DevScript::ValueNumber(DevScript::DevVar[DevGroup::Data][DataTag::GraphBits].Value).value_or(0));
    DrawGraph(slot, GridShared::IsGridRotated(), false);
}

void UseLookAsDefault(uint8_t slot) {
    if (slot >= SlotCount) return;
    const GraphInfoRec& g = GraphInfo[slot];
    ConfigManager::SetCfgBits(g.IsScan ? CfgS::ScanStyle : CfgS::RangeStyle, g.Style & 0xFFFF00);
}

bool CloseGraph(uint8_t slot) {
    if (slot >= SlotCount || !GraphInfo[slot].Present) return false;
    GraphInfo[slot].Present = false;
    return true;
}

void ZoomGraph(uint8_t slot, int step) {
    if (slot >= SlotCount) return;
    GraphInfoRec& g = GraphInfo[slot];
    if (step > 0) {
        Charts[slot].zoomPercent(120);
        g.ZoomSteps = static_cast<int16_t>(g.ZoomSteps + 1);
    } else if (step < 0) {
        Charts[slot].zoomPercent(80);
        g.ZoomSteps = static_cast<int16_t>(g.ZoomSteps - 1);
    } else {
        Charts[slot].undoZoom();
    }
}

std::optional<int32_t> EntryOfPoint(uint8_t slot, int32_t point) {
    if (slot >= SlotCount || Charts[slot].seriesCount() == 0) return std::nullopt;
    const ChartSeries& main = Charts[slot].series[0];
    if (point < 0 || point >= main.count()) return std::nullopt;
    const ChartPoint& p = main.points[static_cast<size_t>(point)];
    // The closing point of an area is the only one without a label.
    if (p.gap || p.label.isEmpty()) return std::nullopt;
    const std::vector<GraphPt>& table = GraphPts[slot];
    const int32_t last =
        std::min<int32_t>(GraphInfo[slot].PointCount, static_cast<int32_t>(table.size()) - 1);
    if (p.entry < 0 || p.entry > last || table[static_cast<size_t>(p.entry)].Kind != PointValue)
        return std::nullopt;
    return p.entry;
}

std::optional<int32_t> PointOfEntry(uint8_t slot, int32_t entry) {
    if (slot >= SlotCount || Charts[slot].seriesCount() == 0) return std::nullopt;
    const ChartSeries& main = Charts[slot].series[0];
    for (int32_t i = 0; i < main.count(); ++i)
        if (main.points[static_cast<size_t>(i)].entry == entry && EntryOfPoint(slot, i) == entry) return i;
    return std::nullopt;
}

namespace {
// The outer index of a range point is a grid row when the traces run along grid rows.
bool OuterIsRow(const GraphInfoRec& g, bool rotated) {
    const bool byLines = (g.Style & StyleBit::ByLines) != 0;
    return !(byLines ^ rotated);
}
} // namespace

GridCell SourceCell(const GraphInfoRec& g, const GraphPt& pt, bool rotated) {
    if (OuterIsRow(g, rotated)) return {pt.Row, pt.Col};
    return {pt.Col, pt.Row};
}

QString PointTip(uint8_t slot, int32_t point, bool rotated) {
    const std::optional<int32_t> entry = EntryOfPoint(slot, point);
    if (!entry) return {};
    const GraphInfoRec& g = GraphInfo[slot];
    const GraphPt& pt = GraphPts[slot][static_cast<size_t>(*entry)];
    const double v = Charts[slot].series[0].points[static_cast<size_t>(point)].value;
    const int decimals = g.Unit < UnitManager::Units.size() ? UnitManager::Units[g.Unit].Decimals : 0;
    const QString value = Basic::LocaleNumberText(static_cast<float>(Basic::Round(v, decimals)));
    if (g.IsScan) return QLatin1Char('(') + QString::number(pt.Col) + QStringLiteral(") : ") + value;
    const bool x = OuterIsRow(g, rotated);
    using GridShared::FormatIndexName;
    return QLatin1Char('(') + FormatIndexName(pt.Row, !x) + QLatin1Char(',') + FormatIndexName(pt.Col, x) +
           QStringLiteral(") : ") + value;
}

} // namespace GraphShared
