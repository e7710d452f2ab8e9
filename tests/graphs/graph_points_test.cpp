// The point table of a slot's graph: traces of a grid range in both orientations and layouts, the
// entries a cell takes or not, appending, scans, and the limits.
#include "TestSupport.h"
#include "core/MessageRequest.h"
#include "data/GridShared.h"
#include "data/GridStreams.h"
#include "data/GridView.h"
#include "graphs/GraphShared.h"
#include "link/DevScript.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace GraphShared;
using namespace GridStreams;
using GridShared::MarkStruck;

constexpr uint8_t Slot = 2;
constexpr uint8_t Unit = 3;

// An entry written short: "H7 1/1" a header carrying 7 (outer 1, inner 1), "h 2/1" one without
// parameter, "12 1/2" a value, "." an empty entry.
std::string Describe(const GraphPt& p) {
    std::ostringstream s;
    if (p.Kind == PointEmpty) return ".";
    if (p.Kind == PointHeaderParam)
        s << 'H' << p.Value;
    else if (p.Kind == PointHeader)
        s << 'h';
    else
        s << p.Value;
    s << ' ' << p.Row << '/' << p.Col;
    return s.str();
}

std::vector<std::string> Table(uint8_t slot) {
    std::vector<std::string> out;
    for (const GraphPt& p : Workspace::get().slot(slot).GraphPts) out.push_back(Describe(p));
    return out;
}

class GraphPoints : public ::testing::Test {
protected:
    void SetUp() override {
        DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value = QStringLiteral("Scan");
        messages_ = std::make_unique<std::vector<General::MessageRequest>>();
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages_->push_back(r);
            return uint8_t{1};
        });
    }
    void TearDown() override { General::SetMessagePresenter({}); }

    // Three data lines of three positions: position p of line L shows 10 * L + p; line 1 has the
    // line parameter 7.
    static void FillNine() {
        std::vector<CellRec> stream;
        for (int line = 1; line <= 3; ++line) {
            stream.push_back(RS());
            for (int pos = 1; pos <= 3; ++pos) stream.push_back(V(static_cast<float>(10 * line + pos)));
        }
        Fill(Slot, stream);
        Workspace::get().slot(Slot).RowParam[0] = 7;
    }

    std::unique_ptr<std::vector<General::MessageRequest>> messages_;
};

struct RangeCase {
    const char* name;
    bool byLines; // style bit &H8
    bool rotated; // data lines as grid rows
    std::vector<std::string> expected;
};

TEST_F(GraphPoints, RangeTracesInBothOrientationsAndLayouts) {
    // The range is grid rows 1..2 and columns 1..3 (3 columns by 2 rows), given corner to corner the
    // other way round: count 6 + 3 + 2 = 11, a table 0..11.
    const RangeCase cases[] = {
        {"one trace per column",
         true,
         false,
         {"H7 1/1", "11 1/1", "12 1/2", "h 2/1", "21 2/1", "22 2/2", "h 3/1", "31 3/1", "32 3/2", ".", ".",
          "."}},
        {"one trace per row",
         false,
         false,
         {"H7 1/1", "11 1/1", "21 1/2", "31 1/3", "h 2/1", "12 2/1", "22 2/2", "32 2/3", ".", ".", ".", "."}},
        {"transposed, one trace per data line (a grid row)",
         true,
         true,
         {"H7 1/1", "11 1/1", "12 1/2", "13 1/3", "h 2/1", "21 2/1", "22 2/2", "23 2/3", ".", ".", ".", "."}},
        {"transposed, one trace per grid column",
         false,
         true,
         {"H7 1/1", "11 1/1", "21 1/2", "h 2/1", "12 2/1", "22 2/2", "h 3/1", "13 3/1", "23 3/2", ".", ".",
          "."}},
    };
    FillNine();
    for (const RangeCase& c : cases) {
        Workspace::get().slot(Slot).GraphInfo = GraphInfoRec{};
        Workspace::get().slot(Slot).GraphInfo.Style = c.byLines ? StyleBit::ByLines : 0;
        BuildGraphPoints(Workspace::get().slot(Slot), 2, 3, 1, 1, c.rotated, false, Unit);
        EXPECT_TRUE(Workspace::get().slot(Slot).GraphInfo.Present) << c.name;
        EXPECT_EQ(Workspace::get().slot(Slot).GraphInfo.Unit, Unit) << c.name;
        EXPECT_EQ(Workspace::get().slot(Slot).GraphInfo.PointCount, 11) << c.name;
        EXPECT_EQ(Table(Slot), c.expected) << c.name;
    }
}

