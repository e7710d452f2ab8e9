// The point table of a slot's graph: the points of one scan, or the values a range of the slot's grid
// shows, as traces.
#include "core/General.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "data/GridView.h"
#include "graphs/GraphShared.h"
#include "platform/Basic.h"

#include <utility>

namespace GraphShared {

namespace {

void Order(int32_t& a, int32_t& b) {
    if (b < a) std::swap(a, b);
}

// The number of scan values from the scan of the data window's current cell, or none when that
// cell shows no scan.
std::optional<int32_t> CurrentScan(FileSlot& fs, int32_t& first) {
    using namespace GridShared;
    LocateCell(fs, fs.workspace().CurCol, fs.workspace().CurRow, false);
    if (fs.workspace().CurCell.Flags != ItemScan || fs.workspace().CurCell.Extra < 0 ||
        fs.workspace().CurCell.Extra > MaxScans)
        return std::nullopt;
    first = fs.workspace().CurCell.Extra;
    int32_t k = first;
    while (k <= MaxScans && fs.Scans[k] != ScanEnd) ++k;
    return k - first;
}

void FillScan(FileSlot& fs, std::vector<GraphPt>& points, int32_t i, int32_t first) {
    using namespace GridShared;
    for (int32_t k = first; k <= MaxScans && fs.Scans[k] != ScanEnd; ++k, ++i)
        points[i] = GraphPt{fs.Scans[k], PointValue, 0, i};
}

// One trace per outer index, a header first, then a value entry for each cell of the trace that shows
// a number. Empty, struck-out and scan cells and texts that are not numbers take no entry; a 0 is a
// reading like any other.
void FillRange(FileSlot& fs, std::vector<GraphPt>& points, int32_t i, int32_t row1, int32_t col1,
               int32_t row2, int32_t col2, bool rotated) {
    GridView::Settings settings = GridView::CurrentSettings(fs);
    settings.rotated = rotated;
    const GridView::Content grid = GridView::Build(fs, settings);
    const QString letter = settings.scanLabel.left(1).toUpper();

    // With the traces along the data lines on an ordinary grid, or across them on a transposed one,
    // the outer index runs over grid columns; otherwise over grid rows.
    const bool byLines = (fs.GraphInfo.Style & StyleBit::ByLines) != 0;
    const bool outerIsRow = byLines == rotated;
    if (outerIsRow) {
        std::swap(row1, col1);
        std::swap(row2, col2);
        Order(row1, row2);
        Order(col1, col2);
    }
    for (int32_t k = col1; k <= col2; ++k) {
        const bool hasParam = k >= 1 && k - 1 <= GridShared::MaxRowParam;
        const int32_t param = hasParam ? fs.RowParam[k - 1] : GridShared::NoRowParam;
        points[i++] =
            GraphPt{static_cast<float>(param), param < 65535 ? PointHeaderParam : PointHeader, k, row1};
        for (int32_t n = row1; n <= row2; ++n) {
            const int row = outerIsRow ? k : n;
            const int col = outerIsRow ? n : k;
            // Row 0 and column 0 hold the labels, not readings.
            const GridView::CellLook* look = row >= 1 && col >= 1 ? grid.at(row, col) : nullptr;
            if (!look || look->strike || look->text.isEmpty()) continue;
            if (!letter.isEmpty() && look->text.left(1).toUpper() == letter) continue;
            const std::optional<double> v = Basic::LocaleTextToNumber(look->text);
            if (!v) continue;
            points[i++] = GraphPt{static_cast<float>(*v), PointValue, k, n};
        }
    }
}

// A range one cell thick across its traces would make every reading a trace of its own, a point
// standing alone between two breaks that a line does not draw: the traces then run along the range
// (corners in order).
void FitTraceDirection(GraphInfoRec& g, int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                       bool rotated) {
    const bool outerIsRow = ((g.Style & StyleBit::ByLines) != 0) == rotated;
    const int32_t rows = row2 - row1 + 1, cols = col2 - col1 + 1;
    const int32_t outer = outerIsRow ? rows : cols;
    const int32_t inner = outerIsRow ? cols : rows;
    if (inner == 1 && outer > 1) g.Style ^= StyleBit::ByLines;
}

} // namespace

void BuildGraphPoints(FileSlot& fs, int32_t row1, int32_t col1, int32_t row2, int32_t col2, bool rotated,
                      bool append, uint8_t selUnit) {
    if (fs.Index >= GridShared::SlotCount) return;
    Order(row1, row2);
    Order(col1, col2);
    if (selUnit == 255) return;
    GraphInfoRec& g = fs.GraphInfo;

    int64_t count = 0;
    int32_t scanFirst = 0;
    std::optional<int32_t> scanCount;
    if (g.IsScan) {
        scanCount = CurrentScan(fs, scanFirst);
        count = scanCount.value_or(0);
    } else {
        const int64_t nC = int64_t{col2} - col1 + 1;
        const int64_t nR = int64_t{row2} - row1 + 1;
        count = nC * nR + nC + nR;
    }
    const bool appending = append && g.PointCount > 0;
    const int64_t total = appending ? count + g.PointCount : count;
    if (total > MaxPointTable) {
        General::ShowNotice(General::MessageKind::Refused, LanguageManager::LangText()[Txt::GridGraph],
                            LanguageManager::LangText()[Txt::SelectionTooLargeForGraph]);
        return;
    }

    g.Present = true;
    g.Unit = selUnit;
    // An appended range follows the traces of the graph it joins.
    if (!g.IsScan && !appending) FitTraceDirection(g, row1, col1, row2, col2, rotated);

    std::vector<GraphPt>& points = fs.GraphPts;
    const int32_t start = appending ? g.PointCount : 0;
    g.PointCount = static_cast<int32_t>(total);
    if (appending) {
        points.resize(static_cast<size_t>(total) + 1);
        std::fill(points.begin() + start, points.end(), GraphPt{});
    } else {
        if (fs.Chart.seriesCount() > 0) fs.Chart.series[0].clear();
        points.assign(static_cast<size_t>(total) + 1, GraphPt{});
    }

    if (g.IsScan) {
        if (scanCount) FillScan(fs, points, start, scanFirst);
    } else {
        FillRange(fs, points, start, row1, col1, row2, col2, rotated);
    }
}

} // namespace GraphShared
