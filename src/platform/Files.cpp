#include "platform/Files.h"

#include <QSaveFile>

namespace Files {

bool WriteAll(QFileDevice& file, const QByteArray& bytes) {
    return WriteAll(file, bytes.constData(), bytes.size());
}

bool WriteAll(QFileDevice& file, const char* bytes, qint64 size) {
    // A write cut short by a full disk or a size limit returns what it managed without an error;
    // the next write meets the condition and records the system's reason.
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.write(bytes + done, size - done);
        if (n <= 0) return false;
        done += n;
    }
    return file.flush();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return WriteFileAtomically(
        path, [&bytes](QFileDevice& file) { return WriteAll(file, bytes); }, error);
}

bool WriteFileAtomically(const QString& path, const std::function<bool(QFileDevice&)>& write,
                         QString* error) {
    QSaveFile file(path);
    // Unbuffered: a short write (a full disk, a size limit) shows in write()'s result, where a
    // buffered write could let commit() put a cut file in place of the old one.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && write(file) && file.commit()) {
        return true;
    }
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
}

} // namespace Files
