// What report blocks, grids and graphs show, composed without a window: information texts with a
// fixed clock and locale, grid cells, and the chart of a graph; and the editor showing them.
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "graphs/GraphCopyCodes.h"
#include "link/DevScript.h"
#include "platform/ChartView.h"
#include "platform/Colors.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "report_fixture.h"
#include "reports/Report.h"
#include "reports/ReportContent.h"
#include "tools/frmTools.h"

#include <QCheckBox>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace ReportShared;
using ReportContent::ComposeInfo;

namespace {

// Builds a used information block from a mode, item bits, flags and user text. All other fields
// keep their defaults.
RptObject Block(uint8_t mode, uint8_t items, int32_t flags = 0, const QString& user = QString()) {
    RptObject r;
    r.Kind = KindInfo;
    r.Used = true;
    r.Mode = mode;
    r.Items = items;
    r.Flags = flags;
    r.UserText = user;
    return r;
}

// Fixture for composing without a window. Columns are labelled in letters, rows in digits, and the
// scan label is "Scan". The inputs give page 3 of 5, a fixed clock and a US English locale, so
// page numbers, times and names come out the same on every run.
class ReportContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
        ConfigManager::CfgInt()[CfgI::ColumnLabels] = 1; // columns in letters
        ConfigManager::CfgInt()[CfgI::RowLabels] = 2;    // rows in digits
        DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value = QStringLiteral("Scan");
        in.page = 3;
        in.pageCount = 5;
        in.now = QDateTime(QDate(2026, 12, 14), QTime(14, 5, 9)); // a Monday afternoon
        in.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    ReportContent::InfoInputs in;
};

struct InfoCase {
    const char* name;
    RptObject block;
    // The block index passed to ComposeInfo below is 2, and in.page is 3.
    std::function<void()> stage; // values staged for block 2 of page 3
    QString expected;
};

// Returns a changed copy, so a case can alter one field of a Block in place.
RptObject With(RptObject r, const std::function<void(RptObject&)>& change) {
    change(r);
    return r;
}

constexpr int32_t Titles = FlagInfoTitles;
constexpr int32_t Stacked = FlagInfoStacked;

