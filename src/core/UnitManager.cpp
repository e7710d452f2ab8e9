/*
 * Turns the instrument's raw integers into display values and texts and back, converts values
 * between units through a coefficient table, and reads that table from a units file. All state
 * lives in the UnitState of the current ProgramSettings and is reached through the accessors
 * below. LoadUnitsFile reads the file with a size bound, ParseUnitsBytes turns its bytes into
 * coefficients, and the loader writes them into UnitConvTable before it reports any error, so
 * coefficients read before a fault still take effect. The text routines share one chain:
 * DecimalText formats, CutToShown limits the length, ReadDecimal reads the result back, and
 * ShownText holds it inside the unit's limits.
 */
#include "core/UnitManager.h"

#include "core/BoundedRead.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/MessageRequest.h"
#include "core/ProgramSettings.h"
#include "core/TextNumbers.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"
#include "platform/Platform.h"
#include "platform/ZeroMemory.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace UnitManager {

namespace {
// Every accessor goes through here, so each call reaches the settings object that
// ProgramSettings::current() gives at that moment.
UnitState& state() {
    return ProgramSettings::current().units;
}
} // namespace

UnitTable& Units() {
    return state().Units;
}
UnitTable& ParamUnits() {
    return state().ParamUnits;
}
UnitTable& Units2() {
    return state().Units2;
}
UnitTable& LiveVarUnits() {
    return state().LiveVarUnits;
}
UnitTable& LiveVar2Units() {
    return state().LiveVar2Units;
}
UnitTable& LabParUnits() {
    return state().LabParUnits;
}
uint8_t& CurUnit() {
    return state().CurUnit;
}
ConvTable& UnitConvTable() {
    return state().UnitConvTable;
}
uint8_t& UnitConvOff() {
    return state().UnitConvOff;
}
int16_t& DlogDecimals() {
    return state().DlogDecimals;
}
int16_t& DlogMaxDecimals() {
    return state().DlogMaxDecimals;
}
QString& NoValueText() {
    return state().NoValueText;
}
QString& MixedUnitsText() {
    return state().MixedUnitsText;
}

