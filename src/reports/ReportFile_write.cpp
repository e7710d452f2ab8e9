// The report file written: the report composed into bytes, pasted pictures given files, and the
// save that checks the bytes, writes them and copies the pictures beside them.
#include "core/BoundedRead.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "platform/Files.h"
#include "reports/Report.h"
#include "reports/ReportCodec.h"
#include "reports/ReportFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

using namespace ReportShared;

namespace ReportFile {

namespace {

void WriteObject(Writer& w, int page, int slot, const RptObject& r) {
    w.page(page);
    w.number(slot);
    w.number(r.Kind);
    w.text(r.Caption);
    w.text(r.SourceName);
    w.text(r.SourceDate);
    w.text(r.UserText);
    w.text(r.Name);
    w.number(r.Group);
    // A picture number of our own in place of the system's handle: only whether there is one
    // matters, and the reader skips it.
    if (r.Kind == KindImage)
        w.page(r.Picture.isNull() ? 0 : slot);
    else
        w.number(0);
    w.number(r.SrcTab);
    w.number(r.RowFrom);
    w.number(r.RowTo);
    w.number(r.ColFrom);
    w.number(r.ColTo);
    w.number(r.Mode);
    w.number(r.Items);
    w.number(r.Left);
    w.number(r.Top);
    w.number(r.Width);
    w.number(r.Height);
    w.number(r.GrabX);
    w.number(r.GrabY);
    w.number(r.DragMode);
    w.text(r.FontName);
    w.number(r.FontSize);
    w.number(r.ForeColor);
    w.number(r.BackColor);
    w.number(r.BarValue);
    w.number(r.Reserved);
    w.number(r.BarSetting);
    w.decimal(r.AreaValue);
    w.number(r.BottomAxisA);
    w.number(r.BottomAxisB);
    w.number(r.PointLast);
    w.number(r.Flags);
    w.number(r.GraphFlags);
    w.endRecord();
}

void WriteData(Writer& w, Report& rpt, int kind) {
    w.tag(kind == KindInfo ? "INFO" : kind == KindGrid ? "GRID" : "GRPH");
    for (int p = 1; p <= MaxPage; ++p)
        for (int i = 0; i <= LastIndex(static_cast<int16_t>(kind)); ++i) {
            const RptObject& r = rpt.RptObjs[p][kind + i];
            if (!r.Used || r.Kind != kind) continue;
            w.page(p);
            w.number(i);
            if (kind == KindInfo) {
                for (const InfoArray* a : {&rpt.RptInfoVals, &rpt.RptInfoStats, &rpt.RptInfoAlarms})
                    for (float v : (*a)[p][i]) w.decimal(v);
            } else if (kind == KindGrid) {
                // A range larger than the values held writes what is held; the reader refuses it.
                const GridShape s = ShapeOf(r);
                for (int row = 1; row <= std::min(s.rows, GridRows); ++row)
                    for (int col = 1; col <= std::min(s.cols, GridCols); ++col)
                        w.decimal(rpt.RptGridData[p][i][row][col]);
            } else {
                for (int k = 0; k <= std::min<int>(r.PointLast, GraphPoints - 1); ++k) {
                    w.decimal(rpt.RptGraphData[p][i][0][k]);
                    w.decimal(rpt.RptGraphData[p][i][1][k]);
                }
            }
            w.endRecord();
        }
    w.raw("\r\n");
}

bool SamePath(const QString& a, const QString& b) {
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// About the bytes Compose writes, so that the buffer is taken once: a record per object and a
// number field per value (most numbers are short).
qsizetype ComposedSizeEstimate(Report& rpt, bool layoutOnly) {
    qsizetype bytes = 4096;
    for (int p = 1; p <= MaxPage; ++p)
        for (int s = 0; s <= MaxSlot; ++s) {
            const RptObject& r = rpt.RptObjs[p][s];
            if (!r.Used) continue;
            bytes += 256 + 2 * (r.Caption.size() + r.UserText.size());
            if (layoutOnly) continue;
            if (r.Kind == KindInfo) bytes += 3 * InfoItems * 4;
            if (r.Kind == KindGrid) bytes += qsizetype(ShapeOf(r).rows) * ShapeOf(r).cols * 8;
            if (r.Kind == KindGraph) bytes += 2 * qsizetype(std::max(0, r.PointLast + 1)) * 8;
        }
    return std::min<qsizetype>(bytes, MaxFileBytes);
}
} // namespace

QByteArray Compose(Report& rpt, bool layoutOnly, QString* lost) {
    Writer w(ComposedSizeEstimate(rpt, layoutOnly));
    w.tag("GLOB");
    w.number(rpt.RptPageFormat);
    w.number(rpt.RptPageWidth);
    w.number(rpt.RptPageHeight);
    for (float margin : {rpt.RptMarginTop, rpt.RptMarginBottom, rpt.RptMarginLeft, rpt.RptMarginRight})
        w.decimal(margin);
    w.number(rpt.RptPageGrid);
    w.text(QStringLiteral("Unit"));
    w.number(rpt.RptGlobFlag ? 1 : 0);
    for (int k = 0; k < 5; ++k) w.text(QStringLiteral("0000"));
    w.endRecord();
    w.tag("OBJS");
    for (int p = 1; p <= MaxPage; ++p)
        for (int s = 0; s <= MaxSlot; ++s)
            if (rpt.RptObjs[p][s].Used) WriteObject(w, p, s, rpt.RptObjs[p][s]);
    if (!layoutOnly)
        for (int kind : {KindInfo, KindGrid, KindGraph}) WriteData(w, rpt, kind);
    if (lost) *lost = w.lost;
    return std::move(w).bytes();
}

void AllowPicture(Report& rpt, const QString& path) {
    rpt.ChosenPictures.insert(path);
}

bool IsBareName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String(".."))) return false;
    for (QChar ch : name)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 32 || ch == QChar(0x7F))
            return false;
    return true;
}

