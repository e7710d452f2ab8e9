#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace Shell {

namespace {
OpenHandler& handler() {
    static OpenHandler current;
    return current;
}
} // namespace

bool Open(const QString& file, const QString& folder) {
    if (handler()) return handler()(file, folder);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).filePath(file)));
}

void SetHandler(OpenHandler h) {
    handler() = std::move(h);
}

} // namespace Shell
