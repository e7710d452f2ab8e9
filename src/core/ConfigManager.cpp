#include "core/ConfigManager.h"
#include "core/SettingNames.h"

#include "core/BoundedRead.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/ProgramSettings.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cfloat>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace ConfigManager {

namespace {

Config& cfg() {
    return ProgramSettings::current().config;
}

enum class Kind {
    Color,      // CfgColor, integer text, read as 32-bit integer
    InvSingle,  // CfgSingle, invariant number text
    Text,       // CfgText
    Int,        // CfgInt, integer text, read as 16-bit via float
    WinRect,    // CfgWinRect, live or stored
    FixedRect,  // CfgWinRect 8..15, always the fixed values
    StoredRect, // CfgWinRect, integer text
    LangSlot,   // CfgLangList, integer text, read as byte
    Limit,      // CfgSingle 0..4, locale number text, written in the unit the last field names
    LimitsUnit, // the unit of the limits, two numbers; empty while the limits had no unit
};

struct Field {
    Kind kind;
    int element;
};

constexpr std::array<int32_t, 8> kFixedRect = {0, 0, 2000, 1000, 0, 0, 2000, 1000};

std::array<Field, FieldCount> buildFields() {
    std::array<Field, FieldCount> f{};
    int n = 0;
    auto add = [&](Kind kind, int first, int last) {
        for (int e = first; e <= last; ++e) f[n++] = {kind, e};
    };
    add(Kind::Color, 0, 3);
    add(Kind::Color, 10, 20);
    add(Kind::Limit, 0, 4);
    add(Kind::Text, 10, 13);
    add(Kind::InvSingle, 20, 20);
    add(Kind::Int, 0, 6);
    add(Kind::InvSingle, 30, 31);
    add(Kind::Int, 10, 17);
    add(Kind::InvSingle, 40, 40);
    add(Kind::Int, 40, 46);
    add(Kind::InvSingle, 50, 50);
    add(Kind::Int, 50, 54);
    add(Kind::InvSingle, 7, 7);
    add(Kind::InvSingle, 5, 5);
    add(Kind::InvSingle, 6, 6);
    add(Kind::Int, 60, 62);
    add(Kind::Text, 0, 6);
    add(Kind::WinRect, 0, 7);
    add(Kind::FixedRect, 8, 15);
    add(Kind::WinRect, 16, 27);
    add(Kind::StoredRect, 28, 35);
    add(Kind::LangSlot, 0, 9);
    add(Kind::Text, FirmwareAddressText, FirmwareAddressText);
    add(Kind::LimitsUnit, 0, 0);
    Q_ASSERT(n == FieldCount);
    return f;
}

const std::array<Field, FieldCount>& fields() {
    static const std::array<Field, FieldCount> table = buildFields();
    return table;
}

std::map<int, std::function<QRectF()>>& liveSources() {
    return cfg().liveSources;
}

uint8_t windowState(int firstElement) {
    switch (firstElement) {
    case 0:
        return ToolsWinState();
    case 4:
        return GridWinState();
    case 16:
        return LabWinState();
    case 20:
        return RptWinState();
    case 24:
        return TermWinState();
    default:
        return 0;
    }
}

enum ErrorCode {
    Overflow = 6,
    FileTooLarge = 7,
    SubscriptOutOfRange = 9,
    TypeMismatch = 13,
    FileAccess = 75
};

QString descriptionOf(int code) {
    switch (code) {
    case Overflow:
        return QStringLiteral("Overflow");
    case FileTooLarge:
        return QStringLiteral("File too large (more than %1 bytes)").arg(MaxFileBytes);
    case SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range (more than %1 fields)").arg(MaxFields);
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    default:
        return QStringLiteral("Path/File access error");
    }
}

// Conversions of a field text; nullopt with the error code when it does not read.
struct Converted {
    double value = 0;
    int error = 0;
};

// Fields the writer puts in the locale's form are read in it; those it writes as invariant number
// text ("." whatever the locale) are read that way, so a fraction comes back under any locale.
enum class NumberForm { Locale, Invariant };

Converted readNumber(const QString& text, NumberForm form = NumberForm::Locale) {
    const auto v =
        form == NumberForm::Invariant ? Basic::InvariantTextToNumber(text) : Basic::LocaleTextToNumber(text);
    if (!v) return {0, TypeMismatch};
    return {*v, 0};
}

Converted readInt32(const QString& text) {
    Converted c = readNumber(text);
    if (c.error) return c;
    const auto v = Basic::CLng(c.value);
    if (!v) return {0, Overflow};
    return {static_cast<double>(*v), 0};
}

Converted readSingle(const QString& text, NumberForm form = NumberForm::Locale) {
    Converted c = readNumber(text, form);
    if (c.error) return c;
    if (std::fabs(c.value) > FLT_MAX) return {0, Overflow};
    return {static_cast<double>(static_cast<float>(c.value)), 0};
}

Converted readInt16(const QString& text) {
    Converted c = readSingle(text);
    if (c.error) return c;
    const auto v = Basic::CInt(c.value);
    if (!v) return {0, Overflow};
    return {static_cast<double>(*v), 0};
}

Converted readByte(const QString& text) {
    Converted c = readInt32(text);
    if (c.error) return c;
    if (c.value < 0 || c.value > 255) return {0, Overflow};
    return c;
}

// Stores one field; returns 0 or the error code.
int applyField(const Field& field, const QString& text) {
    Converted c;
    switch (field.kind) {
    case Kind::Text:
        CfgText()[field.element] = text;
        cfg().loadedText[field.element] = text;
        return 0;
    case Kind::Color:
        c = readInt32(text);
        if (!c.error) CfgColor()[field.element] = static_cast<int32_t>(c.value);
        return c.error;
    case Kind::Limit:
    case Kind::InvSingle:
        c = readSingle(text, field.kind == Kind::InvSingle ? NumberForm::Invariant : NumberForm::Locale);
        if (!c.error) CfgSingle()[field.element] = static_cast<float>(c.value);
        return c.error;
    case Kind::Int:
        c = readInt16(text);
        if (!c.error) CfgInt()[field.element] = static_cast<int16_t>(c.value);
        return c.error;
    case Kind::WinRect:
    case Kind::FixedRect:
    case Kind::StoredRect:
        c = readInt32(text);
        if (!c.error) CfgWinRect()[field.element] = static_cast<int32_t>(c.value);
        return c.error;
    case Kind::LangSlot:
        c = readByte(text);
        if (!c.error) CfgLangList()[field.element] = static_cast<uint8_t>(c.value);
        return c.error;
    case Kind::LimitsUnit: {
        const LimitsUnitReading read = ReadLimitsUnit(text);
        cfg().limitsUnit = read.unit;
        return read.error;
    }
    }
    return 0;
}

void setSharedVariables() {
    LinkState::Get().ComPort = CfgInt()[CfgI::SerialPort];
    LanguageManager::CurLanguage() = CfgInt()[CfgI::Language];
    LinkState::Get().Transport = CfgInt()[CfgI::LinkType];
    LinkState::Get().TermPcFormat = CfgInt()[CfgI::ReceiverFormat] == 1;
}

bool storableText(const QString& text) {
    for (QChar ch : text) {
        if (ch.unicode() < 32 || ch == QChar('|')) return false;
    }
    return true;
}

// live: open windows give their rectangle as it is now; otherwise the stored one counts. The limits
// are written as `limits` gives them.
QString fieldText(const Field& field, bool live, const StoredLimits& limits) {
    switch (field.kind) {
    case Kind::Limit:
        return Basic::LocaleNumberText(limits.values[static_cast<size_t>(field.element)]);
    case Kind::LimitsUnit:
        return LimitsUnitText(limits.unit);
    case Kind::Color:
        return QString::number(CfgColor()[field.element]);
    case Kind::InvSingle:
        return Basic::InvariantNumberText(CfgSingle()[field.element]);
    case Kind::Text: {
        const QString& text = CfgText()[field.element];
        return Basic::TrimBlanks(storableText(text) ? text : cfg().loadedText[field.element]);
    }
    case Kind::Int:
        return QString::number(CfgInt()[field.element]);
    case Kind::FixedRect:
        return QString::number(kFixedRect[field.element - 8]);
    case Kind::StoredRect:
        return QString::number(CfgWinRect()[field.element]);
    case Kind::WinRect: {
        const int group = field.element - field.element % 4;
        const auto it = liveSources().find(group);
        if (live && windowState(group) != 0 && it != liveSources().end() && it->second) {
            const QRectF r = it->second();
            const double parts[4] = {r.left(), r.top(), r.width(), r.height()};
            const double v = parts[field.element - group];
            return QString::number(static_cast<qint64>(Basic::RoundHalfEven(std::isfinite(v) ? v : 0.0)));
        }
        return QString::number(CfgWinRect()[field.element]);
    }
    case Kind::LangSlot:
        return QString::number(CfgLangList()[field.element]);
    }
    return QString();
}

QByteArray lineBytes(bool live) {
    // The limits in the one unit they are written in, which the last field names.
    const StoredLimits limits = ProgramSettings::current().alarms.stored();
    QString line;
    for (const Field& field : fields()) {
        line += fieldText(field, live, limits);
        line += QChar('|');
    }
    return CodePage::FromUnicode(line) + QByteArray("\r\n");
}

void showGetConfigError(const QString& text) {
    MessageBox::Show(text, MessageBox::Critical, QStringLiteral("Error: Get Config"));
}

// Copies the settings file to the first free name of Tarnovista.cfg.bak, .bak2, ...; the name, or
// empty with why when it could not be kept.
QString keepOldFile(QString* why) {
    const QString path = ConfigPath();
    for (int n = 1; n <= 99; ++n) {
        const QString kept = path + QStringLiteral(".bak") + (n == 1 ? QString() : QString::number(n));
        if (QFileInfo::exists(kept)) continue;
        QFile old(path);
        if (old.copy(kept)) return kept;
        *why = old.errorString();
        return QString();
    }
    *why = LanguageManager::TextWith(Txt::BackupNamesTaken, {path});
    return QString();
}

} // namespace

