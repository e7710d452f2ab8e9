// The flexible grid: its text and format stores, the current cell that formats address, the
// selection and its anchor, the order of its events, the hit test, scrolling and painting.
#include "platform/Colors.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct Selection {
    int row, col, rowSel, colSel;
    bool operator==(const Selection&) const = default;
};

// Lets gtest print a mismatched Selection as (row,col)-(rowSel,colSel) rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const Selection& s) {
    return os << "(" << s.row << "," << s.col << ")-(" << s.rowSel << "," << s.colSel << ")";
}

// The fields are read in the order Selection declares them: current cell first, then the other
// corner of the selection.
Selection SelectionOf(const FlexGrid& g) {
    return {g.Row(), g.Col(), g.RowSel(), g.ColSel()};
}

// Reads a cell through the grid's model, so the value is what the view paints rather than what the
// grid's own getters return.
QVariant Role(const FlexGrid& g, int row, int col, int role) {
    return g.model()->index(row, col).data(role);
}

QColor Back(const FlexGrid& g, int row, int col) {
    return Role(g, row, col, Qt::BackgroundRole).value<QBrush>().color();
}

// Every event of the grid, in the order it came.
struct Recorder {
    std::vector<std::string> events;
    // Every connection uses the grid as its context object, which is what lets the disconnect in
    // the events test drop them all between cases. The inner lambdas capture the name pointer, and
    // string literals outlive the Recorder.
    explicit Recorder(FlexGrid& g) {
        auto note = [this](const char* name) { return [this, name] { events.emplace_back(name); }; };
        QObject::connect(&g, &FlexGrid::EnterCell, &g, note("EnterCell"));
        QObject::connect(&g, &FlexGrid::SelChange, &g, note("SelChange"));
        QObject::connect(&g, &FlexGrid::DblClick, &g, note("DblClick"));
        QObject::connect(&g, &FlexGrid::Scroll, &g, note("Scroll"));
        // MouseDown also keeps its arguments in down, so tests can check the button, the shift
        // state and the twips position.
        QObject::connect(&g, &FlexGrid::MouseDown, &g, [this](int button, int shift, float x, float y) {
            events.push_back("MouseDown");
            down = {button, shift, x, y};
        });
        QObject::connect(&g, &FlexGrid::MouseUp, &g, note("MouseUp"));
    }
    // Zero-initialised, so reading it before any MouseDown gives zeros.
    struct Press {
        int button = 0, shift = 0;
        float x = 0, y = 0;
    } down;
};

// A shown grid whose cells are 60 x 20 pixels (900 x 300 twips), label column and row included.
class FlexGridTest : public ::testing::Test {
public:
    // Cell size in pixels. resize multiplies it by 15 to get twips, and centre and the hit-test
    // cases assume every column and row still has this size.
    static constexpr int W = 60, H = 20;
    // 10 rows by 8 columns: with row 0 and column 0 fixed, rows 1 to 9 and columns 1 to 7 scroll.
    // The column-select case expecting {1,3,9,3} depends on this.
    void SetUp() override { resize(10, 8); }
    // Counts are set before sizes, so every index passed to SetColWidth and SetRowHeight exists.
    // At 60 px a column, 400 px holds fewer than 8 columns, so Ctrl+End has to scroll. 300 px
    // holds all 10 rows of 20 px.
    void resize(int rows, int cols) {
        g.SetRows(rows);
        g.SetCols(cols);
        for (int c = 0; c < cols; ++c) g.SetColWidth(c, W * 15);
        for (int r = 0; r < rows; ++r) g.SetRowHeight(r, H * 15);
        g.resize(400, 300);
        g.show();
        // A failed ASSERT here returns from resize only, and the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    }
    // Centre of a cell as laid out now, in the grid's pixels, from the column widths and row heights
    // alone: fixed cells at the top-left, the others counted from TopRow and LeftCol.
    QPoint centre(int row, int col) const {
        // Example with TopRow 1 and LeftCol 1: centre(4,3) gives x = 60 + 2*60 + 30 = 210 and y =
        // 20 + 3*20 + 10 = 90, each plus the frame. This is only right while every width is W and
        // every height is H.
        const int f = g.frameWidth();
        const int x = col == 0 ? W / 2 : W + (col - g.LeftCol()) * W + W / 2;
        const int y = row == 0 ? H / 2 : H + (row - g.TopRow()) * H + H / 2;
        return {f + x, f + y};
    }
    // Mouse actions where a user would make them: on the part of the grid under the point.
    QWidget* under(QPoint pos) {
        // childAt finds the viewport, a scroll bar or another child under the point. The grid
        // itself is used where no child is there.
        QWidget* target = g.childAt(pos);
        return target ? target : &g;
    }
    void click(QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        QWidget* target = under(pos);
        // QTest takes the position in the target's own coordinates, so the grid point is mapped
        // into them.
        QTest::mouseClick(target, button, mods, target->mapFrom(&g, pos));
    }
    // Press, release, double-click, release: the expected events MouseDown, MouseUp, DblClick,
    // MouseUp follow this sequence.
    void doubleClick(QPoint pos) {
        QWidget* target = under(pos);
        const QPoint local = target->mapFrom(&g, pos);
        QTest::mousePress(target, Qt::LeftButton, {}, local);
        QTest::mouseRelease(target, Qt::LeftButton, {}, local);
        QTest::mouseDClick(target, Qt::LeftButton, {}, local);
        QTest::mouseRelease(target, Qt::LeftButton, {}, local);
    }
    // One move stops halfway. From centre(4,4) to centre(1,2), the halfway point (210, 60) falls
    // in cell (3,3), so the other corner changes twice and two SelChange events are expected.
    void drag(QPoint from, QPoint to) {
        QWidget* target = under(from);
        QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(&g, from));
        QTest::mouseMove(target, target->mapFrom(&g, (from + to) / 2));
        QTest::mouseMove(target, target->mapFrom(&g, to));
        QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(&g, to));
    }
    FlexGrid g;
};

