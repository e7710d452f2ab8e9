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
#include <algorithm>

namespace GridShared {

namespace {

// The export's bytes, made a line at a time: a line is put in the system's encoding when it ends
// (with CR LF), so the whole text is never held twice.
struct CsvLines {
    QString line;
    QByteArray bytes;
    void end() {
        line += QLatin1String("\r\n");
        CodePage::AppendInSystemEncoding(bytes, line);
        line.truncate(0);
    }
};

void AppendQuoted(QString& out, const QString& text) {
    out += QLatin1Char('"');
    for (QChar ch : text) {
        if (ch == QLatin1Char('"')) out += QLatin1Char('"');
        out += ch;
    }
    out += QLatin1Char('"');
}

bool NeedsQuotes(QStringView text, QChar sep) {
    for (QChar ch : text)
        if (ch == sep || ch == QLatin1Char('"') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            return true;
    return false;
}

// A field as it stands, quoted only when it holds the separator, a quote or a line break.
void AppendField(QString& out, const QString& text, QChar sep) {
    if (NeedsQuotes(text, sep))
        AppendQuoted(out, text);
    else
        out += text;
}

// The field out holds from start on, quoted in place when it must be; an empty field is written as
// two blanks in quotes.
void CloseField(QString& out, qsizetype start, QChar sep) {
    if (out.size() == start) {
        out += QLatin1String("\"  \"");
    } else if (NeedsQuotes(QStringView(out).mid(start), sep)) {
        const QString field = out.mid(start);
        out.truncate(start);
        AppendQuoted(out, field);
    }
}

} // namespace

FileResult ExportCsv(FileSlot& fs, const QString& path) {
    auto failed = [&](const QString& why) {
        return FileResult::Failed(
            LanguageManager::TextWith(Txt::NotSaved, {QDir::toNativeSeparators(path), why}));
    };
    if (fs.Index >= GridShared::SlotCount) return failed(LanguageManager::LangText()[Txt::NoSuchSlot]);
    using ConfigManager::CfgInt;
    const QChar sep = CfgInt()[CfgI::CsvSeparator] == 2 ? QLatin1Char(',') : QLatin1Char(';');
    const GridView::Texts grid(fs, GridView::CurrentSettings(fs));

    CsvLines out;
    if (CfgInt()[CfgI::CsvTitleLine] == 1) {
        AppendQuoted(out.line, fs.FileInfo.Name.trimmed() + QStringLiteral(" - ") + fs.FileInfo.DateText);
        out.end();
    }
    // A cell takes some 10 bytes; no more is set aside than a large file needs.
    out.bytes.reserve(std::min<qsizetype>(static_cast<qsizetype>(grid.rows()) * grid.cols() * 10, 64 << 20));
    for (int row = 1; row < grid.rows(); ++row) {
        for (int col = 1; col < grid.cols(); ++col) {
            if (col > 1) out.line += sep;
            const qsizetype start = out.line.size();
            grid.append(out.line, row, col);
            CloseField(out.line, start, sep);
        }
        out.end();
    }
    if (CfgInt()[CfgI::CsvScans] == 1) {
        out.end();
        const QString label = DevTables::ScanLabel();
        int n = 0;
        for (const CellRec& r : fs.Cells) {
            if (r.Flags != ItemScan) continue;
            ++n;
            AppendQuoted(out.line, label + QStringLiteral("-%1: ").arg(n));
            for (int32_t k = r.Extra;; ++k) {
                if (k < 0 || k > MaxScans) return failed(LanguageManager::LangText()[Txt::ScanWithoutEnd]);
                if (fs.Scans[k] == ScanEnd) break;
                out.line += sep;
                AppendField(out.line, Basic::LocaleNumberText(fs.Scans[k]), sep);
            }
            out.end();
        }
    }
    out.end();
    QString error;
    if (!Files::WriteFileAtomically(path, out.bytes, &error))
        return failed(Files::IsWriteProtected(path)
                          ? LanguageManager::TextWith(Txt::WriteProtected, {QDir::toNativeSeparators(path)})
                          : LanguageManager::TextWith(Txt::FileNotWritten, {error}));
    return {};
}

} // namespace GridShared