TEST_F(GraphPoints, CellsThatAreNoReadingTakeNoEntryAndZeroIsPlotted) {
    const TestSupport::LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
    // The scan label in small letters still names the scan cells.
    DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value = QStringLiteral("scan");
    Fill(Slot, {RS(), V(5), V(0), V(7, MarkStruck), Rec(GridShared::ItemScan, 0, 0, 0), V(INFINITY), V(2.5f),
                RS(), V(1)});
    Workspace::get().slot(Slot).GraphInfo.Style = StyleBit::ByLines;
    BuildGraphPoints(Workspace::get().slot(Slot), 1, 1, 6, 2, false, false, Unit);
    // Count 12 + 2 + 6 = 20: the scan, the struck-out and the empty cells, and a text that is not a
    // number take nothing; 0 is a reading; "2,5" reads as 2.5 in this locale.
    const std::vector<std::string> expected = {"h 1/1", "5 1/1", "0 1/2", "2.5 1/6", "h 2/1", "1 2/1"};
    std::vector<std::string> table = Table(Slot);
    ASSERT_EQ(table.size(), 21u);
    EXPECT_EQ(std::vector<std::string>(table.begin(), table.begin() + 6), expected);
    EXPECT_EQ(std::count(table.begin(), table.end(), "."), 15);
}

TEST_F(GraphPoints, WithoutAScanLabelEveryReadingIsPlottedAndTheScanCellShowsNoMark) {
    // The instrument gave no scan label: its variable holds the no-value mark.
    DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value = DevScript::NoValue;
    Fill(Slot, {RS(), V(905), V(930), S(1), V(812), RS(), V(1)});
    Workspace::get().slot(Slot).GraphInfo.Style = StyleBit::ByLines;
    BuildGraphPoints(Workspace::get().slot(Slot), 1, 1, 4, 2, false, false, Unit);
    const std::vector<std::string> expected = {"h 1/1", "905 1/1", "930 1/2", "812 1/4", "h 2/1", "1 2/1"};
    const std::vector<std::string> table = Table(Slot);
    ASSERT_GE(table.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(table.begin(), table.begin() + 6), expected);

    const GridView::Settings settings = GridView::CurrentSettings(Workspace::get().slot(Slot));
    EXPECT_TRUE(settings.scanLabel.isEmpty());
    const QString scanCell = GridView::Look(S(1), settings).text;
    EXPECT_FALSE(scanCell.contains(QStringLiteral("999999999"))) << qPrintable(scanCell);
    // The scan cell is still told from the readings.
    EXPECT_TRUE(ShowsScan(scanCell, settings.scanLabel));
    EXPECT_FALSE(ShowsScan(QStringLiteral("905"), settings.scanLabel));
    EXPECT_TRUE(ShowsScan(QStringLiteral("Scan: 2"), QStringLiteral("scan")));
    EXPECT_FALSE(ShowsScan(QStringLiteral("Scanner"), QStringLiteral("Scan")));
}

TEST_F(GraphPoints, AppendGoesOnBehindTheTableUnlessItIsEmpty) {
    FillNine();
    Workspace::get().slot(Slot).GraphInfo.Style = StyleBit::ByLines;
    BuildGraphPoints(Workspace::get().slot(Slot), 1, 1, 2, 3, false, false, Unit);
    ASSERT_EQ(Workspace::get().slot(Slot).GraphInfo.PointCount, 11);
    const std::vector<std::string> before = Table(Slot);
    // One column by two rows: count 2 + 1 + 2 = 5.
    BuildGraphPoints(Workspace::get().slot(Slot), 2, 3, 3, 3, false, true, Unit);
    EXPECT_EQ(Workspace::get().slot(Slot).GraphInfo.PointCount, 16);
    const std::vector<std::string> after = Table(Slot);
    ASSERT_EQ(after.size(), 17u);
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 11),
              std::vector<std::string>(before.begin(), before.begin() + 11));
    EXPECT_EQ(std::vector<std::string>(after.begin() + 11, after.end()),
              (std::vector<std::string>{"h 3/2", "32 3/2", "33 3/3", ".", ".", "."}));

    // On a table of PointCount 0 an append is a fresh build: the chart's main series is emptied too.
    Chart& chart = Workspace::get().slot(Slot).Chart;
    chart.addSeries(SeriesKind::Line);
    chart.series[0].add(1, QString(), Qt::red, 0);
    Workspace::get().slot(Slot).GraphInfo.PointCount = 0;
    BuildGraphPoints(Workspace::get().slot(Slot), 2, 3, 3, 3, false, true, Unit);
    EXPECT_EQ(chart.series[0].count(), 0);
    EXPECT_EQ(Table(Slot), (std::vector<std::string>{"h 3/2", "32 3/2", "33 3/3", ".", ".", "."}));
}

