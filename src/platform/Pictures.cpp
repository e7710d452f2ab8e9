#include "platform/Pictures.h"

#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

namespace Pictures {

Decoded Decode(const QString& path, qint64 limitBytes) {
    Decoded out;
    // A picture path names one picture file; a bare name (which would be looked for wherever the
    // program happens to run) names none.
    if (path.isEmpty() || QFileInfo(path).isRelative()) return out;
    QFile file;
    if (Files::OpenPlainFile(file, path) != Files::ReadOpen::Opened) return out;
    const qint64 limit = std::clamp<qint64>(limitBytes, 0, AllocationLimitBytes);
    // The name's suffix tells the formats that carry no mark of their own.
    QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
    // Four bytes a pixel at most once decoded (worked in double: a header may claim any size).
    const QSize size = reader.size();
    if (size.isValid() && double(size.width()) * double(size.height()) * 4 > double(limit)) {
        out.outcome = Outcome::TooLarge;
        return out;
    }
    reader.setAllocationLimit(static_cast<int>(std::max<qint64>(1, limit / (1024 * 1024))));
    QImage image = reader.read();
    if (image.isNull()) return out;
    if (image.sizeInBytes() > limit) {
        out.outcome = Outcome::TooLarge;
        return out;
    }
    out.bytes = image.sizeInBytes();
    out.image = std::move(image);
    out.outcome = Outcome::Loaded;
    return out;
}

QImage Read(const QString& path) {
    return Decode(path).image;
}

} // namespace Pictures
