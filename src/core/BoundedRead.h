#pragma once
// Reading the files of outside bytes the program starts with (settings, language, units): each
// format holds a known amount, so a file larger than that is refused before any of it is read, and
// what a message quotes of outside text is a short excerpt.
#include <QByteArray>
#include <QString>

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

// At most maxChars characters of outside text, on one line (control characters become blanks),
// with "..." where it was cut: a message box shows a few words of it, never a whole file.
QString Excerpt(const QString& text, int maxChars = 40);

} // namespace BoundedRead
