#pragma once
// The real program started as a process of its own: waiting until it has read a file of its
// program folder (it has then set up its signal handlers and reads on to its first event loop).
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace MainWindowTest {

// Waits until a file of the folder watched has been read and closed; false when it was not by the
// deadline.
inline bool WaitForRead(int watch, const QString& name, QDeadlineTimer deadline) {
    alignas(inotify_event) char buffer[4096];
    while (!deadline.hasExpired()) {
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && QString::fromLocal8Bit(event->name) == name) return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return false;
}

// A watch of the files the folder's readers close (IN_CLOSE_NOWRITE); -1 when none can be made.
inline int WatchReads(const QString& folder) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0) return -1;
    if (::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CLOSE_NOWRITE) < 0) {
        ::close(watch);
        return -1;
    }
    return watch;
}

// Ends the program as the desktop does (SIGTERM) and waits for it; false when it ran on (it is
// then killed).
inline bool Terminate(QProcess& process) {
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    const bool ended = process.waitForFinished(60000);
    if (!ended) process.kill();
    return ended;
}

} // namespace MainWindowTest