// Page mode: item bit 1 gives page and count " 3/ 5". Bit 0 adds RowFrom, so 3 + 10 gives " 13".
// Bits 2 and 3 (12) give the roman page and the count and ignore the offset. Items 9 with Titles
// puts the title once, after "P - ".
TEST_F(ReportContentTest, InformationTextsByModeAndItem) {
    const auto none = [] {};
    const std::vector<InfoCase> cases = {
        {"unused block", With(Block(3, 1, 0, "x"), [](RptObject& r) { r.Used = false; }), none, ""},
        {"other mode keeps user text and separator", Block(0, 255, 0, "Note"), none, "Note - "},
        {"page bit 1 without offset", Block(1, 2), none, " 3/ 5"},
        {"page bit 0 with offset", With(Block(1, 1), [](RptObject& r) { r.RowFrom = 10; }), none, " 13"},
        {"page offset leaves roman and count", With(Block(1, 12), [](RptObject& r) { r.RowFrom = 10; }), none,
         "III 5"},
        {"page title once, no trimming", Block(1, 9, Titles, "P"), none, "P - T248  3 5"},
        {"thresholds with titles, stacked, no break at the end", Block(3, 3, Titles | Stacked),
         [] {
             // Items 3 reads values 0 and 1, titled by texts 32 and 33. Stacked joins them with CR
             // LF and leaves no break after the last.
             Report::get().RptInfoVals[3][2][0] = 1.5f;
             Report::get().RptInfoVals[3][2][1] = 20;
         },
         "T32:  1.5\r\nT33:  20"},
        {"warning thresholds high before low", Block(3, 12, Titles),
         [] {
             // Items 12 reads values 2 and 3, and value 3 (8) is written first.
             Report::get().RptInfoVals[3][2][2] = 2;
             Report::get().RptInfoVals[3][2][3] = 8;
         },
         "T335:  8 - T334:  2"},
        {"no item: user text without its separator", Block(3, 0, 0, "Head"), none, "Head"},
        {"statistics order max, min, mean, range, sd, count", Block(4, 63),
         [] {
             // Statistics k hold 10, 20, 30 and so on, and index 4 becomes 0.25. The output shows
             // index 1 first, then 0, then 2 to 5. A fraction below 1 loses its leading zero.
             for (int k = 0; k < 6; ++k) Report::get().RptInfoStats[3][2][k] = static_cast<float>(k + 1) * 10;
             Report::get().RptInfoStats[3][2][4] = 0.25f;
         },
         " 20 -  10 -  30 -  40 -  .25 -  60"},
        {"statistics titles follow their items", Block(4, 7, Titles), none, "T184:  0 - T185:  0 - T186:  0"},
        {"zone counts: both alarms and total", Block(5, 48, Titles),
         [] {
             // Items 48 (bits 4 and 5) read alarm counts 5 and 6.
             Report::get().RptInfoAlarms[3][2][5] = 2;
             Report::get().RptInfoAlarms[3][2][6] = 40;
         },
         "T200:  2 - T325:  40"},
        {"zone percentage 12.5", Block(6, 1), [] { Report::get().RptInfoAlarms[3][2][10] = 12.5f; },
         " 12.5%"},
        {"zone percentages of high and low alarm", Block(6, 12),
         [] {
             // Bits 2 and 3 of a percentage block read alarm values 13 and 14, just as bit 0 reads
             // value 10 above.
             Report::get().RptInfoAlarms[3][2][13] = 1;
             Report::get().RptInfoAlarms[3][2][14] = 2;
         },
         " 1% -  2%"},
        {"weekday only", Block(2, 32), none, "Monday"},
        {"times 24-hour, with seconds, 12-hour", Block(2, 7), none, "14:05   14:05:09   02:05 PM"},
        {"time mode after user text", Block(2, 1, Stacked, "Now"), none, "Now\r\n14:05"},
        {"time mode without items drops the user text's separator", Block(2, 0, 0, "Now"), none, "Now"},
        {"source column below 1", Block(7, 4), none, "?"},
        {"source items",
         With(Block(7, 31, Titles),
              [](RptObject& r) {
                  // Items 31 show name, date, first column, first row and the whole range. Columns
                  // use letters here, so column 2 reads B and column 4 reads D.
                  r.SourceName = "a.wxx";
                  r.SourceDate = "01.12.26";
                  r.ColFrom = 2, r.ColTo = 4, r.RowFrom = 3, r.RowTo = 5;
              }),
         none, "T0: a.wxx - T327: 01.12.26 - T328: B - T329: 3 - T330: B,3 - D,5"},
        {"source range unknown", With(Block(7, 16), [](RptObject& r) { r.RowFrom = 0, r.ColFrom = 2; }), none,
         "?"},
        {"side-table range is the block's own",
         With(Block(7, 16),
              [](RptObject& r) {
                  // With FlagFromGraph, the range printed is the block's own rows 3 to 40 behind
                  // the scan label. The copy source's rows 1 to 100 staged below are ignored.
                  r.Flags = FlagFromGraph;
                  r.RowFrom = 3, r.RowTo = 40;
              }),
         [] {
             Workspace::get().reportCopy.CopySource.RowFrom = 1;
             Workspace::get().reportCopy.CopySource.RowTo = 100;
         },
         "Scan - 3,40"},
        {"comments with RowFrom 0", With(Block(8, 7, 0, "Notes"), [](RptObject& r) { r.ColFrom = 1; }), none,
         "Notes - "},
        {"history without pairs", Block(9, 0, 0, "hidden"), [] { Report::get().RptHistoryFile = "run1.wxx"; },
         "run1.wxx\r\n"},
        {"history pairs with titles, empty label skipped", Block(9, 0x0F, Titles),
         [] {
             // Items 0x0F would show pairs 0 to 3. Pair 1 is empty and pair 3 has no label, so
             // only two pairs appear as label:value.
             Report::get().RptHistoryFile = "run1.wxx";
             Workspace::get().HistoryPairs[0] = {"Range", "20 mV"};
             Workspace::get().HistoryPairs[2] = {"Filter", "on"};
             Workspace::get().HistoryPairs[3] = {"", "lost"};
         },
         "run1.wxx\r\nRange:20 mV - Filter:on"},
        {"history values stacked", Block(9, 0x05, Stacked),
         [] {
             // Without Titles, the stacked pairs give their values only, each on its own line.
             Report::get().RptHistoryFile = "f";
             Workspace::get().HistoryPairs[0] = {"Range", "20 mV"};
             Workspace::get().HistoryPairs[2] = {"Filter", "on"};
         },
         "f\r\n20 mV\r\non"},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The value tables and history pairs are cleared before each case stages its own, so
        // values from one case cannot reach the next.
        Report::get().RptInfoVals = {};
        Report::get().RptInfoStats = {};
        Report::get().RptInfoAlarms = {};
        Workspace::get().HistoryPairs.fill({});
        c.stage();
        EXPECT_EQ(ComposeInfo(Report::get(), Workspace::get(), c.block, 2, in), c.expected);
    }
}