QList<PictureCopy> PictureCopies(Report& rpt, const QString& folder, const QString& reportFile) {
    QList<PictureCopy> copies;
    for (int p = 1; p <= MaxPage; ++p)
        for (int s = KindImage; s <= KindImage + LastIndex(KindImage); ++s) {
            const RptObject& r = rpt.RptObjs[p][s];
            if (!r.Used || r.Kind != KindImage || r.UserText.size() <= 1) continue;
            QString source;
            QString name;
            if (rpt.ChosenPictures.contains(r.UserText)) {
                source = r.UserText;
                name = Files::LastPathPart(r.UserText);
            } else if (rpt.ReadPictures.contains(r.Caption)) {
                source = rpt.ReadPictures.value(r.Caption);
                name = r.Caption;
            }
            if (source.isEmpty() || !IsBareName(name)) continue;
            const QString target = QDir(folder).filePath(name);
            if (SamePath(target, reportFile) || SamePath(source, target)) continue;
            copies.append({source, target});
        }
    return copies;
}

namespace {
// An image that shows a picture file has its path; one without a path holds a pasted picture.
constexpr uint8_t PictureFileMode = 2;
} // namespace

void MarkPastedPicture(RptObject& r) {
    r.Mode = PictureFileMode;
    r.Caption.clear();
    r.UserText.clear();
}

QStringList WritePastedPictures(Report& rpt, const QString& folder) {
    QStringList failed;
    const QDir dir(folder);
    int next = 1;
    for (int p = 1; p <= MaxPage; ++p)
        for (int s = KindImage; s <= KindImage + LastIndex(KindImage); ++s) {
            RptObject& r = rpt.RptObjs[p][s];
            if (!r.Used || r.Kind != KindImage || r.Mode != PictureFileMode || !r.UserText.isEmpty() ||
                r.Picture.isNull())
                continue;
            QString name;
            do {
                name = QStringLiteral("Pasted%1.bmp").arg(next++);
            } while (dir.exists(name));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!r.Picture.save(&buffer, "BMP") || !Files::WriteFileAtomically(dir.filePath(name), bytes)) {
                failed.append(r.Name);
                continue;
            }
            r.Caption = name;
            r.UserText = dir.filePath(name);
            rpt.ChosenPictures.insert(r.UserText); // a save into another folder copies it there
        }
    return failed;
}

} // namespace ReportFile

bool Report::RptSaveFile(const QString& path, bool layoutOnly) {
    const auto& t = LanguageManager::LangText();
    QString lost;
    // Characters the file's code page lacks would be saved as "?": asked before anything is
    // written, once, naming them; a cancel leaves the report unsaved and the files as they were.
    ReportFile::Compose(*this, layoutOnly, &lost);
    if (!lost.isEmpty() &&
        !General::AskOkCancel(t[Txt::ReportEditor], t[Txt::ReportBadCharacters] + QLatin1Char(' ') + lost,
                              false))
        return false;
    // Pasted pictures get their files first, so that the report names them.
    QStringList failed = ReportFile::WritePastedPictures(*this, QFileInfo(path).absolutePath());
    const QByteArray bytes = ReportFile::Compose(*this, layoutOnly, nullptr);
    // Nothing is written that a read would refuse.
    QString error;
    if (bytes.size() > ReportFile::MaxFileBytes) {
        ReportFile::Tell(t[Txt::ReportTooLargeToSave]);
        return false;
    }
    if (!ReportFile::Readable(*this, bytes, layoutOnly, &error)) {
        ReportFile::Tell(t[Txt::ReportNotSavedWhole] + QStringLiteral("\r\n") + error);
        return false;
    }
    QString why;
    if (!Files::WriteFileAtomically(path, bytes, &why)) {
        // The system's reason (a full disk, a folder that cannot be written) tells what to do.
        ReportFile::Tell(
            Files::IsWriteProtected(path)
                ? LanguageManager::TextWith(Txt::WriteProtected, {QDir::toNativeSeparators(path)})
                : t[Txt::ReportWriteFailed] + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") + why);
        return false;
    }
    RptSaved = true;
    // The pictures follow the report file, which is in place whatever becomes of them.
    for (const ReportFile::PictureCopy& copy :
         ReportFile::PictureCopies(*this, QFileInfo(path).absolutePath(), path)) {
        QFile source;
        const Files::ReadOpen opened = Files::OpenPlainFile(source, copy.source);
        QString why;
        QByteArray bytes;
        // A picture whose bytes cannot be read whole (a failing disk) is not copied over a good one.
        if (opened != Files::ReadOpen::Opened) {
            why = BoundedRead::OpenFailureText(opened, source);
        } else if (Files::ReadAll(source, bytes, &why)) {
            if (Files::WriteFileAtomically(copy.target, bytes, &why)) continue;
            if (Files::IsWriteProtected(copy.target))
                why = LanguageManager::TextWith(Txt::WriteProtected, {QDir::toNativeSeparators(copy.target)});
        }
        failed.append(LanguageManager::TextWith(
            Txt::ReportPictureNotCopied,
            {QDir::toNativeSeparators(copy.source), QDir::toNativeSeparators(copy.target), why}));
    }
    if (!failed.isEmpty())
        ReportFile::Tell(t[Txt::ReportPicturesNotCopied] + QStringLiteral("\r\n") +
                         failed.join(QStringLiteral("\r\n")));
    return true;
}
