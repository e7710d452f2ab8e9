#pragma once
// File-system services: whole-file saves that never leave a half-written file behind.
#include <QByteArray>
#include <QString>

class QFileDevice;

namespace Files {

// Writes bytes to a temporary file beside path and puts it in place only when every byte was
// written; on failure the old file stays as it was and error (when given) says why.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Writes every byte to an open file; false when the system refused one, and the file's
// errorString() then names the system's reason (a full disk, a file-size limit).
bool WriteAll(QFileDevice& file, const QByteArray& bytes);

} // namespace Files