TEST_F(ReportContentTest, TimeAndDateFollowTheLocale) {
    in.locale = QLocale(QLocale::German, QLocale::Germany);
    // Items 0x38 (bits 3 to 5) give day first, month first and the weekday, all in German with the
    // locale's dot separator.
    EXPECT_EQ(ComposeInfo(Report::get(), Workspace::get(), Block(2, 0x38), 0, in),
              "14.12.26   12.14.26   Montag");
    // A short form whose fields stand apart by blanks ("d MMM yyyy") gives numbers no separator of
    // its own: the date reads with slashes.
    in.locale = QLocale::c();
    // Guards the premise of the next line: the C locale's short date has no slash of its own.
    ASSERT_FALSE(in.locale.dateFormat(QLocale::ShortFormat).contains(QLatin1Char('/')));
    EXPECT_EQ(ComposeInfo(Report::get(), Workspace::get(), Block(2, 0x18), 0, in), "14/12/26   12/14/26");
}

TEST_F(ReportContentTest, BlocksReadTheValuesOfTheirPage) {
    // Tables are indexed by page, then block, then item. Item bit 0 of a statistics block reads
    // statistic 2, and the page comes from in.page, not from the block.
    Report::get().RptInfoStats[3][4][2] = 7;
    Report::get().RptInfoStats[4][4][2] = 9;
    EXPECT_EQ(ComposeInfo(Report::get(), Workspace::get(), Block(4, 1), 4, in), " 7");
    in.page = 4;
    EXPECT_EQ(ComposeInfo(Report::get(), Workspace::get(), Block(4, 1), 4, in), " 9");
}

// Slot 0 holds "a.wxx" with two data lines of three values; comments on some of them.
class ReportCommentsTest : public ReportContentTest {
protected:
    void SetUp() override {
        ReportContentTest::SetUp();
        using namespace GridShared;
        // Each line is a row-start record followed by three value cells worth 1, 2 and 3.
        // Commented cells get MarkComment and an index counting up from 1. The end record closes
        // the list, and the cell map is built only once the list is complete.
        auto& cells = Workspace::get().slot(0).Cells;
        cells.clear();
        // nullptr means no comment, while "" is a comment with no text, which the output skips.
        // The dashes and blanks around "hidden" and "dash" are trimmed when shown.
        const char* comments[2][3] = {{"first", "-hidden ", nullptr}, {"", "second", "- dash "}};
        int16_t next = 1;
        for (int line = 0; line < 2; ++line) {
            cells.push_back({RowStartValue, 0, ItemRowStart, 0, 0, 0});
            for (int pos = 0; pos < 3; ++pos) {
                CellRec v{static_cast<float>(pos + 1), 0, ItemValue, 0, 0, 0};
                if (comments[line][pos]) {
                    v.Flags |= MarkComment;
                    v.CommentIdx = next;
                    Workspace::get().slot(0).Comments[next++] = QString::fromUtf8(comments[line][pos]);
                }
                cells.push_back(v);
            }
        }
        cells.push_back({EndValue, 0, ItemEmpty, 0, 0, 0});
        Workspace::get().slot(0).FileInfo.InUse = true;
        Workspace::get().slot(0).FileInfo.Name = "a.wxx";
        Workspace::get().slot(0).FileInfo.LineCount = 2;
        Workspace::get().slot(0).FileInfo.MaxLineLen = 3;
        Workspace::get().slot(0).CellMap = MapCells(Workspace::get().slot(0), false);
    }
    // A comment block over positions 1..3 of lines 1..2.
    static RptObject CommentBlock(uint8_t items) {
        RptObject r = Block(8, items);
        r.SrcTab = 0;
        r.SourceName = "a.wxx";
        r.RowFrom = 1, r.RowTo = 3, r.ColFrom = 1, r.ColTo = 2;
        return r;
    }
};

TEST_F(ReportCommentsTest, CommentsOfTheSourceCells) {
    // Items 6 (bits 1 and 2) number each comment and give its place, with the line as a letter and
    // the position as a digit. Item bit 0 gives the texts alone.
    EXPECT_EQ(ComposeInfo(Report::get(), Workspace::get(), CommentBlock(6), 0, in),
              "1 - (A, 1) : first - 2 - (A, 2) : hidden - 3 - (B, 2) : second - 4 - (B, 3) : dash - ");
    EXPECT_EQ(ComposeInfo(Report::get(), Workspace::get(), CommentBlock(1), 0, in), "first - second - ");
    RptObject part = CommentBlock(4);
    part.ColFrom = 2, part.RowFrom = 2;
    EXPECT_EQ(ComposeInfo(Report::get(), Workspace::get(), part, 0, in),
              "(A, 1) : second - (A, 2) : dash - ");
    part.Items = 4 | 8;
    EXPECT_EQ(ComposeInfo(Report::get(), Workspace::get(), part, 0, in),
              "(B, 2) : second - (B, 3) : dash - ");
}

