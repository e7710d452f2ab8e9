// Statistics of a block of grid cells and of a scan: values, histogram, alarm zones, units.
#include "GridStreams.h"
#include "core/ConfigManager.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"
#include "data/DataFile.h"
#include "data/GridShared.h"
#include "data/GridStats.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace GridShared;
using namespace GridStreams;

namespace {

// Expected text of every statistic when a block has no usable sample. The no-sample test compares
// all six SelStats entries and the alarm texts with it.
const QString None = QStringLiteral("----- ");
// SetUp installs this as the mixed-units text, so a statistic withheld for mixed units can be
// compared with this exact string.
const QString Mixed = QStringLiteral("Mixed units");

class GridStatsTest : public ::testing::Test {
protected:
    // Every global the statistics read is put back here, so each test starts from the same state:
    // the data model, tabs, stats, configuration, units and link.
    void SetUp() override {
        ResetDataModel(Workspace::get());
        Workspace::get().resetTabs();
        ResetStats(Workspace::get());
        ConfigManager::Reset();
        UnitManager::Reset();
        // With no link the instrument's unit plays no part, so a block in one unit is not flagged
        // as mixed. The unit test turns the link on only where it needs it.
        LinkState::Get().Connected = false;
        LinkState::Get().OneUnit = 0;
        UnitManager::MixedUnitsText() = Mixed;
        // Units 0 to 2 get one decimal, which is why texts such as 12.5 and 21.1 carry one place.
        // Their Min and Max of minus and plus 100000 are wider than any sample here. The unit test
        // treats ConvId 254 as taking part in no conversion until it gives unit 2 the value 3.
        for (int u = 0; u < 3; ++u) {
            UnitManager::UnitDef& unit = UnitManager::Units()[u];
            unit.Decimals = 1;
            unit.Threshold = 99999999;
            unit.Min = -100000;
            unit.Max = 100000;
            unit.InUse = true;
            unit.ConvId = 254;
        }
    }
    // The link state and units are global, so they are reset after each test as well as before it;
    // otherwise a later suite could still see a linked instrument.
    void TearDown() override {
        LinkState::Get().Connected = false;
        LinkState::Get().OneUnit = 0;
        UnitManager::Reset();
        ResetDataModel(Workspace::get());
        ResetStats(Workspace::get());
    }
    // Limits low alarm 0, high alarm 50, low warning 8, high warning 40, all enabled.
    static void zones(int32_t enables = 0xF000) {
        ConfigManager::CfgSingle()[CfgS::LowAlarm] = 0;
        ConfigManager::CfgSingle()[CfgS::HighAlarm] = 50;
        ConfigManager::CfgSingle()[CfgS::LowWarning] = 8;
        ConfigManager::CfgSingle()[CfgS::HighWarning] = 40;
        // The default enable word turns on all four limits. zones(0) clears every enable bit, and
        // the zone test shows that each sample then counts as normal.
        ConfigManager::SetCfgBits(CfgS::AlarmEnables, enables);
    }
    // Copies a slot's six statistic texts, which the tests read as minimum, maximum, mean, range,
    // deviation and count. For example, 1, 2, 4 and 51 give 1, 51, 14.5, 50, 21.1 and " 4", where
    // 21.1 is the square root of 1781 / 4.
    static std::array<QString, 6> stats(uint8_t slot = 0) {
        std::array<QString, 6> s;
        for (int k = 0; k < 6; ++k) s[k] = Workspace::get().slot(slot).SelStats[k];
        return s;
    }
    // Histogram entry 0 is skipped, so the result lists bins 1 to 12 and compares directly with
    // binsWith.
    static std::vector<int32_t> bins(uint8_t slot = 0) {
        return std::vector<int32_t>(Workspace::get().slot(slot).Histogram.begin() + 1,
                                    Workspace::get().slot(slot).Histogram.end());
    }
    // Builds the twelve expected bins from 1-based pairs of bin and count, all others zero. For
    // example, binsWith({{6, 3}}) puts 3 in element 5.
    static std::vector<int32_t> binsWith(std::initializer_list<std::pair<int, int32_t>> filled) {
        std::vector<int32_t> b(12, 0);
        for (const auto& [bin, n] : filled) b[bin - 1] = n;
        return b;
    }
    // Asks ComputeSelectionStats for both the value statistics and the alarm zone counts.
    static constexpr uint8_t Both = StatValues | StatZones;
};

TEST_F(GridStatsTest, BlocksWithoutASampleShowNoValueAndKeepTheHistogram) {
    const struct {
        const char* name;
        std::vector<CellRec> line;
    } cases[] = {
        {"empty", {Empty(), Empty()}},
        {"struck", {V(4, MarkStruck), V(5, MarkStruck)}},
        {"scan", {S(1), S(2)}},
        {"parameter and marker", {P(TagDate, 3), M0(5), M1(2)}},
        {"hidden", {V(4, MarkHidden), V(9, MarkHidden)}},
    };
    zones();
    // Each case is one data line after a line start. The block covers its first three positions,
    // and no case has a countable sample there.
    for (const auto& c : cases) {
        std::vector<CellRec> stream{RS()};
        stream.insert(stream.end(), c.line.begin(), c.line.end());
        Fill(0, stream);
        // The bin and the zone count are preset so the test can tell what a sampleless block
        // rewrites: zone counts drop to 0 and texts become None, while the histogram keeps its 7.
        Workspace::get().slot(0).Histogram[3] = 7;
        Workspace::get().slot(0).AlarmStatsNum[0] = 5;
        ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 3, 1, Both, false);
        EXPECT_EQ(stats(), (std::array<QString, 6>{None, None, None, None, None, None})) << c.name;
        EXPECT_EQ(Workspace::get().slot(0).Histogram[3], 7) << c.name;
        EXPECT_EQ(Workspace::get().slot(0).AlarmStats[0], None) << c.name;
        EXPECT_EQ(Workspace::get().slot(0).AlarmStats[15], None) << c.name;
        EXPECT_EQ(Workspace::get().slot(0).AlarmStatsNum[0], 0.0f) << c.name;
        EXPECT_FALSE(Workspace::get().slot(0).MixedUnits) << c.name;
    }
}