namespace {

using LanguageManager::LangText;

const QString kDefaultUnitsFile = QStringLiteral("basics.uni");
constexpr qint64 kMinimumFileSize = 5;
constexpr int kShownCharacters = 6;
constexpr int kSignificantDigits = 7;
// A float has no digit beyond this many places, so rounding further changes nothing.
constexpr int kMaxRoundingPlaces = 45;

double Pow10(int n) {
    return std::pow(10.0, n);
}

// The instrument sends signed values: the range of a raw value is -Max..Max.
bool SignedValues() {
    return LinkState::Get().Enables & LinkState::EnableSigned;
}

// A finite double beyond float range becomes a signed infinity, because a narrowing cast of an
// out-of-range value is undefined; NaN and infinities pass through the cast unchanged.
float ToSingle(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isfinite(v) && std::fabs(v) > kMax)
        return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

float RoundPlaces(float v, int places) {
    // Non-finite values come back as they are, and so does any value when more places are asked
    // for than a float holds.
    if (!std::isfinite(v) || places > kMaxRoundingPlaces) return v;
    return ToSingle(Basic::Round(v, places));
}

// The exponent byte is sign and magnitude: 0x83 gives -3, 0x03 gives 3, and 0x80 gives 0.
int ExponentOf(const UnitDef& unit) {
    const int magnitude = unit.Exponent & 0x7F;
    return (unit.Exponent & 0x80) ? -magnitude : magnitude;
}

// A number typed or read from a file: "," and "." (and the locale's own separator) all read as the
// decimal separator; no digit grouping.
std::optional<double> ReadDecimal(const QString& text) {
    QString s = text.trimmed();
    // The locale's separator is replaced first and the comma second, so "1,5" and "1.5" both read
    // as 1.5 whichever separator the locale uses.
    s.replace(Basic::DecimalSeparator(), QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return Basic::InvariantTextToNumber(s);
}

// A value with at most 7 significant digits, never in exponent form, without trailing zeros, with
// the locale's decimal separator.
QString DecimalText(double v) {
    if (!std::isfinite(v)) return QString::number(v);
    const double magnitude = std::fabs(v);
    // For a magnitude of 123.4, log10 is 2.09, so there are 3 integer digits and 4 fraction
    // digits; "123.4000" is then trimmed to "123.4".
    const int integerDigits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    int fraction = kSignificantDigits - integerDigits;
    // Below 1 the digits are counted from the first non-zero digit: for 0.00123, floor(log10) is
    // -3, giving 9 places and "0.001230000", which trims to "0.00123". Zero keeps 6 places and
    // trims to "0".
    if (magnitude > 0 && magnitude < 1)
        fraction = kSignificantDigits - static_cast<int>(std::floor(std::log10(magnitude))) - 1;
    // A negative count is clamped to 0, so 12345678 keeps all of its eight digits rather than
    // switching to exponent form. QString::number always writes '.', whatever the locale.
    QString s = QString::number(v, 'f', std::clamp(fraction, 0, kMaxRoundingPlaces));
    // Zeros are trimmed only after a '.', so an integer text such as "100" keeps its zeros.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    // A tiny negative value rounds to "-0.000…", which the trimming leaves as "-0".
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s.replace(QLatin1Char('.'), Basic::DecimalSeparator());
}

// Keeps at most six characters, dropping fraction digits only: the integer digits always stay.
QString CutToShown(const QString& text) {
    const qsizetype separator = text.indexOf(Basic::DecimalSeparator());
    const qsizetype integerPart = separator < 0 ? text.size() : separator;
    // The text is truncated, not rounded: "123.4567" becomes "123.45", while "1234567.8" keeps its
    // seven integer digits as "1234567". A separator left at the end is dropped, so "12345.6"
    // becomes "12345".
    QString s = text.left(std::max<qsizetype>(kShownCharacters, integerPart));
    if (s.endsWith(Basic::DecimalSeparator())) s.chop(1);
    return s;
}

// A raw limit as a display value; above the threshold the unit shows one decimal fewer.
float LimitValue(int64_t limit, const UnitDef& unit) {
    if (limit > unit.Threshold && unit.Decimals > 0) {
        return ToSingle((static_cast<double>(limit) / 10.0) / Pow10(unit.Decimals - 1));
    }
    return ToSingle(static_cast<double>(limit) / Pow10(unit.Decimals));
}

// The shown text of a number text (already in display form): cut, read back, held in the unit's
// range. A text that is no number gives NoValueText.
QString ShownText(const QString& text, const UnitDef& unit, bool withSymbol) {
    // With signed values the range is mirrored around zero at -Max; otherwise it runs from Min.
    // Both limits are turned into display values before the comparison.
    const int64_t lowest = SignedValues() ? -static_cast<int64_t>(unit.Max) : unit.Min;
    const float lo = LimitValue(lowest, unit);
    const float hi = LimitValue(unit.Max, unit);
    // The text is cut before it is read, so a text too long for the display loses fraction digits;
    // a text that is no number returns NoValueText before any clamping.
    const auto number = ReadDecimal(CutToShown(text));
    if (!number) return NoValueText();
    float v = ToSingle(*number);
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    QString s = DecimalText(v);
    if (withSymbol) s += QLatin1Char(' ') + unit.Symbol;
    return s;
}

// With Decimals 2 and Threshold 9999, a raw value of 12345 is reduced to RoundHalfEven(1234.5) =
// 1234 and written back, giving a value of 123.4 with one decimal.
float Scaled(int32_t& raw, int decimals, int32_t threshold) {
    int d = decimals;
    if (raw > threshold && d > 0) {
        --d;
        raw = static_cast<int32_t>(Basic::RoundHalfEven(raw / 10.0));
    }
    return ToSingle(Basic::Round(raw / Pow10(d), d));
}

// The caller negates Max in 64 bits; the clamp keeps the result valid when Max is the int32
// minimum, whose negation does not fit in an int32.
int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void Fail(UnitsParse& parse, int number, const QString& description) {
    parse.ok = false;
    parse.errorNumber = number;
    parse.errorDescription = description;
}

// The number is rounded half to even before the range check, so "2.5" gives 2 and "3.5" gives 4;
// anything outside 0..255 after rounding is error 6.
std::optional<uint8_t> TokenByte(const QString& token, qsizetype at, UnitsParse& parse) {
    const auto number = ReadDecimal(token);
    if (!number) {
        Fail(parse, 13,
             QStringLiteral("Type mismatch: \"%1\" at byte %2 is not a number")
                 .arg(BoundedRead::Excerpt(token))
                 .arg(at));
        return std::nullopt;
    }
    const double r = Basic::RoundHalfEven(*number);
    if (r < 0 || r > 255) {
        Fail(parse, 6,
             QStringLiteral("Overflow: %1 at byte %2 is not in 0..255")
                 .arg(BoundedRead::Excerpt(token))
                 .arg(at));
        return std::nullopt;
    }
    return static_cast<uint8_t>(r);
}

// Blank names, "..", path separators, a drive colon and control characters are all refused, so an
// accepted name can only point at a file directly inside the program folder.
bool IsPlainFileName(const QString& name) {
    if (name.trimmed().isEmpty() || name.contains(QLatin1String(".."))) return false;
    for (const QChar ch : name) {
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':') ||
            ch.unicode() < 32) {
            return false;
        }
    }
    return true;
}

