#pragma once
// File-system services: whole-file saves that never leave a half-written file behind.
#include <QByteArray>
#include <QString>
#include <functional>

class QFile;
class QFileDevice;

namespace Files {

// Writes bytes to a temporary file beside path and puts it in place only when every byte was
// written; on failure the old file stays as it was and error (when given) says why.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same for a file made piece by piece: write gets the open, unbuffered temporary file and
// returns whether every byte of it was written (Files::WriteAll for each piece).
bool WriteFileAtomically(const QString& path, const std::function<bool(QFileDevice&)>& write,
                         QString* error = nullptr);

// Writes every byte to an open file; false when the system refused one, and the file's
// errorString() then names the system's reason (a full disk, a file-size limit).
bool WriteAll(QFileDevice& file, const QByteArray& bytes);
bool WriteAll(QFileDevice& file, const char* bytes, qint64 size);

// The last part of a path written with either separator: the text after its last "/" or "\\".
QString LastPathPart(const QString& path);

// How opening a file for reading went.
enum class ReadOpen {
    Opened,   // file is open, read-only
    Missing,  // no such file
    NotPlain, // a folder, a pipe, a device or a socket: refused before anything could wait on it
    Refused,  // the system refused it; file.errorString() names the reason
};

// Opens path read-only when it is a plain file. Opening a FIFO waits until someone writes into it,
// and a device may wait as well: such a file is refused without waiting, and so is one swapped
// for a pipe between the look and the open.
ReadOpen OpenPlainFile(QFile& file, const QString& path);

} // namespace Files
