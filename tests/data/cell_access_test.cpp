// Cell access: a grid cell reaches the record the grid shows there, or no record at all; the
// settings history of a cell; the names of lines and positions.
#include "GridStreams.h"
#include "core/ConfigManager.h"
#include "core/SettingNames.h"
#include "data/GridShared.h"
#include "link/DevScript.h"

#include <gtest/gtest.h>

using namespace GridShared;
using namespace GridStreams;

namespace {

// Clears the data model and the settings, and gives GridBits an empty DevValue, so no layout or
// label bit from an earlier test decides rotation or label style.
class CellAccessBase {
protected:
    void reset() {
        ResetDataModel(Workspace::get());
        ConfigManager::Reset();
        DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value = DevScript::DevValue();
    }
};

// One grid cell to look up. The stream uses the GridStreams helpers, and rotated picks the map
// that puts data lines on grid rows instead of grid columns.
struct LocateCase {
    const char* name;
    std::vector<CellRec> stream;
    bool rotated;
    int gridRow;
    int gridCol;
    int32_t index; // NoCell: the cell shows no record
};

class LocateCellTest : public ::testing::TestWithParam<LocateCase>, protected CellAccessBase {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
};

TEST_P(LocateCellTest, GridCellReachesTheRecordItShows) {
    const LocateCase& c = GetParam();
    // An empty stream stands for a freed slot with no records.
    if (c.stream.empty())
        FreeSlot(Workspace::get().slot(0));
    else
        Fill(0, c.stream);
    // The map is built before the lookup. LocateCell takes (column, row), the reverse of the
    // case's field order.
    Workspace::get().slot(0).CellMap = MapCells(Workspace::get().slot(0), c.rotated);

    // Set to a record no case expects, so a found record, and the cleared CellRec for NoCell, are
    // both proved to be written by the read.
    Workspace::get().CurCell = V(-1, MarkComment, 9); // what a previous read left
    EXPECT_EQ(LocateCell(Workspace::get().slot(0), c.gridCol, c.gridRow, false), c.index);
    const CellRec expected = c.index == NoCell ? CellRec() : Workspace::get().slot(0).Cells[c.index];
    EXPECT_EQ(Workspace::get().CurCell.Flags, expected.Flags);
    EXPECT_EQ(Workspace::get().CurCell.Value, expected.Value);
    EXPECT_EQ(Workspace::get().CurCell.Unit, expected.Unit);

    // A write-back lands on that record and nowhere else; no cell, no write.
    const std::vector<CellRec> before = Workspace::get().slot(0).Cells;
    // The second call, with true, writes CurCell into the located record. Every other record keeps
    // its value and flags, and NoCell writes nothing.
    Workspace::get().CurCell = V(777, MarkStruck);
    EXPECT_EQ(LocateCell(Workspace::get().slot(0), c.gridCol, c.gridRow, true), c.index);
    for (size_t i = 0; i < before.size(); ++i) {
        const bool target = static_cast<int32_t>(i) == c.index;
        EXPECT_EQ(Workspace::get().slot(0).Cells[i].Value, target ? 777.0f : before[i].Value)
            << "record " << i;
        EXPECT_EQ(Workspace::get().slot(0).Cells[i].Flags,
                  target ? (ItemValue | MarkStruck) : before[i].Flags)
            << "record " << i;
    }
}

const CellRec End = Rec(ItemEmpty, EndValue);

// Unrotated, the grid column is the line and the grid row the position in it, both from 1; row and
// column 0 are labels. Hidden and empty records, markers, and parameters other than the line
// parameter take no cell; struck values, scans and the line parameter do. A position past the
// line's items, past the end record, or a line past the count gives NoCell.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocateCellTest,
    ::testing::Values(
        LocateCase{"HiddenCellBeforeTheTarget", {RS(), V(1), V(2, MarkHidden), V(3)}, false, 2, 1, 3},
        LocateCase{"StruckCellKeepsItsPlace", {RS(), V(1, MarkStruck), V(3)}, false, 2, 1, 2},
        LocateCase{"EmptyRecordTakesNoCell", {RS(), V(1), Empty(), V(2)}, false, 2, 1, 3},
        LocateCase{"AfterTheLinesItems", {RS(), V(1), Empty(), V(2)}, false, 3, 1, NoCell},
        LocateCase{"LineParameterCell", {RS(), V(1), LP(9)}, false, 2, 1, 2},
        LocateCase{"MarkerAndParameterHead", {RS(), M0(0xFFC5), P(0xFFF3, 2), V(7)}, false, 1, 1, 3},
        LocateCase{"ScanAtTheHead", {RS(), S(5), V(6)}, false, 1, 1, 1},
        LocateCase{"Value65500AfterTheRowStart", {RS(), V(65500), V(2)}, false, 1, 1, 1},
        LocateCase{"SecondAfter65500", {RS(), V(65500), V(2)}, false, 2, 1, 2},
        LocateCase{"PastTheLinesEnd", {RS(), V(1), RS(), V(2), V(3)}, false, 2, 1, NoCell},
        LocateCase{"PastTheEndRecord", {RS(), V(1), End, V(2)}, false, 2, 1, NoCell},
        LocateCase{"LineBeyondTheCount", {RS(), V(1), RS(), V(2)}, false, 1, 3, NoCell},
        LocateCase{"LabelCell", {RS(), V(1)}, false, 0, 1, NoCell},
        LocateCase{"EmptySlot", {}, false, 1, 1, NoCell},
        LocateCase{"RotatedSecondLine", {RS(), V(1), V(2), RS(), V(3)}, true, 2, 1, 4},
        LocateCase{"RotatedSecondPosition", {RS(), V(1), V(2), RS(), V(3)}, true, 1, 2, 2},
        LocateCase{"RotatedPastTheLine", {RS(), V(1), V(2), RS(), V(3)}, true, 2, 2, NoCell}),
    [](const ::testing::TestParamInfo<LocateCase>& info) { return std::string(info.param.name); });

