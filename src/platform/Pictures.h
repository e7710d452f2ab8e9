#pragma once
// Picture files decoded within a bound of memory: a picture named by a file of the user (a cell's
// picture, a report's image) may claim gigabytes once decoded although its file is small.
#include <QImage>
#include <QString>
#include <QtGlobal>

namespace Pictures {

// One decoded picture takes at most this much memory; a larger one is not loaded.
constexpr int AllocationLimitMb = 128;
constexpr qint64 AllocationLimitBytes = qint64(AllocationLimitMb) * 1024 * 1024;

enum class Outcome { Loaded, NotLoadable, TooLarge };
struct Decoded {
    QImage image; // null unless loaded
    Outcome outcome = Outcome::NotLoadable;
    qint64 bytes = 0; // the memory the decoded picture takes
};
// The picture in a file, decoded only when it takes at most limitBytes (never more than the
// allocation limit). Not loadable: a path that is empty or relative, a missing or unreadable file,
// anything but a picture; too large: a picture whose decoding would pass the bound (found from its
// header, before anything is decoded, wherever the format allows).
Decoded Decode(const QString& path, qint64 limitBytes = AllocationLimitBytes);
// The picture alone, a null image when it did not load.
QImage Read(const QString& path);

} // namespace Pictures
