// The default word from the settings and the instrument, and a new graph's style and check marks.
#include "core/ConfigManager.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "graphs/GraphShared.h"
#include "link/DevScript.h"

#include <gtest/gtest.h>

namespace {

using namespace GraphShared;

// One row of the default-style table: the linked instrument's word or none, the seven settings,
// and the word GetDefaultGraphStyle must return.
struct DefaultCase {
    const char* name;
    std::optional<int32_t> instrument; // the linked instrument's graph word; none: no link
    std::array<int16_t, 7> settings;   // CfgI::RangeChartKind .. PlotDirection
    int32_t expected;
};

// Range types 2, 3 and 4 put 0x400, 0x800 and 0xC00 into the word, and scan types 2, 3 and 4 put
// 0x4, 0x8 and 0xC. A setting of 0 follows the instrument. Every unlisted value acts like the
// clearing value: range type 7 with instrument 0x800 gives 0x60, and orientation 3 with 0x8000
// gives 0x60.
TEST(GraphDefaultStyle, FromTheSettingsAndTheInstrument) {
    const DefaultCase cases[] = {
        {"no instrument, all as the instrument says", {}, {0, 0, 0, 0, 0, 0, 0}, 0x60},
        {"instrument 2C60, all as it says", 0x2C60, {0, 0, 0, 0, 0, 0, 0}, 0x2C00},
        {"instrument C80C: bars, spare bit, by lines, stair scan", 0xC80C, {0, 0, 0, 0, 0, 0, 0}, 0xC86C},
        {"range type 1 line", {}, {1, 0, 0, 0, 0, 0, 0}, 0x60},
        {"range type 2 area", {}, {2, 0, 0, 0, 0, 0, 0}, 0x460},
        {"range type 3 bars", {}, {3, 0, 0, 0, 0, 0, 0}, 0x860},
        {"range type 4 stair area", {}, {4, 0, 0, 0, 0, 0, 0}, 0xC60},
        {"range type 7 unlisted: line", 0x800, {7, 0, 0, 0, 0, 0, 0}, 0x60},
        {"scan type 1 line", {}, {0, 1, 0, 0, 0, 0, 0}, 0x60},
        {"scan type 2 area", {}, {0, 2, 0, 0, 0, 0, 0}, 0x64},
        {"scan type 3 bars", {}, {0, 3, 0, 0, 0, 0, 0}, 0x68},
        {"scan type 4 stair area", {}, {0, 4, 0, 0, 0, 0, 0}, 0x6C},
        {"scan type 9 unlisted: line", 0x8, {0, 9, 0, 0, 0, 0, 0}, 0x60},
        {"range value axis 1 not inverted", 0x2000, {0, 0, 1, 0, 0, 0, 0}, 0x60},
        {"range value axis 2 inverted", {}, {0, 0, 2, 0, 0, 0, 0}, 0x2060},
        {"range value axis 5 unlisted", 0x2000, {0, 0, 5, 0, 0, 0, 0}, 0x60},
        {"scan value axis 1 not inverted", {}, {0, 0, 0, 1, 0, 0, 0}, 0x40},
        {"scan value axis 2 inverted", {}, {0, 0, 0, 2, 0, 0, 0}, 0x60},
        {"scan value axis 5 unlisted", {}, {0, 0, 0, 5, 0, 0, 0}, 0x40},
        {"spare bit 0 follows the instrument", 0x4000, {0, 0, 0, 0, 0, 0, 0}, 0x4060},
        {"spare bit 1 clear", 0x4000, {0, 0, 0, 0, 1, 0, 0}, 0x60},
        {"spare bit 2 set", {}, {0, 0, 0, 0, 2, 0, 0}, 0x4060},
        {"spare bit 6 unlisted", 0x4000, {0, 0, 0, 0, 6, 0, 0}, 0x60},
        {"scan label axis 1 not inverted", {}, {0, 0, 0, 0, 0, 1, 0}, 0x20},
        {"scan label axis 2 inverted", 0x40, {0, 0, 0, 0, 0, 2, 0}, 0x60},
        {"scan label axis 6 unlisted", {}, {0, 0, 0, 0, 0, 6, 0}, 0x20},
        {"orientation 0 follows the instrument", 0x8000, {0, 0, 0, 0, 0, 0, 0}, 0x8060},
        {"orientation 1 by data lines", {}, {0, 0, 0, 0, 0, 0, 1}, 0x8060},
        {"orientation 2 by positions", 0x8000, {0, 0, 0, 0, 0, 0, 2}, 0x60},
        {"orientation 3 unlisted", 0x8000, {0, 0, 0, 0, 0, 0, 3}, 0x60},
    };
    // Every row rewrites the link flag, the instrument word and all seven settings, because these
    // live in shared singletons and would otherwise keep the previous row's values.
    for (const DefaultCase& c : cases) {
        LinkState::Get().Connected = c.instrument.has_value();
        DevTables::Get().DevVar[DevGroup::Data][DataTag::GraphBits].Value = c.instrument.value_or(0);
        // The settings go to consecutive indices from CfgI::RangeChartKind in this order: range
        // type, scan type, range value axis, scan value axis, spare bit, scan label axis,
        // orientation.
        for (int k = 0; k < 7; ++k) ConfigManager::CfgInt()[CfgI::RangeChartKind + k] = c.settings[k];
        // With all settings 0, the 0x20 and 0x40 bits come out opposite to the instrument's, while
        // other bits pass through. For example, 0xC80C lacks both and gives 0xC86C, and 0x2C60 has
        // both and gives 0x2C00.
        EXPECT_EQ(GetDefaultGraphStyle(), c.expected) << c.name;
    }
}

// Linked, 0x2C60 would give 0x2C00; unlinked, the result is the 0x60 of no instrument, so the word
// is not read.
TEST(GraphDefaultStyle, AnUnlinkedInstrumentsWordIsNotRead) {
    LinkState::Get().Connected = false;
    DevTables::Get().DevVar[DevGroup::Data][DataTag::GraphBits].Value = int32_t{0x2C60};
    for (int k = 10; k <= 16; ++k) ConfigManager::CfgInt()[k] = 0;
    EXPECT_EQ(GetDefaultGraphStyle(), 0x60);
}

// One row for ShowGraphMenuChecks: the graph kind of slot 1, the style bits saved for that kind,
// the word passed in, and the Style, marks and chart-kind setting expected afterwards.
struct ChecksCase {
    const char* name;
    bool scan;
    int32_t savedLook; // CfgS::RangeStyle or ScanStyle
    int32_t word;
    int32_t style;
    const char* checked; // the type check marks set: L line, B bars, A area, S stair area; X, Y flips
    int16_t typeSetting; // CfgI::RangeChartKind or ScanChartKind afterwards
};

// Marks are listed in the fixed order L, B, A, S, X, Y, so each expected string follows that
// order; no marks give an empty string.
std::string Checked(uint8_t slot) {
    const GraphMenuChecksRec& m = Workspace::get().slot(slot).GraphMenuChecks;
    std::string s;
    if (m.TypeLine) s += 'L';
    if (m.TypeBars) s += 'B';
    if (m.TypeArea) s += 'A';
    if (m.TypeStairArea) s += 'S';
    if (m.FlipX) s += 'X';
    if (m.FlipY) s += 'Y';
    return s;
}

// From the rows, word 0 gives Style 0x1000, 0x400 gives 0x400, 0x800 or 0x1400 give 0x2000, and
// 0xC00 gives 0x200; the kind setting becomes 1, 2, 3 or 4 to match. A range word 0x2000 adds
// 0x4000 (LY), and a scan word 0x60 adds 0x4000 and 0x8000 (LXY). A saved 0x40000 and 0x2000
// survive beside the new line bit, while a word without 0x8000 clears a saved 0x8.
TEST(GraphStyleChecks, StyleFromTheSavedLookAndTheWord) {
    const ChecksCase cases[] = {
        {"range stair area", false, 0, 0xC00, 0x200, "S", 4},
        {"range line", false, 0, 0, 0x1000, "L", 1},
        {"range area", false, 0, 0x400, 0x400, "A", 2},
        {"range bars", false, 0, 0x800, 0x2000, "B", 3},
        {"range code 1400 gives bars", false, 0, 0x1400, 0x2000, "B", 3},
        {"range value axis inverted by 2000", false, 0, 0x2000, 0x5000, "LY", 1},
        {"range label axis never inverted", false, 0x8000 | 0x4000, 0x4000 | 0x40 | 0x20, 0x1000, "L", 1},
        {"saved bars with a line word keep both", false, 0x2000 | 0x40000, 0, 0x43000, "L", 1},
        {"by data lines", false, 0, 0x8000, 0x1008, "L", 1},
        {"saved by-lines bit cleared by the word", false, 0x8, 0, 0x1000, "L", 1},
        {"scan line with both flips", true, 0, 0x60, 0xD000, "LXY", 1},
        {"scan stair area", true, 0, 0xC, 0x200, "S", 4},
        {"scan code 10 gives bars", true, 0, 0x10, 0x2000, "B", 3},
        {"scan by-lines bit also set", true, 0x10000, 0x8000 | 0x4, 0x10408, "A", 2},
    };
    for (const ChecksCase& c : cases) {
        Workspace::get().slot(1).GraphInfo.IsScan = c.scan;
        ConfigManager::SetCfgBits(c.scan ? CfgS::ScanStyle : CfgS::RangeStyle, c.savedLook);
        // Both kind settings start at 0 so the last check proves the call wrote only its own
        // kind's setting.
        ConfigManager::CfgInt()[CfgI::RangeChartKind] = ConfigManager::CfgInt()[CfgI::ScanChartKind] = 0;
        // Every mark starts set, so a mark missing from the expected string proves the call
        // cleared it.
        Workspace::get().slot(1).GraphMenuChecks = {true, true, true, true, true, true};
        ShowGraphMenuChecks(Workspace::get().slot(1), c.word);
        EXPECT_EQ(Workspace::get().slot(1).GraphInfo.Style, c.style) << c.name;
        EXPECT_EQ(Checked(1), c.checked) << c.name;
        EXPECT_EQ(ConfigManager::CfgInt()[c.scan ? CfgI::ScanChartKind : CfgI::RangeChartKind], c.typeSetting)
            << c.name;
        EXPECT_EQ(ConfigManager::CfgInt()[c.scan ? CfgI::RangeChartKind : CfgI::ScanChartKind], 0) << c.name;
    }
}

TEST(GraphStyleChecks, TheStairAreaSettingCarriesToTheNextRangeGraph) {
    // Link, settings and saved range style are reset because earlier tests leave their values in
    // the shared singletons.
    LinkState::Get().Connected = false;
    for (int k = 10; k <= 16; ++k) ConfigManager::CfgInt()[k] = 0;
    ConfigManager::SetCfgBits(CfgS::RangeStyle, 0);
    ShowGraphMenuChecks(Workspace::get().slot(0), 0xC00);
    ASSERT_EQ(ConfigManager::CfgInt()[CfgI::RangeChartKind], 4);
    // RangeChartKind 4, written by the first call, makes the default word the stair-area one
    // (0xC60 in the table), which the second call turns into Style 0x200 again.
    ShowGraphMenuChecks(Workspace::get().slot(2), GetDefaultGraphStyle());
    EXPECT_EQ(Workspace::get().slot(2).GraphInfo.Style, 0x200);
    EXPECT_TRUE(Workspace::get().slot(2).GraphMenuChecks.TypeStairArea);
}

TEST(GraphStyleChecks, OrientationSettingGivesEveryNewGraphTheByLinesBit) {
    LinkState::Get().Connected = false;
    for (int k = 10; k <= 16; ++k) ConfigManager::CfgInt()[k] = 0;
    // Orientation 1 makes the default word carry 0x8000 (0x8060 in the table), which the call maps
    // to StyleBit::ByLines for both graph kinds.
    ConfigManager::CfgInt()[CfgI::PlotDirection] = 1;
    for (bool scan : {false, true}) {
        Workspace::get().slot(0).GraphInfo.IsScan = scan;
        ShowGraphMenuChecks(Workspace::get().slot(0), GetDefaultGraphStyle());
        EXPECT_TRUE(Workspace::get().slot(0).GraphInfo.Style & StyleBit::ByLines) << scan;
    }
}

} // namespace