// --- Stores -----------------------------------------------------------------------------------------

TEST_F(FlexGridTest, ResizingKeepsTextsAndFormatsThatFit) {
    // A smaller grid is enough here, and every cell of it gets its own text and colour.
    resize(6, 5);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c) {
            g.SetTextMatrix(r, c, QString("%1:%2").arg(r).arg(c));
            g.SetRow(r);
            g.SetCol(c);
            // The colour is built from the cell's row and column, so a cell that survives a resize
            // can be recognised by its value. Fixed cells get one too.
            g.SetCellBackColor(Colors::Rgb(r, c, 7));
        }
    // Shrinking to 4 x 3 moves the current cell from (5,4) to the last cell left, (3,2).
    g.SetRows(4);
    g.SetCols(3);
    EXPECT_EQ(SelectionOf(g), (Selection{3, 2, 3, 2})) << "the current cell is pulled inside";

    // After growing again, cells outside the old 4 x 3 must not come back. They read empty, with
    // the fixed default colour in row 0 or column 0 and white elsewhere.
    g.SetRows(7);
    g.SetCols(6);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 6; ++c) {
            // CellBackColor reads the current cell, so the check first moves there.
            g.SetRow(r);
            g.SetCol(c);
            const bool kept = r < 4 && c < 3;
            const bool fixed = r == 0 || c == 0;
            EXPECT_EQ(g.TextMatrix(r, c), kept ? QString("%1:%2").arg(r).arg(c) : QString()) << r << "," << c;
            EXPECT_EQ(g.CellBackColor(), kept    ? Colors::Rgb(r, c, 7)
                                         : fixed ? 13753312
                                                 : 0xFFFFFF)
                << r << "," << c;
        }
    // A cell that stays keeps taking formats while the others go.
    g.SetRow(1);
    // Shrinking to 2 rows keeps row 1, so the current cell (1,1) stays. Italic set after the
    // shrink is added to the bold set before it.
    g.SetCol(1);
    g.SetCellFontBold(true);
    g.SetRows(2);
    g.SetCellFontItalic(true);
    EXPECT_TRUE(g.CellFontBold() && g.CellFontItalic());
    // The colour from the first loop survived both shrinks and both grows.
    EXPECT_EQ(g.CellBackColor(), Colors::Rgb(1, 1, 7));
}

// The stores against plain maps under random writes in every order, overwrites with longer and
// shorter texts, erasures, formats set cell after cell, resizes and clears.
TEST_F(FlexGridTest, StoresMatchPlainMapsUnderRandomEdits) {
    // A fixed seed makes every run take the same steps, so a failure repeats.
    std::mt19937 random(7);
    std::map<std::pair<int, int>, QString> texts;
    // Colours are kept as the grid takes them, in the order Colors::FromBgr reads.
    std::map<std::pair<int, int>, int32_t> backs;
    int rows = 40, cols = 6;
    g.SetRows(rows);
    g.SetCols(cols);
    // An absent map key means empty text and the default colour. A failing ASSERT returns from the
    // lambda only.
    auto check = [&] {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const auto text = texts.find({r, c});
                ASSERT_EQ(g.TextMatrix(r, c), text == texts.end() ? QString() : text->second)
                    << r << "," << c;
                const auto back = backs.find({r, c});
                // The default back colour differs between fixed cells (row 0 or column 0) and the
                // others.
                const int32_t plain = r == 0 || c == 0 ? 13753312 : 0xFFFFFF;
                ASSERT_EQ(Back(g, r, c), Colors::FromBgr(back == backs.end() ? plain : back->second))
                    << r << "," << c;
            }
    };
    // Entries outside the new size are erased from the maps, because the grid drops them, as the
    // resize test checks.
    auto beyond = [&](const auto& e) { return e.first.first >= rows || e.first.second >= cols; };
    for (int step = 0; step < 20000; ++step) {
        // The draw out of 1000 picks the action: 0-4 resize, 5 clear, 6-299 set a back colour,
        // 300-999 set a text.
        const int what = static_cast<int>(random() % 1000);
        // r and c are drawn from the size before any resize in this step, so they are always
        // inside the grid. A resize step ignores them.
        const int r = static_cast<int>(random() % rows), c = static_cast<int>(random() % cols);
        if (what < 5) {
            // Sizes from 1 x 1 upward, so grids made only of fixed cells occur too.
            rows = 1 + static_cast<int>(random() % 60);
            cols = 1 + static_cast<int>(random() % 8);
            g.SetRows(rows);
            g.SetCols(cols);
            std::erase_if(texts, beyond);
            std::erase_if(backs, beyond);
        } else if (what < 6) {
            g.Clear();
            texts.clear();
            backs.clear();
        } else if (what < 300) {
            g.SetRow(r);
            g.SetCol(c);
            // Masked to 24 bits, so the colour has three 8-bit channels and nothing above them.
            const auto colour = static_cast<int32_t>(random() & 0xFFFFFF);
            g.SetCellBackColor(colour);
            backs[{r, c}] = colour;
        } else {
            // Length 0 to 11. An empty text erases the cell, which the map mirrors by erasing its
            // key.
            const int length = static_cast<int>(random() % 12);
            QString text;
            for (int i = 0; i < length; ++i) text += QChar(u'a' + static_cast<char16_t>(random() % 26));
            g.SetTextMatrix(r, c, text);
            if (text.isEmpty())
                texts.erase({r, c});
            else
                texts[{r, c}] = text;
        }
        // The full check runs at steps 0, 1000, 2000 and so on, and once more after the loop.
        if (step % 1000 == 0) check();
    }
    check();
    // Row index rows is one past the last row.
    EXPECT_EQ(g.TextMatrix(rows, 0), QString()) << "outside the grid reads empty";
    g.SetTextMatrix(-1, 0, "x"); // ignored
}

