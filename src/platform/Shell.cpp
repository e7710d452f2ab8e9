/*
 * Opens local files and web pages through the desktop, or through a handler installed with
 * SetHandler or SetWebHandler, which takes every later call until an empty one is set. Each
 * handler lives in a function-local static, created at its first use. On Unix other than macOS,
 * Open runs xdg-open in the background and reports a later failure through the failed callback.
 */
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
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

bool Open(const QString& file, const QString& folder, std::function<void()> failed) {
    if (handler()) return handler()(file, folder);
    const QString path = QDir(folder).filePath(file);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop's own way (QDesktopServices) only starts the opener and takes that for success;
    // the opener's exit status says whether a program took the file.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        // Parented to the application object so the process outlives this call; done deletes it
        // once it has finished or failed to start.
        auto* process = new QProcess(QCoreApplication::instance());
        process->setProgram(opener);
        process->setArguments({path});
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->setStandardInputFile(QProcess::nullDevice());
        auto done = [process, failed](bool ok) {
            if (!ok && failed) failed();
            process->deleteLater();
        };
        QObject::connect(process, &QProcess::finished, process,
                         [done](int code, QProcess::ExitStatus status) {
                             done(status == QProcess::NormalExit && code == 0);
                         });
        QObject::connect(process, &QProcess::errorOccurred, process, [done](QProcess::ProcessError error) {
            // Only a failed start is reported here; after a crash Qt also emits finished with
            // CrashExit, which done reports as a failure.
            if (error == QProcess::FailedToStart) done(false);
        });
        process->start();
        // True only means the opener was started; its outcome arrives later through failed.
        return true;
    }
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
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
