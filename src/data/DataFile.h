#pragma once
// The native data file: one line of "|"-ended tokens in sections from "!_Device_!" to "!_End_!",
// single-byte text of the code page, with a folder of the cell pictures beside it (the file name up
// to its first "." followed by "_Images"). A file holds a slot's record stream and header together
// with the instrument description, the unit tables and the parameter names needed to show it
// without an instrument. The CSV export of a slot's grid lives here too.
//
// Saving never loses a file: the pictures are stored first as files that replace nothing in the
// images folder, then the text goes to a temporary file beside the data file, which replaces the old
// one only when every byte is written: that one rename makes the new pair current
// (DataFilePictures.h). Reading is all or nothing: the sections fill a scratch copy that becomes the
// slot and the shared tables only at the end tag.
#include "platform/Files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>

class QFile;
struct FileSlot;

namespace GridShared {

// How a file operation ended: ok, or why not (a sentence for the user, in English).
struct FileResult {
    bool ok = true;
    QString failure;
    static FileResult Failed(const QString& why) { return {false, why}; }
};

// The reading of "|"-ended tokens over the bytes of a file. Bytes below 32 are dropped; every
// other byte is the character of the code page. A file that ends before a "|" ends the reading:
// the text gathered is dropped and AtEnd() becomes true for good.
class TokenReader {
public:
    explicit TokenReader(const QByteArray& bytes) : bytes_(bytes) {}
    QString ReadToken();
    // The next token when it is printable ASCII only (its characters are its bytes): its bytes,
    // valid while the file's bytes are, and true. Otherwise nothing is read (ReadToken reads it).
    bool ReadPlainToken(std::string_view& token);
    bool AtEnd() const { return atEnd_; }

private:
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
    bool atEnd_ = false;
};

// A whole number as plain number text (GridShared.h has the single's): a blank before a value
// that is not negative.
QString PlainNumberText(int32_t v);
// A text as a token: "|" becomes "¦", a line break one blank, other characters below 32 blanks, and
// a text that would begin with "!_" (a section tag) gets a leading blank.
QString TokenText(const QString& text);

// The file name a save writes: blanks trimmed, ".wxx" appended when it holds no ".".
QString DataFileName(const QString& fileName);
// The images folder of a data file name: its name up to the first "." followed by "_Images".
QString ImagesFolderName(const QString& fileName);

// Writes slot to folder/fileName (".wxx" added to a name without "."), its pictures into the images
// folder beside it (DataFilePictures.h). On failure the old file is as it was, and so is every file
// of the images folder; at most a picture stored for the save stays there, named by no data file.
// Pictures whose path is in leaveOut are saved as cells without a picture.
FileResult WriteDataFile(FileSlot& fs, const QString& folder, const QString& fileName,
                         const QStringList& leaveOut = {});
// The pictures such a save would store in the images folder but cannot open (missing, not a plain
// file, or refused), each path once: a save with them fails, one that leaves them out goes through.
// A picture whose bytes cannot be read whole once opened fails the save all the same.
QStringList UnreadablePictures(const FileSlot& fs, const QString& folder, const QString& fileName);
// The characters of the file's comments and name that its code page lacks (a save writes "?" for
// each), each once, in the order met; empty when every one has its place.
QString CharactersOutsideCodePage(const FileSlot& fs);

// The largest data file the reader takes: a file of a million records (the most a read takes),
// each at its longest, with every comment, picture and scan point, stays far below it. A larger
// file is refused before any of it is read.
constexpr qint64 MaxDataFileBytes = 256 * 1024 * 1024;

// Reads folder/fileName into slot, which must be free; its pictures are the files of its images
// folder it names. On success the slot holds the file (in
// use, from disk), the shared unit tables, parameter names, scan label and the workspace's
// FileDevInfo are the file's and FileDevLoaded is set; on failure nothing has changed.
FileResult ReadDataFile(FileSlot& fs, const QString& folder, const QString& fileName);
// The same over the bytes of a file; imagesFolder is where its pictures lie, name its slot name.
FileResult ReadDataBytes(FileSlot& fs, const QByteArray& bytes, const QString& imagesFolder,
                         const QString& name);

// The unit of the unit table that every value record of slot carries, when they all carry the
// same one and the table holds it; none for a slot without values, or whose values mix units. A
// file keeps no instrument unit of its own: this is the one its readings were taken in.
std::optional<uint8_t> RecordsUnit(FileSlot& fs);

// The instrument model a data file names in its Device section (its first token after the tag);
// none for a file that cannot be read or holds no Device section near its start.
std::optional<QString> DataFileModel(const QString& path);

// Writes the texts of slot's grid as CSV to path, with the separator, title line and scan lines
// the settings ask for (`CfgI::CsvSeparator`, `CsvTitleLine`, `CsvScans`), in the system's encoding: the file
// is for other programs.
FileResult ExportCsv(FileSlot& fs, const QString& path);

} // namespace GridShared