class CellAccessTest : public ::testing::Test, protected CellAccessBase {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
};

TEST_F(CellAccessTest, SlotNeverShownIsMappedByTheInstrumentsLayout) {
    // No MapCells call: CellMap is unbuilt, so LocateCell lays the slot out by GridBits as it
    // stands at the call.
    Fill(0, {RS(), V(1), V(2), RS(), V(3)});
    DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value = int32_t{0x2000};
    EXPECT_EQ(LocateCell(Workspace::get().slot(0), 1, 2, false), 4) << "rotated: grid row 2 is data line 2";
    FreeSlot(Workspace::get().slot(0));
    EXPECT_FALSE(Workspace::get().slot(0).CellMap.built) << "a freed slot forgets its map";
    EXPECT_EQ(LocateCell(Workspace::get().slot(0), 1, 1, false), NoCell);
    // Slot 7 was never filled, so any cell of it is NoCell.
    EXPECT_EQ(LocateCell(Workspace::get().slot(7), 1, 1, false), NoCell);
}

// The cell's history: row 0 holds group-0 markers, row 1 group-1 markers, and rows 2 and 3 a
// parameter's argument and position, with column 14 for the line parameter. A position counts the
// values before the item, and an argument is written as PlainNumberText writes it.
TEST_F(CellAccessTest, HistoryOfTheCellsOwnLine) {
    Fill(0, {RS(), M0(0xFFC5), M0(0xFFC1), V(1), V(2), M1(0xFFE4), V(3), LP(12.5f), P(0xFFF3, 2), M1(0xFFE4),
             V(4), RS(), M0(0xFFC6), V(5)});
    Workspace::get().slot(0).CellMap = MapCells(Workspace::get().slot(0), false);
    // FetchCellInfo rebuilds CellHistory from the items of the cell's own line, from its start up
    // to the cell.
    FetchCellInfo(Workspace::get().slot(0), 1, 4, true);
    EXPECT_EQ(Workspace::get().CurCell.Value, 4);
    EXPECT_EQ(Workspace::get().CellHistory[0][2], "0") << "marker &HFFC5 before any value";
    EXPECT_EQ(Workspace::get().CellHistory[2][14], " 12.5");
    EXPECT_EQ(Workspace::get().CellHistory[3][14], "3") << "after the third value";
    EXPECT_EQ(Workspace::get().CellHistory[2][3], " 2");
    EXPECT_EQ(Workspace::get().CellHistory[1][4], "3") << "the last occurrence wins";
    EXPECT_TRUE(Workspace::get().CellHistory[0][3].isEmpty()) << "the next line's marker is not this cell's";
    // The six non-empty entries are the two marker entries plus the argument and position of the
    // two parameter items.
    int filled = 0;
    for (const auto& row : Workspace::get().CellHistory)
        for (const QString& text : row) filled += !text.isEmpty();
    EXPECT_EQ(filled, 6) << "a group-0 code below 3 names no marker";

    // A cell before the items: only what came before it.
    FetchCellInfo(Workspace::get().slot(0), 1, 2, true);
    EXPECT_EQ(Workspace::get().CellHistory[0][2], "0");
    EXPECT_TRUE(Workspace::get().CellHistory[2][14].isEmpty());
    // The second line, and no cell at all.
    FetchCellInfo(Workspace::get().slot(0), 2, 1, true);
    EXPECT_EQ(Workspace::get().CellHistory[0][3], "0");
    EXPECT_TRUE(Workspace::get().CellHistory[0][2].isEmpty());
    FetchCellInfo(Workspace::get().slot(0), 3, 1, true);
    EXPECT_EQ(Workspace::get().CurCell.Flags, 0);
    EXPECT_TRUE(Workspace::get().CellHistory[0][3].isEmpty());
}

