#include "core/DevTables.h"

namespace DevTables {

std::array<std::array<DevVarRec, Tags>, Groups> DevVar;
std::array<ScriptVar, 16> LiveVars;
std::array<QString, 17> LevelNames;
std::array<DevLang, 33> DevLangs;
std::array<ScriptVar, 16> LiveVars2;
std::array<std::array<QString, 16>, 8> Strings2;
std::array<QString, 16> ParamName0;
std::array<QString, 16> ParamName1;
std::array<QString, 16> ParamName2;
std::array<std::array<QString, 16>, 8> ParamValueName;
std::array<LabKey, 16> LabKeys;
std::array<ScriptVar, 16> LabPars;

std::optional<int32_t> ValueNumber(const DevValue& value) {
    if (const auto* b = std::get_if<uint8_t>(&value)) return *b;
    if (const auto* n = std::get_if<int32_t>(&value)) return *n;
    if (const auto* t = std::get_if<QString>(&value)) {
        bool ok = false;
        const int32_t n = t->trimmed().toInt(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

QString ValueText(const DevValue& value) {
    if (const auto* b = std::get_if<uint8_t>(&value)) return QString::number(*b);
    if (const auto* n = std::get_if<int32_t>(&value)) return QString::number(*n);
    if (const auto* t = std::get_if<QString>(&value)) return *t;
    if (const auto* d = std::get_if<QDateTime>(&value))
        return d->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return QString();
}

QString NameText(const DevValue& value) {
    if (ValueNumber(value) == NoValue) return QString();
    return ValueText(value);
}

QString ScanLabel() {
    return NameText(DevVar[DevGroup::Data][DataTag::ScanLabel].Value);
}

QString FileExtension() {
    return NameText(DevVar[DevGroup::Data][DataTag::FileExtension].Value);
}

} // namespace DevTables