// A single sample has zero range and deviation, and its count text carries a leading space. Asking
// for values alone leaves the alarm texts empty.
TEST_F(GridStatsTest, OneSample) {
    Fill(0, {RS(), V(12.5f)});
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 1, 1, StatValues, false);
    EXPECT_EQ(stats(), (std::array<QString, 6>{"12.5", "12.5", "12.5", "0", "0", " 1"}));
    EXPECT_EQ(Workspace::get().slot(0).SelUnit, 0);
    EXPECT_EQ(Workspace::get().slot(0).AlarmStats[0], QString()) << "zones were not asked for";
}

TEST_F(GridStatsTest, MixedUnitsAndTheLinkedInstrumentsUnit) {
    zones();
    // Here the third argument of V is the reading's unit. Readings in units 1 and 2 make the block
    // mixed, so every statistic and zone text shows the mixed-units text, and the sample total in
    // zone index 6 stays 0.
    Fill(0, {RS(), V(1, 0, 1), V(2, 0, 2), V(3, 0, 1)});
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 3, 1, Both, false);
    EXPECT_TRUE(Workspace::get().slot(0).MixedUnits);
    EXPECT_FALSE(Workspace::get().slot(0).NotInstrumentUnit) << "two units";
    EXPECT_EQ(Workspace::get().slot(0).SelUnit, MixedUnit);
    EXPECT_EQ(stats(), (std::array<QString, 6>{Mixed, Mixed, Mixed, Mixed, Mixed, Mixed}));
    EXPECT_EQ(Workspace::get().slot(0).AlarmStats[6], Mixed);
    EXPECT_EQ(Workspace::get().slot(0).AlarmStats[12], Mixed);
    EXPECT_EQ(Workspace::get().slot(0).AlarmStatsNum[6], 0.0f);

    // One unit, not the instrument's: mixed only while linked and the display unit converts.
    Fill(0, {RS(), V(1, 0, 1), V(3, 0, 1)});
    // The instrument reports unit 2 and the display unit is 2, while both readings are in unit 1.
    // With ConvId still 254 the block is not mixed and counts both samples.
    LinkState::Get().OneUnit = 2;
    LinkState::Get().Connected = true;
    UnitManager::CurUnit() = 2;
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 2, 1, StatValues, false);
    EXPECT_FALSE(Workspace::get().slot(0).MixedUnits) << "the display unit takes part in no conversion";
    EXPECT_EQ(Workspace::get().slot(0).SelStats[5], " 2");
    // Giving unit 2 a conversion makes the same block mixed, sets NotInstrumentUnit and records
    // the instrument's unit in SelFigures.
    UnitManager::Units()[2].ConvId = 3;
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 2, 1, StatValues, false);
    EXPECT_TRUE(Workspace::get().slot(0).MixedUnits);
    EXPECT_TRUE(Workspace::get().slot(0).NotInstrumentUnit) << "one unit, not the instrument's";
    EXPECT_TRUE(Workspace::get().slot(0).SelFigures.notInstrumentUnit);
    EXPECT_EQ(Workspace::get().slot(0).SelFigures.instrumentUnit, 2);
    EXPECT_EQ(Workspace::get().slot(0).SelStats[0], Mixed);
    // The instrument's unit and another: readings in two units.
    Fill(0, {RS(), V(1, 0, 1), V(3, 0, 2)});
    // Readings in units 1 and 2 are mixed whatever the instrument reports. NotInstrumentUnit stays
    // false because more than one unit is present.
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 2, 1, StatValues, false);
    EXPECT_TRUE(Workspace::get().slot(0).MixedUnits);
    EXPECT_FALSE(Workspace::get().slot(0).NotInstrumentUnit);
    Fill(0, {RS(), V(1, 0, 1), V(3, 0, 1)});
    // Unlinked, a block in one unit is not mixed. Once relinked with the instrument reporting unit
    // 1, the readings match it and SelUnit is 1.
    LinkState::Get().Connected = false;
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 2, 1, StatValues, false);
    EXPECT_FALSE(Workspace::get().slot(0).MixedUnits) << "no instrument linked";
    LinkState::Get().Connected = true;
    LinkState::Get().OneUnit = 1;
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 2, 1, StatValues, false);
    EXPECT_FALSE(Workspace::get().slot(0).MixedUnits);
    EXPECT_EQ(Workspace::get().slot(0).SelUnit, 1);
    EXPECT_EQ(Workspace::get().slot(0).SelStats[5], " 2");
}

