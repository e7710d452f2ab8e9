/*
 * Checks the small conversions of General and MathScript against fixed tables of inputs and
 * expected results: hex and BCD bytes, dates packed into one integer and their texts, version and
 * Roman numeral texts, rounding, file names and texts picked by a code. Tests that change shared
 * state (the link's Sets1, the language texts) set it back at their end, so later tests see the
 * defaults again. The packed helper builds the integers the date tests expect.
 */
#include "TestSupport.h"
#include "core/General.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "link/DevCommands.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {
// The day goes above bit 11 of the high word, the month above bit 7 and the year offset into its
// low seven bits; hour and minute fill the two bytes of the low word. packed(25, 12, 19, 12, 30) =
// 65536 * 52755 + 3102 = 3457354782, beyond 32 bits, hence the long long factor.
int64_t packed(int day, int month, int yearOffset, int hour, int minute) {
    return 65536LL * (day * 2048 + month * 128 + yearOffset) + hour * 256 + minute;
}
} // namespace

TEST(General, HexConversions) {
    const std::pair<int, const char*> bytes[] = {{0, "00"},  {10, "0A"},  {15, "0F"},
                                                 {16, "10"}, {171, "AB"}, {255, "FF"}};
    for (auto [value, text] : bytes) EXPECT_EQ(MathScript::ByteToHex(static_cast<uint8_t>(value)), text);
    // Case does not matter, one digit is enough, and an empty text gives 0. Three characters give
    // 0, and a digit that is not hex counts as 0, so "G1" reads 0 * 16 + 1 = 1.
    const std::pair<const char*, int> texts[] = {{"a5", 165}, {"A5", 165}, {"5", 5},   {"", 0},
                                                 {"123", 0},  {"G1", 1},   {"ff", 255}};
    for (auto [text, value] : texts) EXPECT_EQ(MathScript::HexToByte(text), value) << text;
}

TEST(General, BcdConversionsAndTheirLimits) {
    // Records every message box the conversions raise, so the test can count them instead of
    // showing them.
    TestSupport::MessageBoxRecorder boxes;
    EXPECT_EQ(General::DecToBcd(59), 0x59);
    EXPECT_EQ(General::DecToBcd(99), 0x99);
    EXPECT_EQ(General::BcdToDec(0x59), 59);
    EXPECT_EQ(General::BcdToDec(0x99), 99);
    // 0x1A reads as 1 * 10 + 10 = 20.
    EXPECT_EQ(General::BcdToDec(0x1A), 20); // nibbles are not checked
    EXPECT_TRUE(boxes.shown.empty());

    // Loads English texts for the two failure messages, so the recorded boxes carry readable
    // words.
    TestSupport::UseEnglishTexts({970, 971});
    EXPECT_EQ(General::DecToBcd(100), 0);
    // 0x9A reads as 9 * 10 + 10 = 100, more than two digits hold, so unlike 0x1A it fails and
    // gives 0.
    EXPECT_EQ(General::BcdToDec(0x9A), 0);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "Invalid Dec to BCD conversion");
    EXPECT_EQ(boxes.shown[1].text, "Invalid BCD to Dec conversion");
}

// Fields past their range carry into the next one, as in date arithmetic: 31 February 2023 is 3
// days past the 28th, so 3 March.
TEST(General, PackedDatesWithCarries) {
    struct Case {
        int64_t packed;
        QDateTime expected;
    };
    const auto at = [](int y, int mo, int d, int h, int mi) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
    };
    const Case cases[] = {
        {packed(25, 12, 19, 12, 30), at(2019, 12, 25, 12, 30)},
        {packed(0, 0, 21, 0, 0), at(2021, 1, 1, 0, 0)},    // day and month 0 read as 1
        {packed(31, 2, 23, 0, 0), at(2023, 3, 3, 0, 0)},   // past the end of February
        {packed(1, 13, 23, 0, 0), at(2024, 1, 1, 0, 0)},   // month 13
        {packed(31, 12, 23, 24, 0), at(2024, 1, 1, 0, 0)}, // hour 24
        {packed(1, 1, 23, 23, 60), at(2023, 1, 2, 0, 0)},  // minute 60
        {packed(1, 1, 127, 0, 0), at(2127, 1, 1, 0, 0)},
    };
    // On failure the packed number is printed, to show which case went wrong.
    for (const Case& c : cases) EXPECT_EQ(General::PackedToDate(c.packed), c.expected) << c.packed;

    EXPECT_EQ(General::DateToPacked(at(2019, 12, 25, 12, 30)), packed(25, 12, 19, 12, 30));
    // Seconds are dropped (7:08:59 packs as minute 8), and a year before 2000 is expected to pack
    // as offset 127.
    EXPECT_EQ(General::DateToPacked(QDateTime(QDate(1999, 5, 6), QTime(7, 8, 59))), packed(6, 5, 127, 7, 8));
}

