/*
 * Editing operations on report objects: the hover zones and drag geometry of the layout editor
 * with grid snapping, the reading of grid cell texts back into values, copying, duplicating and
 * pasting objects with their data rows, and pasting copied source settings into an object or a
 * whole group. Object records live at RptObjs[page][kind + index], and their info, grid and graph
 * rows at [page][index], so every copy moves a record together with the rows its kind owns.
 * CopyObject fills ReportObjectClipboard, rpt.Clip and the ReportCopy, and PasteObject later reads
 * the first two. PasteTargets chooses the objects that PasteTarget is then called on, one at a
 * time.
 */
#include "reports/ReportEdit.h"

#include "platform/Basic.h"
#include "platform/ZeroMemory.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

using namespace ReportShared;

namespace ReportEdit {

namespace {
// Distances in the control's own units, measured from an object's right or bottom edge or from its
// top or left side.
constexpr double EdgeZone = 100;
constexpr double LineEnd = 150;
constexpr double LineBand = 120;

int32_t Whole(double v) {
    return static_cast<int32_t>(std::nearbyint(v)); // halves to the even one
}

// The size is floored to the grid, but a size that floors to 0 becomes one grid step. With a grid
// of 10, a size of 7 gives 10 and a size of 27 gives 20.
int32_t SnapSize(int32_t v, int32_t grid) {
    const int32_t snapped = Floor32(v, grid);
    return snapped == 0 ? grid : snapped;
}

// Moves all three info rows, values, statistics and alarms, from one page and index to another.
void CopyInfoRow(Report& rpt, int16_t fromPage, int16_t fromIndex, int16_t toPage, int16_t toIndex) {
    rpt.RptInfoVals[toPage][toIndex] = rpt.RptInfoVals[fromPage][fromIndex];
    rpt.RptInfoStats[toPage][toIndex] = rpt.RptInfoStats[fromPage][fromIndex];
    rpt.RptInfoAlarms[toPage][toIndex] = rpt.RptInfoAlarms[fromPage][fromIndex];
}

// Only graphs and info blocks own rows in the info arrays.
bool CarriesInfo(int16_t kind) {
    return kind == KindGraph || kind == KindInfo;
}

// The cells of a grid's range, rows and columns from 1, within the values the grid data holds.
int CellRows(const RptObject& r) {
    // A range from row 5 to row 3 gives 0 rows, and a range of 200 rows gives 120.
    return std::clamp(r.RowTo - r.RowFrom + 1, 0, 120);
}
int CellCols(const RptObject& r) {
    return std::clamp(r.ColTo - r.ColFrom + 1, 0, 50);
}

// The copy's name is the original name plus its slot, for example "Chart-2".
QString CopyName(const QString& name, int16_t n) {
    return name + QLatin1Char('-') + QString::number(n);
}
} // namespace

// The value is rounded and held within the 16-bit range, so 40000 becomes 32767 instead of
// wrapping.
int16_t To16(double v) {
    return static_cast<int16_t>(std::clamp<double>(std::nearbyint(v), -32768, 32767));
}

// This floors toward minus infinity, where integer division truncates toward zero. With step 5, 7
// gives 5 and -7 gives -10 (q is -1 and becomes -2). A step of 0 or less returns v unchanged.
int32_t Floor32(int32_t v, int32_t step) {
    if (step <= 0) return v;
    const int32_t q = v / step;
    return (v % step != 0 && v < 0 ? q - 1 : q) * step;
}

// For a horizontal line, the last 150 units on the right resize its width, a band of 120 units at
// the top moves it, and the rest does nothing. A vertical line works the same way with its axes
// swapped. For a box, the last 100 units on both the right and the bottom give the corner, either
// edge alone gives its own size, and the interior moves the box.
Hover HoverZone(int16_t kind, double w, double h, double x, double y) {
    if (kind == KindLineX) {
        if (x > w - LineEnd) return {DragWidth, Qt::SizeHorCursor};
        if (y < LineBand) return {DragMove, Qt::SizeAllCursor};
        return {DragNone, Qt::ArrowCursor};
    }
    if (kind == KindLineY) {
        if (y > h - LineEnd) return {DragHeight, Qt::SizeVerCursor};
        if (x < LineBand) return {DragMove, Qt::SizeAllCursor};
        return {DragNone, Qt::ArrowCursor};
    }
    const bool right = x > w - EdgeZone;
    const bool bottom = y > h - EdgeZone;
    if (right && bottom) return {DragCorner, Qt::SizeFDiagCursor};
    if (right) return {DragWidth, Qt::SizeHorCursor};
    if (bottom) return {DragHeight, Qt::SizeVerCursor};
    return {DragMove, Qt::SizeAllCursor};
}

// All four values are derived from the mouse's offset from the grab point, for example width =
// Width + (x - GrabX). The caller takes the ones its drag mode needs.
DragBox Dragged(int16_t kind, const RptObject& r, double controlLeft, double controlTop, double x, double y,
                int16_t grid) {
    DragBox b;
    b.width = Whole(r.Width + (x - r.GrabX));
    b.height = Whole(r.Height + (y - r.GrabY));
    b.left = Whole(controlLeft + (x - r.GrabX));
    b.top = Whole(controlTop + (y - r.GrabY));
    if (kind == KindLineX) {
        // A line is at least 300 wide. A box width or height under 30 jumps to 100, not to 30.
        if (b.width < 300) b.width = 300;
    } else {
        if (b.width < 30) b.width = 100;
        if (b.height < 30) b.height = 100;
    }
    // A grid of 0 or less acts as a step of 1, so values are only rounded and a size of 0 becomes
    // 1.
    const int32_t step = grid > 0 ? grid : 1;
    b.width = SnapSize(b.width, step);
    b.height = SnapSize(b.height, step);
    b.left = Floor32(b.left, step);
    b.top = Floor32(b.top, step);
    return b;
}

// The scan prefix is matched without regard to case, and the number is read from after the label
// plus two more characters. With the label "Scan", the text "Scan: 12" gives L = 4 and n = 4,
// reads "12", and returns ScanCellBase + 12. Empty text gives 0, and four or five dashes give
// NoValueCell.
float CellTextValue(const QString& text, const QString& scanLabel) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return 0;
    if (trimmed == QStringLiteral("----") || trimmed == QStringLiteral("-----")) return NoValueCell;
    const qsizetype L = scanLabel.size();
    if (L > 0 && text.left(L).toUpper() == scanLabel.toUpper()) {
        int32_t n = static_cast<int32_t>(text.size() - L);
        if (n > 2) {
            const auto read = Basic::InvariantTextToNumber(text.mid(L + 2, n).trimmed());
            n = read ? Basic::CInt(*read).value_or(0) : 0;
        }
        return ScanCellBase + static_cast<float>(n);
    }
    // A number beyond what a report value holds is no reading the report can show.
    const double v = Basic::LocaleTextToNumber(trimmed).value_or(0);
    // A number beyond float range, such as 1e300, is stored as 0.
    return std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v) : 0.0f;
}

