// Raw values, display texts and conversions between units, under a decimal-comma and a
// decimal-point locale.
#include "TestSupport.h"
#include "core/ProgramSettings.h"
#include "core/UnitManager.h"
#include "link/DevCommands.h"
#include "link/Link.h"
#include "platform/Basic.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace UnitManager;

namespace {

// Builds a unit with InUse set, so results come from the given numbers rather than the free-unit
// path. Symbol, conversion id and exponent default to empty and zero.
UnitDef MakeUnit(uint8_t decimals, int32_t threshold, int32_t min, int32_t max, const char* symbol = "",
                 uint8_t convId = 0, uint8_t exponent = 0) {
    UnitDef u;
    u.Decimals = decimals;
    u.Threshold = threshold;
    u.Min = min;
    u.Max = max;
    u.Symbol = QString::fromUtf8(symbol);
    u.ConvId = convId;
    u.Exponent = exponent;
    u.InUse = true;
    return u;
}

// Every case runs once for each locale named in the parameter, so texts must come out with that
// locale's decimal separator.
class UnitsInLocale : public ::testing::TestWithParam<const char*> {
protected:
    // The locale's form of a number text written with ".".
    static QString L(const char* text) {
        // L("12.5") gives "12.5" under en_US and "12,5" under de_DE.
        return QString::fromUtf8(text).replace('.', Basic::DecimalSeparator());
    }

