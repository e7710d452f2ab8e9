#pragma once
// The measuring units the instrument describes, the conversion coefficients of the units file
// ("basics.uni" in the program folder), and the routines that turn the instrument's raw integers
// into values and texts and back.
//
// Units file: single-byte text. A token ended by "X" is the from-identity, by "Y" the to-identity,
// by "#" the next coefficient K0..K3 of that pair, by "!" the switch that turns every conversion
// off. Bytes below 32 are skipped, so a number may run across a line break. A pair converts as
// to = (from x K0 + K2) / K1 + K3; "1X2Y9#5#160#0#" gives pair (1, 2) the coefficients 9, 5, 160, 0.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace UnitManager {

struct UnitDef {
    uint8_t Decimals = 0;  // value = raw / 10^Decimals
    int32_t Threshold = 0; // a raw value above it is shown with one decimal fewer
    int32_t Min = 0;
    int32_t Max = 0;
    QString Symbol;
    QString Name;
    uint8_t AuxByte = 0;
    uint8_t ConvId = 0;   // 0..60 index UnitConvTable; 254 and 255: takes part in no conversion
    uint8_t Exponent = 0; // power of ten against ConvId: bits 0..6 magnitude, bit 7 negative
    bool InUse = false;
};

using UnitTable = std::array<UnitDef, 16>;
constexpr int ConvIds = 61;
using ConvTable = std::array<std::array<std::array<float, 4>, ConvIds>, ConvIds>;

constexpr int32_t NoValueRaw = 999999999;

// The units as one object: the unit tables the instrument describes, the display unit, the
// conversion coefficients of the units file and the decimals of the logger download. The
// program's settings (ProgramSettings) own one; the accessors below reach the one in effect.
struct UnitState {
    UnitTable Units;
    UnitTable ParamUnits;
    UnitTable Units2;
    UnitTable LiveVarUnits;
    UnitTable LiveVar2Units;
    UnitTable LabParUnits;
    uint8_t CurUnit = 0;
    // (from-identity, to-identity, K0..K3). No initialiser: the object is zero-initialised where it
    // is made (static or value-initialised), and a units file fills only a few of its pages.
    ConvTable UnitConvTable;
    uint8_t UnitConvOff = 0; // non-zero: no conversion at all
    // The decimals tag of the download in progress and the largest one of the last download; the
    // logger decoding sets them.
    int16_t DlogDecimals = 0;
    int16_t DlogMaxDecimals = 0;
    QString NoValueText = QStringLiteral("----- ");
    // What a statistic shows when the values mix units (a text of the language table).
    QString MixedUnitsText;
};

UnitTable& Units();
UnitTable& ParamUnits();
UnitTable& Units2();
UnitTable& LiveVarUnits();
UnitTable& LiveVar2Units();
UnitTable& LabParUnits();
uint8_t& CurUnit();
ConvTable& UnitConvTable();
uint8_t& UnitConvOff();
int16_t& DlogDecimals();
int16_t& DlogMaxDecimals();
QString& NoValueText();
QString& MixedUnitsText();

// What reading the bytes of a units file gave: the coefficients and switch settings in the order
// they were read, and, when the reading stopped early, the error (what came before it counts).
struct UnitsParse {
    struct Coefficient {
        int from = 0;
        int to = 0;
        int k = 0;
        float value = 0;
    };
    std::vector<Coefficient> coefficients;
    std::optional<uint8_t> convOff; // the last "!" setting
    bool ok = true;
    int errorNumber = 0;
    QString errorDescription;
};

UnitsParse ParseUnitsBytes(const QByteArray& bytes);

// A units file holds at most the four coefficients of each pair of identities: with room to spare
// for long numbers and line breaks, a larger file is refused unread.
constexpr qint64 MaxFileBytes = qint64{ConvIds} * ConvIds * 256;

// The file name to read: the instrument script's name when it is a plain file name, else
// "basics.uni".
QString UnitsFileName(const QString& scriptName);

// Reads the units file into UnitConvTable and UnitConvOff. scriptName is the units-file name the
// instrument script gives (empty at start-up). Problems are told through the message window; a
// file too large to be a units file is refused unread and changes nothing.
void LoadUnitsFile(const QString& scriptName = QString());

// Raw integer to value: clamps raw to the unit's range, drops one decimal above the threshold and
// writes the clamped (and reduced) raw back.
float RawToValue(int32_t& raw, const UnitDef& unit);
// As RawToValue, with the decimals of the current download and no signed rule.
float RawToValueScriptDecimals(int32_t& raw, const UnitDef& unit);
// The display text of a raw value (NoValueText for no value or a free unit).
QString RawToText(int32_t& raw, const UnitDef& unit, bool withSymbol);
// Whether a typed text reads as a number as NormalizeValueText reads it.
bool IsTypedNumber(const QString& text);
// A typed number in the unit's display form ("," or "." typed both read as the decimal separator).
QString NormalizeValueText(const QString& text, const UnitDef& unit, bool withSymbol);
// A value of one unit in another, rounded to the target's decimals + 1 places.
float ConvertValue(const UnitDef& from, const UnitDef& to, float value);
float RoundForDisplay(float value, const UnitDef& unit);
// A value to the raw integer the instrument takes, inside the unit's raw range; nullopt for a value
// that is not a finite number.
std::optional<int32_t> ValueToRaw(float value, const UnitDef& unit);
// The entry of Units at an index from the instrument, or null when it indexes none.
const UnitDef* UnitAt(int index);

void Reset();

} // namespace UnitManager
