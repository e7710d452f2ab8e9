#pragma once
// The report file: single-byte text in which byte 250 ends a field and byte 251 ends a record or a
// tag. "GLOB" holds the page set-up, "OBJS" one record per object, and the variant with data adds
// "INFO", "GRID" and "GRPH" with the values behind information blocks, grids and graphs, one line
// each. Report::RptSaveFile and RptLoadFile are the program's two doors to it; the functions
// here compose and take apart the bytes, so tests and the fuzzer need no file. The writer is
// ReportFile_write.cpp, the reader ReportFile_read.cpp, and the field and record codec they share
// ReportCodec.h.
#include "reports/Report.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ReportFile {

constexpr char FieldEnd = char(250);
constexpr char RecordEnd = char(251);

// A text keeps every character the code page holds. The bytes that would end its field or record
// (250, 251), the control bytes, which a reader drops, and the escape byte 127 itself are written as
// the escape byte and a printable code: a control byte b as b + 64 ("@" to "_"), 250 as "u", 251 as
// "v", 127 as "?". Texts without them are written as they are; a reader that does not know the
// escape shows its two characters and loses nothing else.
constexpr char Escape = char(127);
// The code that stands for byte b after the escape; 0 for a byte written as it is.
constexpr char EscapeCode(uint8_t b) {
    if (b < 32) return static_cast<char>(b + 64);
    if (b == 250) return 'u';
    if (b == 251) return 'v';
    if (b == 127) return '?';
    return 0;
}
// A field's text from its bytes, escapes undone; an escape byte before any other byte stays.
QString FieldText(QByteArrayView bytes);

// The bytes of a report. lost (when given) gets the characters of its texts that the
// code page has no byte for, each once: they were written as "?".
QByteArray Compose(Report& rpt, bool layoutOnly, QString* lost = nullptr);

// No report file is larger: 50 full pages with every value in its longest form, and room for the
// texts. A larger file is refused before it is read, and a report that would not fit is not saved.
constexpr qint64 MaxFileBytes = 32 * 1024 * 1024;

// Reads the bytes of a report file into the report, all or nothing: on any damage nothing changes
// and error says, in the user's words, where the file is damaged (ReportFile::DamageText). Pictures are
// loaded only by a bare name from folder, each file once and all within one picture's memory bound; tooLarge
// gets the names of those that did not fit (they show the built-in picture); note gets what the user is told
// of damage the read mended (a page without size takes its format's).
bool Read(Report& rpt, const QByteArray& bytes, bool layoutOnly, const QString& folder,
          QString* error = nullptr, QStringList* tooLarge = nullptr, QString* note = nullptr);
// Whether a read would take the bytes (error: where they are damaged); the report stays as it is.
bool Readable(Report& rpt, const QByteArray& bytes, bool layoutOnly, QString* error = nullptr);
// Where a file is damaged, as the user is told: by what the refused record describes (the page
// set-up; an object, a block's values, a grid's cells or a graph's points, with the page when it
// reads as one from 1 to 50); an empty part: the file is cut inside a record or holds bytes no
// report file holds.
QString DamageText(const QByteArray& part, int16_t page);

// A picture the user chose in this run: a save copies it beside the report.
void AllowPicture(Report& rpt, const QString& path);
// The pictures a save copies into folder: (source, destination) pairs, each destination a bare
// name inside the folder that is not the report file itself.
struct PictureCopy {
    QString source;
    QString target;
};
QList<PictureCopy> PictureCopies(Report& rpt, const QString& folder, const QString& reportFile);
// Marks an image as holding a picture pasted from the clipboard, which has no file yet.
void MarkPastedPicture(ReportShared::RptObject& r);
// Writes every pasted picture as a new BMP file of its own name into folder and names it in its
// object (picture file, its name and full path); gives the objects whose picture could not be written.
QStringList WritePastedPictures(Report& rpt, const QString& folder);
// The report editor's warning of a save or a load that failed or lost something.
void Tell(const QString& text);
// A file name that may stand alone in a folder: no separator of either kind, no "..", no control
// character, not empty.
bool IsBareName(const QString& name);

} // namespace ReportFile