// Why a units file was not read, as the loader's message tells it.
QString ReadFailure(BoundedRead::Status status, const QString& path) {
    const QFileInfo info(path);
    // Only the file name is shortened with Excerpt; the folder is shown in full.
    const QString name = info.absolutePath() + QLatin1Char('/') + BoundedRead::Excerpt(info.fileName());
    switch (status) {
    case BoundedRead::Status::Missing:
        return QStringLiteral("#53: File not found (%1)").arg(name);
    case BoundedRead::Status::TooLarge:
        return QStringLiteral("#7: File too large (%1 holds more than the %2 bytes of a units file)")
            .arg(name)
            .arg(MaxFileBytes);
    default:
        return QStringLiteral("#75: Path/File access error (%1)").arg(name);
    }
}

// Each message carries the units-file title; extraCaption labels the extra button when kind asks
// for one.
void ShowUnitsMessage(int16_t kind, const QString& text, const QString& extraCaption = QString()) {
    General::MessageRequest request;
    request.kind = kind;
    request.title = LangText()[Txt::UnitsFileTitle];
    request.text = text;
    request.extraCaption = extraCaption;
    General::ShowMessage(request);
}

} // namespace

// Tracing "1X2Y9#5#160#0#": "1" ended by X sets x=1, "2" ended by Y sets y=2, and each "#" stores
// the next coefficient of pair (1, 2), so k runs from 0 to 3 and ends at 4. A fifth "#" before
// another X or Y would fail with error 9.
UnitsParse ParseUnitsBytes(const QByteArray& bytes) {
    UnitsParse parse;
    QString token;
    int x = 0;
    int y = 0;
    int k = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<uint8_t>(bytes.at(i));
        // Each byte is mapped through the code page before the markers are compared. Bytes below
        // 32 neither end nor extend a token, while spaces are kept and later trimmed by
        // ReadDecimal.
        const QChar ch = CodePage::ToChar(byte);
        if (ch == QLatin1Char('#')) {
            const auto number = ReadDecimal(token);
            if (!number) {
                Fail(parse, 13,
                     QStringLiteral("Type mismatch: \"%1\" at byte %2 is not a number")
                         .arg(BoundedRead::Excerpt(token))
                         .arg(i));
                return parse;
            }
            // A number beyond float range turns into infinity here and is reported as overflow
            // just below.
            const float value = ToSingle(*number);
            if (!std::isfinite(value)) {
                Fail(parse, 6,
                     QStringLiteral("Overflow: %1 at byte %2").arg(BoundedRead::Excerpt(token)).arg(i));
                return parse;
            }
            // x and y come from bytes and can reach 255, but the table has only ConvIds rows; k
            // above 3 means a fifth coefficient for one pair.
            if (x >= ConvIds || y >= ConvIds || k > 3) {
                Fail(parse, 9,
                     QStringLiteral("Subscript out of range: coefficient %1 of %2X%3Y at byte %4")
                         .arg(k)
                         .arg(x)
                         .arg(y)
                         .arg(i));
                return parse;
            }
            // Coefficient 1 divides every conversion of the pair: a zero there is a fault of the file.
            if (k == 1 && value == 0.0f) {
                Fail(parse, 11,
                     QStringLiteral("Division by zero: coefficient 1 of %1X%2Y at byte %3")
                         .arg(x)
                         .arg(y)
                         .arg(i));
                return parse;
            }
            // Coefficients are only collected here and written by the caller; when a later error
            // occurs, those already collected stay in the result.
            parse.coefficients.push_back({x, y, k, value});
            ++k;
            token.clear();
        } else if (ch == QLatin1Char('X') || ch == QLatin1Char('x') || ch == QLatin1Char('Y') ||
                   ch == QLatin1Char('y') || ch == QLatin1Char('!')) {
            const auto value = TokenByte(token, i, parse);
            if (!value) return parse;
            // X and Y match in either case. Every marker, "!" included, resets k, so the next "#"
            // fills K0 again.
            if (ch.toUpper() == QLatin1Char('X')) {
                x = *value;
            } else if (ch.toUpper() == QLatin1Char('Y')) {
                y = *value;
            } else {
                parse.convOff = *value;
            }
            k = 0;
            token.clear();
        } else if (byte >= 32) {
            token.append(ch);
        }
    }
    return parse; // a token no marker closed is not complete
}