TEST_F(FlexGridTest, ClearEmptiesTextsAndFormatsAndKeepsTheLayout) {
    // Text in the fixed row is cleared too.
    g.SetTextMatrix(0, 1, "A");
    g.SetTextMatrix(3, 2, "1,5");
    g.SetRow(3);
    g.SetCol(2);
    g.SetCellFontStrikeThrough(true);
    g.SetCellBackColor(0xFF);
    g.SetColWidth(2, 1500);
    g.Clear();
    EXPECT_EQ(g.TextMatrix(0, 1), QString());
    EXPECT_EQ(g.Text(), QString());
    EXPECT_FALSE(g.CellFontStrikeThrough());
    EXPECT_EQ(g.CellBackColor(), 0xFFFFFF);
    // Clear keeps the counts from SetUp, the current cell and the column widths, so only contents
    // and formats go.
    EXPECT_EQ(std::make_pair(g.Rows(), g.Cols()), std::make_pair(10, 8));
    EXPECT_EQ(SelectionOf(g), (Selection{3, 2, 3, 2}));
    EXPECT_EQ(g.ColWidth(2), 1500);
    // The same current cell takes formats again.
    g.SetCellBackColor(0xFF00);
    EXPECT_EQ(g.CellBackColor(), 0xFF00);
}

// --- Formats ----------------------------------------------------------------------------------------