QString LimitsUnitText(const std::optional<LimitsUnit>& unit) {
    return unit ? QStringLiteral("%1 %2").arg(unit->convId).arg(unit->exponent) : QString();
}

bool NameableUnit(const LimitsUnit& unit) {
    const bool identity = unit.convId < UnitManager::ConvIds || unit.convId >= 254;
    return identity && (unit.exponent & 0x7F) <= MaxLimitsExponent;
}

LimitsUnitReading ReadLimitsUnit(const QString& text) {
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return {};
    if (parts.size() != 2) return {std::nullopt, TypeMismatch};
    bool okId = false, okExponent = false;
    const int id = parts[0].toInt(&okId);
    const int exponent = parts[1].toInt(&okExponent);
    if (!okId || !okExponent) return {std::nullopt, TypeMismatch};
    if (id < 0 || id > 255 || exponent < 0 || exponent > 255) return {std::nullopt, Overflow};
    const LimitsUnit unit{static_cast<uint8_t>(id), static_cast<uint8_t>(exponent)};
    if (!NameableUnit(unit)) return {std::nullopt, Overflow};
    return {unit, 0};
}

std::optional<LimitsUnit>& LimitsUnitRead() {
    return cfg().limitsUnit;
}

int32_t CfgBits(int element) {
    const auto v = Basic::CLng(CfgSingle()[element]);
    return v ? *v : 0;
}

