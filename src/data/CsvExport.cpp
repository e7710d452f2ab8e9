// The CSV export of a slot: the texts its grid shows, an optional title line and the scan points.
#include "core/ConfigManager.h"
#include "core/DevTables.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/DataFile.h"
#include "data/GridShared.h"
#include "data/GridView.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

#include <QDir>

namespace GridShared {

namespace {

const QString CrLf = QStringLiteral("\r\n");

void AppendQuoted(QString& out, const QString& text) {
    out += QLatin1Char('"');
    for (QChar ch : text) {
        if (ch == QLatin1Char('"')) out += QLatin1Char('"');
        out += ch;
    }
    out += QLatin1Char('"');
}

QString Quoted(const QString& text) {
    QString out;
    AppendQuoted(out, text);
    return out;
}

// A field as it stands, quoted only when it holds the separator, a quote or a line break.
void AppendField(QString& out, const QString& text, QChar sep) {
    for (QChar ch : text)
        if (ch == sep || ch == QLatin1Char('"') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            return AppendQuoted(out, text);
    out += text;
}

} // namespace

FileResult ExportCsv(FileSlot& fs, const QString& path) {
    auto failed = [&](const QString& why) {
        return FileResult::Failed(
            LanguageManager::TextWith(Txt::NotSaved, {QDir::toNativeSeparators(path), why}));
    };
    if (fs.Index >= GridShared::SlotCount) return failed(LanguageManager::LangText[Txt::NoSuchSlot]);
    using ConfigManager::CfgInt;
    const QChar sep = CfgInt[CfgI::CsvSeparator] == 2 ? QLatin1Char(',') : QLatin1Char(';');
    const GridView::Content grid = GridView::Build(fs, GridView::CurrentSettings(fs));

    QString text;
    if (CfgInt[CfgI::CsvTitleLine] == 1)
        text += Quoted(fs.FileInfo.Name.trimmed() + QStringLiteral(" - ") + fs.FileInfo.DateText) + CrLf;
    // A cell takes some 10 characters.
    text.reserve(static_cast<qsizetype>(grid.rows) * grid.cols * 10);
    for (int row = 1; row < grid.rows; ++row) {
        for (int col = 1; col < grid.cols; ++col) {
            if (col > 1) text += sep;
            const GridView::CellLook* cell = grid.at(row, col);
            if (!cell || cell->text.isEmpty())
                text += QLatin1String("\"  \"");
            else
                AppendField(text, cell->text, sep);
        }
        text += CrLf;
    }
    if (CfgInt[CfgI::CsvScans] == 1) {
        text += CrLf;
        const QString label = DevTables::ScanLabel();
        int n = 0;
        for (const CellRec& r : fs.Cells) {
            if (r.Flags != ItemScan) continue;
            ++n;
            AppendQuoted(text, label + QStringLiteral("-%1: ").arg(n));
            for (int32_t k = r.Extra;; ++k) {
                if (k < 0 || k > MaxScans) return failed(LanguageManager::LangText[Txt::ScanWithoutEnd]);
                if (fs.Scans[k] == ScanEnd) break;
                text += sep;
                AppendField(text, Basic::LocaleNumberText(fs.Scans[k]), sep);
            }
            text += CrLf;
        }
    }
    text += CrLf;
    QString error;
    if (!Files::WriteFileAtomically(path, CodePage::ToSystemEncoding(text), &error))
        return failed(LanguageManager::TextWith(Txt::FileNotWritten, {error}));
    return {};
}

} // namespace GridShared
