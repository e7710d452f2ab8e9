// What the object page shows and what its edits write, without the page: the colour entries by exact
// value, the item checks of each information mode, the typed page offset and the font sizes.
#include "core/LanguageManager.h"
#include "mainwindow/ResetAll.h"
#include "reports/PropertyPanel.h"

#include <gtest/gtest.h>

using namespace PropertyPanel;
using namespace ReportShared;

namespace {

// Each test starts from a full reset, with the language texts replaced so that every expected
// caption names the text index it came from.
class PropertyPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // Text n becomes "Tn" for n from 0 to 1000, so an expected "T268" means the entry was
        // taken from language text 268 and no test depends on a loaded language.
        for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
    }
};

TEST_F(PropertyPanelTest, ColourEntriesByExactValue) {
    const struct {
        BackList list;
        int32_t value;
        int entry;
    } cases[] = {
        {BackList::Colors, 0, 1},
        {BackList::Colors, 0xFFFFFF, 2},
        {BackList::Colors, 0x808080, 3},
        {BackList::Colors, 0x808081, 4}, // one bit from grey: the other colour
        {BackList::Colors, -1, 4},
        {BackList::WithTransparent, -1, 1},
        {BackList::WithTransparent, 0, 2},
        {BackList::WithTransparent, 0x808080, 4},
        {BackList::WithTransparent, 0x808000, 5},
        {BackList::Thickness, 3, 3},
        {BackList::Thickness, 7, 7},
        {BackList::Thickness, 0, 0},
        {BackList::Thickness, 8, 0},
    };
    // The plain colour list and the fore-colour lookup must give the same entry for the same
    // value. Values that match no entry fall to the last one: in the plain list both 0x808081 and
    // -1 give entry 4. In the thickness list, 0 and 8 lie outside 1 to 7 and give entry 0.
    for (const auto& c : cases) {
        EXPECT_EQ(BackEntry(c.list, c.value), c.entry) << c.value;
        if (c.list == BackList::Colors) {
            EXPECT_EQ(ForeEntry(c.value), c.entry) << c.value;
        }
    }
    // Entry back to value: entry 1 of the list with transparency is -1, and entry 5 has no value
    // at all. nullopt tells the caller to ask the user instead.
    EXPECT_EQ(BackColorOf(BackList::WithTransparent, 1), -1);
    EXPECT_EQ(BackColorOf(BackList::WithTransparent, 4), 0x808080);
    EXPECT_EQ(BackColorOf(BackList::WithTransparent, 5), std::nullopt) << "the colour dialog";
    EXPECT_EQ(ForeColorOf(2), 0xFFFFFF);
    EXPECT_EQ(ForeColorOf(4), std::nullopt);
    EXPECT_EQ(CircleColor(-1), 0xFFFFFF) << "transparent shows white";
    // The transparency list's texts come in entry order, with text 268 as entry 1. The thickness
    // list has seven texts, one for each entry from 1 to 7.
    EXPECT_EQ(BackListTexts(BackList::WithTransparent),
              (QStringList{"T268", "T265", "T266", "T267", "T269"}));
    EXPECT_EQ(BackListTexts(BackList::Thickness).size(), 7);
    EXPECT_EQ(BackListOf(KindLineY), BackList::Thickness);
    EXPECT_EQ(BackListOf(KindInfo), BackList::WithTransparent);
    EXPECT_EQ(BackListOf(KindGraph), BackList::Colors);
}

TEST_F(PropertyPanelTest, ItemChecksOfEachMode) {
    // Six history labels, where an empty label stands for an item with no history. Mode 9 must
    // show exactly the non-empty ones as captions.
    const std::array<QString, 6> history = {"Range", "", "Filter", "Probe", "", "Unit"};
    const QString none;
    const struct {
        int mode;
        std::array<QString, 6> captions; // empty: hidden
    } cases[] = {
        {1, {"1,2...", "1/Tot,2/Tot...", "I,II...", "T314", "T315", none}},
        {2, {"T316", "T317", "T318", "T319", "T320", "T321"}},
        // Check 0 is the low alarm (item bit 0), check 1 the high alarm.
        {3, {"T32", "T33", "T35", "T34", none, none}},
        {4, {"T186", "T184", "T185", "T187", "T83", "N"}},
        {5, {"T195", "T196", "T322", "T323", "T324", "T325"}},
        {6, {"T195", "T196", "T322", "T323", "T324", none}},
        {7, {"T326", "T327", "T328", "T329", "T330", none}},
        {8, {"T342", "T343", "T344", "T345", none, none}},
        {9, {"Range", none, "Filter", "Probe", none, "Unit"}},
    };
    for (const auto& c : cases) {
        // Arguments are the mode, the block's flags and the history labels. With flags 0, every
        // case checks captions and visibility only.
        const InfoChecks checks = ChecksForMode(c.mode, 0, history);
        EXPECT_TRUE(checks.known);
        for (size_t k = 0; k < 6; ++k) {
            EXPECT_EQ(checks.shown[k], !c.captions[k].isEmpty()) << c.mode << " check " << k;
            if (checks.shown[k]) {
                EXPECT_EQ(checks.captions[k], c.captions[k]) << c.mode << " check " << k;
            }
        }
        // Only mode 1 carries the page box and a fourth tick value. Every other known mode leaves
        // fourthTick empty.
        EXPECT_EQ(checks.pageBox, c.mode == 1) << c.mode;
        EXPECT_EQ(checks.fourthTick.has_value(), c.mode == 1) << c.mode;
    }
    // The offset check is ticked while the block's flag 0x10 is clear.
    EXPECT_EQ(ChecksForMode(1, 0, history).fourthTick, true);
    // FlagGridHeaders sets the bit that clears this tick.
    EXPECT_EQ(ChecksForMode(1, FlagGridHeaders, history).fourthTick, false);
    // No history built: no item to offer.
    const InfoChecks empty = ChecksForMode(9, 0, {});
    for (bool shown : empty.shown) EXPECT_FALSE(shown);
    // Modes outside 1 to 9 come back unknown and with all six checks shown.
    for (int mode : {0, 10, 255}) {
        const InfoChecks unknown = ChecksForMode(mode, 0, history);
        EXPECT_FALSE(unknown.known) << mode;
        for (bool shown : unknown.shown) EXPECT_TRUE(shown);
    }
}