QString UnitsFileName(const QString& scriptName) {
    return IsPlainFileName(scriptName) ? scriptName : kDefaultUnitsFile;
}

void LoadUnitsFile(const QString& scriptName) {
    const QString folder = ProgramFolder() + QLatin1Char('/');
    const QString name = scriptName.isEmpty() ? kDefaultUnitsFile : scriptName;
    BoundedRead::FileBytes file;
    // Read only: a file that is missing or nearly empty stays as it is; basics.uni is read instead.
    if (name != kDefaultUnitsFile) {
        // A name that is not a plain file name is never read; the file then stays empty and falls
        // into the missing-or-empty message below.
        if (UnitsFileName(name) == name) file = BoundedRead::ReadFile(folder + name, MaxFileBytes);
        // This returns before basics.uni is tried, so the table keeps whatever it held before.
        if (file.status == BoundedRead::Status::TooLarge) {
            // Refused unread, like a file that does not read: nothing changes.
            ShowUnitsMessage(General::MessageKind::Error, ReadFailure(file.status, folder + name));
            return;
        }
        if (file.status != BoundedRead::Status::Read || file.bytes.size() < kMinimumFileSize) {
            // Forcing Missing sends the code into the block below, which reads basics.uni; this
            // also replaces a file that was read but is shorter than five bytes.
            file.status = BoundedRead::Status::Missing;
            ShowUnitsMessage(General::MessageKind::Error | General::MessageKind::ExtraButton,
                             LangText()[Txt::UnitsFileMissingOrEmpty] + QLatin1Char('<') +
                                 BoundedRead::Excerpt(name) + QLatin1String(">\r\n") +
                                 LangText()[Txt::UnitsFileDefaultUsed] + QLatin1String("\r\n") +
                                 LangText()[Txt::UnitsMayDiffer],
                             LangText()[Txt::Understood]);
        }
    }
    // This point is reached directly for the default name or through the fallback above. If the
    // default file fails, the function returns before any entry of the table changes.
    if (file.status != BoundedRead::Status::Read) {
        const QString path = folder + kDefaultUnitsFile;
        file = BoundedRead::ReadFile(path, MaxFileBytes);
        if (file.status != BoundedRead::Status::Read) {
            ShowUnitsMessage(General::MessageKind::Error, ReadFailure(file.status, path));
            return;
        }
        if (file.bytes.size() < kMinimumFileSize) {
            ShowUnitsMessage(General::MessageKind::Error, LangText()[Txt::UnitsFileMissing]);
            return;
        }
    }
    const UnitsParse parse = ParseUnitsBytes(file.bytes);
    // Only the entries the file names are overwritten, and every other entry keeps its earlier
    // value; clearing the table is left to Reset. The parser has already checked each index
    // against ConvIds and each k against 3.
    for (const auto& c : parse.coefficients) UnitConvTable()[c.from][c.to][c.k] = c.value;
    // A file without "!" leaves the earlier switch setting as it was.
    if (parse.convOff) UnitConvOff() = *parse.convOff;
    if (!parse.ok) {
        ShowUnitsMessage(General::MessageKind::Error, QLatin1Char('#') + QString::number(parse.errorNumber) +
                                                          QLatin1String(": ") + parse.errorDescription);
    }
}

