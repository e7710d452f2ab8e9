/*
 * Rules for the settings dialogs: each function takes box texts, counters or description cells and
 * returns what to show or store, holding nothing between calls. Description numbers pass through
 * the 16-bit checks, and absent or unreadable input gives nothing rather than a value. The
 * lab-mode helpers read box text with LeadingNumber and hold results in 16 bits with HeldInt16.
 */
#include "instrument/SettingsRules.h"

#include "platform/Basic.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SettingsRules {

namespace {
// The Type that marks a description cell as absent.
constexpr uint8_t AbsentType = 255;

// Takes a double so the 32-bit cell values and the floored minutes are checked the same way.
bool fitsInt16(double v) {
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}
} // namespace

std::optional<int16_t> SixteenBit(const DevScript::DevVarRec& cell) {
    if (cell.Type == AbsentType) return std::nullopt;
    const std::optional<int32_t> n = DevScript::ValueNumber(cell.Value);
    if (!n || !fitsInt16(*n)) return std::nullopt;
    return static_cast<int16_t>(*n);
}

std::optional<int16_t> AutoOffMinutes(const DevScript::DevVarRec& count,
                                      const DevScript::DevVarRec& timeBase) {
    const std::optional<int16_t> counts = SixteenBit(count);
    if (!counts || timeBase.Type == AbsentType) return std::nullopt;
    const std::optional<int32_t> base = DevScript::ValueNumber(timeBase.Value);
    if (!base || *base == 0) return std::nullopt;
    // Example: 600 counts at a base of 100 give floor(600 / (1 * 60)) = 10 minutes, and at a base
    // of 50 they give 20. Floor rounds negative quotients away from zero.
    const double minutes = std::floor(*counts / ((*base / 100.0) * 60.0));
    if (!fitsInt16(minutes)) return std::nullopt;
    return static_cast<int16_t>(minutes);
}

std::optional<UnitManager::UnitDef> DisplayUnit(uint8_t oneUnit) {
    if (oneUnit >= UnitManager::Units().size()) return std::nullopt;
    return UnitManager::Units()[oneUnit];
}

// Index 3 steps by 1, index 1 by 0.01 and index 5 by 100.
double EditStep(int16_t stepIndex) {
    return std::pow(10.0, stepIndex - 3);
}

float NoLimit(int box) {
    return box == 0 ? -99999.0f : 99999.0f;
}

std::optional<Stepped> StepThreshold(const QString& boxText, int box, bool up, int16_t stepIndex,
                                     const std::optional<UnitManager::UnitDef>& unit) {
    // NoValueText is passed back unchanged, without a step, and stores the box's no-limit value.
    // Without a unit, a stepped number falls back to the same result.
    if (boxText == UnitManager::NoValueText()) return Stepped{boxText, NoLimit(box)};
    const std::optional<double> number = Basic::LocaleTextToNumber(boxText);
    if (!number) return std::nullopt;
    const double step = EditStep(stepIndex);
    // A typed number beyond the single range is held at its end (the unit's range clamps it anyway).
    const double largest = std::numeric_limits<float>::max();
    // Clamping before the cast keeps the double within float range, so the conversion is defined.
    const auto v = static_cast<float>(std::clamp(up ? *number + step : *number - step, -largest, largest));
    if (!unit) return Stepped{UnitManager::NoValueText(), NoLimit(box)};
    const QString shown = UnitManager::NormalizeValueText(Basic::LocaleNumberText(v), *unit, false);
    // The threshold is the value the box shows: clamped to the unit's range and cut as the box cuts it.
    const std::optional<double> kept = Basic::LocaleTextToNumber(shown);
    return Stepped{shown, kept ? static_cast<float>(*kept) : NoLimit(box)};
}

// With highest 119: 119 up stays 119, 2 down stays 2, and 50 up gives 51.
int16_t StepCounter(int16_t counter, bool up, int16_t highest) {
    if (up) return counter < highest ? static_cast<int16_t>(counter + 1) : counter;
    return counter > 2 ? static_cast<int16_t>(counter - 1) : counter;
}