TEST_F(GridStatsTest, ABlocksUnitStaysWithItsFileAndGoesWithIt) {
    FileSlot& first = Workspace::get().slot(0);
    FileSlot& second = Workspace::get().slot(1);
    Fill(0, {RS(), V(1, 0, 1), V(2, 0, 2)});
    Fill(1, {RS(), V(1, 0, 1), V(2, 0, 1)});
    // Unit results are kept per slot: the mixed block in the first file leaves the second file's
    // block in unit 1. FreeSlot returns MixedUnits and SelUnit to false and 0.
    ComputeSelectionStats(first, 1, 1, 2, 1, StatValues, false);
    ComputeSelectionStats(second, 1, 1, 2, 1, StatValues, false);
    EXPECT_TRUE(first.MixedUnits);
    EXPECT_EQ(first.SelUnit, MixedUnit);
    EXPECT_FALSE(second.MixedUnits) << "another file's block";
    EXPECT_EQ(second.SelUnit, 1);
    FreeSlot(first);
    EXPECT_FALSE(first.MixedUnits) << "a closed file leaves nothing in its slot";
    EXPECT_EQ(first.SelUnit, 0);
}

TEST_F(GridStatsTest, HistogramBins) {
    const struct {
        const char* name;
        std::vector<CellRec> line;
        std::vector<int32_t> bins;
    } cases[] = {
        {"0, 12, 24: two wide", {V(0), V(12), V(24)}, binsWith({{1, 1}, {6, 1}, {12, 1}})},
        {"a span under 3.6 spreads over the bins",
         {V(0), V(0.5f), V(1), V(1.5f), V(2)},
         binsWith({{1, 1}, {3, 1}, {6, 1}, {9, 1}, {12, 1}})},
        {"equal samples in the middle", {V(5), V(5), V(5)}, binsWith({{6, 3}})},
    };
    // Each case is one data line, and the block spans all its cells. Equal samples land in bin 6,
    // and the ends of a span land in bins 1 and 12.
    for (const auto& c : cases) {
        std::vector<CellRec> stream{RS()};
        stream.insert(stream.end(), c.line.begin(), c.line.end());
        Fill(0, stream);
        ComputeSelectionStats(Workspace::get().slot(0), 1, 1, static_cast<int32_t>(c.line.size()), 1,
                              StatValues, false);
        EXPECT_EQ(bins(), c.bins) << c.name;
    }
}