void SetCfgBits(int element, int32_t bits) {
    CfgSingle()[element] = static_cast<float>(bits);
}

LoadReport ApplyConfigBytes(const QByteArray& bytes) {
    // A file of more fields than any version of it holds is no settings file: nothing of it is taken.
    if (bytes.count('|') > MaxFields)
        return {false, -1, SubscriptOutOfRange, descriptionOf(SubscriptOutOfRange)};
    QStringList texts;
    QString current;
    for (char b : bytes) {
        const auto byte = static_cast<uint8_t>(b);
        if (byte == '|') {
            texts.append(current);
            current.clear();
            if (texts.size() == FieldCount) break; // later fields are none of ours
        } else if (byte >= 32) {
            current.append(CodePage::ToChar(byte));
        }
    }
    LoadReport report;
    for (int i = 0; i < FieldCount; ++i) {
        const Field& field = fields()[i];
        const bool present = i < texts.size();
        if (!present && field.kind == Kind::Text) {
            CfgText()[field.element].clear();
            cfg().loadedText[field.element].clear();
        } else if (!present && field.kind == Kind::LimitsUnit) {
            cfg().limitsUnit.reset();
        } else {
            const int error = applyField(field, present ? texts[i] : QString());
            if (error && report.ok) report = {false, i, error, descriptionOf(error)};
            // Numbers of a unit that cannot be read are no limits: none is set, rather than each
            // taken as a value of whatever unit is shown first.
            if (error && field.kind == Kind::LimitsUnit)
                for (int k = 0; k <= 4; ++k) CfgSingle()[static_cast<size_t>(k)] = AlarmLimitNotSet(k);
        }
        if (i == 31) setSharedVariables();
    }
    return report;
}

QByteArray ConfigBytes() {
    return lineBytes(true);
}

QString ConfigPath() {
    return ProgramFolder() + QStringLiteral("/Tarnovista.cfg");
}