TEST_F(GraphPoints, MixedUnitsLeaveEverything) {
    FillNine();
    Workspace::get().slot(Slot).GraphInfo.Style = StyleBit::ByLines;
    BuildGraphPoints(Workspace::get().slot(Slot), 1, 1, 2, 3, false, false, Unit);
    const std::vector<std::string> before = Table(Slot);
    for (bool append : {false, true}) {
        BuildGraphPoints(Workspace::get().slot(Slot), 1, 1, 3, 1, false, append, 255);
        EXPECT_EQ(Table(Slot), before);
        EXPECT_EQ(Workspace::get().slot(Slot).GraphInfo.PointCount, 11);
        EXPECT_EQ(Workspace::get().slot(Slot).GraphInfo.Unit, Unit);
    }
    Workspace::get().slot(Slot + 1).GraphInfo = GraphInfoRec{};
    BuildGraphPoints(Workspace::get().slot(Slot + 1), 1, 1, 1, 1, false, false, 255);
    EXPECT_FALSE(Workspace::get().slot(Slot + 1).GraphInfo.Present);
}

// A slot whose grid shows one scan cell at line 1, position 2, its points from Scans(first).
void FillScan(const std::vector<float>& values, int32_t first) {
    Fill(Slot, {RS(), V(1), Rec(GridShared::ItemScan, 1, 0, first)});
    auto& scans = Workspace::get().slot(Slot).Scans;
    for (size_t k = 0; k < values.size(); ++k) scans[first + k] = values[k];
    if (first + values.size() <= static_cast<size_t>(GridShared::MaxScans))
        scans[first + values.size()] = GridShared::ScanEnd;
    Workspace::get().CurCol = 1;
    Workspace::get().CurRow = 2;
    Workspace::get().slot(Slot).GraphInfo.IsScan = true;
}

TEST_F(GraphPoints, ScanPointsFromTheCurrentCell) {
    FillScan({4, 0, -3.5f, 9}, 5);
    BuildGraphPoints(Workspace::get().slot(Slot), 0, 0, 0, 0, false, false, Unit);
    EXPECT_EQ(Workspace::get().slot(Slot).GraphInfo.PointCount, 4);
    EXPECT_EQ(Table(Slot), (std::vector<std::string>{"4 0/0", "0 0/1", "-3.5 0/2", "9 0/3", "."}));

    // The current cell is no scan: an empty table of one entry, still present.
    Workspace::get().CurRow = 1;
    BuildGraphPoints(Workspace::get().slot(Slot), 0, 0, 0, 0, false, false, Unit);
    EXPECT_TRUE(Workspace::get().slot(Slot).GraphInfo.Present);
    EXPECT_EQ(Workspace::get().slot(Slot).GraphInfo.PointCount, 0);
    EXPECT_EQ(Table(Slot), std::vector<std::string>{"."});
}

TEST_F(GraphPoints, AFortyThousandPointScanFitsWhole) {
    std::vector<float> values(40000);
    for (size_t k = 0; k < values.size(); ++k) values[k] = static_cast<float>(k % 97);
    FillScan(values, 0);
    BuildGraphPoints(Workspace::get().slot(Slot), 0, 0, 0, 0, false, false, Unit);
    ASSERT_EQ(Workspace::get().slot(Slot).GraphInfo.PointCount, 40000);
    const GraphPt& last = Workspace::get().slot(Slot).GraphPts[39999];
    EXPECT_EQ(last.Kind, PointValue);
    EXPECT_EQ(last.Col, 39999);
    EXPECT_EQ(last.Value, static_cast<float>(39999 % 97));
    EXPECT_EQ(Workspace::get().slot(Slot).GraphPts[40000].Kind, PointEmpty);
}

TEST_F(GraphPoints, ARangeTooLargeForATableIsRefusedAndChangesNothing) {
    TestSupport::UseEnglishTexts({960});
    FillNine();
    Workspace::get().slot(Slot).GraphInfo.Style = StyleBit::ByLines;
    BuildGraphPoints(Workspace::get().slot(Slot), 1, 1, 2, 3, false, false, Unit);
    const std::vector<std::string> before = Table(Slot);
    // 2000 rows by 1000 columns: 2,003,000 entries; in 16 bits the count would wrap to a small one.
    BuildGraphPoints(Workspace::get().slot(Slot), 1, 1, 2000, 1000, false, false, Unit + 1);
    EXPECT_EQ(Table(Slot), before);
    EXPECT_EQ(Workspace::get().slot(Slot).GraphInfo.PointCount, 11);
    EXPECT_EQ(Workspace::get().slot(Slot).GraphInfo.Unit, Unit);
    ASSERT_EQ(messages_->size(), 1u);
    EXPECT_EQ(messages_->front().text, QStringLiteral("The selection is too large for a graph."));
}

} // namespace