TEST_F(ReportCommentsTest, NoCommentsWhereTheRangeNamesNoCellsOfTheFile) {
    RptObject r = CommentBlock(0);
    r.UserText = "U";
    r.Flags = FlagFromGraph; // point numbers of a graph's table
    // Each case in turn empties the comments: a graph's point range, a file name that differs from
    // the slot's, and a slot out of range. With all three restored, the four comments return.
    EXPECT_EQ(ComposeInfo(Report::get(), Workspace::get(), r, 0, in), "U - ");
    r.Flags = 0;
    r.SourceName = "b.wxx"; // the slot now holds another file
    EXPECT_EQ(ComposeInfo(Report::get(), Workspace::get(), r, 0, in), "U - ");
    r.SourceName = "a.wxx";
    r.SrcTab = 100;
    EXPECT_EQ(ComposeInfo(Report::get(), Workspace::get(), r, 0, in), "U - ");
    r.SrcTab = 0;
    EXPECT_EQ(ComposeInfo(Report::get(), Workspace::get(), r, 0, in),
              "U - first - hidden - second - dash - ");
}

// Builds a used grid record on slot 0 with the given row and column range.
RptObject GridRecord(int16_t rowFrom, int16_t rowTo, int16_t colFrom, int16_t colTo, int32_t flags = 0) {
    RptObject r;
    r.Kind = KindGrid;
    r.Used = true;
    r.SrcTab = 0;
    r.RowFrom = rowFrom, r.RowTo = rowTo, r.ColFrom = colFrom, r.ColTo = colTo;
    r.Flags = flags;
    return r;
}

TEST_F(ReportContentTest, GridRangeIsLimitedAndWrittenBack) {
    RptObject r = GridRecord(10, 160, 2, 50);
    // Rows 10 to 160 are cut to 101 rows, ending at 110, and columns 2 to 50 are cut to 31, ending
    // at 32. Both limits are written back into the record.
    const auto g = ReportContent::ComposeGrid(Report::get(), r, 1, 0);
    ASSERT_TRUE(g);
    EXPECT_EQ(r.RowTo, 110);
    EXPECT_EQ(r.ColTo, 32);
    EXPECT_EQ(g->rows, 101);
    EXPECT_EQ(g->cols, 31);
}

TEST_F(ReportContentTest, GridCellTextsByValueCode) {
    RptObject r = GridRecord(1, 2, 1, 2);
    // 1000005 shows as the scan label with 5, 1100000 as "----" and 0 as an empty cell. 0.5
    // follows the German locale as "0,5".
    Report::get().RptGridData[1][1][1][1] = 1000005;
    Report::get().RptGridData[1][1][1][2] = 0;
    Report::get().RptGridData[1][1][2][1] = 1100000;
    Report::get().RptGridData[1][1][2][2] = 0.5f;
    const auto g =
        ReportContent::ComposeGrid(Report::get(), r, 1, 1, QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->at(0, 0), "Scan:  5");
    EXPECT_EQ(g->at(0, 1), "");
    EXPECT_EQ(g->at(1, 0), "----");
    EXPECT_EQ(g->at(1, 1), "0,5");
}

TEST_F(ReportContentTest, GridHeaderLabels) {
    struct Case {
        int32_t flags;
        int16_t colNaming, rowNaming;
        QString row1, row2, col1, col2;
    };
    // Rows 5 and 6 and columns 27 and 28 are labelled. Letters give AB and AC, and digits keep 27
    // and 28. With FlagCountFromOne, both restart at 1 or A.
    const Case cases[] = {
        {FlagGridHeaders, 1, 2, "5", "6", "AB", "AC"},
        {FlagGridHeaders | FlagCountFromOne, 1, 2, "1", "2", "A", "B"},
        {FlagGridHeaders, 2, 1, "E", "F", "27", "28"},
        {FlagGridHeaders | FlagCountFromOne, 2, 1, "A", "B", "1", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        ConfigManager::CfgInt()[CfgI::ColumnLabels] = c.colNaming;
        ConfigManager::CfgInt()[CfgI::RowLabels] = c.rowNaming;
        RptObject r = GridRecord(5, 6, 27, 28, c.flags);
        Report::get().RptGridData[1][0][1][1] = 4;
        const auto g = ReportContent::ComposeGrid(Report::get(), r, 1, 0);
        ASSERT_TRUE(g);
        ASSERT_EQ(g->rows, 3);
        ASSERT_EQ(g->cols, 3);
        EXPECT_EQ(g->at(0, 0), "");
        EXPECT_EQ(g->at(1, 0), c.row1);
        EXPECT_EQ(g->at(2, 0), c.row2);
        EXPECT_EQ(g->at(0, 1), c.col1);
        EXPECT_EQ(g->at(0, 2), c.col2);
        EXPECT_EQ(g->at(1, 1), "4");
    }
}

TEST_F(ReportContentTest, GridWithoutSourceOrWithAnEmptyRange) {
    RptObject r = GridRecord(1, 150, 1, 1);
    // Slot 100 has no source, so nothing is composed. The record's range is left unlimited.
    r.SrcTab = 100;
    EXPECT_FALSE(ReportContent::ComposeGrid(Report::get(), r, 1, 0));
    EXPECT_EQ(r.RowTo, 150); // nothing limited either
    // A range ending before it starts gives a grid of zero rows and columns, even with headers
    // requested.
    r = GridRecord(5, 3, 1, 1, FlagGridHeaders);
    const auto g = ReportContent::ComposeGrid(Report::get(), r, 1, 0);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->rows, 0);
    EXPECT_EQ(g->cols, 0);
}

