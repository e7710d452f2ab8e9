// The graph copies for the report editor: the chart of a slot's graph, or rows of a scan graph's
// side table, into the report copy buffer and the staging of the last copy (page 0, block 0).
#include "core/ConfigManager.h"
#include "core/DevTables.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "graphs/GraphCopyCodes.h"
#include "graphs/GraphShared.h"
#include "platform/Basic.h"

#include <cmath>
#include <cstring>

namespace GraphShared {

namespace {
// What a report graph holds: points 0..1000.
constexpr int32_t StagedPoints = 1001;
// The label code of a blank, which the report reads back as an empty label.
constexpr float BlankLabelCode = 1000032.0f;

// GraphFlags bits of a copied graph.
namespace CopyBit {
// The bits below are ORed into r.GraphFlags. CopyGraph zeroes GraphFlags first, so a copy carries
// only the bits its own chart sets.
constexpr int32_t LabelGrid = 0x80;
constexpr int32_t ValueGrid = 0x100;
constexpr int32_t View3D = 0x200;
constexpr int32_t ValueInverted = 0x400;
constexpr int32_t LabelInverted = 0x800;
constexpr int32_t AreaLines = 0x1000;
constexpr int32_t Stairs = 0x2000;
constexpr int32_t UseOrigin = 0x4000;
constexpr int32_t LineSwitch = 0x8000;
constexpr int32_t BarSwitch = 0x10000;
} // namespace CopyBit

// Puts a pair in ascending order, so a range may be given with its corners either way round;
// Order(5, 2) leaves a = 2, b = 5.
void Order(int32_t& a, int32_t& b) {
    if (b < a) std::swap(a, b);
}

// The series kind of the style word as the report's type code, with the main series' settings.
void RecordSeries(ReportShared::RptObject& r, int32_t style, const ChartSeries* main) {
    using namespace StyleBit;
    // With no series in the chart, the settings are read from a default-constructed series instead
    // of dereferencing a null pointer.
    const ChartSeries plain;
    const ChartSeries& s = main ? *main : plain;
    // Shared by modes 3 and 4 and the fallback: it sets the mode, then the area number and its
    // switch and stairs bits.
    const auto area = [&](uint8_t mode) {
        r.Mode = mode;
        const GraphCopyCodes::AreaSettings a = GraphCopyCodes::ReadArea(s);
        r.AreaValue = a.number;
        if (a.areaSwitch) r.GraphFlags |= CopyBit::UseOrigin;
        if (a.stairs) r.GraphFlags |= CopyBit::Stairs;
    };
    // The first type bit in this order decides: a style with both Bars and Line records mode 1. A
    // style with none of these bits records an area, mode 3.
    if (style & Bars) {
        r.Mode = 1;
        const GraphCopyCodes::BarSettings b = GraphCopyCodes::ReadBar(s);
        r.BarSetting = b.barSetting;
        r.BarValue = b.barValue;
        if (b.barSwitch) r.GraphFlags |= CopyBit::BarSwitch;
    } else if (style & Line) {
        r.Mode = 2;
        const GraphCopyCodes::LineSettings l = GraphCopyCodes::ReadLine(s);
        r.Items = l.pen;
        if (l.lineSwitch) r.GraphFlags |= CopyBit::LineSwitch;
    } else if (style & Area) {
        area(3);
    } else if (style & StairArea) {
        area(4);
        // Only the stair area records whether its area lines are shown.
        if (s.areaLinesVisible) r.GraphFlags |= CopyBit::AreaLines;
    } else if (style & BarJoin) {
        r.Mode = 5;
    } else if (style & FastLine) {
        r.Mode = 6;
    } else {
        area(3);
    }
}

// Sets the source name and date from the slot's file. Only when asked does it also write a caption
// of the form "<name> - <scan label>".
void FileTexts(ReportShared::RptObject& r, const FileSlot& fs, bool withCaption) {
    const GridShared::FileInfoRec& file = fs.FileInfo;
    r.SourceName = file.Name;
    r.SourceDate = file.DateText;
    if (withCaption) r.Caption = file.Name + QStringLiteral(" - ") + DevTables::ScanLabel();
}
} // namespace

// Returns how many main-series points did not fit the staged table: 1200 points stage 1001 and
// return 199. It returns 0 when all points fit, and also for a slot index out of range, where
// nothing is written.
int32_t CopyGraph(FileSlot& fs) {
    using namespace ReportShared;
    if (fs.Index >= GridShared::SlotCount) return 0;
    const GraphInfoRec& g = fs.GraphInfo;
    const Chart& chart = fs.Chart;
    const ChartSeries* main = chart.seriesCount() > 0 ? &chart.series[0] : nullptr;
    // The workspace holds one copy source, and each copy overwrites it.
    RptObject& r = fs.workspace().reportCopy.CopySource;
    r.Used = true;
    r.GraphFlags = 0;
    r.Kind = KindGraph;
    // An automatic left axis records the range the chart computes; a fixed one records its set
    // minimum and maximum.
    const ChartRange axis = chart.leftAxis.automatic
                                ? chart.range(ChartAxisId::Left)
                                : ChartRange{chart.leftAxis.minimum, chart.leftAxis.maximum};
    r.AxisMax = static_cast<float>(axis.max);
    r.AxisMin = static_cast<float>(axis.min);
    RecordSeries(r, g.Style, main);
    if (chart.bottomAxis.gridVisible) r.GraphFlags |= CopyBit::LabelGrid;
    if (chart.leftAxis.gridVisible) r.GraphFlags |= CopyBit::ValueGrid;
    if (chart.view3D) r.GraphFlags |= CopyBit::View3D;
    if (chart.leftAxis.inverted) r.GraphFlags |= CopyBit::ValueInverted;
    if (chart.bottomAxis.inverted) r.GraphFlags |= CopyBit::LabelInverted;
    r.UserText = chart.leftAxis.valueFormat;
    r.BottomAxisA = static_cast<int16_t>(chart.bottomAxis.labelSeparation);
    r.BottomAxisB = static_cast<int16_t>(chart.bottomAxis.labelAngle);

    // Nothing of an earlier copy stays behind the points of this one.
    auto& staged = fs.workspace().reportCopy.GraphPoints;
    // Zeroing the whole table leaves 0 values and 0 codes past the last staged point.
    std::memset(&staged, 0, sizeof staged);
    const int32_t n = main ? main->count() : 0;
    const int32_t kept = std::min(n, StagedPoints);
    // The index of the last staged point, which is -1 when there is no series or it has no points.
    r.PointLast = static_cast<int16_t>(kept - 1);
    for (int32_t i = 0; i < kept; ++i) {
        const ChartPoint p = main->point(i);
        // Row 0 holds the values, with a gap written as 0. Row 1 holds the label codes, with an
        // empty label written as the blank code.
        staged[0][static_cast<size_t>(i)] = p.gap ? 0.0f : static_cast<float>(p.value);
        const QString label = main->labelOf(i);
        staged[1][static_cast<size_t>(i)] =
            label.isEmpty() ? BlankLabelCode : GraphCopyCodes::EncodeLabel(label);
    }

    if (g.IsScan) {
        // A scan copies its side table's value column from row 1. RowTo is the last row, kept
        // within 0..100: a 150-row table gives 100, and an empty one gives 0.
        r.RowTo = static_cast<int16_t>(std::clamp(fs.GraphGrid.Rows() - 1, 0, 100));
        r.RowFrom = r.ColFrom = r.ColTo = 1;
        r.SrcTab = fs.Index;
        FileTexts(r, fs, true);
        r.Flags |= FlagFromGraph;
    } else {
        r.RowFrom = static_cast<int16_t>(g.Row);
        r.RowTo = static_cast<int16_t>(g.RowSel);
        r.ColFrom = static_cast<int16_t>(g.Col);
        r.ColTo = static_cast<int16_t>(g.ColSel);
        r.SrcTab = g.SrcSlot;
        FileTexts(r, fs.workspace().slot(std::min<uint8_t>(g.SrcSlot, SlotCount)), false);
        // Only the flag bit for a copy from a graph is cleared; the other bits of Flags stay as
        // the last copy left them.
        r.Flags &= ~FlagFromGraph;
    }
    return n - kept;
}

// Copies a block of the slot's side table as a grid object and fills the info values and
// statistics. It keeps at most 100 rows, so rows 5..300 copy as 5..104. The statistics still get
// the whole ordered row range.
void CopyGraphGrid(FileSlot& fs, int32_t fromRow, int32_t toRow, int32_t fromCol, int32_t toCol) {
    using namespace ReportShared;
    if (fs.Index >= GridShared::SlotCount) return;
    Order(fromRow, toRow);
    Order(fromCol, toCol);
    RptObject& r = fs.workspace().reportCopy.CopySource;
    r.Used = true;
    r.Kind = KindGrid;
    r.RowFrom = static_cast<int16_t>(fromRow);
    r.RowTo = static_cast<int16_t>(std::min(toRow, fromRow + 99));
    r.ColFrom = static_cast<int16_t>(fromCol);
    r.ColTo = static_cast<int16_t>(toCol);
    r.SrcTab = fs.Index;
    FileTexts(r, fs, true);
    r.Flags |= FlagFromGraph;
    // The first five configured values, entries 0 to 4, go to the info values.
    for (size_t k = 0; k <= 4; ++k) fs.workspace().reportCopy.InfoVals[k] = ConfigManager::CfgSingle()[k];
    ComputeGraphGridStats(fs, fromRow, toRow);
}

void ComputeGraphGridStats(FileSlot& fs, int32_t fromRow, int32_t toRow) {
    using namespace ReportShared;
    auto& stats = fs.workspace().reportCopy.InfoStats;
    auto& alarms = fs.workspace().reportCopy.InfoAlarms;
    // Both tables are cleared before any check, so an out-of-range slot or a range with no
    // readings leaves zeros.
    stats.fill(0);
    alarms.fill(0);
    if (fs.Index >= GridShared::SlotCount) return;
    const float lowAlarm = ConfigManager::CfgSingle()[CfgS::LowAlarm],
                highAlarm = ConfigManager::CfgSingle()[CfgS::HighAlarm];
    const float lowWarning = ConfigManager::CfgSingle()[CfgS::LowWarning],
                highWarning = ConfigManager::CfgSingle()[CfgS::HighWarning];
    const int32_t enabled = ConfigManager::CfgBits(CfgS::AlarmEnables);
    const GraphGridRec& table = fs.GraphGrid;
    Order(fromRow, toRow);
    std::vector<float> values;
    std::array<int32_t, 6> count{};
    float sum = 0;
    float minimum = 0, maximum = 0;
    // Row 0 is never read, and rows past the table's end are dropped. Only column 1, the value
    // column, is parsed.
    for (int32_t row = std::max(fromRow, 1); row <= std::min(toRow, table.Rows() - 1); ++row) {
        const QString text = table.Cell(fs.GraphPts, row, 1).text;
        // The no-value text and texts that are not numbers take no part in the counts or
        // statistics.
        if (text == UnitManager::NoValueText()) continue;
        const std::optional<double> read = Basic::LocaleTextToNumber(text);
        if (!read) continue;
        const auto v = static_cast<float>(*read);
        // The first reading sets both the minimum and the maximum; later ones widen them.
        maximum = values.empty() ? v : std::max(maximum, v);
        minimum = values.empty() ? v : std::min(minimum, v);
        values.push_back(v);
        sum += v;
        // Each reading is counted once, tested in this order: an enabled low alarm, then an
        // enabled high alarm, then either enabled warning, else normal. Count 4 is low alarms, 3
        // high alarms, 1 warnings and 0 normal.
        if ((enabled & 0x8000) && v <= lowAlarm)
            ++count[4];
        else if ((enabled & 0x4000) && v >= highAlarm)
            ++count[3];
        else if (((enabled & 0x1000) && v >= highWarning) || ((enabled & 0x2000) && v <= lowWarning))
            ++count[1];
        else
            ++count[0];
    }
    const auto n = static_cast<int32_t>(values.size());
    // Count 2 is all readings outside an alarm and count 5 all alarms, so their total equals the
    // number of readings.
    count[2] = count[0] + count[1];
    count[5] = count[3] + count[4];
    const int32_t total = count[2] + count[5];
    for (size_t k = 0; k <= 5; ++k) alarms[k] = static_cast<float>(count[k]);
    alarms[6] = static_cast<float>(total);
    // Each count's share as a percentage rounded to 2 places goes into entries 10 to 15; 3 of 8
    // gives 37.5. Entries 7 to 9 stay 0.
    if (total >= 1)
        for (size_t k = 0; k <= 5; ++k) {
            const float share = static_cast<float>(count[k]) / static_cast<float>(total);
            alarms[10 + k] = static_cast<float>(Basic::Round(static_cast<double>(share) * 100, 2));
        }
    if (n == 0) return;
    const float mean = sum / static_cast<float>(n);
    double squares = 0;
    // This is the population deviation, divided by n: readings 2 and 4 have mean 3 and squares 2,
    // so the result is sqrt(2/2) = 1.
    for (const float v : values) squares += (static_cast<double>(v) - mean) * (static_cast<double>(v) - mean);
    // Entries 0 to 5 hold the minimum, maximum, mean, spread, deviation and count. The mean,
    // spread and deviation are rounded to 3 places.
    stats[0] = minimum;
    stats[1] = maximum;
    stats[2] = static_cast<float>(Basic::Round(mean, 3));
    stats[3] = static_cast<float>(Basic::Round(static_cast<double>(maximum) - minimum, 3));
    stats[4] = static_cast<float>(Basic::Round(std::sqrt(squares / n), 3));
    stats[5] = static_cast<float>(n);
}

// Builds tab-separated lines ending in "\r\n". Rows start at 0 and columns are clipped to 0..1,
// and an empty cell is written as three spaces. A column range outside 0..1 leaves every line
// empty, and then the result is empty.
QString GraphGridText(FileSlot& fs, int32_t fromRow, int32_t toRow, int32_t fromCol, int32_t toCol) {
    if (fs.Index >= GridShared::SlotCount) return {};
    Order(fromRow, toRow);
    Order(fromCol, toCol);
    const GraphGridRec& table = fs.GraphGrid;
    QString text;
    for (int32_t row = std::max(fromRow, 0); row <= std::min(toRow, table.Rows() - 1); ++row) {
        QString line;
        for (int32_t col = std::max(fromCol, 0); col <= std::min(toCol, 1); ++col) {
            const QString cell = table.Cell(fs.GraphPts, row, col).text;
            line += (cell.isEmpty() ? QStringLiteral("   ") : cell) + QLatin1Char('\t');
        }
        if (line.isEmpty()) continue;
        // Drops the tab after the last cell.
        line.chop(1);
        text += line + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace GraphShared
