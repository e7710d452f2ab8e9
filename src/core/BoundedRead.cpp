#include "core/BoundedRead.h"

#include <QFile>
#include <QFileInfo>

namespace BoundedRead {

FileBytes ReadFile(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    if (!info.exists()) return {Status::Missing, {}};
    if (!info.isFile()) return {Status::NoAccess, {}};
    if (info.size() > maxBytes) return {Status::TooLarge, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {Status::NoAccess, {}};
    // One byte more than allowed tells a file that grew since its size was asked.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) return {Status::TooLarge, {}};
    return {Status::Read, std::move(bytes)};
}

QString Excerpt(const QString& text, int maxChars) {
    QString out = text.left(maxChars);
    for (QChar& ch : out)
        if (ch.unicode() < 32) ch = QLatin1Char(' ');
    if (text.size() > maxChars) out += QStringLiteral("...");
    return out;
}

} // namespace BoundedRead
