/*
 * Turns what a linked instrument reports into the texts of the configuration view, lists the
 * directory's used entries with keys, reads those keys back, and fits table column widths to their
 * texts. LinkedInstrument copies the needed cells and flags out of the Instrument once, and
 * ComposeDevConfig then works only on that InstrumentFacts copy. ListedFiles makes each key with
 * KeyOfEntry from the entry's index, and EntryOfKey turns such a key back into that index.
 */
#include "tools/ToolsView.h"

#include "core/DevVarTags.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "link/DevCommands.h"

#include <algorithm>
#include <cmath>

namespace ToolsView {

namespace {
constexpr int TextNotSet = Txt::ToolsNotSet;
constexpr int TextDayFirst = Txt::ToolsDayMonthYear;
constexpr int TextMonthFirst = Txt::ToolsMonthDayYear;
constexpr int TextNoClock = Txt::ToolsNoClock;
constexpr int TextUnknown = Txt::Unknown;
constexpr int TextMinutes = Txt::ToolsMinutes;
// A DevVar record with this Type is a cell the instrument's description lacks; cell returns
// nullopt for it.
constexpr uint8_t AbsentCell = 255;
// The number a device variable without a value holds.
constexpr int32_t NoValue = 999999999;

// Only a number at or above NoValue counts as the marker; a value that holds no number at all
// gives false here.
bool holdsNoValue(const DevScript::DevValue& value) {
    const std::optional<int32_t> n = DevScript::ValueNumber(value);
    return n && *n >= NoValue;
}

std::optional<DevScript::DevValue> cell(const DevTables::Tables& tables, int group, int tag) {
    const DevScript::DevVarRec& rec = tables.DevVar[static_cast<size_t>(group)][static_cast<size_t>(tag)];
    if (rec.Type == AbsentCell) return std::nullopt;
    return rec.Value;
}

// A value without a number reads as 0.
int32_t number(const DevScript::DevValue& value) {
    return DevScript::ValueNumber(value).value_or(0);
}

// A raw value of the instrument's unit with the unit's symbol.
QString rawText(const DevScript::DevValue& value, const UnitManager::UnitDef& unit) {
    // A value that is no number shows as no value.
    int32_t raw = DevScript::ValueNumber(value).value_or(NoValue);
    return UnitManager::RawToText(raw, unit, true);
}
} // namespace

InstrumentFacts LinkedInstrument(const Instrument& linked) {
    InstrumentFacts f;
    f.oneUnit = linked.state.OneUnit;
    f.units = UnitManager::Units();
    f.ownUnits = UnitManager::LiveVar2Units();
    // Group 1 tags 18, 17 and 19 hold the low alarm, high alarm and reference, and only these go
    // through the absent check; the settings and identity cells below are copied as they are.
    f.lowAlarm = cell(linked.tables, 1, 18);
    f.highAlarm = cell(linked.tables, 1, 17);
    f.reference = cell(linked.tables, 1, 19);
    f.autoOff = linked.tables.DevVar[DevGroup::Settings][SettingsTag::AutoOff].Value;
    f.tickScale = linked.tables.DevVar[DevGroup::Identity][IdentityTag::TickScale].Value;
    f.keyboard = linked.tables.DevVar[DevGroup::Settings][SettingsTag::Keyboard].Value;
    f.hasClock = (linked.state.HardCfg & 0x80) != 0;
    f.monthFirst = (linked.state.Sets1 & 0x08) != 0;
    f.ownValues = linked.tables.LiveVars2;
    f.valueNames = linked.tables.Strings2;
    return f;
}

QString AutoOffText(int32_t ticks, int32_t tickScale) {
    if (tickScale == 0) return NoRowText;
    // One minute is 60 * tickScale / 100 ticks: 36000 ticks at scale 200 give 36000 / 120 = 300
    // minutes, and floor drops any part minute.
    const double minutes = std::floor(static_cast<double>(ticks) / (60.0 * tickScale / 100.0));
    return QString::number(minutes, 'f', 0) + QLatin1Char(' ') + LanguageManager::LangText()[TextMinutes];
}

DevConfigView ComposeDevConfig(const InstrumentFacts& f) {
    const auto& t = LanguageManager::LangText();
    DevConfigView view;
    // A unit index past the table leaves unit null, so the unit row and any set limit show "---";
    // an absent limit still shows the not-set text.
    const bool unitKnown = f.oneUnit < f.units.size();
    const UnitManager::UnitDef* unit = unitKnown ? &f.units[f.oneUnit] : nullptr;
    view.values[0] = unit ? unit->Name : NoRowText;
    const std::optional<DevScript::DevValue>* limits[3] = {&f.lowAlarm, &f.highAlarm, &f.reference};
    for (int row = 1; row <= 3; ++row) {
        const auto& value = *limits[row - 1];
        if (!value)
            view.values[static_cast<size_t>(row)] = t[TextNotSet];
        else
            view.values[static_cast<size_t>(row)] = unit ? rawText(*value, *unit) : NoRowText;
    }
    // A variable without a value shows no value, as the unit texts do, not its marker number.
    view.values[4] = holdsNoValue(f.autoOff) ? UnitManager::NoValueText()
                                             : AutoOffText(number(f.autoOff), number(f.tickScale));
    view.values[5] = holdsNoValue(f.keyboard) ? UnitManager::NoValueText() : DevScript::ValueText(f.keyboard);
    // Without a clock the row says so, whatever the month-first bit holds.
    view.values[6] = f.hasClock ? t[f.monthFirst ? TextMonthFirst : TextDayFirst] : t[TextNoClock];

    // Up to seven instrument-specific values, absent ones taking no row; the sixteenth is never shown.
    int row = FirstOwnRow;
    // Rows run from 7 up to 13, so at most seven values show; entries of Type 0 are skipped
    // without using a row.
    for (int i = 0; i <= 14 && row < DevConfigRowCount; ++i) {
        const DevScript::ScriptVar& var = f.ownValues[static_cast<size_t>(i)];
        if (var.Type == 0) continue;
        QString shown;
        // Without a unit in use, values 0..7 show one of their 16 names, picked by the low four
        // bits of the number (0x23 picks name 3); values 8..14 show the unknown text.
        if (f.ownUnits[static_cast<size_t>(i)].InUse)
            shown = rawText(var.Value, f.ownUnits[static_cast<size_t>(i)]);
        else if (i <= 7)
            shown = f.valueNames[static_cast<size_t>(i)][static_cast<size_t>(number(var.Value) & 15)];
        else
            shown = t[TextUnknown];
        view.captions[static_cast<size_t>(row)] = var.Name;
        view.values[static_cast<size_t>(row)] = shown;
        ++row;
    }
    return view;
}

std::vector<ListedFile> ListedFiles(const std::array<GridShared::FileInfoRec, DevScript::DirCount>& dir) {
    std::vector<ListedFile> items;
    for (int i = 0; i < DevScript::DirCount; ++i) {
        const GridShared::FileInfoRec& entry = dir[static_cast<size_t>(i)];
        // The key carries the directory index, not the list position, so a key still names its
        // entry when unused entries are skipped.
        if (entry.InUse) items.push_back({KeyOfEntry(i), entry.Name, entry.DateText});
    }
    return items;
}

QString KeyOfEntry(int entry) {
    // For example entry 5 gives " 5#" and entry -1 gives "-1#".
    return (entry >= 0 ? QStringLiteral(" ") : QString()) + QString::number(entry) + QLatin1Char('#');
}

std::optional<int> EntryOfKey(const QString& key) {
    // A leading minus sign ends the digits at once, so a key of a negative entry reads as nothing.
    int at = 0;
    while (at < key.size() && key[at] == QLatin1Char(' ')) ++at;
    int digits = 0;
    int64_t value = 0;
    // At most six digits are read, which keeps value small; " 12#" stops at "#" with 12.
    while (at < key.size() && key[at].isDigit() && digits < 6) {
        value = value * 10 + key[at].digitValue();
        ++at;
        ++digits;
    }
    if (digits == 0 || value >= DevScript::DirCount) return std::nullopt;
    return static_cast<int>(value);
}

QTime FilterTime(bool datesOnly, bool end, const QTime& picker) {
    // A dates-only filter runs from 00:00:00 on its first day to 23:59:59 on its last; otherwise
    // the picker's milliseconds are dropped.
    if (datesOnly) return end ? QTime(23, 59, 59) : QTime(0, 0, 0);
    return QTime(picker.hour(), picker.minute(), picker.second());
}

std::vector<int> FitColumns(const std::vector<int>& widths, const std::vector<int>& needs) {
    std::vector<int> fitted = widths;
    int missing = 0, spare = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
        const int need = c < needs.size() ? needs[c] : 0;
        if (need > widths[c]) {
            missing += need - widths[c];
            fitted[c] = need;
        } else {
            spare += widths[c] - need;
        }
    }
    // With nothing missing, or no column with room, the widened widths stand and the table grows
    // by the whole missing width.
    if (missing == 0 || spare == 0) return fitted;
    // Each column with room gives its share of the missing width, never more than its room.
    int taken = 0;
    // When spare is less than missing, all the spare is taken and the table grows only by the
    // rest.
    const int wanted = std::min(missing, spare);
    for (size_t c = 0; c < widths.size(); ++c) {
        const int need = c < needs.size() ? needs[c] : 0;
        if (need >= widths[c]) continue;
        const int room = widths[c] - need;
        // The share is wanted * room / spare in 64 bits, rounded down: widths {100,50,80} with
        // needs {60,90,40} give missing 40, spare 80, shares 20 and 20, so {80,90,60} keeps the
        // total of 230.
        const int give = static_cast<int>(static_cast<long long>(wanted) * room / spare);
        fitted[c] -= give;
        taken += give;
    }
    // What the rounding left goes from the first columns with room.
    for (size_t c = 0; c < widths.size() && taken < wanted; ++c) {
        const int need = c < needs.size() ? needs[c] : 0;
        // Room is measured on the already narrowed widths: widths {11,12,30} with needs {10,10,32}
        // give shares 0 and 1, and this loop takes the last 1 from column 0, giving {10,11,32}.
        const int more = std::min(fitted[c] - need, wanted - taken);
        if (more <= 0) continue;
        fitted[c] -= more;
        taken += more;
    }
    return fitted;
}

} // namespace ToolsView