TEST_F(CellAccessTest, HistoryInTheRotatedGridFollowsTheDataLine) {
    Fill(0, {RS(), V(1), RS(), M1(0xFFE7), V(2), V(3)});
    Workspace::get().slot(0).CellMap = MapCells(Workspace::get().slot(0), true);
    FetchCellInfo(Workspace::get().slot(0), 2, 2, true); // grid column 2, grid row 2: line 2, position 2
    EXPECT_EQ(Workspace::get().CurCell.Value, 3);
    EXPECT_EQ(Workspace::get().CellHistory[1][7], "0");
}

// BlockCells takes two (row, column) corners in either order. It lists cells grid row by grid row,
// left to right, skipping labels and cells with no record.
TEST_F(CellAccessTest, BlockCornersInAnyOrderAndRotation) {
    Fill(0, {RS(), V(1), V(2), RS(), V(3)});
    Workspace::get().slot(0).CellMap = MapCells(Workspace::get().slot(0), false);
    EXPECT_EQ(BlockCells(Workspace::get().slot(0), 2, 2, 1, 1), (std::vector<int32_t>{1, 4, 2}));
    EXPECT_EQ(BlockCells(Workspace::get().slot(0), 0, 0, 1, 2), (std::vector<int32_t>{1, 4}))
        << "labels are no cells";
    Workspace::get().slot(0).CellMap = MapCells(Workspace::get().slot(0), true);
    // Rotated, rows are lines, so row 1 gives 1 and 2, then row 2 gives 4.
    EXPECT_EQ(BlockCells(Workspace::get().slot(0), 1, 2, 2, 1), (std::vector<int32_t>{1, 2, 4}));
}

// Settings 40 and 41 set column and row labels: 1 means letters, 2 numbers, and 0 whatever
// GridBits says (numbers when empty, letters with 0x8000). Below 26 a number is one character
// counted from '@' at 0. From 26 on it is two, the quotient and remainder by 26: 701 = 26 * 26 +
// 25 gives ZZ and 52 = 2 * 26 + 0 gives BA. 4992 and negative numbers keep their digits.
TEST_F(CellAccessTest, IndexNamesUnderTheThreeLabelSettings) {
    struct Row {
        int32_t n;
        const char* letters;
    };
    const Row rows[] = {{1, "A"},   {25, "Y"},           {26, "AA"},     {27, "AB"},
                        {51, "AZ"}, {52, "BA"},          {701, "ZZ"},    {0, "@"},
                        {12, "L"},  {4991, "\xC3\xBFZ"}, {4992, "4992"}, {-65, "-65"}};
    for (const Row& r : rows) {
        const QString letters = QString::fromUtf8(r.letters);
        for (bool isColumn : {true, false}) {
            const int setting = isColumn ? 40 : 41;
            ConfigManager::CfgInt()[setting] = 1;
            DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value = DevScript::DevValue();
            EXPECT_EQ(FormatIndexName(r.n, isColumn), letters) << r.n;
            ConfigManager::CfgInt()[setting] = 2;
            EXPECT_EQ(FormatIndexName(r.n, isColumn), QString::number(r.n)) << r.n;
            ConfigManager::CfgInt()[setting] = 0;
            EXPECT_EQ(FormatIndexName(r.n, isColumn), QString::number(r.n)) << "instrument says numbers";
            DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value = int32_t{0x8000};
            EXPECT_EQ(FormatIndexName(r.n, isColumn), letters) << "instrument says letters";
        }
    }
    // The named settings are checked with the two kinds set differently: letters for columns,
    // numbers for rows, both at once.
    ConfigManager::CfgInt()[CfgI::ColumnLabels] = 1;
    ConfigManager::CfgInt()[CfgI::RowLabels] = 2;
    EXPECT_EQ(FormatIndexName(12, true), "L");
    EXPECT_EQ(FormatIndexName(12, false), "12");
}

// A positive number takes a leading blank where the sign would be, and a zero before the point is
// dropped. Seven digits stay plain, and 1e8 turns into exponent form.
TEST(PlainNumberText, BlankSignPointAndSignificantDigits) {
    const std::pair<float, const char*> rows[] = {{12.5f, " 12.5"}, {-3, "-3"},        {0.25f, " .25"},
                                                  {-0.5f, "-.5"},   {65534, " 65534"}, {1234567, " 1234567"},
                                                  {1e8f, " 1E+08"}, {0, " 0"}};
    for (const auto& [v, text] : rows) EXPECT_EQ(PlainNumberText(v), QLatin1String(text)) << v;
}

} // namespace
