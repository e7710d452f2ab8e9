// Editing report objects: hover zones, drags and snapping, the grid re-flow, the cell values of a
// paste, and copy, duplicate and paste of objects and data.
#include "data/Workspace.h"
#include "report_fixture.h"
#include "reports/Report.h"
#include "reports/ReportEdit.h"

#include <gtest/gtest.h>

using namespace ReportShared;
using namespace ReportEdit;

namespace {

// Each case asks HoverZone about a 1000 x 600 control. The edge zones begin just past 100 twips
// from the right or bottom: x 901 and y 501 resize, while x 900 still moves. For a horizontal
// line, the end zone starts past x 850 and the move band ends below y 120. A vertical line mirrors
// this with y 451 and x 119. Anywhere else on a line gives DragNone and the arrow cursor.
TEST(ReportEditHover, ZonesAndCursorsByKind) {
    struct Case {
        const char* name;
        int16_t kind;
        double x, y;
        uint8_t mode;
        Qt::CursorShape cursor;
    };
    // Every control is 1000 x 600 twips.
    const Case cases[] = {
        {"right edge exactly 100 in is outside", KindBox, 900, 10, DragMove, Qt::SizeAllCursor},
        {"just inside the right zone", KindBox, 901, 10, DragWidth, Qt::SizeHorCursor},
        {"bottom zone", KindGrid, 10, 501, DragHeight, Qt::SizeVerCursor},
        {"corner", KindGraph, 950, 550, DragCorner, Qt::SizeFDiagCursor},
        {"horizontal line end", KindLineX, 851, 500, DragWidth, Qt::SizeHorCursor},
        {"horizontal line band", KindLineX, 850, 119, DragMove, Qt::SizeAllCursor},
        {"horizontal line elsewhere", KindLineX, 850, 120, DragNone, Qt::ArrowCursor},
        {"vertical line end", KindLineY, 900, 451, DragHeight, Qt::SizeVerCursor},
        {"vertical line band", KindLineY, 119, 450, DragMove, Qt::SizeAllCursor},
        {"vertical line elsewhere", KindLineY, 120, 450, DragNone, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        // The width and height passed here are the control's size, and x and y are the pointer's
        // position within it.
        const Hover h = HoverZone(c.kind, 1000, 600, c.x, c.y);
        EXPECT_EQ(h.dragMode, c.mode) << c.name;
        EXPECT_EQ(h.cursor, c.cursor) << c.name;
    }
}

// The cases show that Dragged first enforces a minimum size and then snaps down to the grid. With
// grid 100, a width of 250 becomes 200, and 20 is raised to the minimum of 100. A left edge of -50
// floors to -100 rather than truncating to 0. With grid 1000, a width of 500 stays at 1000 because
// a size is never snapped below one step, but a left of 500 may snap to 0.
TEST(ReportEditDrag, MinimumThenSnap) {
    struct Case {
        const char* name;
        int16_t kind;
        int16_t grid;
        double toWidth; // the width the pointer asks for
        double toLeft;  // the left edge the pointer asks for
        // These are the expected snapped width and left edge as Dragged returns them.
        int32_t width, left;
    };
    const Case cases[] = {
        {"250 snaps to 200", KindBox, 100, 250, 0, 200, 0},
        {"20 takes the minimum", KindBox, 100, 20, 0, 100, 0},
        {"150 snaps to 100", KindBox, 100, 150, 0, 100, 0},
        {"line minimum before snap", KindLineX, 200, 250, 0, 200, 0},
        {"left edge floors to minus infinity", KindText, 100, 1000, -50, 1000, -100},
        {"a size never snaps to 0", KindBox, 1000, 500, 0, 1000, 0},
        {"a place may snap to 0", KindBox, 1000, 1000, 500, 1000, 0},
    };
    // The control starts at 1000 x 1000, grabbed at its centre (500, 500), so the pointer's x
    // offset alone sets the width.
    for (const Case& c : cases) {
        RptObject r;
        r.Width = 1000;
        r.Height = 1000;
        r.GrabX = 500;
        r.GrabY = 500;
        // The pointer moved by (toWidth - 1000) from the grab point; the control stands where the
        // requested left would come out.
        const double dx = c.toWidth - 1000;
        // The y arguments keep the grab height, so only width and left vary, and the test checks
        // only that the height stays positive.
        const DragBox b = Dragged(c.kind, r, c.toLeft - dx, 0, 500 + dx, 500, c.grid);
        EXPECT_EQ(b.width, c.width) << c.name;
        EXPECT_EQ(b.left, c.left) << c.name;
        EXPECT_GT(b.height, 0) << c.name;
    }
}

TEST(ReportEditDrag, PlacesAreComputedIn32BitsAndStoredWithinTheFields) {
    RptObject r;
    r.Width = 32000;
    r.GrabX = 0;
    const DragBox b = Dragged(KindBox, r, 32000, 0, 5000, 0, 100);
    EXPECT_EQ(b.width, 37000);
    EXPECT_EQ(b.left, 37000);
    EXPECT_EQ(To16(b.left), 32767);
    EXPECT_EQ(To16(-40000), -32768);
    EXPECT_EQ(To16(2.5), 2);
}

// ReflowTexts lays readings out eight to a row and rounds the row count up. For example, 36
// readings need 5 rows and 13 need 2. The row count is capped at 101, so 808 readings exactly fill
// the grid, and of 900 readings the last 92 are dropped.
TEST(ReportEditReflow, RowCountsKeepEveryReading) {
    struct Case {
        int texts;
        int16_t rows;
        int dropped;
    };
    const Case cases[] = {{40, 5, 0}, {36, 5, 0},    {13, 2, 0},    {4, 1, 0},
                          {0, 0, 0},  {808, 101, 0}, {900, 101, 92}};
    for (const Case& c : cases) {
        QStringList texts;
        for (int k = 1; k <= c.texts; ++k) texts << QString::number(k);
        // Each text k holds the number k, so the value found at a position shows which reading
        // landed there.
        const Reflow f = ReflowTexts(texts, QStringLiteral("Scan"));
        EXPECT_EQ(f.rowTo, c.rows) << c.texts;
        EXPECT_EQ(f.dropped, c.dropped) << c.texts;
        // The values array always has exactly rowTo * 8 entries, and it is empty when there are no
        // texts.
        ASSERT_EQ(f.values.size(), static_cast<size_t>(c.rows) * 8);
        // Read down each column: the last kept reading is in place, the rest of the grid is 0.
        const int kept = c.texts - c.dropped;
        if (kept > 0) {
            EXPECT_EQ(f.values[static_cast<size_t>(kept - 1)], static_cast<float>(kept));
        }
        for (size_t k = static_cast<size_t>(kept); k < f.values.size(); ++k) EXPECT_EQ(f.values[k], 0.0f);
    }
}

// CellTextValue turns a run of dashes, even with a trailing space, into NoValueCell. The scan
// label matches in any case, with an optional colon and spaces, and adds its number to
// ScanCellBase. Text that is not a number, and 1e39, which is outside float range, give 0.
TEST(ReportEditCells, TextValues) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"----", NoValueCell},
        {"----- ", NoValueCell},
        {"", 0},
        {"abc", 0},
        {"SCAN:  12", ScanCellBase + 12},
        {"scan: 7", ScanCellBase + 7},
        {"Scan", ScanCellBase + 0},
        {"12.5", 12.5f},
        {"-3", -3},
        {"1e39", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellTextValue(QString::fromLatin1(c.text), QStringLiteral("Scan")), c.value) << c.text;
    // An empty scan label matches no text.
    EXPECT_EQ(CellTextValue(QStringLiteral("abc"), QString()), 0.0f);
    // Even without a scan label, plain numbers are still parsed.
    EXPECT_EQ(CellTextValue(QStringLiteral("5"), QString()), 5.0f);
}

