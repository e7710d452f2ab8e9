#include "platform/Files.h"

#include <QSaveFile>

namespace Files {

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // Unbuffered: a short write (a full disk, a size limit) shows in write()'s result, where a
    // buffered write could let commit() put a cut file in place of the old one.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size() &&
        file.commit()) {
        return true;
    }
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
}

} // namespace Files