// ---- Graphs ----

RptObject GraphRecord(uint8_t mode, int16_t last, int32_t graphFlags = 0) {
    // Fixed font and white background, so only mode, last point and graph flags vary between
    // tests.
    RptObject r;
    r.Kind = KindGraph;
    r.Used = true;
    r.Mode = mode;
    r.PointLast = last;
    r.GraphFlags = graphFlags;
    r.FontName = "Arial";
    r.FontSize = 11;
    r.BackColor = 0xFFFFFF;
    return r;
}

ReportContent::ChartAlarms Alarms(bool low = true, bool high = true) {
    // Alarm limits of 2 and 10 and three zone colours go into the configuration. ReadChartAlarms
    // then reads them back with the two enables.
    ConfigManager::CfgSingle()[CfgS::LowAlarm] = 2;
    ConfigManager::CfgSingle()[CfgS::HighAlarm] = 10;
    ConfigManager::CfgColor()[CfgC::LowAlarm] = 0x0000FF;
    ConfigManager::CfgColor()[CfgC::HighAlarm] = 0xFF0000;
    ConfigManager::CfgColor()[CfgC::Normal] = 0x00FF00;
    return ReportContent::ReadChartAlarms(low, high);
}

ReportContent::ReportChartModel Build(const RptObject& r, int16_t page = 1, int16_t index = 0,
                                      const ReportContent::ChartAlarms& alarms = Alarms()) {
    // The axis font comes from ScreenAxisPoints of the record's font size. The last argument stays
    // false.
    return ReportContent::BuildReportChart(Report::get(), r, page, index,
                                           ReportContent::ScreenAxisPoints(r.FontSize), alarms, false);
}

TEST_F(ReportContentTest, EmptyGraphRecord) {
    // Even an empty record yields one area point, a gap labelled "0", and three inactive series.
    // The value axis is fixed at 0 to 0.
    const Chart c = Build(GraphRecord(0, 0)).chart;
    ASSERT_EQ(c.seriesCount(), 4);
    EXPECT_EQ(c.series[0].kind, SeriesKind::Area);
    ASSERT_EQ(c.series[0].count(), 1);
    EXPECT_TRUE(c.series[0].points[0].gap);
    EXPECT_EQ(c.series[0].labelOf(0), "0");
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FALSE(c.series[k].active);
        EXPECT_EQ(c.series[k].count(), 0);
    }
    EXPECT_FALSE(c.leftAxis.automatic);
    EXPECT_EQ(c.leftAxis.maximum, 0);
    EXPECT_EQ(c.leftAxis.minimum, 0);
    EXPECT_FALSE(c.legend.visible);
    EXPECT_FALSE(c.panelBorder);
    // A value axis without a range still paints.
    EXPECT_FALSE(c.render(QSize(200, 120)).isNull());
}

TEST_F(ReportContentTest, SeriesKindPerGraphType) {
    const std::pair<uint8_t, SeriesKind> cases[] = {
        {0, SeriesKind::Area}, {1, SeriesKind::Bar},     {2, SeriesKind::Line},     {3, SeriesKind::Area},
        {4, SeriesKind::Area}, {5, SeriesKind::BarJoin}, {6, SeriesKind::FastLine}, {9, SeriesKind::Area},
    };
    for (const auto& [mode, kind] : cases) {
        SCOPED_TRACE(mode);
        // Modes 0, 3, 4 and 9 all fall to an area series.
        EXPECT_EQ(Build(GraphRecord(mode, 0)).chart.series[0].kind, kind);
    }
}