float RawToValue(int32_t& raw, const UnitDef& unit) {
    // The upper limit is applied first and the lower one second, so when Min exceeds Max the raw
    // value ends at Min.
    if (raw > unit.Max) raw = unit.Max;
    if (SignedValues()) {
        if (raw < -static_cast<int64_t>(unit.Max)) raw = ClampToInt32(-static_cast<int64_t>(unit.Max));
    } else if (raw < unit.Min) {
        raw = unit.Min;
    }
    return Scaled(raw, unit.Decimals, unit.Threshold);
}

// This uses the download's decimals in place of the unit's own, and its lower limit is always Min,
// even when the instrument sends signed values.
float RawToValueScriptDecimals(int32_t& raw, const UnitDef& unit) {
    if (raw > unit.Max) raw = unit.Max;
    if (raw < unit.Min) raw = unit.Min;
    return Scaled(raw, DlogDecimals(), unit.Threshold);
}

QString RawToText(int32_t& raw, const UnitDef& unit, bool withSymbol) {
    // In this case raw is left untouched; on every other path RawToValue clamps it in place.
    if (raw >= NoValueRaw || !unit.InUse) return NoValueText();
    const float v = RawToValue(raw, unit);
    // The formatted value goes through ShownText as well, which cuts it to six characters and
    // clamps it again in display terms.
    return ShownText(DecimalText(v), unit, withSymbol);
}

bool IsTypedNumber(const QString& text) {
    QString s = text.trimmed();
    // Both separators are first turned into the locale's own, so that CutToShown finds the
    // fraction; NormalizeValueText prepares its text with the same steps.
    s.replace(QLatin1Char('.'), Basic::DecimalSeparator());
    s.replace(QLatin1Char(','), Basic::DecimalSeparator());
    return ReadDecimal(CutToShown(s)).has_value();
}

QString NormalizeValueText(const QString& text, const UnitDef& unit, bool withSymbol) {
    if (!unit.InUse) return NoValueText();
    QString s = text.trimmed();
    s.replace(QLatin1Char('.'), Basic::DecimalSeparator());
    s.replace(QLatin1Char(','), Basic::DecimalSeparator());
    return ShownText(s, unit, withSymbol);
}

const UnitDef* UnitAt(int index) {
    if (index < 0 || index >= static_cast<int>(Units().size())) return nullptr;
    return &Units()[static_cast<size_t>(index)];
}

