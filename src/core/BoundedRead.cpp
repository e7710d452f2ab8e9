/*
 * Reads a whole file under a size bound and words the reasons a read failed for the user. ReadFile
 * returns a status with the bytes; OpenFailureText and TooLargeText give the message text, and
 * TooLargeText gives the bound through SizeText; Excerpt shortens outside text a message quotes.
 */
#include "core/BoundedRead.h"

#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "platform/Files.h"

#include <QFile>
#include <QLocale>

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
    // A file already over the bound is refused before any of its bytes is read.
    if (file.size() > maxBytes) return {Status::TooLarge, {}};
    // One byte more than allowed tells a file that grew since its size was asked.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) return {Status::TooLarge, {}};
    return {Status::Read, std::move(bytes)};
}

QString OpenFailureText(Files::ReadOpen outcome, const QFile& file) {
    switch (outcome) {
    case Files::ReadOpen::Missing:
        return LanguageManager::LangText()[Txt::NoSuchFile];
    case Files::ReadOpen::NotPlain:
        return LanguageManager::LangText()[Txt::NotPlainFile];
    case Files::ReadOpen::Opened:
    case Files::ReadOpen::Refused:
        break;
    }
    // A refused open is told in the system's words, taken from the file's last error.
    return file.errorString();
}

QString SizeText(qint64 bytes) {
    // Whole units where the size is one (the readers' bounds are), else one decimal in the user's form.
    struct Unit {
        qint64 bytes;
        const char* name;
    };
    constexpr Unit units[] = {{qint64{1} << 30, "GB"}, {qint64{1} << 20, "MB"}, {qint64{1} << 10, "KB"}};
    // Units go from largest to smallest, and the first one the size reaches is used: 1536 bytes
    // passes GB and MB, reaches KB, is not whole and gives "1.5 KB"; 8388608 bytes is whole MB and
    // gives "8 MB".
    for (const Unit& unit : units) {
        if (bytes < unit.bytes) continue;
        const bool whole = bytes % unit.bytes == 0;
        const QString number = QLocale().toString(
            static_cast<double>(bytes) / static_cast<double>(unit.bytes), 'f', whole ? 0 : 1);
        return number + QLatin1Char(' ') + QLatin1String(unit.name);
    }
    // Sizes under 1024 are a plain byte count.
    return QLocale().toString(bytes) + QStringLiteral(" bytes");
}

QString TooLargeText(qint64 maxBytes) {
    return LanguageManager::TextWith(Txt::FileLargerThan, {SizeText(maxBytes)});
}

QString Excerpt(const QString& text, int maxChars) {
    QString out = text.left(maxChars);
    for (QChar& ch : out)
        if (ch.unicode() < 32) ch = QLatin1Char(' ');
    if (text.size() > maxChars) out += QStringLiteral("...");
    return out;
}

} // namespace BoundedRead