TEST_F(ReportContentTest, SeriesSettingsComeBackAsTheCopyReadsThem) {
    RptObject bar = GraphRecord(1, 0, 0x10000 | 0x8);
    bar.BarSetting = 2;
    bar.BarValue = 3;
    // Graph flags together with the bar, line and area fields must come back unchanged when
    // GraphCopyCodes reads the finished series.
    const auto b = GraphCopyCodes::ReadBar(Build(bar).chart.series[0]);
    EXPECT_TRUE(b.barSwitch);
    EXPECT_EQ(b.barSetting, 2);
    EXPECT_EQ(b.barValue, 3);
    EXPECT_TRUE(b.outline);

    RptObject line = GraphRecord(2, 0, 0x8000);
    line.Items = 2;
    const auto l = GraphCopyCodes::ReadLine(Build(line).chart.series[0]);
    EXPECT_TRUE(l.lineSwitch);
    EXPECT_EQ(l.pen, 2);

    RptObject stairs = GraphRecord(4, 0, 0x4000 | 0x2000);
    stairs.AreaValue = 1.5f;
    const auto a = GraphCopyCodes::ReadArea(Build(stairs).chart.series[0]);
    EXPECT_FLOAT_EQ(a.number, 1.5f);
    EXPECT_TRUE(a.areaSwitch);
    EXPECT_TRUE(a.stairs);
    EXPECT_FALSE(a.outline);
}

TEST_F(ReportContentTest, GraphSwitchesAndLook) {
    RptObject r = GraphRecord(3, 0, 0x10 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800);
    r.AxisMax = 50;
    r.AxisMin = -5;
    r.UserText = "###.##";
    const auto m = Build(r);
    const Chart& c = m.chart;
    // Flag 0x10 and flags 0x80 to 0x800 set upright labels, inverted axes, 3D and both grids. The
    // walls take fixed colours.
    EXPECT_EQ(c.bottomAxis.labelAngle, 90) << "bottom labels upright";
    EXPECT_TRUE(c.leftAxis.inverted && c.bottomAxis.inverted && c.view3D);
    EXPECT_TRUE(c.leftAxis.gridVisible && c.bottomAxis.gridVisible);
    EXPECT_EQ(Colors::ToBgr(c.backWall.color), 0xE3F5FF);
    EXPECT_EQ(Colors::ToBgr(c.bottomWall.color), 0xD1DBE0);
    EXPECT_TRUE(c.backWall.visible && c.bottomWall.visible);
    EXPECT_EQ(c.leftAxis.maximum, 50);
    EXPECT_EQ(c.leftAxis.minimum, -5);
    EXPECT_EQ(c.leftAxis.valueFormat, "###.##");
    const Chart flat = Build(GraphRecord(3, 0)).chart;
    EXPECT_FALSE(flat.view3D || flat.leftAxis.inverted || flat.leftAxis.gridVisible ||
                 flat.bottomAxis.gridVisible);
}

TEST_F(ReportContentTest, LabelCodes) {
    const std::pair<float, QString> cases[] = {
        {1000065, "A"}, {1000000 + 512 * 65 + 66, "AB"}, {3, "3"}, {1000300, ""}, {2.5f, "2.5"},
    };
    for (const auto& [code, label] : cases) EXPECT_EQ(GraphCopyCodes::DecodeLabel(code, QLocale::c()), label);
    for (const QString label : {"A", "AB", "3", "12"})
        EXPECT_EQ(GraphCopyCodes::DecodeLabel(GraphCopyCodes::EncodeLabel(label), QLocale::c()), label);
    EXPECT_EQ(GraphCopyCodes::EncodeLabel("ABC"), GraphCopyCodes::EncodeLabel("AB"));
}

TEST_F(ReportContentTest, PointColoursByAlarmZone) {
    RptObject r = GraphRecord(1, 3);
    // With limits 2 and 10, the value 10 is high and 2 is low, so both limits count as reached,
    // and 5 is normal. The last value, 0, is a gap labelled "0".
    const float values[] = {10, 2, 5, 0};
    for (int k = 0; k < 4; ++k) Report::get().RptGraphData[1][0][0][k] = values[k];
    const QColor high = Colors::FromBgr(0xFF0000), low = Colors::FromBgr(0x0000FF),
                 normal = Colors::FromBgr(0x00FF00);
    const ChartSeries both = Build(r).chart.series[0];
    EXPECT_EQ(both.pointColor(0), high);
    EXPECT_EQ(both.pointColor(1), low);
    EXPECT_EQ(both.pointColor(2), normal);
    EXPECT_TRUE(both.points[3].gap);
    EXPECT_EQ(both.labelOf(3), "0");
    // With one alarm disabled, a value at that limit takes the normal colour instead.
    const ChartSeries lowOnly = Build(r, 1, 0, Alarms(true, false)).chart.series[0];
    EXPECT_EQ(lowOnly.pointColor(0), normal);
    EXPECT_EQ(lowOnly.pointColor(1), low);
    const ChartSeries highOnly = Build(r, 1, 0, Alarms(false, true)).chart.series[0];
    EXPECT_EQ(highOnly.pointColor(0), high);
    EXPECT_EQ(highOnly.pointColor(1), normal);
}