void LoadConfig() {
    cfg().loadFailed = false;
    cfg().settingsAfterLoad.clear();
    const BoundedRead::FileBytes file = BoundedRead::ReadFile(ConfigPath(), MaxFileBytes);
    // An empty file (nothing but blanks and line breaks) holds nothing of the user's: the program
    // starts as on a first start, and the exit writes the file whole.
    const bool empty = file.status == BoundedRead::Status::Read && file.bytes.trimmed().isEmpty();
    if (file.status == BoundedRead::Status::Missing || empty) {
        // First start: the file comes with the first exit. No alarm limit is set yet.
        for (int k = 0; k < 4; ++k) CfgSingle()[static_cast<size_t>(k)] = AlarmLimitNotSet(k);
        return;
    }
    QString error;
    if (file.status == BoundedRead::Status::TooLarge) {
        error = QStringLiteral("%1 %2").arg(FileTooLarge).arg(descriptionOf(FileTooLarge));
    } else if (file.status == BoundedRead::Status::NoAccess) {
        error = QStringLiteral("%1 %2").arg(FileAccess).arg(descriptionOf(FileAccess));
    } else {
        // A file that holds no field at all (empty, or text without "|") is damaged like any other:
        // its first number field fails and the box says so.
        const LoadReport report = ApplyConfigBytes(file.bytes);
        if (report.ok) return;
        error = QStringLiteral("%1 %2").arg(report.errorCode).arg(report.description);
        if (report.firstBadField >= 0) error += QStringLiteral(" (field %1)").arg(report.firstBadField);
    }
    // A file that did not read is the user's: it stays as it is while no setting changes.
    cfg().loadFailed = true;
    cfg().settingsAfterLoad = lineBytes(false);
    showGetConfigError(error + QStringLiteral("\r\n") + ConfigPath());
}

bool SaveConfig() {
    QString kept;
    // A link that leads nowhere (a loop) is there too, and kept like any file that could not be read.
    const QFileInfo there(ConfigPath());
    if (cfg().loadFailed && (there.exists() || there.isSymLink())) {
        if (lineBytes(false) == cfg().settingsAfterLoad)
            return true; // nothing changed: the user's file stays
        QString why;
        kept = keepOldFile(&why);
        if (kept.isEmpty()) {
            const auto& t = LanguageManager::LangText();
            MessageBox::Show(t[Txt::SettingsFileNotKept] + QStringLiteral("\r\n") + ConfigPath() +
                                 QStringLiteral("\r\n") + why,
                             MessageBox::Critical, t[Txt::SettingsFileTitle]);
            return false;
        }
    }
    QString error;
    if (!Files::WriteFileAtomically(ConfigPath(), ConfigBytes(), &error)) {
        const auto& t = LanguageManager::LangText();
        // A file the user made read-only stays as it is; the user is told once a session.
        if (Files::IsWriteProtected(ConfigPath())) {
            if (!std::exchange(cfg().toldWriteProtected, true))
                MessageBox::Show(LanguageManager::TextWith(Txt::SettingsWriteProtected, {ConfigPath()}),
                                 MessageBox::Information, t[Txt::SettingsFileTitle]);
            return false;
        }
        MessageBox::Show(LanguageManager::TextWith(Txt::SettingsNotWritten, {ConfigPath(), error}),
                         MessageBox::Critical, t[Txt::SettingsFileTitle]);
        return false;
    }
    cfg().loadFailed = false;
    if (!kept.isEmpty()) {
        const auto& t = LanguageManager::LangText();
        MessageBox::Show(t[Txt::SettingsFileUnread] + QStringLiteral("\r\n") + kept, MessageBox::Information,
                         t[Txt::SettingsFileTitle]);
    }
    return true;
}

void TakeStartUpSettings() {
    if (cfg().loadFailed) cfg().settingsAfterLoad = lineBytes(false);
}

void SetLiveRectSource(int firstElement, std::function<QRectF()> source) {
    if (source) {
        liveSources()[firstElement] = std::move(source);
    } else {
        liveSources().erase(firstElement);
    }
}

void Reset() {
    cfg() = Config();
}

std::array<QString, 31>& CfgText() {
    return cfg().CfgText;
}
std::array<int16_t, 81>& CfgInt() {
    return cfg().CfgInt;
}
std::array<float, 81>& CfgSingle() {
    return cfg().CfgSingle;
}
std::array<int32_t, 31>& CfgColor() {
    return cfg().CfgColor;
}
std::array<int32_t, 51>& CfgWinRect() {
    return cfg().CfgWinRect;
}
std::array<uint8_t, 51>& CfgLangList() {
    return cfg().CfgLangList;
}

} // namespace ConfigManager
