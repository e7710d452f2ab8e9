// The CSV export of a slot: the texts its grid shows, an optional title line and the scan points.
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "data/DataFile.h"
#include "data/GridShared.h"
#include "data/GridView.h"
#include "link/DevScript.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

#include <QDir>

namespace GridShared {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString Quoted(QString text) {
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A field as it stands, quoted only when it holds the separator, a quote or a line break.
QString Field(const QString& text, QChar sep) {
    if (text.contains(sep) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r')) ||
        text.contains(QLatin1Char('\n')))
        return Quoted(text);
    return text;
}

} // namespace

FileResult ExportCsv(uint8_t slot, const QString& path) {
    auto failed = [&](const QString& why) {
        return FileResult::Failed(LanguageManager::TextWith(934, {QDir::toNativeSeparators(path), why}));
    };
    if (slot >= SlotCount) return failed(LanguageManager::LangText[935]);
    using ConfigManager::CfgInt;
    const QChar sep = CfgInt[60] == 2 ? QLatin1Char(',') : QLatin1Char(';');
    const GridView::Content grid = GridView::Build(slot, GridView::CurrentSettings(slot));

    QString text;
    if (CfgInt[61] == 1)
        text +=
            Quoted(FileInfo[slot].Name.trimmed() + QStringLiteral(" - ") + FileInfo[slot].DateText) + CrLf;
    for (int row = 1; row < grid.rows; ++row) {
        QStringList fields;
        for (int col = 1; col < grid.cols; ++col) {
            const GridView::CellLook* cell = grid.at(row, col);
            const QString cellText = cell ? cell->text : QString();
            fields << (cellText.isEmpty() ? QStringLiteral("\"  \"") : Field(cellText, sep));
        }
        text += fields.join(sep) + CrLf;
    }
    if (CfgInt[62] == 1) {
        text += CrLf;
        const QString label = DevScript::ValueText(DevScript::DevVar[2][17].Value);
        int n = 0;
        for (const CellRec& r : Cells[slot]) {
            if (r.Flags != ItemScan) continue;
            ++n;
            QStringList fields;
            fields << Quoted(label + QStringLiteral("-%1: ").arg(n));
            for (int32_t k = r.Extra;; ++k) {
                if (k < 0 || k > MaxScans) return failed(LanguageManager::LangText[937]);
                if (Scans[slot][k] == ScanEnd) break;
                fields << Field(Basic::LocaleNumberText(Scans[slot][k]), sep);
            }
            text += fields.join(sep) + CrLf;
        }
    }
    text += CrLf;
    QString error;
    if (!Files::WriteFileAtomically(path, CodePage::FromUnicode(text), &error))
        return failed(LanguageManager::TextWith(940, {error}));
    return {};
}

} // namespace GridShared
