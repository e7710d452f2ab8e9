// Commands on a grid selection: unit conversion, the cell filter and the clipboard text of a copy.
#include "GridStreams.h"
#include "core/ConfigManager.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"
#include "data/GridSelect.h"
#include "data/GridShared.h"
#include "data/GridView.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

using namespace GridShared;
using namespace GridStreams;

namespace {

// Where each value and scan record of a stream stands: (data line, position), in stream order.
std::vector<std::pair<int, int>> places(const std::vector<CellRec>& stream) {
    // Follows the grid's position rules. Each row start opens the next line at position 0. Each
    // value or scan record takes the next position unless it is hidden, in which case it is listed
    // at position 0. Other records are left out. Example: RS, V, hidden V, V gives (1,1), (1,0),
    // (1,2).
    std::vector<std::pair<int, int>> out;
    int line = 0, pos = 0;
    for (const CellRec& r : stream) {
        const int32_t kind = KindOf(r);
        if (kind == ItemRowStart) {
            ++line;
            pos = 0;
        } else if (kind == ItemValue || kind == ItemScan) {
            if (!(r.Flags & MarkHidden)) ++pos;
            out.emplace_back(line, (r.Flags & MarkHidden) ? 0 : pos);
        }
    }
    return out;
}

class GridSelectTest : public ::testing::Test {
protected:
    // Each case starts from empty slots and tabs, default settings and units, and OneUnit at 0.
    // The display unit is set to 1, so conversion targets unit 1.
    void SetUp() override {
        ResetDataModel(Workspace::get());
        Workspace::get().resetTabs();
        ConfigManager::Reset();
        UnitManager::Reset();
        LinkState::Get().OneUnit = 0;
        // Unit 0 and unit 1 measure the same quantity, unit 1 ten times the larger, two decimals.
        SetUnit(0, 1, 1, 0);
        SetUnit(1, 2, 1, 1);
        UnitManager::CurUnit() = 1;
    }
    void TearDown() override {
        // The units and OneUnit are reset again, since the filter test changes the current unit.
        UnitManager::Reset();
        LinkState::Get().OneUnit = 0;
        ResetDataModel(Workspace::get());
    }
    // Fills slot 0 and lays its grid out as the data window would (rotated: data lines as rows).
    static void fill(const std::vector<CellRec>& stream, bool rotated = false) {
        // The map is rebuilt from the new stream after every fill, in the requested layout,
        // because the rotated cases below need the selection corners read as rotated.
        Fill(0, stream);
        Workspace::get().slot(0).CellMap = MapCells(Workspace::get().slot(0), rotated);
    }
};

// ---- Conversion ----

TEST_F(GridSelectTest, ConversionLeavesEveryRecordButPlainValuesAlone) {
    // Index 1 is 10, index 8 is 40, and index 9 is 1.23456, already in unit 1. Between them sit a
    // date parameter, a marker, a scan, a struck, a hidden and an empty record, and the line
    // parameter ends the line.
    const std::vector<CellRec> stream = {
        RS(),    V(10), P(TagDate, 2176),  M0(3), S(1), V(20, MarkStruck), V(30, MarkHidden),
        Empty(), V(40), V(1.23456f, 0, 1), LP(7)};
    fill(stream);
    ConvertSelectionUnits(Workspace::get().slot(0), 1, 1, 20, 1);
    const std::vector<CellRec>& cells = Workspace::get().slot(0).Cells;
    for (size_t i = 0; i < stream.size(); ++i) {
        SCOPED_TRACE(i);
        const bool plain = KindOf(stream[i]) == ItemValue && !(stream[i].Flags & (MarkStruck | MarkHidden));
        if (!plain) {
            EXPECT_EQ(cells[i].Value, stream[i].Value);
            EXPECT_EQ(cells[i].Unit, stream[i].Unit);
            EXPECT_EQ(cells[i].Flags, stream[i].Flags);
        } else {
            EXPECT_EQ(cells[i].Unit, 1);
        }
    }
    // Unit 1 is ten times unit 0, so 10 becomes 1 and 40 becomes 4.
    EXPECT_FLOAT_EQ(cells[1].Value, 1.0f);
    EXPECT_FLOAT_EQ(cells[8].Value, 4.0f);
    // Already in the display unit: rounded to its decimals + 1 places all the same.
    EXPECT_FLOAT_EQ(cells[9].Value, 1.235f);
}

// The four corners are passed as given, in any order. converted lists the (line, position) pairs
// expected in unit 1 afterwards.
struct ConversionCase {
    const char* name;
    int row1, col1, row2, col2;
    bool rotated;
    std::set<std::pair<int, int>> converted; // (line, position)
};

TEST_F(GridSelectTest, ConversionCoversExactlyTheSelectedCells) {
    // Every line starts with two parameters; line 2 holds five values, lines 1 and 3 four.
    const std::vector<CellRec> stream = {RS(),
                                         P(TagDate, 2176),
                                         P(TagTime, 0),
                                         V(10),
                                         V(20),
                                         V(30),
                                         V(40),
                                         RS(),
                                         P(TagDate, 2176),
                                         P(TagTime, 0),
                                         V(10),
                                         V(20),
                                         V(30),
                                         V(40),
                                         V(50),
                                         RS(),
                                         P(TagDate, 2176),
                                         P(TagTime, 0),
                                         V(10),
                                         V(20),
                                         V(30),
                                         V(40)};
    const std::set<std::pair<int, int>> middle = {{2, 1}, {2, 2}, {2, 3}, {2, 4},
                                                  {3, 1}, {3, 2}, {3, 3}, {3, 4}};
    const std::vector<ConversionCase> cases = {
        {"LinesTwoAndThreePositionsOneToFour", 1, 2, 4, 3, false, middle},
        {"Upward", 4, 3, 1, 2, false, middle},
        {"Leftward", 1, 3, 4, 2, false, middle},
        {"Rotated", 2, 1, 3, 4, true, middle},
        {"RotatedFromLowerRight", 3, 4, 2, 1, true, middle},
        {"PastTheLastCellOfTheLine", 3, 3, 9, 3, false, {{3, 3}, {3, 4}}},
        {"LastLineOfNoCells", 1, 1, 4, 0, false, {}},
        {"LastPositionOfNoCells", 1, 1, 0, 3, false, {}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is refilled for each case because conversion changes the slot's records in
        // place.
        fill(stream, c.rotated);
        ConvertSelectionUnits(Workspace::get().slot(0), c.row1, c.col1, c.row2, c.col2);
        // Positions come from the original stream. value counts only value records, and this
        // stream has no scans, so it stays in step with places.
        const auto at = places(stream);
        size_t value = 0;
        for (size_t i = 0; i < stream.size(); ++i) {
            if (KindOf(stream[i]) == ItemParam) {
                EXPECT_EQ(Workspace::get().slot(0).Cells[i].Value, stream[i].Value) << i;
                continue;
            }
            if (KindOf(stream[i]) != ItemValue) continue;
            const bool expected = c.converted.count(at[value++]) > 0;
            EXPECT_EQ(Workspace::get().slot(0).Cells[i].Unit, expected ? 1 : 0) << i;
            // A converted value is divided by 10. The leading date and time parameters were
            // checked above as untouched.
            EXPECT_FLOAT_EQ(Workspace::get().slot(0).Cells[i].Value,
                            expected ? stream[i].Value / 10 : stream[i].Value)
                << i;
        }
    }
}

TEST_F(GridSelectTest, ConversionReachesTheLastCellsOfAOneLineFileThatStartsWithParameters) {
    fill({RS(), P(TagDate, 2176), P(TagTime, 0), V(10), V(20), V(30)});
    ConvertSelectionUnits(Workspace::get().slot(0), 1, 1, 3, 1);
    for (size_t i = 3; i <= 5; ++i) EXPECT_EQ(Workspace::get().slot(0).Cells[i].Unit, 1) << i;
    EXPECT_FLOAT_EQ(Workspace::get().slot(0).Cells[5].Value, 3.0f);
}

// ---- Filter ----

CellRec D(int year, int month, int day) {
    // Packs the day shifted left 11, the month shifted left 7, and the year less 2000 in the low
    // bits. D(2024, 3, 10) gives 20480 + 384 + 24 = 20888.
    return P(TagDate, static_cast<float>(day << 11 | month << 7 | (year - 2000)));
}
CellRec T(int hour, int minute) {
    // The hour shifted left 8, with the minute below it. T(18, 0) gives 4608.
    return P(TagTime, static_cast<float>(hour << 8 | minute));
}
// Against the limits set in the loop (alarms 0 and 50, warnings 8 and 40), 20 lies in no zone, 60
// is above the high alarm, and 45 lies between the high warning and the high alarm.
constexpr float N = 20, A = 60, W = 45; // normal, alarm, warning with the limits below

// enables is the alarm enable word written for the case, and rotated lays the lines out as rows
// when the map is built.
struct FilterCase {
    const char* name;
    std::vector<CellRec> stream;
    int row1, col1, row2, col2;
    int32_t filterFlags, dateFlags;
    const char* hidden; // one character per value or scan record in stream order: H hidden
    int32_t enables = 0xF000;
    bool rotated = false;
};

TEST_F(GridSelectTest, FilterHidesByZoneDateAndKind) {
    // One value sits exactly at the window's start, 10 March 08:00, and one exactly at its end, 12
    // March 18:00. Neither the inside nor the outside filter hides them.
    const std::vector<CellRec> twoDays = {RS(),           D(2024, 3, 10), T(8, 0), V(N),
                                          D(2024, 3, 12), T(18, 0),       V(N)};
    // A value before any date record in its line counts as date zero. The outside filter hides it
    // and the inside filter keeps it.
    const std::vector<CellRec> lateDate = {RS(), V(N), D(2024, 3, 11), V(N)};
    const std::vector<CellRec> timeOnly = {RS(), D(2024, 3, 11), T(9, 0), V(N), RS(), V(N), T(10, 0), V(N)};
    const std::vector<CellRec> threeLines = {RS(), V(A), V(N), V(W), RS(), V(N),
                                             V(A), V(A), RS(), V(W), V(N), V(A)};
    // An enable word of 0 leaves no alarms and makes every value normal. Readings in unit 1 are
    // never hidden, and an alarm in that unit is not treated as isolated. The isolated filter
    // hides an alarm that has a normal value on each side but keeps a pair; adding the alarm
    // filter hides the pair as well. A date record ahead of the selected cells still dates them.
    const std::vector<FilterCase> cases = {
        {"WindowStartAndEndAreNotInside", twoDays, 1, 1, 2, 1, 0, FilterInside, ".."},
        {"WindowStartAndEndAreNotOutside", twoDays, 1, 1, 2, 1, 0, FilterOutside, ".."},
        {"InsideTheWindow", {RS(), D(2024, 3, 11), V(N)}, 1, 1, 1, 1, 0, FilterInside, "H"},
        {"DateZeroBeforeTheLinesFirstDateIsOutside", lateDate, 1, 1, 2, 1, 0, FilterOutside, "H."},
        {"DateZeroBeforeTheLinesFirstDateIsNotInside", lateDate, 1, 1, 2, 1, 0, FilterInside, ".H"},
        {"TimeRecordTakesTheDateCarriedFromTheLineBefore", timeOnly, 1, 1, 2, 2, 0, FilterInside, "H.H"},
        {"TimeRecordWithoutAnyDateIsFirstOfJanuary2000",
         {RS(), T(10, 0), V(N)},
         1,
         1,
         1,
         1,
         0,
         FilterOutside,
         "H"},
        {"SelectionAfterTheDateRecordUsesIt",
         {RS(), D(2024, 3, 11), V(A), V(N)},
         2,
         1,
         2,
         1,
         0,
         FilterInside,
         ".H"},
        {"EnableWordZeroHasNoAlarms", {RS(), V(A), V(-5), V(N)}, 1, 1, 3, 1, FilterAlarms, 0, "...", 0},
        {"EnableWordZeroMakesAllNormal", {RS(), V(A), V(-5), V(N)}, 1, 1, 3, 1, FilterNormal, 0, "HHH", 0},
        {"Warnings", {RS(), V(N), V(W), V(A)}, 1, 1, 3, 1, FilterWarnings, 0, ".H."},
        {"Scans", {RS(), V(N), S(1)}, 1, 1, 2, 1, FilterScans, 0, ".H"},
        // Beside readings of the instrument's unit (unlinked, a file's one unit counts as its own).
        {"ForeignUnitNeverHidden",
         {RS(), V(N), V(A, 0, 1), V(N, 0, 1)},
         1,
         1,
         3,
         1,
         FilterAlarms | FilterNormal,
         0,
         "H.."},
        {"ForeignUnitAlarmNotIsolated", {RS(), V(N), V(A, 0, 1), V(N)}, 1, 1, 3, 1, FilterIsolated, 0, "..."},
        {"HiddenStaysHiddenWithoutFlags", {RS(), V(N, MarkHidden), V(N)}, 1, 1, 1, 1, 0, 0, "H."},
        {"IsolatedAlarmHidden", {RS(), V(N), V(A), V(N), V(N)}, 1, 1, 4, 1, FilterIsolated, 0, ".H.."},
        {"AlarmPairNotIsolated", {RS(), V(N), V(A), V(A), V(N)}, 1, 1, 4, 1, FilterIsolated, 0, "...."},
        {"IsolatedKeepsEveryAlarmHidden",
         {RS(), V(N), V(A), V(N), V(A), V(A), V(N)},
         1,
         1,
         6,
         1,
         FilterAlarms | FilterIsolated,
         0,
         ".H.HH."},
        {"OrderedCorners", threeLines, 2, 1, 3, 3, FilterAlarms, 0, "....HH..H"},
        {"ReversedCorners", threeLines, 3, 3, 2, 1, FilterAlarms, 0, "....HH..H"},
        {"RotatedCorners", threeLines, 1, 2, 3, 3, FilterAlarms, 0, "....HH..H", 0xF000, true},
        {"LastPositionBelowOne", {RS(), V(A)}, 1, 1, 0, 1, FilterAlarms, 0, "."},
    };
    // The limits below are values of the readings' unit, the one displayed.
    UnitManager::CurUnit() = LinkState::Get().OneUnit;
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The limits and enable word are written for each case, since the enable word differs
        // between cases. The limits are in the display unit, which is set to the readings' unit
        // above.
        ConfigManager::CfgSingle()[CfgS::LowAlarm] = 0;
        ConfigManager::CfgSingle()[CfgS::HighAlarm] = 50;
        ConfigManager::CfgSingle()[CfgS::LowWarning] = 8;
        ConfigManager::CfgSingle()[CfgS::HighWarning] = 40;
        ConfigManager::SetCfgBits(CfgS::AlarmEnables, c.enables);
        // The window runs from 10 March 2024 08:00 to 12 March 2024 18:00. FilterInside hides
        // values dated strictly inside it, and FilterOutside those strictly outside it.
        FilterWindow window;
        window.DateFrom = QDate(2024, 3, 10);
        window.TimeFrom = QTime(8, 0);
        window.DateTo = QDate(2024, 3, 12);
        window.TimeTo = QTime(18, 0);
        fill(c.stream, c.rotated);
        ApplyFilter(Workspace::get().slot(0), c.row1, c.col1, c.row2, c.col2, c.filterFlags, c.dateFlags,
                    window);
        QString got;
        // The result string is built over value and scan records only, matching one character of
        // the hidden pattern per such record.
        for (size_t i = 0; i < c.stream.size(); ++i) {
            const int32_t kind = KindOf(c.stream[i]);
            if (kind != ItemValue && kind != ItemScan) continue;
            got +=
                (Workspace::get().slot(0).Cells[i].Flags & MarkHidden) ? QLatin1Char('H') : QLatin1Char('.');
            // Only the hidden mark may change.
            EXPECT_EQ(Workspace::get().slot(0).Cells[i].Flags & ~MarkHidden, c.stream[i].Flags & ~MarkHidden)
                << i;
            EXPECT_EQ(Workspace::get().slot(0).Cells[i].Value, c.stream[i].Value) << i;
        }
        EXPECT_EQ(got.toStdString(), std::string(c.hidden));
    }
}

TEST_F(GridSelectTest, SetCellHiddenSetsAndClearsOnlyTheMark) {
    // SetCellHidden takes a record index, not a grid cell. Index 1 is the value here, and its
    // other marks survive both calls.
    fill({RS(), V(N, MarkStruck | MarkComment)});
    SetCellHidden(Workspace::get().slot(0), 1, true);
    EXPECT_EQ(Workspace::get().slot(0).Cells[1].Flags, ItemValue | MarkStruck | MarkComment | MarkHidden);
    SetCellHidden(Workspace::get().slot(0), 1, false);
    EXPECT_EQ(Workspace::get().slot(0).Cells[1].Flags, ItemValue | MarkStruck | MarkComment);
    const std::vector<CellRec> before = Workspace::get().slot(0).Cells;
    // An index equal to the record count, a negative index, and a slot number equal to SlotCount
    // are each expected to leave the records as they were.
    SetCellHidden(Workspace::get().slot(0), static_cast<int32_t>(before.size()), true);
    SetCellHidden(Workspace::get().slot(0), -1, true);
    SetCellHidden(Workspace::get().slot(SlotCount), 1, true);
    EXPECT_EQ(Workspace::get().slot(0).Cells[1].Flags, before[1].Flags);
}

// ---- Clipboard text ----

TEST_F(GridSelectTest, ClipboardTextOfABlockWithAnEmptyAndAStruckCell) {
    // Grid columns are lines: row 1 reads 1.5 | 3.5 | struck 5.5, row 2 reads 2.5 | (empty) | 6.5.
    fill({RS(), V(1.5f), V(2.5f), RS(), V(3.5f), RS(), V(5.5f, MarkStruck), V(6.5f)});
    const GridView::Content content = GridView::Build(Workspace::get().slot(0), Zones());
    const auto shown = [&content](int32_t row, int32_t col) {
        const GridView::CellLook* look = content.at(row, col);
        return look ? look->text : QString();
    };
    ASSERT_FALSE(shown(1, 3).isEmpty()); // the grid shows the struck value
    ASSERT_TRUE(shown(2, 2).isEmpty());
    const QString expected =
        shown(1, 1) + "\t" + shown(1, 2) + "\t   \r\n" + shown(2, 1) + "\t   \t" + shown(2, 3) + "\r\n";
    EXPECT_EQ(SelectionClipboardText(Workspace::get().slot(0), 1, 1, 2, 3, shown), expected);
    // Swapped corners give the same text.
    EXPECT_EQ(SelectionClipboardText(Workspace::get().slot(0), 2, 3, 1, 1, shown), expected);
    // The label row takes part when the block includes it.
    EXPECT_TRUE(
        SelectionClipboardText(Workspace::get().slot(0), 0, 1, 1, 1, shown).startsWith(shown(0, 1) + "\r\n"));
}

} // namespace
