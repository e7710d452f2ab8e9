// The grid image of a slot without any widget: where each record lands, its look, the labels, and
// the status panels of a cell.
#include "GridStreams.h"
#include "TestSupport.h"
#include "data/GridView.h"

#include <QLocale>
#include <functional>
#include <gtest/gtest.h>

using namespace GridShared;
using namespace GridStreams;
using GridView::CellLook;

namespace {

// These are the expected colours: the four zone colours, the normal colour for values in no zone,
// and the special colour that a comment or picture mark can select.
constexpr int32_t Low = 1, High = 2, LowWarn = 3, HighWarn = 4, Normal = 0x20, Special = 0x14;

// Starts from the shared zone settings and sets the marks and labels these cases rely on. With
// commentMark 0 and pictureMark 1 the cases expect a comment to show as bold and a picture as
// italic. Label styles of 2 give numbered labels on both edges.
GridView::Settings Zones() {
    GridView::Settings s = GridStreams::Zones();
    s.commentMark = 0;
    s.pictureMark = 1;
    s.columnLetters = 2;
    s.rowLetters = 2;
    return s;
}

// A look: text, background, text colour, and marks as letters (b bold, i italic, s struck, c centred).
CellLook Look(const char* text, std::optional<int32_t> back = {}, std::optional<int32_t> fore = {},
              const char* marks = "") {
    // Unset colour options stay empty, so a look built without a background expects the image to
    // hold no background at all, not some default colour.
    CellLook c;
    c.text = QString::fromUtf8(text);
    c.back = back;
    c.fore = fore;
    // Letters other than b, i, s and c are ignored.
    const QString m = QString::fromLatin1(marks);
    c.bold = m.contains('b');
    c.italic = m.contains('i');
    c.strike = m.contains('s');
    c.centred = m.contains('c');
    return c;
}
CellLook Text(const char* text) {
    return Look(text);
}
CellLook On(const char* text, int32_t back) {
    return Look(text, back);
}

// One checked cell: its grid row and column and the whole look expected there. Cells not listed
// are not checked.
struct Expect {
    int row;
    int col;
    CellLook look;
};

// settings, when set, adjusts the result of Zones(). rows and cols count the label row and column,
// so two lines of at most two positions give a 3 by 3 grid.
struct ImageCase {
    const char* name;
    std::vector<CellRec> stream;
    std::function<void(GridView::Settings&)> settings;
    int rows;
    int cols;
    std::vector<Expect> cells;
};

class GridImageTest : public ::testing::TestWithParam<ImageCase> {
protected:
    // Both resets make each case start from an empty model and leave none behind.
    void SetUp() override { ResetDataModel(Workspace::get()); }
    void TearDown() override { ResetDataModel(Workspace::get()); }
    // The German locale gives a decimal comma, so 20.5 is shown as "20,5" and 44.5 as "44,5".
    TestSupport::LocaleScope locale{QLocale(QLocale::German, QLocale::Germany)};
};

// Across the cases the walk keeps these rules. Hidden values and hidden scans take no position, so
// later items move up. Markers, empty records and parameters other than the line parameter take no
// cell. Values equal to a limit count as inside its zone. The end record stops the walk, while an
// earlier value of 65535 does not.
TEST_P(GridImageTest, CellsLandWhereTheWalkPutsThemAndLookAsTheirRecordsSay) {
    const ImageCase& c = GetParam();
    Fill(0, c.stream);
    GridView::Settings s = Zones();
    if (c.settings) c.settings(s);
    // Build reads the slot's records and header and returns the whole image, label row and column
    // included.
    const GridView::Content g = GridView::Build(Workspace::get().slot(0), s);
    EXPECT_EQ(g.rows, c.rows);
    EXPECT_EQ(g.cols, c.cols);
    for (const Expect& e : c.cells) {
        const CellLook* shown = g.at(e.row, e.col);
        // A cell the image leaves out is compared as a default look, so an expectation of {}
        // accepts either a missing cell or an empty, unmarked one.
        const CellLook got = shown ? *shown : CellLook();
        EXPECT_EQ(got.text, e.look.text) << qPrintable(got.text) << " cell " << e.row << "," << e.col;
        EXPECT_EQ(got.back, e.look.back) << "cell " << e.row << "," << e.col;
        EXPECT_EQ(got.fore, e.look.fore) << "cell " << e.row << "," << e.col;
        EXPECT_EQ(got.bold, e.look.bold) << "cell " << e.row << "," << e.col;
        EXPECT_EQ(got.italic, e.look.italic) << "cell " << e.row << "," << e.col;
        EXPECT_EQ(got.strike, e.look.strike) << "cell " << e.row << "," << e.col;
        EXPECT_EQ(got.centred, e.look.centred) << "cell " << e.row << "," << e.col;
    }
}

// Scans are written as "Scan: " and their number, centred and without zone colours.
const CellLook Scan2 = Look("Scan: 2", {}, {}, "c");

INSTANTIATE_TEST_SUITE_P(
    Cases, GridImageTest,
    ::testing::Values(ImageCase{"LinesAreColumns",
                                {RS(), V(10), V(20.5f), RS(), V(30)},
                                {},
                                3,
                                3,
                                {{1, 1, On("10", Normal)},
                                 {2, 1, On("20,5", Normal)},
                                 {1, 2, On("30", Normal)},
                                 {2, 2, {}}}},
                      ImageCase{"RotatedLinesAreRows",
                                {RS(), V(10), V(20), RS(), V(30)},
                                [](GridView::Settings& s) { s.rotated = true; },
                                3,
                                3,
                                {{1, 1, On("10", Normal)},
                                 {1, 2, On("20", Normal)},
                                 {2, 1, On("30", Normal)},
                                 {2, 2, {}}}},
                      ImageCase{
                          "HiddenValueAndScanMoveTheirLinesLaterCellsUp",
                          {RS(), V(10), V(11, MarkHidden), V(12), S(1, MarkHidden), S(2), M0(0xFFC5),
                           P(TagDate, 3)},
                          {},
                          8,
                          2,
                          {{1, 1, On("10", Normal)}, {2, 1, On("12", Normal)}, {3, 1, Scan2}, {4, 1, {}}}},
                      ImageCase{"StruckValueKeepsTextAndColours",
                                {RS(), V(45, MarkStruck), V(9, MarkStruck | MarkComment), S(2, MarkStruck)},
                                {},
                                4,
                                2,
                                {{1, 1, Look("45", HighWarn, {}, "s")},
                                 {2, 1, Look("9", Normal, {}, "bs")},
                                 {3, 1, Look("Scan: 2", {}, {}, "sc")}}},
                      ImageCase{"ValuesEqualToThresholdsAreInside",
                                {RS(), V(50), V(0), V(40), V(8), V(39)},
                                {},
                                6,
                                2,
                                {{1, 1, On("50", High)},
                                 {2, 1, On("0", Low)},
                                 {3, 1, On("40", HighWarn)},
                                 {4, 1, On("8", LowWarn)},
                                 {5, 1, On("39", Normal)}}},
                      ImageCase{"HighAlarmWinsWhenBothAlarmsAreMet",
                                {RS(), V(20), V(100)},
                                [](GridView::Settings& s) {
                                    // These limits overlap, so 20 and 100 each meet both alarms.
                                    // The case expects the high alarm colour for both.
                                    s.low = 100;
                                    s.high = 0;
                                },
                                3,
                                2,
                                {{1, 1, On("20", High)}, {2, 1, On("100", High)}}},
                      ImageCase{"ZonesOffShowTheNormalColour",
                                {RS(), V(-5), V(99)},
                                [](GridView::Settings& s) { s.enables = 0; },
                                3,
                                2,
                                {{1, 1, On("-5", Normal)}, {2, 1, On("99", Normal)}}},
                      ImageCase{"ForeignUnitIsRedTextWithItsMarks",
                                {RS(), V(100, MarkComment | MarkPicture | MarkStruck, 3)},
                                {},
                                2,
                                2,
                                {{1, 1, Look("100", {}, 0x0000FF, "bis")}}},
                      ImageCase{"CommentColourReplacesTheAlarmBackground",
                                {RS(), V(60, MarkComment), V(60, MarkPicture)},
                                [](GridView::Settings& s) {
                                    // Both mark settings select the special background, which
                                    // replaces the high alarm colour that 60 would otherwise get.
                                    s.commentMark = 2;
                                    s.pictureMark = 5;
                                },
                                3,
                                2,
                                {{1, 1, On("60", Special)}, {2, 1, On("60", Special)}}},
                      ImageCase{"ZoneColourOnTheText",
                                {RS(), V(60), V(20), V(60, MarkComment)},
                                [](GridView::Settings& s) {
                                    // The zone colour moves onto the text. 60 gets the high alarm
                                    // as text colour and no background. 20, in no zone, keeps the
                                    // normal background. The commented 60 keeps the special
                                    // background, with the high alarm as text colour.
                                    s.zoneOnText = 1;
                                    s.commentMark = 2;
                                },
                                4,
                                2,
                                {{1, 1, Look("60", {}, High)},
                                 {2, 1, On("20", Normal)},
                                 {3, 1, Look("60", Special, High)}}},
                      ImageCase{"ReferenceIsSubtractedFromTheTextNotFromTheZoneTest",
                                {RS(), V(55), S(3)},
                                [](GridView::Settings& s) { s.diffRef = 10.5f; },
                                3,
                                2,
                                {{1, 1, On("44,5", High)}, {2, 1, Look("Scan: 3", {}, {}, "c")}}},
                      ImageCase{"LineParameterBeforeAnItemIsOverwrittenAfterTheLastItemShown",
                                {RS(), LP(7), V(10), V(20), LP(9), RS(), LP(4), V(30)},
                                {},
                                5,
                                3,
                                {{1, 1, On("10", Normal)},
                                 {2, 1, On("20", Normal)},
                                 {3, 1, Text("9")},
                                 {1, 2, On("30", Normal)}}},
                      ImageCase{"LineParameterInTheRotatedGrid",
                                {RS(), V(10), LP(9)},
                                [](GridView::Settings& s) {
                                    // Rotated, the single line becomes row 1. The value 10 shows
                                    // as 9 after the reference of 1, and the line parameter 9
                                    // after it, at position 2, shows as 8 with no background. So
                                    // the reference is taken off line parameters too, just as 55
                                    // becomes 44,5 in the case above while keeping the high alarm
                                    // colour.
                                    s.rotated = true;
                                    s.diffRef = 1;
                                },
                                2,
                                3,
                                {{1, 1, On("9", Normal)}, {1, 2, Text("8")}}},
                      ImageCase{"TheEndRecordEndsTheWalkNotAValueOf65535",
                                {RS(), V(65535), Empty(), V(1), Rec(ItemEmpty, EndValue), V(2)},
                                {},
                                6,
                                2,
                                {{1, 1, On("65535", High)}, {2, 1, On("1", LowWarn)}, {3, 1, {}}}},
                      ImageCase{"EmptyStreamGivesLabelsOnly", {}, {}, 1, 1, {{0, 0, {}}, {1, 1, {}}}}),
    [](const ::testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

// Labels takes the letter style, the first label value, the step, the count and an optional
// parameter table. A parameter of 65535 shows nothing, like NoRowParam. A negative parameter puts
// its minus where a positive one keeps a space, giving "D  -3". A numbered label without a
// parameter has no leading space ("3"). From 3 by 2 the labels run 3, 5, 7; from 0 by 26 they run
// 0, 26, 52, 78, named "@", "AA", "BA", "CA".
TEST(GridImage, LabelsInLettersAndNumbersWithTheLinesParameter) {
    GridView::ParamTable params{};
    params.fill(NoRowParam);
    params[0] = 1250;
    params[1] = 65534;
    params[2] = 65535;
    params[3] = -3;
    const std::vector<QString> letters = GridView::Labels(true, 1, 1, 4, &params);
    EXPECT_EQ(letters, (std::vector<QString>{"A   1250", "B   65534", "C", "D  -3"}));
    const std::vector<QString> numbers = GridView::Labels(false, 1, 1, 4, &params);
    EXPECT_EQ(numbers, (std::vector<QString>{" 1   1250", " 2   65534", "3", " 4  -3"}));
    EXPECT_EQ(GridView::Labels(false, 3, 2, 3, nullptr), (std::vector<QString>{"3", "5", "7"}));
    const std::vector<QString> named = GridView::Labels(true, 0, 26, 4, nullptr);
    EXPECT_EQ(named, (std::vector<QString>{"@", "AA", "BA", "CA"}));
    EXPECT_EQ(GridView::Labels(true, 25, 1, 1, nullptr).front(), "Y");
}

TEST(GridImage, LabelsFollowTheSettingsAndTheLayout) {
    ResetDataModel(Workspace::get());
    Fill(0, {RS(), V(1), V(2), RS(), V(3)});
    // Label values start at 5 and step by 5.
    Workspace::get().slot(0).FileInfo.RowLabelFirst = 5;
    Workspace::get().slot(0).FileInfo.RowLabelStep = 5;
    Workspace::get().slot(0).RowParam[0] = 66000;
    Workspace::get().slot(0).RowParam[1] = 12;
    GridView::Settings s = Zones();
    s.columnLetters = 0;
    s.gridBits = 0x10000; // a bit above &H8000 counts as letters too
    s.rowLetters = 0;
    GridView::Content g = GridView::Build(Workspace::get().slot(0), s);
    EXPECT_EQ(g.at(0, 1)->text, "A");
    EXPECT_EQ(g.at(0, 2)->text, "B   12");
    EXPECT_EQ(g.at(1, 0)->text, "E");
    EXPECT_EQ(g.at(2, 0)->text, "J");
    // The top labels are both bold and centred.
    EXPECT_TRUE(g.at(0, 1)->bold && g.at(0, 1)->centred);
    s.gridBits = 0x2000;
    EXPECT_EQ(GridView::Build(Workspace::get().slot(0), s).at(2, 0)->text, "10") << "no letter bit: numbers";

    // Rotated: positions along the top from 1, the lines down the side with their parameters.
    s.rotated = true;
    s.rowLetters = 2;
    g = GridView::Build(Workspace::get().slot(0), s);
    EXPECT_EQ(g.at(0, 1)->text, "1");
    EXPECT_EQ(g.at(0, 2)->text, "2");
    EXPECT_EQ(g.at(1, 0)->text, "5");
    EXPECT_EQ(g.at(2, 0)->text, " 10   12");
    ResetDataModel(Workspace::get());
}

TEST(GridImage, CellMapRecordsTheRecordEachCellShows) {
    // The records are: 0 row start, 1 line parameter 7, 2 value 1, 3 hidden value, 4 value 3, 5
    // line parameter 9, 6 row start, 7 marker, 8 scan 4.
    ResetDataModel(Workspace::get());
    Fill(0, {RS(), LP(7), V(1), V(2, MarkHidden), V(3), LP(9), RS(), M1(0xFFE2), S(4)});
    GridView::Settings s = Zones();
    const CellMap map = GridView::Build(Workspace::get().slot(0), s).map;
    EXPECT_EQ(map.AtGrid(1, 1), 2);
    EXPECT_EQ(map.AtGrid(1, 2), 4) << "the hidden value takes no cell";
    EXPECT_EQ(map.AtGrid(1, 3), 5) << "the line parameter shown after the last item";
    EXPECT_EQ(map.AtGrid(2, 1), 8);
    EXPECT_EQ(map.AtGrid(2, 2), NoCell);
    s.rotated = true;
    EXPECT_EQ(GridView::Build(Workspace::get().slot(0), s).map.AtGrid(1, 2), 8);
    // The same walk without drawing gives the same map.
    EXPECT_EQ(MapCells(Workspace::get().slot(0), false).records, map.records);
    ResetDataModel(Workspace::get());
}

TEST(GridImage, LabelsOnlyKeepsTheGridsSize) {
    ResetDataModel(Workspace::get());
    // An empty slot asked for 10 by 10 keeps that size. It gets labels 1 to 9 along both edges and
    // no text in the data cells.
    const GridView::Content g = GridView::LabelsOnly(Workspace::get().slot(0), 10, 10, Zones());
    EXPECT_EQ(g.rows, 10);
    EXPECT_EQ(g.at(0, 9)->text, "9");
    EXPECT_EQ(g.at(9, 0)->text, "9");
    EXPECT_FALSE(g.at(1, 1) && !g.at(1, 1)->text.isEmpty());
}

// gridText is what the grid shows for the cell, cell is its record, and panels are the five
// expected status texts.
struct StatusCase {
    const char* name;
    QString gridText;
    CellRec cell;
    std::array<QString, 5> panels;
};

class StatusPanelTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusPanelTest, PanelsDescribeTheCurrentCell) {
    const StatusCase& c = GetParam();
    // Only units 0 and 2 are named. Records default to unit 0, which shows as millimetre.
    UnitManager::UnitTable units;
    units[0].Symbol = "mm";
    units[0].Name = "millimetre";
    units[2].Symbol = "µm";
    units[2].Name = "micrometre";
    std::array<QString, 1001> texts;
    // Only the text numbers the panels may use are filled, each with "t" and its number, so every
    // expected panel names the text index that was picked.
    for (int n : {78, 79, 80, 81, 82, 87, 88}) texts[n] = QStringLiteral("t%1").arg(n);
    const TestSupport::LocaleScope locale(QLocale(QLocale::German, QLocale::Germany));
    // The first panel joins the cell name with the stored value and its unit symbol, or with text
    // 87 for a struck item and 88 for a blank cell. The second holds the unit name, or 82 when the
    // cell is blank. The third is 78 with a comment and 79 without. The fourth is 80 with a
    // picture and 81 without. A label or parameter gets just the cell name, and a unit past the
    // table leaves out symbol and name.
    EXPECT_EQ(GridView::StatusTexts(c.gridText, "(B , 3)", c.cell, "Scan", units, texts), c.panels);
}

// Returns a copy of the record with its unit replaced.
CellRec Unit(CellRec r, uint8_t unit) {
    r.Unit = unit;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusPanelTest,
    ::testing::Values(
        StatusCase{"Empty", "  ", V(5), {"(B , 3) = t88", "t82", "", "", ""}},
        StatusCase{"Value",
                   "12,5",
                   Unit(V(12.5f, MarkComment), 2),
                   {"(B , 3) = 12,5 µm", "micrometre", "t78", "t81", ""}},
        StatusCase{"StruckValue",
                   "7",
                   V(7, MarkStruck | MarkPicture),
                   {"(B , 3) = t87", "millimetre", "t79", "t80", ""}},
        StatusCase{"Scan", "Scan: 4", S(4), {"(B , 3) = Scan : 4", "millimetre", "t79", "t81", ""}},
        StatusCase{
            "StruckScan", "Scan: 4", S(4, MarkStruck), {"(B , 3) = t87", "millimetre", "t79", "t81", ""}},
        // In differential mode the grid shows 2,5 (12,5 less 10); the panel the stored value.
        StatusCase{"DifferentialShowsTheStoredValue",
                   "2,5",
                   V(12.5f),
                   {"(B , 3) = 12,5 mm", "millimetre", "t79", "t81", ""}},
        StatusCase{"LabelOrParameter", "A", CellRec(), {"(B , 3)", "millimetre", "t79", "t81", ""}},
        StatusCase{"UnitPastTheTable", "3", Unit(V(3), 40), {"(B , 3) = 3", "", "t79", "t81", ""}}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

} // namespace
