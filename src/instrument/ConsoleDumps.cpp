/*
 * Turns the link's buffers, the identity block, the device and unit tables and a workspace file
 * slot into plain text for the developer console, and reads the numeric arguments typed there.
 * Each function reads the shared singletons when it is called and builds a fresh string, so a dump
 * shows the state after the last exchange. The helpers at the top fix the number forms used
 * throughout: hex words, two-digit hex bytes and locale numbers.
 */
#include "instrument/ConsoleDumps.h"

#include "core/General.h"
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "instrument/SettingsRules.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/MyUSB_Lib.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"

#include <QStringList>
#include <cmath>

namespace ConsoleDumps {

namespace {
const QString Eol = QStringLiteral("\n");

// The value is cut to 32 bits before printing, so a negative number shows as its two's complement
// (-1 gives "FFFFFFFF") and any bits above 32 are dropped.
QString hex(int64_t v) {
    return QString::number(static_cast<uint32_t>(v), 16).toUpper();
}

QString twoHex(int v) {
    return MathScript::ByteToHex(static_cast<uint8_t>(v));
}

QString number(float v) {
    return Basic::LocaleNumberText(v);
}

// The number is rounded half to even before the range check, and the check is made on the double,
// so the cast below always gets a value inside the type. For a byte, "254.5" gives 254, while
// "255.5" rounds to 256 and gives nothing.
template <class T> std::optional<T> argument(const QString& text, double lowest, double highest) {
    const double v = Basic::RoundHalfEven(SettingsRules::LeadingNumber(text));
    if (v < lowest || v > highest) return std::nullopt;
    return static_cast<T>(v);
}
} // namespace

QString MyChr(uint8_t MyValue) {
    return MyValue >= 32 ? QString(CodePage::ToChar(MyValue)) : QStringLiteral("_");
}

QString Str(double x) {
    const QString digits = Basic::InvariantNumberText(static_cast<float>(x));
    // Str(5) gives " 5" and Str(-5) gives "-5", so signed and unsigned values take the same width
    // in the console's columns.
    return x >= 0 ? QStringLiteral(" ") + digits : digits;
}

QString Truth(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Reads 16 × rows bytes from bytes, so the buffer must hold at least that many: 33 rows read 528
// bytes. Both halves cover the same bytes, and each row starts with its number in two hex digits.
QString BufferDump(const uint8_t* bytes, int rows) {
    QString out;
    for (int r = 0; r < rows; ++r) {
        out += twoHex(r) + QStringLiteral(": ");
        for (int k = 0; k < 16; ++k) out += twoHex(bytes[16 * r + k]) + QLatin1Char(' ');
        out += Eol;
    }
    out += Eol;
    for (int r = 0; r < rows; ++r) {
        out += twoHex(r) + QStringLiteral(": ");
        for (int k = 0; k < 16; ++k) out += MyChr(bytes[16 * r + k]);
        out += Eol;
    }
    return out;
}

QString HexBytes(const uint8_t* bytes, int count) {
    QString out;
    for (int k = 0; k < count; ++k) out += twoHex(bytes[k]) + QLatin1Char(' ');
    return out;
}

QString DescriptionTables() {
    using namespace DevScript;
    using namespace UnitManager;
    const QString blank = QStringLiteral(" ");
    QString out;
    // Sixteen parameter lines, each with the three parameter names and whether the matching
    // parameter unit is in use. Each is followed by a line of that parameter's eight value names.
    for (size_t i = 0; i < 16; ++i) {
        out += DevTables::Get().ParamName0[i] + blank + DevTables::Get().ParamName1[i] + blank +
               DevTables::Get().ParamName2[i] + blank + Truth(ParamUnits()[i].InUse) + Eol;
        for (size_t j = 0; j < 8; ++j) out += DevTables::Get().ParamValueName[j][i] + blank;
        out += Eol;
    }
    for (const LabKey& key : DevTables::Get().LabKeys)
        out += key.Name + blank + QString::number(key.Code) + Eol;
    const auto var = [&blank](const ScriptVar& v, const UnitDef& unit) {
        return v.Name + blank + QString::number(v.Addr) + blank + QString::number(v.Type) + blank +
               Truth(unit.InUse) + Eol;
    };
    for (size_t i = 0; i < 16; ++i) {
        out += var(DevTables::Get().LiveVars[i], LiveVarUnits()[i]);
        out += var(DevTables::Get().LiveVars2[i], LiveVar2Units()[i]);
        for (size_t j = 0; j < 8; ++j) out += DevTables::Get().Strings2[j][i] + blank;
        out += Eol;
    }
    for (size_t i = 0; i < 16; ++i)
        out += Truth(Units()[i].InUse) + blank + Truth(Units2()[i].InUse) + blank + Eol;
    for (const QString& name : DevTables::Get().LevelNames) out += name + blank;
    return out + Eol;
}

QString IdentityBlock() {
    using namespace DevCommands;
    const auto dec = [](int64_t v) { return QString::number(v); };
    // Addresses, sizes and bit sets print in hex through hex(), and counts and codes in decimal.
    // The last two lines are the USB report lengths taken from the HID capabilities.
    const std::pair<const char*, QString> lines[] = {
        {"ScriptSize", dec(LinkState::Get().ScriptSize)},
        {"ModelCode", dec(LinkState::Get().ModelCode)},
        {"VersionBuild", hex(LinkState::Get().VersionBuild)},
        {"AppBegin", hex(LinkState::Get().AppBegin)},
        {"AppSize", hex(LinkState::Get().AppSize)},
        {"DlogBegin", hex(LinkState::Get().DlogBegin)},
        {"DlogLast", hex(LinkState::Get().DlogLast)},
        {"DlogSize", hex(LinkState::Get().DlogSize)},
        {"DlogTable", hex(LinkState::Get().DlogTable)},
        {"DlogTableSize", dec(LinkState::Get().DlogTableSize)},
        {"Sets1", hex(LinkState::Get().Sets1)},
        {"Sets2", hex(LinkState::Get().Sets2)},
        {"Sets3", hex(LinkState::Get().Sets3)},
        {"Sets4", hex(LinkState::Get().Sets4)},
        {"HardCfg", hex(LinkState::Get().HardCfg)},
        {"Enables", hex(LinkState::Get().Enables)},
        {"BattLevel", dec(LinkState::Get().BattLevel)},
        {"OneUnit", dec(LinkState::Get().OneUnit)},
        {"TwoUnit", dec(LinkState::Get().TwoUnit)},
        {"Lang", dec(LinkState::Get().Lang)},
        {"What", dec(LinkState::Get().What)},
        {"How", dec(LinkState::Get().How)},
        {"Display", dec(LinkState::Get().Display)},
        {"KeysX", dec(LinkState::Get().KeysX)},
        {"KeysY", dec(LinkState::Get().KeysY)},
        {"USB-OUT", dec(MyUSB_Lib::Get().HidCaps.OutputReportByteLength)},
        {"USB-IN", dec(MyUSB_Lib::Get().HidCaps.InputReportByteLength)},
    };
    QString out;
    for (const auto& [label, value] : lines)
        out += QString::fromLatin1(label) + QStringLiteral(": ") + value + Eol;
    return out;
}

QString ScriptTable() {
    QString out = QStringLiteral("Script Dump:") + Eol;
    // Six groups of 141 tags make 846 lines, each "group, tag: value" with Str's leading blanks.
    for (int g = 0; g <= 5; ++g)
        for (int t = 0; t <= 140; ++t)
            out += Str(g) + QStringLiteral(", ") + Str(t) + QStringLiteral(": ") +
                   DevScript::ValueText(DevTables::Get().DevVar[g][t].Value) + Eol;
    return out;
}

QString LabKeysDump() {
    QString out = QStringLiteral("ModeLab Keys Dump:") + Eol;
    for (int k = 0; k < 16; ++k) {
        const DevScript::LabKey& key = DevTables::Get().LabKeys[static_cast<size_t>(k)];
        out += Str(k) + QStringLiteral(": ") + key.Name + QStringLiteral(" - ") + hex(key.Code) + Eol;
    }
    return out;
}

QString ArgTagsDump() {
    using namespace DevScript;
    QString out;
    const std::pair<const char*, const std::array<QString, 16>*> lists[] = {
        {"No Arg One Name:", &DevTables::Get().ParamName0},
        {"No Arg Two Name:", &DevTables::Get().ParamName1},
        {"With Arg Name:", &DevTables::Get().ParamName2}};
    for (const auto& [heading, names] : lists) {
        out += QString::fromLatin1(heading) + Eol;
        for (const QString& name : *names) out += name + Eol;
    }
    out += QStringLiteral("With Arg Units():") + Eol;
    for (const UnitManager::UnitDef& unit : UnitManager::ParamUnits())
        out += unit.Name + QStringLiteral("__") + unit.Symbol + Eol;
    return out;
}

QString DlogDump() {
    QString out;
    // 51 lines, one per directory entry from 0 to 50, with name, date text, start and size
    // separated by blanks.
    for (int i = 0; i <= 50; ++i) {
        const GridShared::FileInfoRec& entry = LoggerDirectory::Get().DeviceDir[static_cast<size_t>(i)];
        out +=
            QStringList{entry.Name, entry.DateText, QString::number(entry.Start), QString::number(entry.Size)}
                .join(QLatin1Char(' ')) +
            Eol;
    }
    return out;
}

QString UnitsDump() {
    QString out;
    for (const UnitManager::UnitDef& u : UnitManager::Units())
        out += QStringList{u.Name,
                           u.Symbol,
                           QString::number(u.Threshold),
                           QString::number(u.Decimals),
                           QString::number(u.Min),
                           QString::number(u.Max),
                           QString::number(u.ConvId),
                           QString::number(u.Exponent)}
                   .join(QLatin1Char(' ')) +
               Eol;
    return out;
}

QString SlotDump(Workspace& ws, int slot) {
    const std::vector<GridShared::CellRec>& cells = ws.slot(slot).Cells;
    if (cells.empty()) return QString();
    // n is the index of the last cell, and the first line shows it: 10 cells print " 9".
    const int n = static_cast<int>(cells.size()) - 1;
    QString out = Str(n) + Eol;
    for (int i = 0; i <= 63; ++i) {
        // Eight cells a row and at most 64 rows, so cells after index 511 are not shown.
        for (int j = 0; j <= 7 && 8 * i + j <= n; ++j) {
            const float v = cells[static_cast<size_t>(8 * i + j)].Value;
            // The marker and end words in hex, readings as numbers (also the ones beyond 32 bits).
            const bool word = std::floor(v) >= 65000 && v <= 4294967295.0f;
            out += (word ? hex(static_cast<int64_t>(Basic::RoundHalfEven(v))) : number(v)) +
                   QStringLiteral(" - ");
        }
        // A row ends with a line break only when another cell follows it. With n = 15, rows 0 and
        // 1 print with a break after row 0 only, and rows 2 to 63 add nothing.
        if (8 * i + 8 <= n) out += Eol;
    }
    out += Eol + QStringLiteral("Scans") + Eol;
    // 32 lines of 16 scan values, 512 in all, taken from slot 0.
    for (int i = 0; i < 32; ++i) {
        for (int j = 0; j < 16; ++j)
            out += number(ws.slot(0).Scans[static_cast<size_t>(16 * i + j)]) + QLatin1Char(' ');
        out += Eol;
    }
    out += Eol + QStringLiteral("Batchs") + Eol;
    // 31 lines for row starts 0 to 30, each holding that row start for slots 0 to 4.
    for (int k = 0; k <= 30; ++k) {
        for (int s = 0; s < 5; ++s)
            out += QString::number(ws.slot(s).RowStart[static_cast<size_t>(k)]) + QLatin1Char(' ');
        out += Eol;
    }
    return out;
}

QString PackedWords(const QDate& date, const QTime& time) {
    const int64_t packed = General::DateToPacked(QDateTime(date, time));
    // The date word is the packed value over 65536, rounded half to even and kept to 16 bits. The
    // time word is what remains after subtracting 65536 times the date word from the packed value.
    const int64_t dateWord = static_cast<int64_t>(Basic::RoundHalfEven(packed / 65536.0)) & 0xFFFF;
    const int64_t timeWord = packed - 65536 * dateWord;
    return hex(dateWord) + QLatin1Char(':') + hex(timeWord);
}

QString TestText() {
    // Built once, on the first call: the sentence is repeated until it reaches TestTextLength
    // characters, then cut to exactly that length.
    static const QString text = [] {
        const QString line = QStringLiteral("Service test text for the block writes: the quick brown fox "
                                            "jumps over the lazy dog, 0123456789. ");
        QString all;
        while (all.size() < TestTextLength) all += line;
        return all.left(TestTextLength);
    }();
    return text;
}

std::optional<uint8_t> ByteArgument(const QString& text) {
    return argument<uint8_t>(text, 0, 255);
}

std::optional<int16_t> IntArgument(const QString& text) {
    return argument<int16_t>(text, -32768, 32767);
}

std::optional<int32_t> LongArgument(const QString& text) {
    return argument<int32_t>(text, -2147483648.0, 2147483647.0);
}

} // namespace ConsoleDumps