TEST_F(GridStatsTest, ZonesTakeTheFirstMatchAndThresholdsBelongToTheirZone) {
    // low alarm 0, high alarm 50, low warning 8, high warning 40
    Fill(0, {RS(), V(0), V(50), V(8), V(40), V(20), V(-3), V(60)});
    zones();
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 7, 1, StatZones, false);
    // Expected counts per zone index for the samples 0, 50, 8, 40, 20, -3 and 60. Index 0 holds
    // the one normal sample and index 6 the total of seven.
    const std::array<float, 7> all = {1, 2, 3, 2, 2, 4, 7};
    for (int k = 0; k <= 6; ++k) EXPECT_EQ(Workspace::get().slot(0).AlarmStatsNum[k], all[k]) << k;
    EXPECT_EQ(Workspace::get().slot(0).AlarmStats[5], "4");
    EXPECT_EQ(Workspace::get().slot(0).SelStats[0], QString()) << "values were not asked for";

    // Limits that overlap: a value at or below the low alarm and at or above the high one is low.
    ConfigManager::CfgSingle()[CfgS::HighAlarm] = -10;
    // The block is now just the first sample, 0, which is at or below the low alarm 0 and at or
    // above the new high alarm -10. It is counted once, in index 4 and not in index 3.
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 1, 1, StatZones, false);
    EXPECT_EQ(Workspace::get().slot(0).AlarmStatsNum[4], 1.0f);
    EXPECT_EQ(Workspace::get().slot(0).AlarmStatsNum[3], 0.0f);

    zones(0);
    // With every sample normal, the percentage texts in indexes 10 and 11 read 100 and 0.
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 7, 1, StatZones, false);
    EXPECT_EQ(Workspace::get().slot(0).AlarmStatsNum[0], 7.0f) << "no enable bit: every sample is normal";
    EXPECT_EQ(Workspace::get().slot(0).AlarmStats[10], "100");
    EXPECT_EQ(Workspace::get().slot(0).AlarmStats[11], "0");
}

TEST_F(GridStatsTest, PercentagesRoundToTwoDecimals) {
    Fill(0, {RS(), V(20), V(45), V(60)});
    zones();
    // For samples 20, 45 and 60 the percentage texts keep two decimals: one sample of three prints
    // 33.33 and two print 66.67. Index 6 holds the sample count, 3.
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 3, 1, StatZones, false);
    EXPECT_EQ(Workspace::get().slot(0).AlarmStats[10], "33.33");
    EXPECT_FLOAT_EQ(Workspace::get().slot(0).AlarmStatsNum[10], 33.33f);
    EXPECT_EQ(Workspace::get().slot(0).AlarmStats[15], "33.33");
    EXPECT_EQ(Workspace::get().slot(0).AlarmStats[12], "66.67");
    EXPECT_EQ(Workspace::get().slot(0).AlarmStats[6], "3");
    EXPECT_EQ(Workspace::get().slot(0).AlarmStatsNum[7], 0.0f);
}

