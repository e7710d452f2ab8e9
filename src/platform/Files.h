#pragma once
// File-system services: whole-file saves that never leave a half-written file behind.
#include <QByteArray>
#include <QString>
#include <functional>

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

} // namespace Files