// The tests share the Report and Workspace singletons, so SetUp calls ResetAll before each one.
class ReportEditModel : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    // An object's slot in RptObjs is its kind plus its index on the page. Left 1000 and Top 2000
    // give a known base for measuring where pastes land.
    RptObject& place(int16_t page, int16_t kind, int16_t index, const char* name) {
        RptObject& r = Report::get().RptObjs[page][kind + index];
        r.Used = true;
        r.Kind = kind;
        r.Name = QString::fromLatin1(name);
        r.Left = 1000;
        r.Top = 2000;
        return r;
    }
};

// The kth paste of the copied box takes index k. It is offset by 60 * k in both directions and
// named with the suffix -k.
TEST_F(ReportEditModel, PastesStepBy60AndNameTheCopies) {
    place(1, KindBox, 0, "B");
    CopyObject(Report::get(), Workspace::get().reportCopy, 1, KindBox, 0);
    for (int k = 1; k <= 3; ++k) {
        const Pasted p = PasteObject(Report::get(), 1);
        ASSERT_EQ(p.kind, KindBox);
        ASSERT_EQ(p.index, k);
        const RptObject& r = Report::get().RptObjs[1][KindBox + k];
        EXPECT_EQ(r.Left, 1000 + 60 * k);
        EXPECT_EQ(r.Top, 2000 + 60 * k);
        EXPECT_EQ(r.Name, QStringLiteral("B-%1").arg(k));
    }
    // Many pastes walk off the page but never wrap round to the other side.
    Report::get().RptPasteCount = 600;
    Report::get().RptObjs[1][KindBox + 4].Used = false;
    Report::get().RptObjs[1][KindBox + 1].Used = false;
    // With the count at 600, this paste is the 601st. That gives 1000 + 60 * 601 = 37060, which
    // clamps to 32767 instead of wrapping negative.
    const Pasted far = PasteObject(Report::get(), 1);
    EXPECT_EQ(Report::get().RptObjs[1][KindBox + far.index].Left, 32767);
    EXPECT_EQ(Report::get().RptPasteCount, 601);
}