TEST_F(GridStatsTest, CornersInAnyOrderAndTheRotatedLayoutGiveTheSameBlock) {
    Fill(0, {RS(), V(1), V(2), V(3), RS(), V(4), V(51), V(6), RS(), V(7), V(8), V(9)});
    zones();
    // The block covers positions 1 and 2 of the first two data lines, values 1, 2, 4 and 51. Its
    // mean is 58 / 4 = 14.5 and its range 51 - 1 = 50.
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 2, 2, Both, false);
    const auto down = stats();
    EXPECT_EQ(down, (std::array<QString, 6>{"1", "51", "14.5", "50", "21.1", " 4"}));
    const auto downZones = Workspace::get().slot(0).AlarmStatsNum;
    // Giving the corners in another order must pick the same four cells, so the statistics and
    // zone counts must match the first call.
    ComputeSelectionStats(Workspace::get().slot(0), 2, 2, 1, 1, Both, false);
    EXPECT_EQ(stats(), down) << "upward";
    ComputeSelectionStats(Workspace::get().slot(0), 1, 2, 2, 1, Both, false);
    EXPECT_EQ(stats(), down) << "leftward";
    EXPECT_EQ(Workspace::get().slot(0).AlarmStatsNum, downZones);

    // Rotated: data lines are grid rows, so the same cells are rows 1..2 by columns 1..2 swapped.
    Workspace::get().slot(0).CellMap = MapCells(Workspace::get().slot(0), true);
    ComputeSelectionStats(Workspace::get().slot(0), 2, 2, 1, 1, Both, true);
    EXPECT_EQ(stats(), down) << "rotated";
}

TEST_F(GridStatsTest, TheCurrentCellIsLeftAsItWas) {
    Fill(0, {RS(), V(1), V(2)});
    // ComputeSelectionStats must put the workspace's current cell back, so the value 77 is
    // expected unchanged afterwards.
    Workspace::get().CurCell = V(77);
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 2, 1, StatValues, false);
    EXPECT_EQ(Workspace::get().CurCell.Value, 77.0f);
}

TEST_F(GridStatsTest, AScanCellAlone) {
    // The second cell of the first line is a scan item. Scans holds a run of one point, 100,
    // closed by ScanEnd, then a run of four points, 10 to 40, closed the same way.
    Fill(0, {RS(), V(3), Rec(ItemScan, 1, 0, 2)});
    Workspace::get().slot(0).Scans[0] = 100;
    Workspace::get().slot(0).Scans[1] = ScanEnd;
    const float points[] = {10, 20, 30, 40};
    for (int i = 0; i < 4; ++i) Workspace::get().slot(0).Scans[2 + i] = points[i];
    Workspace::get().slot(0).Scans[6] = ScanEnd;
    // Column 1, row 2 is the scan cell. Its statistics come from the four points alone: mean 25,
    // range 30, and deviation the square root of 500 / 4, about 11.2. ComputeScanStats leaves
    // CurCell carrying the scan flag.
    Workspace::get().CurCol = 1;
    Workspace::get().CurRow = 2;
    EXPECT_TRUE(ComputeScanStats(Workspace::get().slot(0), StatValues));
    EXPECT_EQ(stats(), (std::array<QString, 6>{"10", "40", "25", "30", "11.2", " 4"}));
    EXPECT_EQ(Workspace::get().CurCell.Flags, ItemScan);

    ResetStats(Workspace::get());
    // Row 1 holds a plain value, so ComputeScanStats returns false and writes no statistics.
    Workspace::get().CurRow = 1;
    EXPECT_FALSE(ComputeScanStats(Workspace::get().slot(0), StatValues));
    EXPECT_EQ(Workspace::get().slot(0).SelStats[0], QString()) << "nothing computed for a value cell";
}