// With bit 0x80 of hardCfg set, exactly one option is chosen: bit 0x08 of sets1 selects month
// first, otherwise day first.
DateOptions DateFormat(uint8_t hardCfg, uint8_t sets1) {
    if (!(hardCfg & 0x80)) return {};
    const bool monthFirst = sets1 & 0x08;
    return {!monthFirst, monthFirst};
}

std::vector<int> GainEntries(const std::array<DevScript::ScriptVar, 16>& vars) {
    std::vector<int> rows;
    // Entry 15 is never looked at. Entries are taken in order, so with ten addressed entries only
    // the first eight become rows.
    for (int i = 0; i < 15 && static_cast<int>(rows.size()) < GainRows; ++i)
        if (vars[static_cast<size_t>(i)].Addr > 0) rows.push_back(i);
    return rows;
}

// Traces: " 12.5e3kg" gives 12500, "&H1F" gives 31, "1e" gives 1 because an exponent needs a
// digit, and "&H" gives 0. Hexadecimal takes no sign and accumulates in a double.
double LeadingNumber(const QString& text) {
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    if (text.mid(i, 2).compare(QLatin1String("&H"), Qt::CaseInsensitive) == 0) {
        double value = 0;
        for (i += 2; i < n; ++i) {
            const int digit = QStringLiteral("0123456789ABCDEF").indexOf(text[i].toUpper());
            if (digit < 0) break;
            value = value * 16 + digit;
        }
        return value;
    }
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    // Only ASCII digits count; any other Unicode digit ends the number.
    const auto digits = [&] {
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) ++i;
    };
    digits();
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        digits();
    }
    int end = i;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+'))) ++j;
        if (j < n && text[j].isDigit()) {
            i = j;
            digits();
            end = i;
        }
    }
    // A text the invariant conversion cannot read, or one that reads as infinite, gives 0.
    const std::optional<double> value = Basic::InvariantTextToNumber(text.mid(start, end - start));
    return value && std::isfinite(*value) ? *value : 0.0;
}

int16_t HeldInt16(double value) {
    // Half to even: 2.5 gives 2, 3.5 gives 4, and 40000 is held at 32767.
    const double rounded = Basic::RoundHalfEven(value);
    if (rounded > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (rounded < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(rounded);
}

Grouping GroupingShown(int16_t stored) {
    if (stored == 0) return {true, false, QString()};
    if (stored == 1) return {false, false, QString()};
    // A non-negative number with its leading blank.
    const QString number = stored >= 0 ? QStringLiteral(" %1").arg(stored) : QString::number(stored);
    return {false, true, number};
}

int16_t GroupingStored(bool byInstrument, bool groupsOfN, const QString& number) {
    if (byInstrument) return 0;
    if (!groupsOfN) return 1;
    // The sign and the fraction are dropped, so "-7.9" stores 7.
    return HeldInt16(std::floor(std::fabs(LeadingNumber(number))));
}

QString GroupNumberOnClick(const QString& number) {
    // "0.5" rounds to 0 and becomes "2"; "1.5" rounds to 2 and is kept.
    return Basic::RoundHalfEven(LeadingNumber(number)) <= 1 ? QStringLiteral("2") : number;
}

QString GroupNumberTyped(const QString& number) {
    // "99.5" rounds to 100 and becomes "99"; "99.4" is kept.
    return Basic::RoundHalfEven(LeadingNumber(number)) >= 100 ? QStringLiteral("99") : number;
}

int32_t WithWarnings(int32_t bits, bool colour, bool sound) {
    // Only the two alarm bits change: bits 0x0001 with colour on and sound off give 0x8001.
    bits = colour ? bits | AlarmColourBit : bits & ~AlarmColourBit;
    return sound ? bits | AlarmSoundBit : bits & ~AlarmSoundBit;
}

} // namespace SettingsRules
