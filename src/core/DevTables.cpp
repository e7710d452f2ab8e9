/*
 * Turns a device-variable value into a number or a text, and reads two naming cells of the
 * installed instrument's Data group. NameText is the common step: it blanks a cell that holds the
 * no-value mark, so ScanLabel and FileExtension give an empty text when the instrument named
 * nothing.
 */
#include "core/DevTables.h"

namespace DevTables {

std::optional<int32_t> ValueNumber(const DevValue& value) {
    if (const auto* b = std::get_if<uint8_t>(&value)) return *b;
    if (const auto* n = std::get_if<int32_t>(&value)) return *n;
    if (const auto* t = std::get_if<QString>(&value)) {
        bool ok = false;
        // Blanks around the digits are dropped, so " 42 " reads as 42; a text that is not a whole
        // number gives nothing.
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
    // The mark blanks the value whether it is held as a number or as a text of those digits; a
    // text that is not a number is kept.
    if (ValueNumber(value) == NoValue) return QString();
    return ValueText(value);
}

QString ScanLabel() {
    return NameText(DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value);
}

QString FileExtension() {
    return NameText(DevTables::Get().DevVar[DevGroup::Data][DataTag::FileExtension].Value);
}

} // namespace DevTables
