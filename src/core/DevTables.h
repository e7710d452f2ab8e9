#pragma once
// The instrument's self-description as values: the device-variable table DevVar and the lists of
// names, languages and keys that the instrument's script fills (DevTables::Tables). The link's parser
// (link/DevScript.h) fills them; the data model, the data files and the graphs read them without
// depending on the link (DevTables::Get(), the tables of the installed instrument).
#include "core/DevVarTags.h" // the names of the table's cells
#include "core/UnitManager.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <variant>

namespace DevTables {

// The value of a device variable: nothing, an 8-bit number, a 32-bit signed number, a date-time or a
// text.
using DevValue = std::variant<std::monostate, uint8_t, int32_t, QDateTime, QString>;

// The value as a 32-bit number: numbers as they are, a text holding a whole number as that number;
// nothing for anything else.
std::optional<int32_t> ValueNumber(const DevValue& value);
// The value as text: a number as its decimal digits, a date-time as "yyyy-MM-dd hh:mm:ss", nothing as
// an empty text.
QString ValueText(const DevValue& value);
// The value as a text that names something (a label, an extension): empty for a variable without a
// value, which holds the no-value mark, as the variables a Bluetooth transfer does not describe do.
QString NameText(const DevValue& value);
// The instrument's label of scan cells; empty when it gave none.
QString ScanLabel();
// The instrument's data-file extension; empty when it gave none.
QString FileExtension();

struct DevVarRec {
    uint8_t Type = 0;     // record type 0..31; 255 = no record for this cell
    int16_t Len = 0;      // length byte of the record (types 13, 14, 22, 23, 24)
    int32_t FarAddr = 0;  // 24-bit address in non-volatile memory
    int32_t NearAddr = 0; // 16-bit RAM address
    DevValue Value;
    bool operator==(const DevVarRec&) const = default;
};

struct ScriptVar {
    DevValue Value;
    int32_t Addr = 0; // RAM address for types below 19, else the 24-bit address
    uint8_t Type = 0;
    QString Name;
};

struct LabKey {
    QString Name;
    int32_t Code = 0;
};

struct DevLang {
    uint8_t Code = 0;
    QString Name;
};

constexpr int Groups = 6;
constexpr int Tags = 256;
constexpr int32_t NoValue = UnitManager::NoValueRaw; // the mark of a variable without a value
constexpr int MaxTextChars = 64;                     // an instrument text is cut after 64 characters
constexpr int InfoBufferSize = 261;                  // information buffer positions 0..260

// The self-description as one value, which the link object holds.
struct Tables {
    // DevVar[group][tag].
    std::array<std::array<DevVarRec, Tags>, Groups> DevVar;

    std::array<ScriptVar, 16> LiveVars;
    std::array<QString, 17> LevelNames;
    std::array<DevLang, 33> DevLangs;
    std::array<ScriptVar, 16> LiveVars2;
    std::array<std::array<QString, 16>, 8> Strings2;
    std::array<QString, 16> ParamName0;                    // names of the group-0 markers
    std::array<QString, 16> ParamName1;                    // names of the group-1 markers
    std::array<QString, 16> ParamName2;                    // names of the parameters &HFFF0 + n
    std::array<std::array<QString, 16>, 8> ParamValueName; // (parameter, argument value)
    std::array<LabKey, 16> LabKeys;
    std::array<ScriptVar, 16> LabPars;
};

// The tables of the installed instrument (core/Instrument.h).
Tables& Get();
} // namespace DevTables