// Grid cells live in RptGridData[page][index][row][col], so a duplicate must copy the cells to its
// new index as well as the object itself.
TEST_F(ReportEditModel, DuplicateAndPasteOfAGridKeepItsCells) {
    RptObject& g = place(1, KindGrid, 0, "G");
    g.RowFrom = 5;
    g.RowTo = 7;
    g.ColFrom = 3;
    g.ColTo = 4;
    Report::get().RptGridData[1][0][1][1] = 11;
    Report::get().RptGridData[1][0][3][2] = 32;
    const int16_t n = DuplicateObject(Report::get(), 1, KindGrid, 0);
    ASSERT_EQ(n, 1);
    // A duplicate lands at 15, 15 rather than offset from the source's 1000, 2000.
    EXPECT_EQ(Report::get().RptObjs[1][KindGrid + 1].Left, 15);
    EXPECT_EQ(Report::get().RptObjs[1][KindGrid + 1].Top, 15);
    EXPECT_EQ(Report::get().RptObjs[1][KindGrid + 1].Name, QStringLiteral("G-1"));
    EXPECT_EQ(Report::get().RptGridData[1][1][1][1], 11);
    EXPECT_EQ(Report::get().RptGridData[1][1][3][2], 32);

    CopyObject(Report::get(), Workspace::get().reportCopy, 1, KindGrid, 0);
    EXPECT_EQ(Workspace::get().reportCopy.GridCells[3][2], 32); // staged as the copy of a grid does
    // A later data copy overwrites the staging; the object clipboard keeps the grid's own cells.
    Workspace::get().reportCopy.GridCells[3][2] = 99;
    Workspace::get().reportCopy.InfoVals[0] = 99;
    // The paste to page 2 still yields the original cells 11 and 32, despite the 99s written
    // above.
    const Pasted p = PasteObject(Report::get(), 2);
    ASSERT_EQ(p.kind, KindGrid);
    EXPECT_EQ(Report::get().RptGridData[2][p.index][1][1], 11);
    EXPECT_EQ(Report::get().RptGridData[2][p.index][3][2], 32);
}

