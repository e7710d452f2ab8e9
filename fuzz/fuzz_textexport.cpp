// Feeds arbitrary print-outs to the text receiver's name line, proposed file name and table
// export. The bytes are the received text, one character per byte.
#include "instrument/TextExport.h"
#include "platform/CodePage.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        CodePage::ToUnicode(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QString fallback = QStringLiteral("printout");
    const TextExport::NameLine name = TextExport::FindNameLine(text, fallback);
    if (name.start < 0 || name.start > text.size() + 1) __builtin_trap();
    if (name.defaultName.size() > 10) __builtin_trap();
    const QString proposed = TextExport::ProposedFileName(name.defaultName, fallback);
    if (proposed.isEmpty() || proposed.contains(QLatin1Char('/')) || proposed.contains(QLatin1Char('\\')) ||
        proposed.startsWith(QLatin1Char('.')))
        __builtin_trap();
    for (QChar ch : proposed)
        if (ch.unicode() < 0x20) __builtin_trap();
    if (TextExport::CheckTable(text, name) != TextExport::TableRefusal::None) return 0;
    const QString table = TextExport::BuildTable(text, name.start);
    if (!table.startsWith(QLatin1Char('"'))) __builtin_trap();
    // Every character of the table comes from the text, the quotes, the separators and line ends.
    if (table.size() > 4 * text.size() + 8) __builtin_trap();
    TextExport::TableFileBytes(table);
    return 0;
}
