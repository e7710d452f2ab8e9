// Feeds arbitrary texts and scan labels to the conversions of grid cell texts into report values:
// the paste of data window cells and the re-flow of a report grid.
#include "reports/ReportEdit.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte splits the rest into a scan label and the cell texts (separated by line feeds).
    const size_t labelLength = std::min<size_t>(data[0] % 16, size - 1);
    const QString label =
        QString::fromLatin1(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(labelLength));
    const QString rest = QString::fromLatin1(reinterpret_cast<const char*>(data + 1 + labelLength),
                                             static_cast<qsizetype>(size - 1 - labelLength));
    const QStringList texts = rest.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& t : texts) {
        if (!std::isfinite(ReportEdit::CellTextValue(t, label))) __builtin_trap();
    }
    const ReportEdit::Reflow f = ReportEdit::ReflowTexts(texts, label);
    if (f.rowTo < 0 || f.rowTo > ReportEdit::ReflowMaxRows) __builtin_trap();
    if (f.values.size() != static_cast<size_t>(f.rowTo) * ReportEdit::ReflowColumns) __builtin_trap();
    if (f.dropped !=
        static_cast<int>(texts.size()) - std::min<int>(static_cast<int>(texts.size()), f.rowTo * 8))
        __builtin_trap();
    return 0;
}