TEST_F(ReportContentTest, MeanAndAlarmLines) {
    Report::get().RptInfoStats[1][0][2] = 6;
    Report::get().RptInfoVals[1][0][0] = 2;
    Report::get().RptInfoVals[1][0][1] = 9;
    // Flags 0x20 and 0x40 turn on series 1 to 3: the mean from statistic 2 and the two limits from
    // values 0 and 1. Each holds one value over all five points, because PointLast is 4.
    const Chart c = Build(GraphRecord(2, 4, 0x20 | 0x40)).chart;
    const float expected[] = {0, 6, 2, 9};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(c.series[k].active);
        ASSERT_EQ(c.series[k].count(), 5);
        for (const ChartPoint& p : c.series[k].points) EXPECT_EQ(p.value, expected[k]);
    }
    // Drawn as the graph pane draws them: the mean dash-dot-dot, the alarm lines in dashes.
    EXPECT_EQ(c.series[1].penStyle, Qt::DashDotDotLine);
    EXPECT_EQ(c.series[2].penStyle, Qt::DashLine);
}

TEST_F(ReportContentTest, PanelColourAndAxisFonts) {
    RptObject r = GraphRecord(3, 0);
    r.Group = 2;
    r.BackColor = 0x123456;
    const auto alarms = Alarms();
    // With a group and the last argument true, the panel takes 0xF98B42 instead of the back
    // colour. Group 0 keeps the back colour.
    EXPECT_EQ(Colors::ToBgr(
                  ReportContent::BuildReportChart(Report::get(), r, 1, 0, 6, alarms, true).chart.panelColor),
              0xF98B42);
    EXPECT_EQ(Colors::ToBgr(
                  ReportContent::BuildReportChart(Report::get(), r, 1, 0, 6, alarms, false).chart.panelColor),
              0x123456);
    r.Group = 0;
    EXPECT_EQ(Colors::ToBgr(
                  ReportContent::BuildReportChart(Report::get(), r, 1, 0, 6, alarms, true).chart.panelColor),
              0x123456);
    // Record font sizes 11, 9 and 13 give axis fonts of 6, 4 and 6 points.
    const std::pair<int, int> sizes[] = {{11, 6}, {9, 4}, {13, 6}};
    for (const auto& [size, points] : sizes) {
        r.FontSize = static_cast<int16_t>(size);
        const Chart c = Build(r).chart;
        EXPECT_EQ(c.bottomAxis.labelFont.pointSizeF(), points);
        EXPECT_EQ(c.leftAxis.labelFont.pointSizeF(), points);
    }
}

TEST_F(ReportContentTest, OneGraphIndexOnTwoPages) {
    // Graph index 2 keeps separate values and labels on each page, and the page argument chooses
    // between them.
    Report::get().RptGraphData[1][2][0][0] = 4;
    Report::get().RptGraphData[1][2][1][0] = 1000065;
    Report::get().RptGraphData[2][2][0][0] = 7;
    Report::get().RptGraphData[2][2][1][0] = 1000066;
    const RptObject r = GraphRecord(1, 0);
    const ChartSeries s1 = Build(r, 1, 2).chart.series[0];
    const ChartSeries s2 = Build(r, 2, 2).chart.series[0];
    EXPECT_EQ(s1.points[0].value, 4);
    EXPECT_EQ(s1.labelOf(0), "A");
    EXPECT_EQ(s2.points[0].value, 7);
    EXPECT_EQ(s2.labelOf(0), "B");
}