// The graph is placed at index 1, so slot 0 is free and the paste lands at index 0. The copy
// carries the graph's information-statistics row and its point data, even after the staged
// InfoStats is zeroed.
TEST_F(ReportEditModel, GraphCopiesCarryInformationRowAndPoints) {
    place(1, KindGraph, 1, "Chart");
    Report::get().RptInfoStats[1][1][2] = 4.5f;
    Report::get().RptGraphData[1][1][0][3] = 7;
    CopyObject(Report::get(), Workspace::get().reportCopy, 1, KindGraph, 1);
    Workspace::get().reportCopy.InfoStats[2] = 0; // a data copy in between
    const Pasted p = PasteObject(Report::get(), 1);
    ASSERT_EQ(p.kind, KindGraph);
    EXPECT_EQ(p.index, 0);
    EXPECT_EQ(Report::get().RptInfoStats[1][0][2], 4.5f);
    EXPECT_EQ(Report::get().RptGraphData[1][0][0][3], 7);
    // A duplicate copies the same information row and points to whatever index it returns.
    const int16_t d = DuplicateObject(Report::get(), 1, KindGraph, 1);
    EXPECT_EQ(Report::get().RptGraphData[1][d][0][3], 7);
    EXPECT_EQ(Report::get().RptInfoStats[1][d][2], 4.5f);
    // An information block with the same index as a pasted graph keeps its own row only when
    // nothing of those two kinds lands there: a box paste leaves rows alone.
    place(1, KindBox, 0, "B");
    Report::get().RptInfoVals[1][1][0] = 3;
    CopyObject(Report::get(), Workspace::get().reportCopy, 1, KindBox, 0);
    PasteObject(Report::get(), 1);
    EXPECT_EQ(Report::get().RptInfoVals[1][1][0], 3);
}

// With an empty clipboard, the paste returns kind -1. Once grid slots 0 to 3 are filled, neither
// duplicate nor paste finds a free grid slot on page 1, but page 2 still takes the paste.
TEST_F(ReportEditModel, FullPageOrEmptyClipboardPasteNothing) {
    EXPECT_EQ(PasteObject(Report::get(), 1).kind, -1);
    for (int16_t k = 0; k < 4; ++k) place(1, KindGrid, k, "G");
    EXPECT_EQ(DuplicateObject(Report::get(), 1, KindGrid, 0), -1);
    CopyObject(Report::get(), Workspace::get().reportCopy, 1, KindGrid, 0);
    EXPECT_EQ(PasteObject(Report::get(), 1).kind, -1);
    EXPECT_EQ(PasteObject(Report::get(), 2).kind, KindGrid);
}

// A data window of 3 rows and 4 columns whose cells hold row * 10 + column.
bool FakeCell(void*, uint8_t, int row, int col, bool graphTable, float& v) {
    // A return of false means the data window has no such cell. The graph table's cells are
    // shifted by 1000 so the tests can tell which table was read.
    if (row >= 3 || col >= 4) return false;
    v = static_cast<float>(row * 10 + col + (graphTable ? 1000 : 0));
    return true;
}

// The copied source is a grid covering rows 1-2 and columns 2-5. A paste reaches every grid and
// information block in group 2 on any page. It skips the group 3 grid and the graph.
TEST_F(ReportEditModel, GroupPasteReachesEveryPageAndLeavesOthers) {
    Workspace::get().reportCopy.CopySource.Used = true;
    Workspace::get().reportCopy.CopySource.Kind = KindGrid;
    Workspace::get().reportCopy.CopySource.RowFrom = 1;
    Workspace::get().reportCopy.CopySource.RowTo = 2;
    Workspace::get().reportCopy.CopySource.ColFrom = 2;
    Workspace::get().reportCopy.CopySource.ColTo = 5; // column 4 and 5 lie beyond the data window's grid
    Workspace::get().reportCopy.CopySource.Caption = QStringLiteral("copied");
    Workspace::get().reportCopy.InfoStats[2] = 8.5f;
    place(1, KindGrid, 0, "G").Group = 2;
    place(1, KindGrid, 1, "Other").Group = 3;
    RptObject& block = place(7, KindInfo, 12, "I");
    block.Group = 2;
    RptObject& pageNumber = place(50, KindInfo, 0, "P");
    pageNumber.Group = 2;
    pageNumber.Mode = 1;
    pageNumber.RowFrom = 4;
    RptObject& graph = place(3, KindGraph, 0, "C");
    graph.Group = 2;
    // The page, kind and index name the object the copy was made from.
    const auto targets = PasteTargets(Report::get(), Workspace::get().reportCopy, 1, KindGrid, 0);
    ASSERT_EQ(targets.size(), 3u); // no graph: the data came from a grid
    for (const Target& t : targets)
        PasteTarget(Report::get(), Workspace::get().reportCopy, t, FakeCell, nullptr, true);
    // Target cell (1,1) takes source row 1, column 2, which is 1 * 10 + 2 = 12, so cell (2,2)
    // takes row 2, column 3, which is 23. Target column 3 maps to source column 4, where FakeCell
    // has no value, so the cell stays 0.
    EXPECT_EQ(Report::get().RptGridData[1][0][1][1], 12);
    EXPECT_EQ(Report::get().RptGridData[1][0][2][2], 23);
    EXPECT_EQ(Report::get().RptGridData[1][0][1][3], 0); // beyond the source grid
    EXPECT_EQ(Report::get().RptObjs[1][KindGrid + 1].Caption, QString());
    EXPECT_EQ(Report::get().RptObjs[7][KindInfo + 12].Caption, QStringLiteral("copied"));
    EXPECT_EQ(Report::get().RptInfoStats[7][12][2], 8.5f);
    // This information block has Mode 1. It keeps its own RowFrom of 4 but takes the source's
    // RowTo of 2.
    EXPECT_EQ(Report::get().RptObjs[50][KindInfo].RowFrom, 4); // the start page stays
    EXPECT_EQ(Report::get().RptObjs[50][KindInfo].RowTo, 2);
    EXPECT_EQ(Report::get().RptObjs[3][KindGraph].Caption, QString());
    // A graph in group 0 is untouched by a grid copy too.
    graph.Group = 0;
    // Even with this graph as the paste's own source, a grid copy leaves the graph's caption
    // empty.
    for (const Target& t : PasteTargets(Report::get(), Workspace::get().reportCopy, 3, KindGraph, 0))
        PasteTarget(Report::get(), Workspace::get().reportCopy, t, FakeCell, nullptr, true);
    EXPECT_EQ(Report::get().RptObjs[3][KindGraph].Caption, QString());
}

