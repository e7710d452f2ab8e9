#include "core/BoundedRead.h"

#include "platform/Files.h"

#include <QFile>

namespace BoundedRead {

FileBytes ReadFile(const QString& path, qint64 maxBytes) {
    QFile file;
    switch (Files::OpenPlainFile(file, path)) {
    case Files::ReadOpen::Opened:
        break;
    case Files::ReadOpen::Missing:
        return {Status::Missing, {}};
    case Files::ReadOpen::NotPlain:
    case Files::ReadOpen::Refused:
        return {Status::NoAccess, {}};
    }
    if (file.size() > maxBytes) return {Status::TooLarge, {}};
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
