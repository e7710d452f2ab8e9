#pragma once
// What the tools panel's instrument pages show, composed from plain values: the configuration view
// of a linked instrument, the file list's items and keys, and the filter window's times.
#include "core/Instrument.h"
#include "core/UnitManager.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ToolsView {

// Column widths that show every column's widest text: a column narrower than its text takes what it
// needs from the spare width of the others (those wider than their texts), so the table keeps its
// width while it can; only then does it grow.
std::vector<int> FitColumns(const std::vector<int>& widths, const std::vector<int>& needs);

// Rows of the instrument configuration view: 0 unit, 1 low alarm, 2 high alarm, 3 reference,
// 4 power-off time, 5 keyboard sensitivity, 6 date format, 7..13 instrument-specific values.
constexpr int DevConfigRowCount = 14;
constexpr int FirstOwnRow = 7;
// What a row shows when there is nothing to compute it from.
inline const QString NoRowText = QStringLiteral("---");

// What the instrument told of itself, as the configuration view needs it. A cell the instrument's
// description lacks is nullopt.
struct InstrumentFacts {
    uint8_t oneUnit = 0;
    UnitManager::UnitTable units{};
    UnitManager::UnitTable ownUnits{}; // units of the instrument-specific values
    std::optional<DevScript::DevValue> lowAlarm, highAlarm, reference;
    DevScript::DevValue autoOff;   // power-off time in instrument ticks
    DevScript::DevValue tickScale; // the scale of those ticks
    DevScript::DevValue keyboard;
    bool hasClock = false;
    bool monthFirst = false;
    std::array<DevScript::ScriptVar, 16> ownValues{};
    std::array<std::array<QString, 16>, 8> valueNames{};
};
// The facts of the instrument last linked, from its description `linked` (the tools panel's is the one
// its workspace hands it).
InstrumentFacts LinkedInstrument(const Instrument& linked);

struct DevConfigView {
    std::array<QString, DevConfigRowCount> values;
    std::array<QString, DevConfigRowCount> captions; // rows 7..13 only; the others keep their titles
};
DevConfigView ComposeDevConfig(const InstrumentFacts& facts);

// The power-off time: whole minutes, a blank and the minutes' text; "---" for a tick scale of 0.
QString AutoOffText(int32_t ticks, int32_t tickScale);

// One item of the instrument's file list: its key names the directory entry.
struct ListedFile {
    QString key;
    QString name;
    QString date;
};
// The valid directory entries, in entry order.
std::vector<ListedFile> ListedFiles(const std::array<GridShared::FileInfoRec, DevScript::DirCount>& dir);
// The key of entry `entry`: its number as the number-to-text conversion writes it (a blank before a
// number that is not negative), then "#".
QString KeyOfEntry(int entry);
// The entry a key names: the whole number at its start (blanks skipped); nothing when the key starts
// with no number or names no entry of the directory.
std::optional<int> EntryOfKey(const QString& key);

// The filter window's time of day: a dates-only filter takes the whole day, otherwise the picker's
// time to the second.
QTime FilterTime(bool datesOnly, bool end, const QTime& picker);

} // namespace ToolsView
