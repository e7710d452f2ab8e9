/*
 * Turns the settings and the linked instrument's preferences into a graph's default word and
 * style, and colours a slot's graph by the alarm zones. GetDefaultGraphStyle builds a default
 * word, which ShowGraphMenuChecks turns into the style word, the menu marks and the chart-kind
 * setting. MakeZoneRule and its wrappers build the ZoneRule that DrawnPointColour, ScanPoints and
 * FillGraphGrid colour by. RecolorGraph rebuilds the current rule and brings the chart's colours,
 * a scan's side table and the background up to it, then tells the pane. A scan's chart points are
 * not copied: ScanPoints reads the slot's point table through a reference while the chart shows
 * it.
 */
#include "graphs/GraphShared.h"

#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/DevTables.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "platform/Basic.h"
#include "platform/Colors.h"

namespace GraphShared {

namespace {

// A setting of 0 follows the instrument: `yes` when its bit is set, else `no`.
int16_t FollowInstrument(int16_t setting, int32_t instrument, int32_t bit, int16_t yes, int16_t no) {
    // Any nonzero setting wins. Only 0 asks the instrument, so with no link (instrument 0) the
    // result is `no`.
    if (setting != 0) return setting;
    return (instrument & bit) ? yes : no;
}

// 1 clears the bit, 2 sets it, any other value leaves it.
void ApplySwitch(int32_t& word, int16_t setting, int32_t bit, bool setOn2) {
    // The comment above holds when setOn2 is true. When it is false the meanings swap: 1 sets the
    // bit and 2 clears it. Example: ApplySwitch(w, 1, ByLines, false) sets ByLines.
    if (setting == 1) word = setOn2 ? word & ~bit : word | bit;
    if (setting == 2) word = setOn2 ? word | bit : word & ~bit;
}

// Type code 1..4 (line, area, bars, stair area) from the instrument's type bits, 0 for others.
int16_t TypeFromWord(int32_t code, const std::array<int32_t, 4>& codes) {
    // codes[0] is 0, so a word with no type bits gives 1 (line). A pattern not in the list, such
    // as 0x1000 under RangeTypeMask, gives 0.
    for (int t = 0; t < 4; ++t)
        if (code == codes[t]) return static_cast<int16_t>(t + 1);
    return 0;
}

} // namespace

int32_t GetDefaultGraphStyle() {
    using ConfigManager::CfgInt;
    // Without a link the instrument word stays 0, so each setting of 0 takes its `no` choice and a
    // chart kind of 0 becomes a line.
    int32_t d = 0;
    if (LinkState::Get().Connected)
        d = DevTables::ValueNumber(DevTables::Get().DevVar[DevGroup::Data][DataTag::GraphBits].Value)
                .value_or(0);
    int32_t w = 0;
    using namespace DefaultBit;

    int16_t t = CfgInt()[CfgI::RangeChartKind];
    // Setting 0 follows the instrument. Example: instrument type bits 0x800 give code 3, so
    // RangeBars is set. Type 1 (line) sets no bit, since a line has no code of its own.
    if (t == 0) t = TypeFromWord(d & RangeTypeMask, {0, RangeArea, RangeBars, RangeStairArea});
    if (t == 2) w |= RangeArea;
    if (t == 3) w |= RangeBars;
    if (t == 4) w |= RangeStairArea;
    // w starts at 0, so a clearing result leaves it unchanged and only a setting result matters.
    // For the range value axis and the spare bit, setting 2 sets the bit, and so does setting 0
    // when the instrument's bit is set.
    ApplySwitch(w, FollowInstrument(CfgInt()[CfgI::RangeValueInverted], d, RangeValueInverted, 2, 1),
                RangeValueInverted, true);
    ApplySwitch(w, FollowInstrument(CfgInt()[CfgI::RangeSpareBit], d, Spare, 2, 1), Spare, true);
    // With yes 1 and setOn2 false, PlotDirection 1 sets ByLines and 2 clears it. Setting 0 sets it
    // when the instrument's ByLines bit is set.
    ApplySwitch(w, FollowInstrument(CfgInt()[CfgI::PlotDirection], d, ByLines, 1, 2), ByLines, false);

    // The scan bits go into the same word in their own low positions (ScanTypeMask 0x1C), so they
    // do not overlap the range bits.
    t = CfgInt()[CfgI::ScanChartKind];
    if (t == 0) t = TypeFromWord(d & ScanTypeMask, {0, ScanArea, ScanBars, ScanStairArea});
    if (t == 2) w |= ScanArea;
    if (t == 3) w |= ScanBars;
    if (t == 4) w |= ScanStairArea;
    ApplySwitch(w, FollowInstrument(CfgInt()[CfgI::ScanValueInverted], d, ScanValueInverted, 1, 2),
                ScanValueInverted, true);
    ApplySwitch(w, FollowInstrument(CfgInt()[CfgI::ScanLabelInverted], d, ScanLabelInverted, 1, 2),
                ScanLabelInverted, true);
    return w;
}

void ShowGraphMenuChecks(FileSlot& fs, int32_t word) {
    // Records run up to RecordCount, so record 5, which belongs to no slot, is set here too.
    if (fs.Index >= RecordCount) return;
    GraphInfoRec& g = fs.GraphInfo;
    GraphMenuChecksRec& m = fs.GraphMenuChecks;
    m.TypeLine = m.TypeBars = m.TypeArea = m.TypeStairArea = false;

    const bool scan = g.IsScan;
    // The style starts again from the saved look of the graph's kind. The type, flip and
    // orientation bits below are added to it or taken from it.
    g.Style = ConfigManager::CfgBits(scan ? CfgS::ScanStyle : CfgS::RangeStyle);
    // The type codes of the word for line, area, bars and stair area; any other code gives bars.
    const int32_t code = scan ? word & DefaultBit::ScanTypeMask : word & DefaultBit::RangeTypeMask;
    const std::array<int32_t, 4> codes =
        scan
            ? std::array<int32_t, 4>{0, DefaultBit::ScanArea, DefaultBit::ScanBars, DefaultBit::ScanStairArea}
            : std::array<int32_t, 4>{0, DefaultBit::RangeArea, DefaultBit::RangeBars,
                                     DefaultBit::RangeStairArea};
    int16_t type = TypeFromWord(code, codes);
    // A code that matches none of the four, such as 0x1000 under RangeTypeMask, gives bars.
    if (type == 0) type = 3;
    // The entries are ordered by the type codes 1..4, so type - 1 indexes the mark and the style
    // bit of that type.
    const struct {
        bool GraphMenuChecksRec::*check;
        int32_t bit;
    } types[] = {{&GraphMenuChecksRec::TypeLine, StyleBit::Line},
                 {&GraphMenuChecksRec::TypeArea, StyleBit::Area},
                 {&GraphMenuChecksRec::TypeBars, StyleBit::Bars},
                 {&GraphMenuChecksRec::TypeStairArea, StyleBit::StairArea}};
    m.*types[type - 1].check = true;
    g.Style |= types[type - 1].bit;
    // The chosen type is written back as the kind setting, so a later GetDefaultGraphStyle takes
    // that setting instead of following the instrument.
    ConfigManager::CfgInt()[scan ? CfgI::ScanChartKind : CfgI::RangeChartKind] = type;

    const bool flipY = word & (scan ? DefaultBit::ScanValueInverted : DefaultBit::RangeValueInverted);
    // A range graph's label axis is never inverted by a word.
    const bool flipX = scan && (word & DefaultBit::ScanLabelInverted);
    m.FlipY = flipY;
    m.FlipX = flipX;
    g.Style = flipY ? g.Style | StyleBit::ValueAxisInverted : g.Style & ~StyleBit::ValueAxisInverted;
    g.Style = flipX ? g.Style | StyleBit::LabelAxisInverted : g.Style & ~StyleBit::LabelAxisInverted;

    // ByLines comes from the word for both kinds of graph.
    g.Style = (word & DefaultBit::ByLines) ? g.Style | StyleBit::ByLines : g.Style & ~StyleBit::ByLines;
}

ZoneRule MakeZoneRule(uint8_t marks, uint8_t unit) {
    using namespace ConfigManager;
    const AlarmLimits& limits = AlarmLimits::get();
    ZoneRule rule;
    rule.lowAlarm = limits.valueIn(AlarmLimits::LowAlarm, unit);
    rule.highAlarm = limits.valueIn(AlarmLimits::HighAlarm, unit);
    rule.lowWarning = limits.valueIn(AlarmLimits::LowWarning, unit);
    rule.highWarning = limits.valueIn(AlarmLimits::HighWarning, unit);
    // Bit k of marks picks zone k's colour from CfgColor()[k], and an unchecked zone shows the
    // normal colour. Example: marks 0b0101 colour zones 0 and 2, while zones 1 and 3 stay normal.
    for (int k = 0; k < 4; ++k) rule.colour[k] = (marks >> k) & 1 ? CfgColor()[k] : CfgColor()[CfgC::Normal];
    return rule;
}

ZoneRule MakeZoneRule(uint8_t marks) {
    return MakeZoneRule(marks, UnitManager::CurUnit());
}

ZoneRule CurrentZoneRule(uint8_t unit) {
    return MakeZoneRule(AlarmLimits::get().zoneMarks(), unit);
}

ZoneRule CurrentZoneRule() {
    return CurrentZoneRule(UnitManager::CurUnit());
}

ZoneRule GraphZoneRule(const FileSlot& fs) {
    const GraphInfoRec& g = fs.GraphInfo;
    // Only a range graph of a real slot uses its own unit. A scan, or a record past the slots,
    // uses the current display unit.
    return CurrentZoneRule(fs.Index < GridShared::SlotCount && !g.IsScan ? g.Unit : UnitManager::CurUnit());
}

int32_t DrawnPointColour(FileSlot& fs, int32_t entry, const ZoneRule& rule) {
    // Record 5, and any index past the slots, gets colour 0.
    if (fs.Index >= GridShared::SlotCount) return 0;
    const std::vector<GraphPt>& points = fs.GraphPts;
    const int32_t normal = ConfigManager::CfgColor()[CfgC::Normal];
    const bool byAlarm = fs.GraphInfo.Style & StyleBit::ColorByAlarm;
    const auto colourOf = [&](int32_t k) -> int32_t {
        // Before the first entry the drawing's previous colour is 0.
        if (k < 0 || k >= static_cast<int32_t>(points.size())) return 0;
        return byAlarm ? ZoneColour(rule, points[k].Value, normal) : normal;
    };
    // A header at entry 0 takes colourOf(-1), which is 0.
    if (entry >= 0 && entry < static_cast<int32_t>(points.size()) && points[entry].Kind == PointHeader)
        return colourOf(entry - 1);
    return colourOf(entry);
}

namespace {
class ScanPoints final : public ChartPointSource {
public:
    ScanPoints(const std::vector<GraphPt>& table, int32_t values, bool closes, const ZoneRule& rule,
               int32_t normal, bool byAlarm)
        : table_(table), values_(values), closes_(closes), rule_(rule), byAlarm_(byAlarm),
          normal_(Colors::FromBgr(normal)) {
        // The zone colours are converted once, here, so a source keeps the rule it was made with.
        // RecolorGraph makes a new source to show a changed rule.
        for (size_t z = 0; z < zones_.size(); ++z) zones_[z] = Colors::FromBgr(rule.colour[z]);
    }
    // The closing point adds one past the numbered points. Example: 10 values with closes give 11
    // points, and the last one is entry 10.
    int count() const override { return values_ + (closes_ ? 1 : 0); }
    // The numbered points and whether the closing point follows them, as the drawing chose them.
    int32_t values() const { return values_; }
    bool closes() const { return closes_; }
    ChartPoint point(int index) const override {
        ChartPoint p;
        p.entry = index;
        // The table stays as the drawing found it while the chart shows it; a shorter one gives gaps.
        if (index < 0 || static_cast<size_t>(index) >= table_.size()) {
            p.gap = true;
            return p;
        }
        const float v = table_[static_cast<size_t>(index)].Value;
        p.value = static_cast<double>(v);
        // The closing point, at index values_, is left unnumbered, and EntryOfPoint relies on that
        // to tell it apart.
        p.numbered = index < values_;
        const int zone = byAlarm_ ? ZoneOf(rule_, v) : -1;
        p.color = zone < 0 ? normal_ : zones_[static_cast<size_t>(zone)];
        return p;
    }

private:
    // This is a reference into the slot's table, so the slot must keep the table alive and in
    // place while the chart holds this source.
    const std::vector<GraphPt>& table_;
    int32_t values_;
    bool closes_;
    ZoneRule rule_;
    bool byAlarm_;
    PointColour normal_;
    std::array<PointColour, 4> zones_;
};
} // namespace

std::shared_ptr<const ChartPointSource> ScanPointSource(const FileSlot& fs, int32_t values, bool closes,
                                                        const ZoneRule& rule) {
    // A negative count is taken as 0, which leaves only the closing point or no point at all.
    // Whether to colour by alarm is read from the style now and then kept.
    return std::make_shared<ScanPoints>(fs.GraphPts, std::max(values, 0), closes, rule,
                                        ConfigManager::CfgColor()[CfgC::Normal],
                                        (fs.GraphInfo.Style & StyleBit::ColorByAlarm) != 0);
}

void FillGraphGrid(GraphGridRec& grid, int32_t pointCount, const ZoneRule& rule, int32_t gridBack,
                   const QString& noValue, const std::array<QString, 2>& titles) {
    // The grid gets one row more than the points, and rows 1..pointCount follow that extra row. A
    // negative count gives that one row alone. Example: 10 points give 11 rows.
    grid.rows = std::max(pointCount, 0) + 1;
    grid.titles = titles;
    grid.noValue = noValue;
    grid.rule = rule;
    grid.back = gridBack;
}

void RecolorGraph(FileSlot& fs) {
    if (fs.Index >= GridShared::SlotCount || !fs.GraphInfo.Present) return;
    const ZoneRule rule = GraphZoneRule(fs);
    const GraphInfoRec& g = fs.GraphInfo;
    Chart& chart = fs.Chart;
    // A chart fed from a source holds no points of its own to recolour, so the source is replaced
    // instead. A source of any class other than ScanPoints is left as it is.
    if (chart.seriesCount() > 0 && chart.series[0].source) {
        // A scan's points are read from the table: a new source colours them by the new rule and
        // keeps the points the drawing chose.
        ChartSeries& main = chart.series[0];
        if (const auto* scan = dynamic_cast<const ScanPoints*>(main.source.get()))
            main.source = ScanPointSource(fs, scan->values(), scan->closes(), rule);
    } else if (chart.seriesCount() > 0) {
        // Each point by the entry it shows; gaps have no colour, and points that show no entry of the
        // table stay as they are.
        const int32_t last = std::min<int32_t>(g.PointCount, static_cast<int32_t>(fs.GraphPts.size()) - 1);
        for (ChartPoint& point : chart.series[0].points) {
            if (point.gap || point.entry < 0 || point.entry > last) continue;
            point.color = Colors::FromBgr(DrawnPointColour(fs, point.entry, rule));
        }
    }
    // Only a scan graph has a side table, which is refilled here under the new rule.
    if (g.IsScan) {
        const auto& text = LanguageManager::LangText();
        FillGraphGrid(fs.GraphGrid, g.PointCount, rule, ConfigManager::CfgColor()[CfgC::GridBackground],
                      UnitManager::NoValueText(), {text[Txt::GraphPointNumber], text[Txt::GraphValue]});
    }
    // The background also follows its colour setting. The notice comes last, so the pane reads the
    // finished colours.
    chart.gradient.start = Colors::FromBgr(ConfigManager::CfgColor()[CfgC::GraphBackground]);
    emit fs.workspace().graphRecoloured(fs.Index);
}

} // namespace GraphShared