TEST_F(FlexGridTest, CellFormatsAddressTheCurrentCellOnly) {
    g.SetTextMatrix(2, 3, "12,5");
    g.SetRow(2);
    g.SetCol(3);
    g.SetCellBackColor(0x0000FF); // red, blue-green-red
    g.SetCellForeColor(0xFF0000); // blue
    g.SetCellFontBold(true);
    g.SetCellFontItalic(true);
    g.SetCellFontStrikeThrough(true);
    g.SetCellFontSize(9);
    g.SetCellAlignment(FlexGrid::AlignCenterCenter);

    EXPECT_EQ(g.Text(), "12,5");
    EXPECT_EQ(g.CellBackColor(), 0x0000FF);
    EXPECT_EQ(g.CellForeColor(), 0xFF0000);
    EXPECT_TRUE(g.CellFontBold() && g.CellFontItalic() && g.CellFontStrikeThrough());
    EXPECT_FLOAT_EQ(g.CellFontSize(), 9);
    EXPECT_EQ(g.CellAlignment(), FlexGrid::AlignCenterCenter);
    // What the view paints.
    EXPECT_EQ(Back(g, 2, 3), QColor(255, 0, 0));
    EXPECT_EQ(Role(g, 2, 3, Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
    const QFont font = Role(g, 2, 3, Qt::FontRole).value<QFont>();
    EXPECT_TRUE(font.bold() && font.italic() && font.strikeOut());
    // AlignCenterCenter reaches the view as Qt::AlignCenter.
    EXPECT_EQ(Role(g, 2, 3, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);

    // Neighbours keep the defaults: the grid's colours, fixed cells in their own.
    g.SetCol(2);
    EXPECT_EQ(g.CellBackColor(), 0xFFFFFF);
    EXPECT_FALSE(g.CellFontBold() || g.CellFontStrikeThrough());
    EXPECT_EQ(Back(g, 2, 2), QColor(255, 255, 255));
    // Fixed cells of the same row and column keep their own default colour.
    EXPECT_EQ(Back(g, 0, 3), Colors::FromBgr(13753312));
    EXPECT_EQ(Back(g, 2, 0), Colors::FromBgr(13753312));
    // Turning a mark off is kept as such.
    g.SetCol(3);
    // Clearing strike-through leaves bold, so each mark is stored on its own.
    g.SetCellFontStrikeThrough(false);
    EXPECT_FALSE(g.CellFontStrikeThrough());
    EXPECT_TRUE(g.CellFontBold());
}

TEST_F(FlexGridTest, AlignmentFollowsTheCellThenTheGridDefault) {
    // QLocale formats 12.5 the way the current locale writes numbers, so the grid sees a number
    // whatever the locale. Numbers align right, and text with a word aligns left.
    g.SetTextMatrix(1, 1, QLocale().toString(12.5));
    g.SetTextMatrix(1, 2, "scan: 3");
    EXPECT_EQ(Role(g, 1, 1, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(Role(g, 1, 2, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignVCenter);
    // The grid default replaces the number/text rule for every cell without an alignment of its
    // own.
    g.SetDefaultAlignment(FlexGrid::AlignCenterCenter);
    EXPECT_EQ(Role(g, 1, 1, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    g.SetRow(1);
    g.SetCol(2);
    // A cell's own alignment wins over the grid default, and its neighbour (1,3) still follows the
    // default.
    g.SetCellAlignment(FlexGrid::AlignLeftCenter);
    EXPECT_EQ(Role(g, 1, 2, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(Role(g, 1, 3, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
}

// Cells from a source: asked for only where the grid holds nothing of its own, from the first row it
// serves; what is set on a cell wins, a format set starts from the source's, Clear ends the source.
TEST_F(FlexGridTest, SourcedCellsShowTheSourceWhereTheGridHoldsNothing) {
    // Counts calls to the source, to show that cells are made only when read.
    int asked = 0;
    g.SetTextMatrix(2, 2, "own");
    // Serves from row 2 down. The set flags tell which CellFormat fields apply: here back colour,
    // size and alignment.
    g.SetCellSource(2, [&asked](int row, int col, FlexGrid::CellFormat& f) {
        ++asked;
        f.set = FlexGrid::CellFormat::Back | FlexGrid::CellFormat::Size | FlexGrid::CellFormat::Align;
        f.back = 0x0000FF;
        f.size = 9;
        f.alignment = FlexGrid::AlignCenterCenter;
        return QStringLiteral("%1:%2").arg(row).arg(col);
    });
    EXPECT_EQ(asked, 0) << "nothing is made before it is asked for";
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("3:1"));
    // The grid's own text at (2,2) wins over the source.
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("own"));
    EXPECT_EQ(g.TextMatrix(1, 1), QString()) << "rows above the first sourced row";
    // Row 10 is past the last row of a 10-row grid.
    EXPECT_EQ(g.TextMatrix(10, 1), QString()) << "rows past the grid";
    EXPECT_EQ(Role(g, 4, 3, Qt::DisplayRole).toString(), QStringLiteral("4:3"));
    // The source's 0x0000FF reaches the view as red, the same as a colour set on the cell.
    EXPECT_EQ(Back(g, 4, 3), QColor(255, 0, 0));
    EXPECT_EQ(Role(g, 4, 3, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(Role(g, 4, 3, Qt::FontRole).value<QFont>().pointSizeF(), 9.0);

    g.SetRow(5);
    g.SetCol(2);
    EXPECT_EQ(g.CellBackColor(), 0x0000FF);
    // Setting bold starts from the source's format, so its back colour and alignment stay on the
    // cell.
    g.SetCellFontBold(true);
    EXPECT_TRUE(g.CellFontBold());
    EXPECT_EQ(g.CellBackColor(), 0x0000FF) << "the set format kept the source's";
    EXPECT_EQ(g.CellAlignment(), FlexGrid::AlignCenterCenter);
    // SetText writes the current cell (5,2), and from then on the grid's own text is what reads
    // back.
    g.SetText("typed");
    EXPECT_EQ(g.TextMatrix(5, 2), QStringLiteral("typed"));

    g.Clear();
    EXPECT_EQ(g.TextMatrix(3, 1), QString());
    EXPECT_EQ(Back(g, 4, 3), QColor(255, 255, 255));
    // A new source from row 1 serves cells the old one skipped.
    g.SetCellSource(1, [](int, int, FlexGrid::CellFormat&) { return QStringLiteral("x"); });
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("x"));
    // An empty function removes the source.
    g.SetCellSource(1, {});
    EXPECT_EQ(g.TextMatrix(1, 1), QString());
}

// --- Selection and events ---------------------------------------------------------------------------

TEST_F(FlexGridTest, CodeSelectsAnchorFirstAndMovingTheCellCollapsesTheSelection) {
    // The order a caller uses to select rows 4 to 5 of column 3 and scroll them up.
    g.SetCol(3);
    // The current cell is set before the Sel corner, since moving the current cell collapses the
    // selection.
    g.SetRow(4);
    g.SetColSel(3);
    g.SetRowSel(5);
    EXPECT_EQ(SelectionOf(g), (Selection{4, 3, 5, 3}));
    // Upwards and to the left is kept as given.
    g.SetRowSel(1);
    g.SetColSel(1);
    EXPECT_EQ(SelectionOf(g), (Selection{4, 3, 1, 1}));
    // SetRow collapses the block onto the new current cell (2,3).
    g.SetRow(2);
    EXPECT_EQ(SelectionOf(g), (Selection{2, 3, 2, 3}));
    // Out of range changes nothing; fixed cells can be addressed from code.
    g.SetRow(10);
    g.SetColSel(-1);
    EXPECT_EQ(SelectionOf(g), (Selection{2, 3, 2, 3}));
    // Row 0 is fixed, yet code can make it current, unlike MakeCurrent.
    g.SetRow(0);
    EXPECT_EQ(g.Row(), 0);
}

// A cell made current inside the selection takes the mark and keeps the block; outside it becomes the
// selection. The mark tells EnterCell, is the cell not lit in the block, and the arrow keys start from it;
// any other move brings it back to the current cell.
TEST_F(FlexGridTest, MakeCurrentMarksACellOfTheBlockOrSelectsAnother) {
    g.SetRow(2);
    g.SetCol(2);
    g.SetRowSel(4);
    // Block rows 2-4, columns 2-3, anchored at (2,2).
    g.SetColSel(3);
    QSignalSpy entered(&g, &FlexGrid::EnterCell), changed(&g, &FlexGrid::SelChange);
    // (3,3) lies inside the block, so the selection stays and only the mark moves. That gives one
    // EnterCell and no SelChange.
    g.MakeCurrent(3, 3);
    EXPECT_EQ(SelectionOf(g), (Selection{2, 2, 4, 3}));
    EXPECT_EQ(g.MarkRow(), 3);
    EXPECT_EQ(g.MarkCol(), 3);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    g.MakeCurrent(3, 3);
    EXPECT_EQ(entered.count(), 1) << "no change, no event";
    g.setFocus();
    // Down starts from the mark (3,3), giving (4,3), and the block collapses there.
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(SelectionOf(g), (Selection{4, 3, 4, 3})) << "from the marked cell";
    EXPECT_EQ(g.MarkRow(), 4);

    // Extending from the current (4,3) gives a block of rows 4-5, with the mark back at its
    // anchor.
    g.SetRowSel(5); // a block again, marked at its anchor
    // (1,1) is outside the block, so it becomes the whole selection and the mark.
    g.MakeCurrent(1, 1);
    EXPECT_EQ(SelectionOf(g), (Selection{1, 1, 1, 1}));
    EXPECT_EQ(g.MarkRow(), 1);
    EXPECT_EQ(g.MarkCol(), 1);
    // Row 0 is fixed and column 20 is past 8 columns, so neither call changes the selection.
    g.MakeCurrent(0, 1);
    g.MakeCurrent(1, 20);
    EXPECT_EQ(SelectionOf(g), (Selection{1, 1, 1, 1})) << "fixed or missing cells are refused";
}

// Each user or code action from the current cell (2, 2): the events in order and the selection after.
TEST_F(FlexGridTest, EventsComeCellFirstThenSelectionThenTheMouse) {
    struct Case {
        const char* name;
        std::function<void(FlexGridTest&)> act;
        std::vector<std::string> events;
        Selection after;
    };
    // Each case starts from the same view and current cell, reset at the top of the loop. Its
    // expected events are in the order the grid sends them.
    const std::vector<Case> cases = {
        {"code moves the row",
         [](FlexGridTest& t) { t.g.SetRow(3); },
         {"EnterCell", "SelChange"},
         {3, 2, 3, 2}},
        {"code sets the same cell", [](FlexGridTest& t) { t.g.SetCol(2); }, {}, {2, 2, 2, 2}},
        {"code extends", [](FlexGridTest& t) { t.g.SetRowSel(4); }, {"SelChange"}, {2, 2, 4, 2}},
        {"click another cell",
         [](FlexGridTest& t) { t.click(t.centre(4, 3)); },
         {"EnterCell", "SelChange", "MouseDown", "MouseUp"},
         {4, 3, 4, 3}},
        {"click the current cell",
         [](FlexGridTest& t) { t.click(t.centre(2, 2)); },
         {"MouseDown", "MouseUp"},
         {2, 2, 2, 2}},
        {"shift-click extends",
         [](FlexGridTest& t) { t.click(t.centre(4, 1), Qt::LeftButton, Qt::ShiftModifier); },
         {"SelChange", "MouseDown", "MouseUp"},
         {2, 2, 4, 1}},
        {"right click keeps cell and selection",
         [](FlexGridTest& t) { t.click(t.centre(5, 5), Qt::RightButton); },
         {"MouseDown", "MouseUp"},
         {2, 2, 2, 2}},
        {"click the fixed row selects the column",
         [](FlexGridTest& t) { t.click(t.centre(0, 3)); },
         {"EnterCell", "SelChange", "MouseDown", "MouseUp"},
         {1, 3, 9, 3}},
        {"click the fixed column selects the row",
         [](FlexGridTest& t) { t.click(t.centre(5, 0)); },
         {"EnterCell", "SelChange", "MouseDown", "MouseUp"},
         {5, 1, 5, 7}},
        {"click the corner",
         [](FlexGridTest& t) { t.click(t.centre(0, 0)); },
         {"MouseDown", "MouseUp"},
         {2, 2, 2, 2}},
        {"double click",
         [](FlexGridTest& t) { t.doubleClick(t.centre(3, 3)); },
         {"EnterCell", "SelChange", "MouseDown", "MouseUp", "DblClick", "MouseUp"},
         {3, 3, 3, 3}},
        {"arrow down",
         [](FlexGridTest& t) { QTest::keyClick(&t.g, Qt::Key_Down); },
         {"EnterCell", "SelChange"},
         {3, 2, 3, 2}},
        {"arrow up stops at the first scrollable row",
         [](FlexGridTest& t) {
             // The first Up reaches row 1. The second is stopped by fixed row 0 and sends nothing,
             // so only one EnterCell and SelChange pair is recorded.
             QTest::keyClick(&t.g, Qt::Key_Up);
             QTest::keyClick(&t.g, Qt::Key_Up);
         },
         {"EnterCell", "SelChange"},
         {1, 2, 1, 2}},
        {"shift arrows extend",
         [](FlexGridTest& t) {
             // Shift moves only the other corner, to (2,3) and then (3,3): one SelChange each, and
             // no EnterCell.
             QTest::keyClick(&t.g, Qt::Key_Right, Qt::ShiftModifier);
             QTest::keyClick(&t.g, Qt::Key_Down, Qt::ShiftModifier);
         },
         {"SelChange", "SelChange"},
         {2, 2, 3, 3}},
        {"ctrl end scrolls the last column into view",
         [](FlexGridTest& t) { QTest::keyClick(&t.g, Qt::Key_End, Qt::ControlModifier); },
         {"Scroll", "EnterCell", "SelChange"},
         {9, 7, 9, 7}},
        {"drag up and left",
         [](FlexGridTest& t) { t.drag(t.centre(4, 4), t.centre(1, 2)); },
         {"EnterCell", "SelChange", "MouseDown", "SelChange", "SelChange", "MouseUp"},
         {4, 4, 1, 2}},
    };
    for (const Case& c : cases) {
        {
            // The reset runs with signals blocked and before the Recorder connects, so only the
            // case's own action is recorded.
            const QSignalBlocker quiet(g);
            g.SetTopRow(1);
            g.SetLeftCol(1);
            g.SetRow(2);
            g.SetCol(2);
        }
        // Key cases need the focus on the grid.
        g.setFocus();
        Recorder recorder(g);
        c.act(*this);
        EXPECT_EQ(recorder.events, c.events) << c.name;
        EXPECT_EQ(SelectionOf(g), c.after) << c.name;
        // Drops every lambda connected with the grid as context. Without this, the next case would
        // also call this Recorder, whose captured this is gone at the end of the iteration.
        QObject::disconnect(&g, nullptr, &g, nullptr);
    }
}

TEST_F(FlexGridTest, MouseEventsPassButtonShiftAndTwipsFromTheControlsCorner) {
    Recorder recorder(g);
    const QPoint p = centre(3, 2);
    // The test expects 2 for the right button and 2 for Ctrl. The position is in twips from the
    // grid's corner, frame included, because p is in grid coordinates.
    click(p, Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(recorder.down.button, 2);
    EXPECT_EQ(recorder.down.shift, 2);
    EXPECT_FLOAT_EQ(recorder.down.x, p.x() * 15.0f);
    EXPECT_FLOAT_EQ(recorder.down.y, p.y() * 15.0f);

    std::vector<std::array<float, 4>> moves;
    QObject::connect(&g, &FlexGrid::MouseMove, &g, [&](int button, int shift, float x, float y) {
        moves.push_back({float(button), float(shift), x, y});
    });
    // No button is held, and the event goes straight to the viewport.
    QMouseEvent hover(QEvent::MouseMove, QPointF(10, 5), QPointF(10, 5), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &hover);
    ASSERT_EQ(moves.size(), 1u) << "moves are told without a button held";
    // The reported position is the viewport point mapped into grid coordinates, times 15.
    const QPoint inGrid = g.viewport()->mapTo(&g, QPoint(10, 5));
    EXPECT_EQ(moves[0], (std::array<float, 4>{0, 0, inGrid.x() * 15.0f, inGrid.y() * 15.0f}));
}

// --- Hit test and scrolling -------------------------------------------------------------------------

TEST_F(FlexGridTest, HitTestNamesFixedAndScrolledCells) {
    // 100 x 30 lets the view scroll to row 50 and column 10.
    resize(100, 30);
    const int f = g.frameWidth();
    struct Case {
        int top, left;
        QPoint pos; // in the grid's pixels, frame excluded
        int row, col;
    };
    // Example: {W+W*2+1, H+H*3+1} is 181, 81. Past the fixed 60 px, 121/60 gives 2 columns, so
    // column 1+2 = 3; past the fixed 20 px, 61/20 gives 3 rows, so row 1+3 = 4.
    const Case cases[] = {
        {1, 1, {5, 5}, 0, 0},     // corner
        {1, 1, {W + 5, 5}, 0, 1}, // fixed row over the first column
        {1, 1, {5, H + 5}, 1, 0}, // fixed column
        {1, 1, {W + W * 2 + 1, H + H * 3 + 1}, 4, 3},
        {1, 1, {W - 1, H - 1}, 0, 0}, // last pixel of the corner
        {1, 1, {W, H}, 1, 1},         // first pixel of the cells
        {50, 10, {5, 5}, 0, 0},       // fixed cells stay put
        {50, 10, {W + 5, 5}, 0, 10},
        {50, 10, {5, H + 5}, 50, 0},
        {50, 10, {W + W + 5, H + H + 5}, 51, 11},
    };
    for (const Case& c : cases) {
        g.SetTopRow(c.top);
        g.SetLeftCol(c.left);
        // Confirms the scroll took effect before hitting, since the expected cells depend on it.
        ASSERT_EQ(g.TopRow(), c.top);
        ASSERT_EQ(g.LeftCol(), c.left);
        // Case points leave the frame out, so it is added here.
        const FlexGrid::HitCell hit = g.CellAt(c.pos + QPoint(f, f));
        EXPECT_EQ(std::make_pair(hit.row, hit.col), std::make_pair(c.row, c.col))
            << "top " << c.top << " left " << c.left << " at " << c.pos.x() << "," << c.pos.y();
    }
    // Past the last cell there is none.
    resize(3, 3);
    // Column index 3 does not exist in a 3 x 3 grid, and neither does row 3 below.
    EXPECT_FALSE(g.CellAt(QPoint(f + 3 * W + 5, f + 5)).valid());
    EXPECT_FALSE(g.CellAt(QPoint(f + 5, f + 3 * H + 5)).valid());
    EXPECT_FALSE(g.CellAt(QPoint(-1, -1)).valid());
}

TEST_F(FlexGridTest, TopRowAndLeftColScrollAndTellOnce) {
    resize(100, 30);
    Recorder recorder(g);
    // The second call changes nothing, so exactly one Scroll is told.
    g.SetTopRow(40);
    g.SetTopRow(40);
    EXPECT_EQ(g.TopRow(), 40);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"Scroll"});
    EXPECT_EQ(g.CellAt(centre(40, 3)).row, 40);
    // Row 100 is outside rows 0-99.
    g.SetTopRow(100); // out of range
    EXPECT_EQ(g.TopRow(), 40);
    // 99 is within range but is clamped, so the view stays full and row 99 sits at the bottom.
    g.SetTopRow(99); // as far as the grid goes: the last row at the bottom
    const int last = g.TopRow();
    EXPECT_LT(last, 99);
    // x = 5 falls in the fixed column, and 2 px above the viewport's bottom edge is row 99.
    EXPECT_EQ(g.CellAt(QPoint(5, g.viewport()->geometry().bottom() - 2)).row, 99);
    g.SetLeftCol(5);
    EXPECT_EQ(g.LeftCol(), 5);
    EXPECT_EQ(g.CellAt(centre(0, 5)).col, 5);

    // The user's scrolling moves TopRow too.
    recorder.events.clear();
    // Scroll bar value 0 shows row 1, so value 10 puts row 11 on top.
    g.verticalScrollBar()->setValue(10);
    EXPECT_EQ(g.TopRow(), 11);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"Scroll"});

    // A key move out of view scrolls first, so EnterCell sees the new view.
    g.SetTopRow(1);
    {
        // Sets the current cell without events, before the EnterCell watcher connects.
        const QSignalBlocker quiet(g);
        g.SetRow(1);
        g.SetCol(1);
    }
    int topAtEnter = 0;
    // Records TopRow at EnterCell, to show the scroll already happened.
    QObject::connect(&g, &FlexGrid::EnterCell, &g, [&] { topAtEnter = g.TopRow(); });
    g.setFocus();
    bool scrolled = false;
    const std::vector<std::string> moved{"EnterCell", "SelChange"},
        scrolledAndMoved{"Scroll", "EnterCell", "SelChange"};
    // Each PageDown either moves the current cell, or scrolls first and then moves it. Over three
    // presses at least one must scroll.
    for (int press = 0; press < 3; ++press) {
        recorder.events.clear();
        QTest::keyClick(&g, Qt::Key_PageDown);
        ASSERT_TRUE(recorder.events == moved || recorder.events == scrolledAndMoved)
            << press << ": " << ::testing::PrintToString(recorder.events);
        scrolled = scrolled || recorder.events == scrolledAndMoved;
        EXPECT_EQ(topAtEnter, g.TopRow());
    }
    EXPECT_TRUE(scrolled);
    // After three pages the current cell has moved past row 14.
    EXPECT_GT(g.Row(), 14);
}

TEST(FlexGrid, ScrollAskedBeforeTheGridWasEverShownTakesEffectWhenShown) {
    FlexGrid fresh;
    fresh.SetRows(100);
    fresh.SetCols(30);
    fresh.resize(400, 300);
    // The grid was never shown, yet TopRow already reads back the asked value.
    fresh.SetTopRow(60);
    fresh.SetLeftCol(4);
    EXPECT_EQ(fresh.TopRow(), 60);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    EXPECT_EQ(fresh.TopRow(), 60);
    EXPECT_EQ(fresh.LeftCol(), 4);
    // The test expects the viewport to start at the first scrolled cell, past the fixed row and
    // column.
    const QRect cells = fresh.viewport()->geometry();
    EXPECT_EQ(fresh.CellAt(cells.topLeft() + QPoint(2, 2)).row, 60);
    EXPECT_EQ(fresh.CellAt(cells.topLeft() + QPoint(2, 2)).col, 4);
}

TEST_F(FlexGridTest, SizesAndCellPlaceAreTwipsAtPixelPrecision) {
    // Twips are kept at whole pixels: 980 twips is 65.3 px, stored as 65 px, which reads back as
    // 975 twips.
    g.SetColWidth(2, 980); // 65.3 pixels
    g.SetRowHeight(3, 225);
    // 600 twips is 40 px, used for column 0 in CellLeft below.
    g.SetColWidth(0, 600);
    EXPECT_EQ(g.ColWidth(2), 975);
    EXPECT_EQ(g.RowHeight(3), 225);
    EXPECT_EQ(g.ColWidth(0), 600);
    // A negative width is refused and the old width stays.
    g.SetColWidth(2, -1); // ignored
    EXPECT_EQ(g.ColWidth(2), 975);
    g.SetRow(3);
    g.SetCol(2);
    const int f = g.frameWidth();
    // Column 2 starts after column 0 (40 px) and column 1 (W), plus the frame, converted to twips.
    EXPECT_FLOAT_EQ(g.CellLeft(), (f + 40 + W) * 15.0f);
    // Rows 0 to 2 are H each, and row 3's own height does not move its top.
    EXPECT_FLOAT_EQ(g.CellTop(), (f + 3 * H) * 15.0f);
    EXPECT_FLOAT_EQ(g.CellWidth(), 975);
    EXPECT_FLOAT_EQ(g.CellHeight(), 225);
    // 30 twips is 2 px inside the cell's corner, and converts back to cell (3,2).
    const QPoint inside(Twips::toPx(g.CellLeft() + 30), Twips::toPx(g.CellTop() + 30));
    EXPECT_EQ(std::make_pair(g.CellAt(inside).row, g.CellAt(inside).col), std::make_pair(3, 2));
}

// --- Painting ---------------------------------------------------------------------------------------

TEST_F(FlexGridTest, PaintShowsFixedCellsFormatsAndTheSelection) {
    // Scrollable cells without a colour of their own are painted in the grid's back colour.
    g.SetBackColor(0x00FFFF); // yellow
    g.SetRow(2);
    g.SetCol(2);
    g.SetCellBackColor(0x00FF00); // green
    g.SetRow(4);
    g.SetCol(1);
    // Block rows 4-5, columns 1-3, with the current cell at (4,1).
    g.SetRowSel(5);
    g.SetColSel(3);
    g.SetBackColorSel(0xFF0000); // blue
    const QImage image = g.grab().toImage();
    // Samples 3 px inside each cell's top-left corner, clear of text and grid lines. centre holds
    // because no size changed in this test.
    auto at = [&](int row, int col) {
        return image.pixelColor(centre(row, col) - QPoint(W / 2 - 3, H / 2 - 3));
    };
    EXPECT_EQ(at(0, 0), Colors::FromBgr(13753312));
    EXPECT_EQ(at(0, 3), Colors::FromBgr(13753312));
    EXPECT_EQ(at(3, 0), Colors::FromBgr(13753312));
    EXPECT_EQ(at(2, 2), QColor(0, 255, 0));
    // (3,3) lies outside the block, so it shows the grid's back colour.
    EXPECT_EQ(at(3, 3), QColor(255, 255, 0));
    EXPECT_EQ(at(5, 3), QColor(0, 0, 255)) << "a block is lit";
    EXPECT_EQ(at(4, 1), QColor(255, 255, 0)) << "but not its current cell";
}

// --- Large grids ------------------------------------------------------------------------------------

TEST_F(FlexGridTest, LargestDataGridHoldsItsLabelsAndLongestLine) {
    // The grid is filled while hidden and shown again only for the scroll check at the end.
    g.hide();
    // 257 data columns and 32000 data rows besides the fixed row and column.
    g.SetCols(258);
    g.SetRows(32001);
    for (int c = 1; c < 258; ++c) g.SetTextMatrix(0, c, QString::number(c));
    for (int r = 1; r < 32001; ++r) {
        g.SetTextMatrix(r, 0, QString::number(r));
        // r * 0.5 for row 32000 is 16000, which QString::number writes as "16000".
        g.SetTextMatrix(r, 1, QString::number(r * 0.5));
    }
    EXPECT_EQ(g.TextMatrix(32000, 1), "16000");
    EXPECT_EQ(g.TextMatrix(32000, 2), QString());
    EXPECT_EQ(g.TextMatrix(0, 257), "257");
    // Shrinking to 1001 rows keeps rows 0-1000, while rows past them go.
    g.SetRows(1001);
    EXPECT_EQ(g.TextMatrix(1000, 0), "1000");
    // Growing again does not bring back the rows that were dropped.
    g.SetRows(32001);
    EXPECT_EQ(g.TextMatrix(32000, 0), QString());
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.SetTopRow(999);
    // 5 px below the fixed row and inside the fixed column lies the first scrolled row, 999.
    EXPECT_EQ(g.CellAt(QPoint(g.frameWidth() + 5, g.frameWidth() + H + 5)).row, 999);
}

} // namespace