TEST_F(PropertyPanelTest, TypedPageOffset) {
    const struct {
        const char* text;
        std::optional<QString> cut;
        std::optional<int16_t> value;
    } cases[] = {
        {"12", {}, 12},   {"2.5", {}, 2}, // halves to even
        {"3.5", {}, 4},   {" -7", {}, -7},    {"4x", {}, 4},
        {"abc", {}, 0},   {"", {}, 0},        {"12345", QStringLiteral("1234"), {}},
        {"9e99", {}, {}}, // does not fit 16 bits
        {"1e5", {}, {}},  {"3e4", {}, 30000},
    };
    for (const auto& c : cases) {
        // cut is set only when the text must be shortened: "12345" becomes "1234" and then yields
        // no value. Otherwise the leading number is read and rounded half to even ("3.5" gives 4).
        // No number at all gives 0. A result outside 16 bits ("1e5") gives nullopt, while "3e4"
        // fits as 30000.
        const OffsetTyped typed = PageOffsetTyped(QString::fromLatin1(c.text));
        EXPECT_EQ(typed.cut, c.cut) << c.text;
        EXPECT_EQ(typed.value, c.value) << c.text;
    }
}

TEST_F(PropertyPanelTest, FontSizesAndBits) {
    // Half sizes round to even: 10.5 gives 10 and 11.5 gives 12. The text form keeps the fraction
    // behind a leading blank.
    EXPECT_EQ(FontSizeOf(10.5), 10);
    EXPECT_EQ(FontSizeOf(11.5), 12);
    EXPECT_EQ(FontSizeText(10.5), QStringLiteral(" 10.5"));
    EXPECT_EQ(FontSizeText(12), QStringLiteral(" 12"));
    // Check k sets bit k, so checks 0, 2 and 5 give 1 + 4 + 32 = 0x25.
    EXPECT_EQ(ItemsFromChecks({true, false, true, false, false, true}), 0x25);
    // WithBit changes only the named bit: clearing 0x40 from 0x8041 leaves 0x8001.
    EXPECT_EQ(WithBit(0x8041, 0x40, false), 0x8001);
    EXPECT_EQ(WithBit(0x1, 0x8000, true), 0x8001);
    EXPECT_EQ(PictureFileLine(QStringLiteral("logo.png")), QStringLiteral(" T0: logo.png"));
}

TEST_F(PropertyPanelTest, WhatEachKindShows) {
    // ViewOf gives, for each kind, the language index of each control's caption. Hidden, Untitled
    // and Untouched mark controls that are hidden, left without a title, or left for another step
    // to set.
    const KindView text = ViewOf(KindText);
    EXPECT_EQ(text.checks, (std::array<int, 6>{256, 257, 258, 259, Hidden, Hidden}));
    EXPECT_TRUE(text.text && text.font && text.items);
    const KindView line = ViewOf(KindLineX);
    EXPECT_EQ(line.fore, 274);
    EXPECT_EQ(line.back, 275);
    EXPECT_FALSE(line.backCircle || line.border || line.items);
    EXPECT_EQ(ViewOf(KindGrid).stacked, 346);
    EXPECT_EQ(ViewOf(KindGraph).checks, (std::array<int, 6>{283, 284, 285, 286, 287, 288}));
    EXPECT_EQ(ViewOf(KindImage).heading, Untitled);
    EXPECT_EQ(ViewOf(KindInfo).checks[0], Untouched) << "set by the block's mode";
    EXPECT_EQ(ViewOf(5).border, 0);
}

} // namespace