// Texts fill rows of ReflowColumns values from the left, with at most ReflowMaxRows rows. The last
// row is padded with zeros, and texts beyond the last row are only counted in dropped. An empty
// list gives 0 rows.
Reflow ReflowTexts(const QStringList& texts, const QString& scanLabel) {
    Reflow out;
    const int n = static_cast<int>(texts.size());
    const int rows = std::min((n + ReflowColumns - 1) / ReflowColumns, ReflowMaxRows);
    out.rowTo = static_cast<int16_t>(rows);
    const int kept = std::min(n, rows * ReflowColumns);
    out.dropped = n - kept;
    out.values.assign(static_cast<size_t>(rows) * ReflowColumns, 0.0f);
    for (int k = 0; k < kept; ++k) out.values[static_cast<size_t>(k)] = CellTextValue(texts[k], scanLabel);
    return out;
}

// The number of slots a kind has on each page; 0 for a value that is not a kind.
int16_t PerPage(int16_t kind) {
    return IsKind(kind) ? static_cast<int16_t>(LastIndex(kind) + 1) : 0;
}

void CopyObject(Report& rpt, ReportCopy& copy, int16_t page, int16_t kind, int16_t index) {
    if (page < 1 || page > MaxPage || !IsKind(kind) || index < 0 || index > LastIndex(kind)) return;
    const RptObject& o = rpt.RptObjs[page][kind + index];
    // Resetting the paste count makes the first paste after a copy land 60 units from the
    // original.
    rpt.RptPasteCount = 1;
    rpt.ReportObjectClipboard = o;
    // Plain numbers, all zero: a clipboard never filled keeps its pages untouched.
    static_assert(std::is_trivially_copyable_v<ClipValues>);
    ZeroMemory::Clear(&rpt.Clip, sizeof rpt.Clip);
    if (CarriesInfo(o.Kind)) {
        copy.InfoVals = rpt.RptInfoVals[page][index];
        copy.InfoStats = rpt.RptInfoStats[page][index];
        copy.InfoAlarms = rpt.RptInfoAlarms[page][index];
        rpt.Clip.info = {rpt.RptInfoVals[page][index], rpt.RptInfoStats[page][index],
                         rpt.RptInfoAlarms[page][index]};
    }
    // Only graph indices 0 to 5 have point rows to copy.
    if (o.Kind == KindGraph && index <= 5) rpt.Clip.points = rpt.RptGraphData[page][index];
    if (o.Kind == KindGrid) {
        // Cells are copied from 1 within the range sizes that CellRows and CellCols allow, into
        // both the ReportCopy and the clipboard.
        for (int r = 1; r <= CellRows(o); ++r)
            for (int c = 1; c <= CellCols(o); ++c) {
                copy.GridCells[r][c] = rpt.RptGridData[page][index][r][c];
                rpt.Clip.cells[r][c] = rpt.RptGridData[page][index][r][c];
            }
    }
}

