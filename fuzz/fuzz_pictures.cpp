// Feeds arbitrary bytes as a picture file to the picture decoder: a picture is either refused with
// no image, or decoded within the memory bound it was given.
// Input: the first byte picks the file name's suffix (formats without a mark of their own go by
// it), the rest is the file.
#include "platform/Pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    static QTemporaryDir dir;
    if (size < 1 || !dir.isValid()) return 0;
    static const char* const Suffixes[] = {"png", "bmp", "jpg", "gif", "ppm", "xpm", "ico", "pgm"};
    const QString path = dir.filePath(QStringLiteral("picture.") + QLatin1String(Suffixes[data[0] % 8]));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
    }
    constexpr qint64 Limit = 4 * 1024 * 1024;
    const Pictures::Decoded decoded = Pictures::Decode(path, Limit);
    if (decoded.outcome == Pictures::Outcome::Loaded) {
        if (decoded.image.isNull() || decoded.bytes > Limit || decoded.image.sizeInBytes() > Limit)
            __builtin_trap();
    } else if (!decoded.image.isNull()) {
        __builtin_trap();
    }
    return 0;
}
