#include "instrument/DevInfoRows.h"

#include "core/General.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "link/DevCommands.h"
#include "platform/Basic.h"

namespace DevInfoRows {

namespace {
constexpr int TextYes = Txt::Yes;
constexpr int TextNo = Txt::No;
// The logger keeps no count of its free memory: the row shows nothing free.
constexpr int32_t FreeBytes = 0;

QString cellText(int group, int tag) {
    return DevScript::ValueText(DevTables::Get().DevVar[group][tag].Value);
}

QString yesNo(bool yes) {
    return LanguageManager::LangText()[yes ? TextYes : TextNo];
}
} // namespace

QString DateText(const DevScript::DevValue& value) {
    const QDateTime* when = std::get_if<QDateTime>(&value);
    if (!when || !when->isValid()) return UnitManager::NoValueText();
    // Day, month and year as the locale separates them in its short dates.
    const QString sep = Basic::DateSeparator();
    return when->date().toString(QStringLiteral("dd") + sep + QStringLiteral("MM") + sep +
                                 QStringLiteral("yy"));
}

QString KilobyteText(int32_t bytes) {
    // A whole number of bytes over 1024 has at most ten decimals: 17 digits show them all.
    return Basic::LocaleNumberText(bytes / 1024.0, 17) + QStringLiteral("Kb");
}

std::array<QString, RowCount> Values(const QString& modelSep) {
    using namespace DevCommands;
    const auto& var = DevTables::Get().DevVar;
    return {
        cellText(0, 16) + modelSep + cellText(0, 18),
        cellText(0, 22),
        DateText(var[0][21].Value),
        KilobyteText(LinkState::Get().DlogSize),
        General::MeasureTypeText(LinkState::Get().What),
        General::PhysicalPrincipleText(LinkState::Get().How),
        cellText(0, 23),
        cellText(0, 24),
        General::VersionByteText(static_cast<uint8_t>((LinkState::Get().VersionBuild >> 8) & 0xFF), true),
        DateText(var[1][16].Value),
        yesNo(LinkState::Get().Enables & EnableLabMode),
        yesNo(LinkState::Get().Enables & EnableUpgrade),
        KilobyteText(FreeBytes),
        yesNo(LinkState::Get().DlogTableSize != 0),
        yesNo(LinkState::Get().HardCfg & 0x80),
    };
}

int32_t WithAutoInfo(int32_t bits, bool show) {
    return show ? bits | AutoInfoBit : bits & ~AutoInfoBit;
}

} // namespace DevInfoRows
