#pragma once
// Every setting of the program, kept in six arrays and stored as one line of "|"-ended fields in
// "Tarnovista.cfg" in the program folder. Read once at start-up, written at every close request.
#include <QByteArray>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace ConfigManager {

// The unit the alarm limits and the reference (CfgSingle 0..4) are written in: the conversion
// identity and exponent of a unit-table entry, all that converting a value needs. The field after
// the firmware address holds it as two numbers, "<identity> <exponent>".
struct LimitsUnit {
    uint8_t convId = 0;
    uint8_t exponent = 0;
    bool operator==(const LimitsUnit&) const = default;
};
// What the writer stores for the limits: the five numbers and the unit they are values of (none:
// no unit was known, and they are read as values of the first unit shown, as files of earlier
// versions are).
struct StoredLimits {
    std::array<float, 5> values{};
    std::optional<LimitsUnit> unit;
};
QString LimitsUnitText(const std::optional<LimitsUnit>& unit);
// The units the field can name: a conversion identity of the units file (0..60) or one of the two
// that take part in no conversion (254, 255), with a power of ten from 10^-12 to 10^12 (bits 0..6 the
// magnitude, bit 7 negative). Any other pair names no unit of a measuring instrument.
constexpr int MaxLimitsExponent = 12;
bool NameableUnit(const LimitsUnit& unit);
// What the field text gives: the unit it names, or none for an empty text (the limits had no unit
// when it was written); error is the reading's error code for any other text (13: not two whole
// numbers, 6: numbers that name no unit), and unit is then none.
struct LimitsUnitReading {
    std::optional<LimitsUnit> unit;
    int error = 0;
};
LimitsUnitReading ReadLimitsUnit(const QString& text);

// The settings as one object: the six arrays, what the reading of the file left for its writing,
// and the windows that hand in their live rectangles. The program's settings (ProgramSettings)
// own one; the accessors below reach the one in effect.
struct Config {
    std::array<QString, 31> CfgText;
    std::array<int16_t, 81> CfgInt{};
    std::array<float, 81> CfgSingle{};
    std::array<int32_t, 31> CfgColor{};   // blue-green-red
    std::array<int32_t, 51> CfgWinRect{}; // twips, groups of Left, Top, Width, Height
    std::array<uint8_t, 51> CfgLangList{};

    // The texts last read from the file: a text that cannot be stored is written as it was read.
    std::array<QString, 31> loadedText;
    // The file found at start-up did not read: it is the user's, not a file of the program's values,
    // so it is written over only when a setting changed since (settingsAfterLoad, taken without the
    // live window rectangles), and then kept beside the new one.
    bool loadFailed = false;
    QByteArray settingsAfterLoad;
    // The user was told that the file is write-protected and stays as it is.
    bool toldWriteProtected = false;
    // The open windows' live rectangles by the CfgWinRect element of their Left.
    std::map<int, std::function<QRectF()>> liveSources;
    // The unit the file read names for its alarm limits and reference; none for a file of an earlier
    // version, whose numbers are values of the first unit shown. A unit field that does not read
    // leaves the limits and the reference not set: their numbers mean nothing without their unit.
    std::optional<LimitsUnit> limitsUnit;
};

// The arrays of the settings in effect.
std::array<QString, 31>& CfgText();
// The web page that offers the instrument's firmware files (empty: none set), kept after every
// field of the earlier files so that those still read.
constexpr int FirmwareAddressText = 20;
std::array<int16_t, 81>& CfgInt();
std::array<float, 81>& CfgSingle();
// The value an alarm limit (CfgSingle 0..3) holds while it is not set: -99999 for the low limits
// (0 and 2), 99999 for the high ones and the reference (1, 3 and 4).
constexpr float NoAlarmLimit = 99999.0f;
constexpr float AlarmLimitNotSet(int k) {
    return (k == 0 || k == 2) ? -NoAlarmLimit : NoAlarmLimit;
}
std::array<int32_t, 31>& CfgColor();
std::array<int32_t, 51>& CfgWinRect();
std::array<uint8_t, 51>& CfgLangList();

constexpr int FieldCount = 117;
// The field of the limits' unit, the last one.
constexpr int LimitsUnitField = 116;
// The unit the file read names for the alarm limits (none: a file of an earlier version).
std::optional<LimitsUnit>& LimitsUnitRead();
// The file holds one line of 117 short fields (numbers, a few folder paths, the web address of
// the firmware files and the unit of the alarm limits); a larger file is refused unread. Fields after the
// known ones (a file of a later version) are ignored; a file of an earlier version, without the last fields,
// leaves their texts empty.
constexpr qint64 MaxFileBytes = 256 * 1024;
// Later versions add fields up to this many; a file of more is refused whole.
constexpr int MaxFields = 201;

// The bit sets kept in CfgSingle: the float rounded to a 32-bit integer, and back.
int32_t CfgBits(int element);
void SetCfgBits(int element, int32_t bits);

// What reading a configuration text gave.
struct LoadReport {
    bool ok = true;
    int firstBadField = -1; // -1: the whole file was refused (too many fields, unreadable)
    int errorCode = 0; // 13 type mismatch, 6 overflow, 7 file too large, 9 too many fields, 75 file access
    QString description;
};

// Reads a configuration text into the arrays and the four link and language variables. A field
// that does not read keeps the element's value; the others still load.
LoadReport ApplyConfigBytes(const QByteArray& bytes);
// The configuration text the arrays give now, with the final CR LF.
QByteArray ConfigBytes();

QString ConfigPath();
// Reads the file; a missing file keeps the start state silently. A damaged file (also one that holds
// no field at all, or one too large to be a settings file) shows one "Error: Get Config" box naming
// the first bad field and the file; every field that reads is still taken. An empty file (nothing
// but blanks and line breaks) is told the same way and is written whole at the exit.
void LoadConfig();
// Writes the file through a temporary copy; a failed write is reported and leaves the old file.
// A file that did not read at start-up (and was not empty) is the user's and stays as it is while no setting
// has changed; once one has, the old file is first kept beside it (Tarnovista.cfg.bak) and the user told (the
// name is taken with a number, .bak2 ..., when .bak is). False when nothing could be written.
bool SaveConfig();
// The settings as the start-up leaves them (the fall-backs of the loaders taken) count as those of
// the file that did not read: only a change after this is the user's.
void TakeStartUpSettings();

// Open windows hand their live rectangle (twips) to the writer. firstElement is the CfgWinRect
// element of the window's Left: 0 tools panel, 4 data window, 16 lab mode, 20 report editor,
// 24 text receiver. An empty function removes the source.
void SetLiveRectSource(int firstElement, std::function<QRectF()> source);

// Start-up values: every element zero or empty, no window handing in its live rectangle.
void Reset();

} // namespace ConfigManager
