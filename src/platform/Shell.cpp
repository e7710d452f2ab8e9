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
WebHandler& webHandler() {
    static WebHandler current;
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

bool OpenWebPage(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return false;
    const QString page = url.toString(QUrl::FullyEncoded);
    if (webHandler()) return webHandler()(page);
    return QDesktopServices::openUrl(url);
}

void SetWebHandler(WebHandler h) {
    webHandler() = std::move(h);
}

} // namespace Shell