    // A fresh link and fresh settings (the units among them) for each case.
    const LinkScope link;
    const ProgramSettings::Scope settings;
    // Installs the parameter's locale for the length of the case, after the link and settings
    // scopes are made.
    TestSupport::LocaleScope locale{QLocale(QString::fromLatin1(GetParam()))};
};

// Min and Max clamp the raw first, and then a raw above Threshold 99 loses its decimal. 125
// becomes 12.5, stored as 12 with value 12.0, while 135 gives 14, so halves go to the even
// neighbour. 5000 clamps to 1000 and then drops to 100. -1000 is not above 99, so it keeps its
// decimal and reads as -100.0.
TEST_P(UnitsInLocale, RawToValueDropsOneDecimalAboveThreshold) {
    const UnitDef unit = MakeUnit(1, 99, -1000, 1000);
    const std::vector<std::tuple<int32_t, int32_t, float>> cases = {
        {125, 12, 12.0f},  {135, 14, 14.0f},    {99, 99, 9.9f},
        {-35, -35, -3.5f}, {5000, 100, 100.0f}, {-5000, -1000, -100.0f}};
    for (const auto& [raw, rawAfter, value] : cases) {
        int32_t r = raw;
        EXPECT_FLOAT_EQ(RawToValue(r, unit), value) << raw;
        EXPECT_EQ(r, rawAfter) << raw;
    }
}

// With Enables at 1 the lower limit becomes minus Max, so -700 clamps to -500 in both value and
// text, and the raw is written back. With Enables at 0, Min 0 applies and the text is 0.
TEST_P(UnitsInLocale, SignedValuesUseMinusMaxInValueAndText) {
    const UnitDef unit = MakeUnit(0, 100000, 0, 500);
    LinkState::Get().Enables = 1;
    int32_t raw = -700;
    EXPECT_FLOAT_EQ(RawToValue(raw, unit), -500.0f);
    EXPECT_EQ(raw, -500);
    raw = -700;
    EXPECT_EQ(RawToText(raw, unit, false), "-500");
    EXPECT_EQ(raw, -500);
    LinkState::Get().Enables = 0;
    raw = -700;
    EXPECT_EQ(RawToText(raw, unit, false), "0");
}

// DlogDecimals takes the place of the unit's own Decimals of 0, so 1234 reads as 12.34. Min -50 is
// negative, so -700 clamps to -50, which reads as -0.50.
TEST_P(UnitsInLocale, RawToValueScriptDecimalsUsesTheDownloadTag) {
    const UnitDef unit = MakeUnit(0, 100000, -50, 100000);
    LinkState::Get().Enables = 1; // no signed rule here
    DlogDecimals() = 2;
    int32_t raw = 1234;
    EXPECT_FLOAT_EQ(RawToValueScriptDecimals(raw, unit), 12.34f);
    raw = -700;
    EXPECT_FLOAT_EQ(RawToValueScriptDecimals(raw, unit), -0.5f);
    EXPECT_EQ(raw, -50);
}

// In these cases texts are cut to six characters without rounding (1234.567 gives 1234.5 and
// -12.345 gives -12.34), trailing zeros go (12.500 gives 12.5), and integer digits stay even past
// six. The tenth unit drops its decimal above Threshold, as RawToValue does. NoValueRaw or a raw
// of 2000000000 shows "----- " with or without the symbol.
TEST_P(UnitsInLocale, RawToTextKeepsIntegerDigitsAndUsesTheLocaleSeparator) {
    const UnitDef milli = MakeUnit(3, 100000000, -100000000, 100000000, "mm");
    const UnitDef whole = MakeUnit(0, 100000000, -100000000, 100000000);
    const UnitDef tenth = MakeUnit(1, 99, 0, 100000);
    struct Case {
        UnitDef unit;
        int32_t raw;
        bool withSymbol;
        QString text;
    };
    const std::vector<Case> cases = {
        {milli, 1234567, false, L("1234.5")}, {milli, 1234567, true, L("1234.5 mm")},
        {milli, 12500, false, L("12.5")},     {milli, -12345, false, L("-12.34")},
        {milli, 1, false, L("0.001")},        {whole, 1234567, false, "1234567"},
        {whole, 12345678, false, "12345678"}, {whole, -9999999, false, "-9999999"},
        {tenth, 99, false, L("9.9")},         {tenth, 125, false, "12"},
        {milli, NoValueRaw, true, "----- "},  {milli, 2000000000, false, "----- "},
    };
    for (const auto& c : cases) {
        int32_t raw = c.raw;
        EXPECT_EQ(RawToText(raw, c.unit, c.withSymbol), c.text) << c.raw;
    }
    // A unit not in use shows NoValueText() whatever its raw.
    UnitDef free = milli;
    free.InUse = false;
    int32_t raw = 5;
    EXPECT_EQ(RawToText(raw, free, true), NoValueText());
}

// Min and Max are raw numbers, so with one decimal they mean -10.0 and 50.0: "99" gives 50 and
// "-20" gives -10. Comma and point both read as the decimal mark, and spaces are trimmed. Extra
// places are cut to fit the six-character text ("12.3456" gives 12.345). Empty or non-numeric
// input gives "----- ".
TEST_P(UnitsInLocale, NormalizeValueTextReadsCommaAndPoint) {
    const UnitDef unit = MakeUnit(1, 100000, -100, 500, "%");
    const std::vector<std::pair<QString, QString>> cases = {
        {"12.5", L("12.5")}, {"12,5", L("12.5")},      {" 7 ", "7"},   {"99", L("50")},
        {"-20", L("-10")},   {"12.3456", L("12.345")}, {"", "----- "}, {"abc", "----- "}};
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(NormalizeValueText(typed, unit, false), shown) << typed.toStdString();
    EXPECT_EQ(NormalizeValueText("12.5", unit, true), L("12.5") + " %");
    UnitDef free = unit;
    free.InUse = false;
    EXPECT_EQ(NormalizeValueText("12.5", free, true), NoValueText());
}

// Entry [1][2] links id 1 to id 2. Its numbers fit (v·9 + 160) / 5, so 100 gives 1060 / 5 = 212.
TEST_P(UnitsInLocale, ConvertValueWithTheTableAndExponents) {
    UnitConvTable()[1][2] = {9, 5, 160, 0};
    const UnitDef celsius = MakeUnit(0, 0, 0, 0, "", 1);
    const UnitDef fahrenheit = MakeUnit(0, 0, 0, 0, "", 2);
    EXPECT_FLOAT_EQ(ConvertValue(celsius, fahrenheit, 100), 212);
    EXPECT_FLOAT_EQ(ConvertValue(celsius, fahrenheit, 37.04f), 98.7f); // 98.672 to one place

    // The same ConvId 5 with differing Exponent bytes scales by a power of ten instead of using
    // the table, so 1.5 becomes 1500 and back.
    const UnitDef base = MakeUnit(2, 0, 0, 0, "", 5, 0x00);
    const UnitDef milli = MakeUnit(0, 0, 0, 0, "", 5, 0x83);
    EXPECT_FLOAT_EQ(ConvertValue(base, milli, 1.5f), 1500);
    EXPECT_FLOAT_EQ(ConvertValue(milli, base, 1500), 1.5f);
}

// Where no conversion applies the value is only rounded, here to two places for Decimals 1, so
// 1.23456 gives 1.23. The cases are id 254, id 100, and the pair 1 to 3, which has no table entry.
TEST_P(UnitsInLocale, ConversionsThatDoNotApplyOnlyRound) {
    UnitConvTable()[1][2] = {9, 5, 160, 0};
    const UnitDef celsius = MakeUnit(1, 0, 0, 0, "", 1);
    const UnitDef fahrenheit = MakeUnit(1, 0, 0, 0, "", 2);
    const UnitDef none = MakeUnit(1, 0, 0, 0, "", 254);
    const UnitDef outside = MakeUnit(1, 0, 0, 0, "", 100);
    const UnitDef undefinedPair = MakeUnit(1, 0, 0, 0, "", 3);
    const float v = 1.23456f;
    for (const auto& [from, to] : std::vector<std::pair<UnitDef, UnitDef>>{{none, fahrenheit},
                                                                           {celsius, none},
                                                                           {outside, fahrenheit},
                                                                           {celsius, outside},
                                                                           {celsius, undefinedPair}}) {
        EXPECT_FLOAT_EQ(ConvertValue(from, to, v), 1.23f);
    }
    // A scale past the range of a single float gives no number: the value stays.
    const UnitDef huge = MakeUnit(1, 0, 0, 0, "", 5, 0x7F);
    const UnitDef plain = MakeUnit(1, 0, 0, 0, "", 5, 0x00);
    EXPECT_FLOAT_EQ(ConvertValue(huge, plain, v), 1.23f);
    // Setting UnitConvOff to 1 stops even the pair that has a table entry from converting.
    UnitConvOff() = 1;
    EXPECT_FLOAT_EQ(ConvertValue(celsius, fahrenheit, v), 1.23f);
}

// A value above Threshold 1000 keeps no decimal place (2000.5 gives 2000.0), and 12.345, below it,
// keeps one. With DlogMaxDecimals at 2, 12.34567 keeps three places and 512.34567 keeps two.
TEST_P(UnitsInLocale, RoundForDisplayByThreshold) {
    const UnitDef whole = MakeUnit(0, 1000, 0, 100000);
    EXPECT_FLOAT_EQ(RoundForDisplay(12.345f, whole), 12.3f);
    EXPECT_FLOAT_EQ(RoundForDisplay(2000.5f, whole), 2000.0f);
    DlogMaxDecimals() = 2;
    const UnitDef tenth = MakeUnit(1, 1000, 0, 100000);
    EXPECT_FLOAT_EQ(RoundForDisplay(12.34567f, tenth), 12.346f);
    EXPECT_FLOAT_EQ(RoundForDisplay(512.34567f, tenth), 512.35f);
}

// Results fit rounding halves to even (12.5 gives 12, 13.5 gives 14, 2.675 gives 268) and then
// clamping to Min and Max. NaN and infinity give no raw. A default UnitDef rounds the same way but
// clamps only at the int32 limit. Decimals 255 with 3e38 still clamps to 5. With Enables at 1 the
// lower limit is minus Max again, so -500 gives -100.
TEST_P(UnitsInLocale, ValueToRawStaysInRange) {
    const UnitDef whole = MakeUnit(0, 0, -100, 100);
    const UnitDef hundredths = MakeUnit(2, 0, -100000, 100000);
    EXPECT_EQ(ValueToRaw(12.5f, whole), 12);
    EXPECT_EQ(ValueToRaw(13.5f, whole), 14);
    EXPECT_EQ(ValueToRaw(12.5f, hundredths), 1250);
    EXPECT_EQ(ValueToRaw(12.34f, hundredths), 1234);
    EXPECT_EQ(ValueToRaw(2.675f, hundredths), 268);
    EXPECT_EQ(ValueToRaw(500.0f, whole), 100);
    EXPECT_EQ(ValueToRaw(-500.0f, whole), -100);
    EXPECT_EQ(ValueToRaw(1e30f, hundredths), 100000);
    EXPECT_EQ(ValueToRaw(std::numeric_limits<float>::quiet_NaN(), whole), std::nullopt);
    EXPECT_EQ(ValueToRaw(std::numeric_limits<float>::infinity(), whole), std::nullopt);
    UnitDef free;
    EXPECT_EQ(ValueToRaw(12.5f, free), 12);
    EXPECT_EQ(ValueToRaw(1e30f, free), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ValueToRaw(3e38f, MakeUnit(255, 0, -5, 5)), 5); // decimals a data file may give
    LinkState::Get().Enables = 1;
    EXPECT_EQ(ValueToRaw(-500.0f, MakeUnit(0, 0, 0, 100)), -100);
}

// Each raw is at or below Threshold 1000000, 1000000 included, so RawToValue keeps three decimals
// and ValueToRaw gets the same raw back.
TEST_P(UnitsInLocale, AlarmLimitReadAndSentBackKeepsItsRaw) {
    const UnitDef unit = MakeUnit(3, 1000000, -1000000, 1000000);
    for (int32_t raw : {0, 1, 999, 12345, -4567, 1000000}) {
        int32_t r = raw;
        EXPECT_EQ(ValueToRaw(RawToValue(r, unit), unit), raw);
    }
}

// The units file that comes with the program, with the identities the instrument's units carry.
TEST_P(UnitsInLocale, ShippedUnitsFileConvertsLengthsAndTemperatures) {
    // Reads and parses the shipped basics.uni, then copies each coefficient into UnitConvTable by
    // from id, to id and position k.
    QFile file(TestSupport::SourceDataDir() + "/basics.uni");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const UnitsParse parse = ParseUnitsBytes(file.readAll());
    ASSERT_TRUE(parse.ok) << parse.errorDescription.toStdString();
    for (const auto& c : parse.coefficients) UnitConvTable()[c.from][c.to][c.k] = c.value;

    // Ids 1 and 2 are the temperatures, and 3 and 4 the metric and inch lengths. Within each
    // length id, the exponent bytes set the two units 1000 apart: 1500 micrometres give 1.5
    // millimetres, and 1000 mil give 1 inch.
    const UnitDef celsius = MakeUnit(1, 0, 0, 0, "", 1, 0x00);
    const UnitDef fahrenheit = MakeUnit(1, 0, 0, 0, "", 2, 0x00);
    const UnitDef micrometre = MakeUnit(1, 0, 0, 0, "", 3, 0x86);
    const UnitDef millimetre = MakeUnit(3, 0, 0, 0, "", 3, 0x83);
    const UnitDef mil = MakeUnit(2, 0, 0, 0, "", 4, 0x83);
    const UnitDef inch = MakeUnit(4, 0, 0, 0, "", 4, 0x00);
    const std::vector<std::tuple<UnitDef, UnitDef, float, float>> cases = {
        {celsius, fahrenheit, 100, 212},      {fahrenheit, celsius, 212, 100},
        {celsius, fahrenheit, -40, -40},      {fahrenheit, celsius, 98.6f, 37},
        {micrometre, mil, 25.4f, 1},          {mil, micrometre, 1, 25.4f},
        {inch, millimetre, 1, 25.4f},         {millimetre, inch, 254, 10},
        {micrometre, millimetre, 1500, 1.5f}, {mil, inch, 1000, 1},
        {micrometre, inch, 127, 0.005f},
    };
    for (const auto& [from, to, value, expected] : cases) {
        // The tolerance is 1e-4 of the expected value but never below 1e-4 absolute, so -40 and
        // 0.005 both get a usable margin.
        EXPECT_NEAR(ConvertValue(from, to, value), expected, 1e-4 * std::max(1.0f, std::fabs(expected)))
            << value << " from id " << int(from.ConvId) << " to id " << int(to.ConvId);
    }
}

// Test names take the locale string, such as de_DE.
INSTANTIATE_TEST_SUITE_P(Locales, UnitsInLocale, ::testing::Values("de_DE", "en_US"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