float ConvertValue(const UnitDef& from, const UnitDef& to, float value) {
    float r = value;
    // With identity 254 or 255, with the same identity and exponent on both sides, or with the
    // switch on, the value is only rounded.
    const bool noConversion = from.ConvId >= 254 || to.ConvId >= 254 ||
                              (from.ConvId == to.ConvId && from.Exponent == to.Exponent) ||
                              UnitConvOff() != 0;
    if (!noConversion) {
        // For example, a from-unit with Exponent 0x83 scales 1500 to 1.5 in the identity's base.
        float v = ToSingle(value * Pow10(ExponentOf(from)));
        bool defined = true;
        if (from.ConvId != to.ConvId) {
            // An identity outside the table or a pair the units file leaves out has no conversion.
            defined = from.ConvId < ConvIds && to.ConvId < ConvIds &&
                      UnitConvTable()[from.ConvId][to.ConvId][1] != 0;
            if (defined) {
                const auto& kk = UnitConvTable()[from.ConvId][to.ConvId];
                const long double x = v;
                // The header's coefficients 9, 5, 160, 0 take x = 100 to (900 + 160) / 5 + 0 =
                // 212. The long double keeps precision through the middle steps.
                v = ToSingle(static_cast<double>((x * kk[0] + kk[2]) / kk[1] + kk[3]));
            }
        }
        if (defined) {
            v = ToSingle(v * Pow10(-ExponentOf(to)));
            // A result that is not finite, such as one that overflowed, leaves the input value in
            // place.
            if (std::isfinite(v)) r = v;
        }
    }
    return RoundPlaces(r, to.Decimals + 1);
}

float RoundForDisplay(float value, const UnitDef& unit) {
    // With Decimals 2, DlogMaxDecimals 1 and Threshold 9999, t is 99.99 and a is 3, so 150 is
    // rounded to 2 places and 50 to 3.
    const int d = unit.Decimals == 0 ? 1 : unit.Decimals;
    const int a = d + DlogMaxDecimals();
    const float t = ToSingle(unit.Threshold / Pow10(unit.Decimals));
    return RoundPlaces(value, value > t ? a - 1 : a);
}

std::optional<int32_t> ValueToRaw(float value, const UnitDef& unit) {
    if (!std::isfinite(value)) return std::nullopt;
    // The decimal the user sees (12.34, not 12.3400001525...), so halves round as they read.
    const double v = Basic::InvariantTextToNumber(Basic::InvariantNumberText(value)).value_or(value);
    double lower = std::numeric_limits<int32_t>::min();
    double upper = std::numeric_limits<int32_t>::max();
    // A unit that is not in use only rounds the value to an integer inside the int32 range.
    double r = Basic::RoundHalfEven(v);
    if (unit.InUse) {
        // For example, 12.34 with Decimals 2 gives a raw value of 1234.
        r = Basic::RoundHalfEven(Basic::Round(v, unit.Decimals) * Pow10(unit.Decimals));
        const double lowest = SignedValues() ? -static_cast<double>(unit.Max) : unit.Min;
        // When the lower limit is above Max, the unit's range is empty and only the int32 limits
        // apply.
        if (lowest <= unit.Max) {
            lower = std::max(lower, lowest);
            upper = unit.Max;
        }
    }
    // A NaN has no integer value, and casting one to an integer would be undefined.
    if (std::isnan(r)) return std::nullopt;
    return static_cast<int32_t>(std::clamp(r, lower, upper));
}

void Reset() {
    // This restores the same defaults that UnitState's member initialisers give.
    UnitState& u = state();
    for (UnitTable* table :
         {&u.Units, &u.ParamUnits, &u.Units2, &u.LiveVarUnits, &u.LiveVar2Units, &u.LabParUnits}) {
        table->fill(UnitDef());
    }
    u.CurUnit = 0;
    // Zeroed without writing its pages: a units file fills only a few of them.
    ZeroMemory::Clear(u.UnitConvTable.data(), sizeof u.UnitConvTable);
    u.UnitConvOff = 0;
    u.DlogDecimals = 0;
    u.DlogMaxDecimals = 0;
    u.NoValueText = QStringLiteral("----- ");
    u.MixedUnitsText.clear();
}

} // namespace UnitManager
