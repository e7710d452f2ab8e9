#pragma once
// File-system services: whole-file saves that never leave a half-written file behind.
#include <QByteArray>
#include <QString>

namespace Files {

// Writes bytes to a temporary file beside path and puts it in place only when every byte was
// written; on failure the old file stays as it was and error (when given) says why.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace Files