// A source of 150 rows and 40 columns is clamped to 101 rows and 31 columns in the target grid.
TEST_F(ReportEditModel, GridPasteLimitsAndGraphTableAndEmptySlot) {
    Workspace::get().reportCopy.CopySource.Used = true;
    Workspace::get().reportCopy.CopySource.Kind = KindGrid;
    Workspace::get().reportCopy.CopySource.RowFrom = 1;
    Workspace::get().reportCopy.CopySource.RowTo = 150;
    Workspace::get().reportCopy.CopySource.ColFrom = 1;
    Workspace::get().reportCopy.CopySource.ColTo = 40;
    Workspace::get().reportCopy.CopySource.Flags = FlagFromGraph;
    place(1, KindGrid, 0, "G");
    PasteTarget(Report::get(), Workspace::get().reportCopy, {1, KindGrid, 0}, FakeCell, nullptr, true);
    const RptObject& g = Report::get().RptObjs[1][KindGrid];
    EXPECT_EQ(g.RowTo, 101);
    EXPECT_EQ(g.ColTo, 31);
    EXPECT_TRUE(g.Flags & FlagFromGraph);
    // Because FlagFromGraph is carried over, PasteTarget reads the graph table, so cell (2,3) gets
    // 23 + 1000.
    EXPECT_EQ(Report::get().RptGridData[1][0][2][3], 1023); // from the graph table
    Report::get().RptGridData[1][0][2][3] = 5;
    // With the final argument false, the cell keeps the 5 written above, because nothing is
    // pasted.
    PasteTarget(Report::get(), Workspace::get().reportCopy, {1, KindGrid, 0}, FakeCell, nullptr,
                false); // the slot holds no file any more
    EXPECT_EQ(Report::get().RptGridData[1][0][2][3], 5);
}

// A graph target takes the copied bar setting, mode and point data, but it keeps its own position.
TEST_F(ReportEditModel, GraphPasteTakesTheGraphCopy) {
    Workspace::get().reportCopy.CopySource.Used = true;
    Workspace::get().reportCopy.CopySource.Kind = KindGraph;
    Workspace::get().reportCopy.CopySource.BarSetting = 3;
    Workspace::get().reportCopy.CopySource.PointLast = 2;
    Workspace::get().reportCopy.CopySource.Mode = 4;
    Workspace::get().reportCopy.GraphPoints[0][2] = 6;
    RptObject& graph = place(2, KindGraph, 1, "C");
    graph.Left = 77;
    PasteTarget(Report::get(), Workspace::get().reportCopy, {2, KindGraph, 1}, FakeCell, nullptr, true);
    EXPECT_EQ(graph.BarSetting, 3);
    EXPECT_EQ(graph.Mode, 4);
    EXPECT_EQ(graph.Left, 77);
    EXPECT_EQ(Report::get().RptGraphData[2][1][0][2], 6);
}

} // namespace