// A printed graph paints its own page's chart with axis labels at twice the record's font size.
TEST_F(ReportContentTest, PrintedGraphOfEachPage) {
    for (int16_t page : {1, 2}) {
        // Each page gets its own graph record with values page·10 to page·10 + 5, so the two
        // pages' charts differ.
        RptObject& r = Report::get().RptObjs[page][KindGraph + 1];
        r = GraphRecord(1, 5);
        r.AxisMax = 30;
        r.FontSize = 9;
        for (int k = 0; k <= 5; ++k)
            Report::get().RptGraphData[page][1][0][k] = static_cast<float>(page * 10 + k);
    }
    const auto alarms = Alarms();
    const QSize px(679, 271);
    const auto painted = [&](int16_t page, double axisPoints) {
        QImage expected(px, QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        ReportContent::BuildReportChart(Report::get(), Report::get().RptObjs[page][KindGraph + 1], page, 1,
                                        axisPoints, alarms, false)
            .chart.paint(painter, QRectF(expected.rect()));
        return expected;
    };
    const QImage second = ReportContent::PrintedGraph(Report::get(), 2, 1, px, alarms, false);
    EXPECT_EQ(second.size(), px);
    // The printed chart equals a chart painted directly with 18-point axis labels, twice the
    // record's 9. It differs from the screen size and from page 1.
    EXPECT_EQ(second, painted(2, 18));
    EXPECT_NE(second, painted(2, ReportContent::ScreenAxisPoints(9)));
    EXPECT_NE(second, ReportContent::PrintedGraph(Report::get(), 1, 1, px, alarms, false));
    // Index 9 with a zero size still yields a 1 by 1 image.
    EXPECT_EQ(ReportContent::PrintedGraph(Report::get(), 2, 9, QSize(0, 0), alarms, false).size(),
              QSize(1, 1));
}

// Painted over a picture that shows another page's graph, a graph leaves nothing of it.
TEST_F(ReportContentTest, PrintedGraphPaintedOverAnotherIsTheSame) {
    for (int16_t page : {1, 2}) {
        RptObject& r = Report::get().RptObjs[page][KindGraph + 1];
        r = GraphRecord(1, 5);
        // The axis ranges differ as well, so a leftover of page 2's drawing would show in the
        // comparison.
        r.AxisMax = 30 * page;
        for (int k = 0; k <= 5; ++k)
            Report::get().RptGraphData[page][1][0][k] = static_cast<float>(page * 10 + k);
    }
    const auto alarms = Alarms();
    const QSize px(679, 271);
    QImage picture = ReportContent::PrintedGraph(Report::get(), 2, 1, px, alarms, false);
    ReportContent::PaintPrintedGraph(Report::get(), 1, 1, alarms, false, picture);
    EXPECT_EQ(picture, ReportContent::PrintedGraph(Report::get(), 1, 1, px, alarms, false));
    ReportContent::PaintPrintedGraph(Report::get(), 2, 9, alarms, false, picture);
    // Index 9 holds no record here, and painting it still leaves the middle of the picture white.
    EXPECT_EQ(picture.pixel(px.width() / 2, px.height() / 2), qRgb(255, 255, 255));
}

// ---- The editor shows them ----

class ReportContentEditorTest : public ReportTest::ReportFixture {};

TEST_F(ReportContentEditorTest, GridFilledLimitedAndFontsSet) {
    frmReport* editor = open();
    RptObject& r = Report::get().RptObjs[1][KindGrid + 1];
    r = GridRecord(1, 150, 1, 2, FlagGridHeaders);
    r.FontName = "Arial";
    r.FontSize = 11;
    Report::get().RptGridData[1][1][101][2] = 3.5f;
    // Rows 1 to 150 are cut to 101, so the grid has 102 rows with the header, and three columns.
    // The grid's font is half the record's 11 points.
    editor->UpdateObject(KindGrid, 1);
    const FlexGrid* grid = editor->MSHGridRpt[1];
    EXPECT_EQ(r.RowTo, 101);
    EXPECT_EQ(grid->Rows(), 102);
    EXPECT_EQ(grid->Cols(), 3);
    EXPECT_EQ(grid->TextMatrix(101, 2), QLocale().toString(3.5));
    EXPECT_EQ(grid->font().pointSizeF(), 5.5);

    // A grid without a source keeps its cells; only its fonts follow the record.
    r.SrcTab = 100;
    // With slot 100 the cells are not rebuilt, but the font still follows the record: 9 gives 4.5.
    r.FontSize = 9;
    editor->UpdateObject(KindGrid, 1);
    EXPECT_EQ(grid->Rows(), 102);
    EXPECT_EQ(grid->TextMatrix(101, 2), QLocale().toString(3.5));
    EXPECT_EQ(grid->font().pointSizeF(), 4.5);
}

TEST_F(ReportContentEditorTest, BlockTextAndGraphChart) {
    frmReport* editor = open();
    RptObject& block = Report::get().RptObjs[1][KindInfo + 3];
    block.Used = true;
    block.Mode = 1;
    block.Items = 2;
    editor->UpdateObject(KindInfo, 3);
    // Page mode, item bit 1 in an editor with one page gives " 1/ 1".
    EXPECT_EQ(block.Caption, " 1/ 1");

    RptObject& graph = Report::get().RptObjs[1][KindGraph + 1];
    // PointLast 2 gives three points, and flag 0x20 alone activates series 1.
    graph = GraphRecord(1, 2, 0x20);
    graph.Width = 3000;
    graph.Height = 2000;
    Report::get().RptGraphData[1][1][0][1] = 5;
    editor->UpdateObject(KindGraph, 1);
    const Chart& c = editor->TChartRpt[1]->chart();
    ASSERT_EQ(c.seriesCount(), 4);
    EXPECT_EQ(c.series[0].count(), 3);
    EXPECT_TRUE(c.series[1].active);
    // The zone colours come from the limits' enables, not from the panel's boxes: no panel opens.
    EXPECT_EQ(Forms::find<frmTools>(), nullptr);
}

} // namespace
