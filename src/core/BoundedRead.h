#pragma once
// Reading the files of outside bytes the program starts with (settings, language, units): each
// format holds a known amount, so a file larger than that is refused before any of it is read, and
// what a message quotes of outside text is a short excerpt.
#include <QByteArray>
#include <QString>

#include "platform/Files.h"

class QFile;

namespace BoundedRead {

enum class Status {
    Read,     // bytes hold the whole file
    Missing,  // no such file
    NoAccess, // not a plain file, or it cannot be opened for reading
    TooLarge, // larger than maxBytes: nothing read
};

struct FileBytes {
    Status status = Status::Missing;
    QByteArray bytes;
};

// Reads the whole file, read-only, when it holds at most maxBytes bytes.
FileBytes ReadFile(const QString& path, qint64 maxBytes);

// Why a file was not opened for reading, in the user's words: no such file, not a plain file (a
// folder, a pipe, a device), or the system's reason. For a reader's message after its file name.
QString OpenFailureText(Files::ReadOpen outcome, const QFile& file);
// A size as a user reads it: "8 MB", "1.5 KB" (units of 1024), "512 bytes".
QString SizeText(qint64 bytes);
// Why a file larger than a reader takes was refused, as a sentence: it holds more than maxBytes
// (told as SizeText).
QString TooLargeText(qint64 maxBytes);

// At most maxChars characters of outside text, on one line (control characters become blanks),
// with "..." where it was cut: a message box shows a few words of it, never a whole file.
QString Excerpt(const QString& text, int maxChars = 40);

} // namespace BoundedRead