int16_t DuplicateObject(Report& rpt, int16_t page, int16_t kind, int16_t index) {
    if (page < 1 || page > MaxPage || !IsKind(kind) || index < 0 || index > LastIndex(kind)) return -1;
    // A free slot at or past the kind's slot count means the page is full. The result is then -1
    // and nothing is changed.
    const int16_t n = rpt.RptGetFreeObject(page, kind);
    if (n >= PerPage(kind)) return -1;
    const RptObject& o = rpt.RptObjs[page][kind + index];
    const int16_t k = o.Kind;
    // The copy lands in the slot found for the requested kind, at the record's own Kind plus n,
    // placed at 15, 15 and renamed.
    RptObject& copy = rpt.RptObjs[page][k + n];
    copy = o;
    copy.Left = 15;
    copy.Top = 15;
    copy.Name = CopyName(o.Name, n);
    if (k == KindGrid)
        for (int r = 1; r <= CellRows(o); ++r)
            for (int c = 1; c <= CellCols(o); ++c)
                rpt.RptGridData[page][n][r][c] = rpt.RptGridData[page][index][r][c];
    if (CarriesInfo(k)) CopyInfoRow(rpt, page, index, page, n);
    if (k == KindGraph) rpt.RptGraphData[page][n] = rpt.RptGraphData[page][index];
    // The result is the new slot index, or -1 when nothing was copied.
    return n;
}

Pasted PasteObject(Report& rpt, int16_t page) {
    const RptObject& c = rpt.ReportObjectClipboard;
    if (!c.Used || page < 1 || page > MaxPage || !IsKind(c.Kind)) return {};
    const int16_t k = c.Kind;
    const int16_t n = rpt.RptGetFreeObject(page, k);
    // When the page has no free slot for the kind, nothing is pasted and an empty result is
    // returned.
    if (n >= PerPage(k)) return {};
    RptObject& r = rpt.RptObjs[page][k + n];
    r = c;
    // Places in 32 bits, stored within the 16-bit fields: many pastes walk off the page, not around.
    const int32_t offset = static_cast<int32_t>(rpt.RptPasteCount) * 60;
    r.Left = To16(offset + c.Left);
    r.Top = To16(offset + c.Top);
    if (rpt.RptPasteCount < 32767) ++rpt.RptPasteCount;
    r.Name = CopyName(c.Name, n);
    if (k == KindGrid)
        for (int row = 1; row <= CellRows(c); ++row)
            for (int col = 1; col <= CellCols(c); ++col)
                rpt.RptGridData[page][n][row][col] = rpt.Clip.cells[row][col];
    // Info and graph rows come from rpt.Clip, which CopyObject zeroed before filling, so rows of a
    // kind never copied paste as zeros.
    if (CarriesInfo(k)) {
        rpt.RptInfoVals[page][n] = rpt.Clip.info[0];
        rpt.RptInfoStats[page][n] = rpt.Clip.info[1];
        rpt.RptInfoAlarms[page][n] = rpt.Clip.info[2];
    }
    if (k == KindGraph) rpt.RptGraphData[page][n] = rpt.Clip.points;
    return {k, n};
}

// The keep flag is flipped on each call, and the new state is returned.
bool ToggleKeep(Report& rpt, int16_t page, int16_t kind, int16_t index) {
    if (page < 1 || page > MaxPage || !IsKind(kind) || index < 0 || index > LastIndex(kind)) return false;
    RptObject& r = rpt.RptObjs[page][kind + index];
    r.Flags ^= FlagKeep;
    return (r.Flags & FlagKeep) != 0;
}