// Sets1 = 0 gives day first and 8 gives month first; it is set back to 0 at the end because the
// link state is shared by all tests.
TEST(General, PackedDateTexts) {
    const int64_t christmas = packed(25, 12, 19, 12, 30);
    LinkState::Get().Sets1 = 0;
    EXPECT_EQ(General::PackedDateTimeText(christmas, false), "25/12/2019");
    EXPECT_EQ(General::PackedDateTimeText(christmas, true), "12:30");
    // Day and month 0 read as 1, and offset 5 gives the four-digit year 2005.
    EXPECT_EQ(General::PackedDateTimeText(packed(0, 0, 5, 3, 7), false), "01/01/2005");
    LinkState::Get().Sets1 = 8;
    EXPECT_EQ(General::PackedDateTimeText(christmas, false), "12/25/2019");
    LinkState::Get().Sets1 = 0;
}

TEST(General, ShortTexts) {
    EXPECT_EQ(General::TwoDigits(7), "07");
    EXPECT_EQ(General::TwoDigits(42), "42");
    EXPECT_EQ(General::VersionByteText(7, false), "007");
    // With the flag the byte reads as 1 + n / 100, a dot and n % 100 in two digits: 7 gives "1.07"
    // and 123 gives 1 + 1 = 2 and 23, "2.23".
    EXPECT_EQ(General::VersionByteText(7, true), "1.07");
    EXPECT_EQ(General::VersionByteText(0, true), "1.00");
    EXPECT_EQ(General::VersionByteText(123, true), "2.23");
    EXPECT_EQ(General::VersionByteText(255, false), "255");
    EXPECT_EQ(General::ClampNegativeToZero(-3), 0);
    EXPECT_EQ(General::ClampNegativeToZero(3), 3);
}

TEST(General, RomanNumerals) {
    // Only 1 to 50 get a numeral; 0, negatives and 51 give an empty text.
    const std::pair<int, const char*> cases[] = {{0, ""},     {-1, ""},   {1, "I"},     {4, "IV"}, {9, "IX"},
                                                 {14, "XIV"}, {40, "XL"}, {49, "XLIX"}, {50, "L"}, {51, ""}};
    for (auto [n, text] : cases) EXPECT_EQ(General::RomanNumeral(static_cast<int16_t>(n)), text) << n;
}

TEST(General, FloorToMultiple) {
    EXPECT_EQ(General::FloorToMultiple(250, 100), 200);
    // The result rounds down toward minus infinity, so -150 goes to -200, not -100; a divisor of 0
    // returns the value unchanged.
    EXPECT_EQ(General::FloorToMultiple(-150, 100), -200);
    EXPECT_EQ(General::FloorToMultiple(123, 0), 123);
    EXPECT_EQ(General::FloorToMultiple(32767, -2), 32767); // would leave 16 bits
}

TEST(General, NamesAndSigns) {
    EXPECT_EQ(General::SafeFileName("a/b.c"), "a_b_c");
    // Each dot, slash, backslash, star, colon and question mark becomes an underscore, so the nine
    // characters stay nine.
    EXPECT_EQ(General::SafeFileName("..\\x*y:z?"), "___x_y_z_");
    EXPECT_EQ(General::FixMicroSign(QString::fromUtf8("12 \u20acm")), QString::fromUtf8("12 µm"));
}

TEST(General, CodeTexts) {
    // The language table is shared: the test fills the entries the lookups read and clears them
    // with Reset at its end.
    LanguageManager::LangText()[Txt::Unknown] = "unknown";
    LanguageManager::LangText()[Txt::MeasureTypeNames] = "first type";
    LanguageManager::LangText()[Txt::MeasureSurfaceSaltContamination] = "last type";
    LanguageManager::LangText()[Txt::PrincipleNames] = "first principle";
    LanguageManager::LangText()[Txt::PrincipleElectrochemical] = "last principle";
    // Codes 1 and 11 are the two ends of the measure types and 0 and 12 fall outside; the
    // principles end at 10.
    EXPECT_EQ(General::MeasureTypeText(1), "first type");
    EXPECT_EQ(General::MeasureTypeText(11), "last type");
    EXPECT_EQ(General::MeasureTypeText(12), "unknown");
    EXPECT_EQ(General::MeasureTypeText(0), "unknown");
    EXPECT_EQ(General::PhysicalPrincipleText(1), "first principle");
    EXPECT_EQ(General::PhysicalPrincipleText(10), "last principle");
    EXPECT_EQ(General::PhysicalPrincipleText(11), "unknown");
    LanguageManager::Reset();
}