TEST_F(GridStatsTest, ManyEqualSamplesKeepTheirMeanAndNoDeviation) {
    std::vector<CellRec> stream;
    // 160 lines of 250 equal samples give 40,000, more than a 16-bit count can hold. The expected
    // texts require a mean of 1000.1 and a deviation of 0 after all of them, with the one bin
    // holding the full count.
    for (int line = 0; line < 160; ++line) {
        stream.push_back(RS());
        for (int p = 0; p < 250; ++p) stream.push_back(V(1000.1f));
    }
    Fill(0, stream);
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, 250, 160, StatValues, false);
    EXPECT_EQ(stats(), (std::array<QString, 6>{"1000.1", "1000.1", "1000.1", "0", "0", " 40000"}));
    EXPECT_EQ(Workspace::get().slot(0).Histogram[6], 40000) << "a bin holds more than 32,767 samples";
}

TEST_F(GridStatsTest, AFileReadFromDiskWithAShortLastLineCountsNoPhantomValue) {
    // The second line holds one value where the first holds three. The file is then written to a
    // temporary folder and read back.
    Fill(0, {RS(), V(5), V(6), V(7), RS(), V(8)});
    Workspace::get().slot(0).FileInfo.Name = QStringLiteral("SHORT");
    QTemporaryDir folder;
    ASSERT_TRUE(WriteDataFile(Workspace::get().slot(0), folder.path(), QStringLiteral("SHORT.wxx")).ok);
    // File info is cleared and the slot freed, so everything the statistics use comes from the
    // read.
    Workspace::get().slot(0).FileInfo = FileInfoRec();
    FreeSlot(Workspace::get().slot(0));
    ASSERT_TRUE(ReadDataFile(Workspace::get().slot(0), folder.path(), QStringLiteral("SHORT.wxx")).ok);
    // The block spans the longest line by the line count, six positions, of which only four hold
    // values. The count is therefore 4 and the mean (5+6+7+8)/4 = 6.5.
    ComputeSelectionStats(Workspace::get().slot(0), 1, 1, Workspace::get().slot(0).FileInfo.MaxLineLen,
                          Workspace::get().slot(0).FileInfo.LineCount, StatValues, false);
    EXPECT_EQ(stats(), (std::array<QString, 6>{"5", "8", "6.5", "3", "1.1", " 4"}));
}

TEST_F(GridStatsTest, HistogramAxisAndNormalCurve) {
    std::array<int32_t, 13> b{};
    // With every bin empty, the axis maximum is 0 and the curve is zero.
    EXPECT_EQ(HistogramAxisMax(b), 0);
    EXPECT_EQ(NormalCurve(b, 0, 1)[6], 0.0);
    b[6] = 10;
    b[7] = 30;
    // With the highest bin at 30, the axis tops at 33.
    EXPECT_EQ(HistogramAxisMax(b), 33);
    // For sigma 1 the expected curve scales the bins' total, 40, by exp(-d*d/2) / 2.5066, where d
    // is the distance in bins from the peak. Mu 0 puts the peak on bin 6, and the curve is
    // symmetric about it.
    const auto curve = NormalCurve(b, 0, 1);
    EXPECT_NEAR(curve[6], 40 / 2.5066, 1e-9) << "the peak on bin 6 for mu 0";
    EXPECT_NEAR(curve[7], 40 * std::exp(-0.5) / 2.5066, 1e-9);
    EXPECT_NEAR(curve[5], curve[7], 1e-12);
    EXPECT_NEAR(NormalCurve(b, 1, 1)[7], curve[6], 1e-12) << "mu moves the peak by bins";
    // A sigma of zero or below gives no curve.
    EXPECT_EQ(NormalCurve(b, 0, 0)[6], 0.0) << "no sigma: no curve";
    EXPECT_EQ(NormalCurve(b, 0, -1)[6], 0.0);
}

} // namespace