// An object outside any group is its own only target. In a group, every used grid and info block
// with the same group on each page is a target, in order of page, then index, then grid, info and
// graph. Graphs are included only when the copied source is a graph. Indices run to 19, limited
// per kind by LastIndex.
std::vector<Target> PasteTargets(Report& rpt, const ReportCopy& copy, int16_t page, int16_t kind,
                                 int16_t index) {
    std::vector<Target> out;
    if (page < 1 || page > MaxPage || !IsKind(kind) || index < 0 || index > LastIndex(kind)) return out;
    const uint8_t g = rpt.RptObjs[page][kind + index].Group;
    if (g == 0) {
        out.push_back({page, kind, index});
        return out;
    }
    for (int16_t p = 1; p <= MaxPage; ++p)
        for (int16_t i = 0; i <= 19; ++i) {
            auto member = [&](int16_t k) {
                if (i > LastIndex(k)) return false;
                const RptObject& r = rpt.RptObjs[p][k + i];
                return r.Used && r.Group == g;
            };
            if (member(KindGrid)) out.push_back({p, KindGrid, i});
            if (member(KindInfo)) out.push_back({p, KindInfo, i});
            if (copy.CopySource.Kind == KindGraph && member(KindGraph)) out.push_back({p, KindGraph, i});
        }
    return out;
}

void PasteTarget(Report& rpt, const ReportCopy& copy, const Target& t, CellReader cell, void* context,
                 bool gridFilled) {
    const RptObject& s = copy.CopySource;
    RptObject& r = rpt.RptObjs[t.page][t.kind + t.index];
    // A graph takes nothing from a source that is not a graph.
    if (t.kind == KindGraph && s.Kind != KindGraph) return;
    const bool pageNumber = t.kind == KindInfo && r.Mode == 1;
    if (!pageNumber) r.RowFrom = s.RowFrom; // a page-number block keeps its start page
    r.RowTo = s.RowTo;
    r.ColFrom = s.ColFrom;
    r.ColTo = s.ColTo;
    r.SrcTab = s.SrcTab;
    r.Caption = s.Caption;
    r.SourceName = s.SourceName;
    r.SourceDate = s.SourceDate;
    // Targets other than graphs keep their own flags, except FlagFromGraph, which they take from
    // the source.
    if (t.kind != KindGraph) r.Flags = (r.Flags & ~FlagFromGraph) | (s.Flags & FlagFromGraph);
    if (t.kind == KindInfo || t.kind == KindGraph) {
        rpt.RptInfoVals[t.page][t.index] = copy.InfoVals;
        rpt.RptInfoStats[t.page][t.index] = copy.InfoStats;
        rpt.RptInfoAlarms[t.page][t.index] = copy.InfoAlarms;
    }
    if (t.kind == KindGrid) {
        // The same 101-row, 31-column limit as ComposeGrid, so the stored range and the composed
        // grid agree.
        if (r.RowTo - r.RowFrom > 100) r.RowTo = static_cast<int16_t>(r.RowFrom + 100);
        if (r.ColTo - r.ColFrom > 30) r.ColTo = static_cast<int16_t>(r.ColFrom + 30);
        // When the grid is not to be filled, only the range and source fields change; the old cell
        // values stay.
        if (!gridFilled) return;
        const bool graphTable = (s.Flags & FlagFromGraph) != 0;
        auto& out = rpt.RptGridData[t.page][t.index];
        for (int32_t row = r.RowFrom; row <= r.RowTo; ++row)
            for (int32_t col = r.ColFrom; col <= r.ColTo; ++col) {
                const int32_t rr = row - r.RowFrom + 1, cc = col - r.ColFrom + 1;
                if (rr > 120 || cc > 50) continue;
                float v = 0;
                // A cell the reader cannot supply is stored as 0, which shows as an empty cell.
                if (!cell(context, r.SrcTab, row, col, graphTable, v)) v = 0;
                out[rr][cc] = v;
            }
    }
    if (t.kind == KindGraph) {
        r.UserText = s.UserText;
        r.GraphFlags = s.GraphFlags;
        r.Mode = s.Mode;
        r.Items = s.Items;
        r.BarValue = s.BarValue;
        r.BarSetting = s.BarSetting; // the graph copy fills it and the chart applies it
        r.AreaValue = s.AreaValue;
        r.BottomAxisA = s.BottomAxisA;
        r.BottomAxisB = s.BottomAxisB;
        r.PointLast = s.PointLast;
        r.AxisMax = s.AxisMax;
        r.AxisMin = s.AxisMin;
        // PointLast is clamped to -1 through 1000. A value of -1 copies no points; otherwise
        // points 0 to last are copied, both their values (row 0) and their labels (row 1).
        const int last = std::clamp<int>(s.PointLast, -1, 1000);
        for (int k = 0; k <= last; ++k) {
            rpt.RptGraphData[t.page][t.index][0][k] = copy.GraphPoints[0][k];
            rpt.RptGraphData[t.page][t.index][1][k] = copy.GraphPoints[1][k];
        }
    }
}

} // namespace ReportEdit
