#include "platform/Files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <algorithm>
#include <cstring>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Files {

QString LastPathPart(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

bool WriteAll(QFileDevice& file, const QByteArray& bytes) {
    return WriteAll(file, bytes.constData(), bytes.size());
}

bool WriteAll(QFileDevice& file, const char* bytes, qint64 size) {
    // A write cut short by a full disk or a size limit returns what it managed without an error;
    // the next write meets the condition and records the system's reason.
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.write(bytes + done, size - done);
        if (n <= 0) return false;
        done += n;
    }
    return file.flush();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return WriteFileAtomically(
        path, [&bytes](QFileDevice& file) { return WriteAll(file, bytes); }, error);
}

namespace {

// A save is written under ".<name>.saving-" and six letters or digits beside its file, and put in
// place by a rename only when complete. A save cut off by the end of the program leaves such a
// file behind; the next save of the same file knows it by that name and removes it. Another
// program (a second instance on the same folder) may be writing such a file at that moment: a save
// holds a lock on its file until it is in place, and only a file nobody holds a lock on is removed.
// The lock goes with the process that held it, so a save that was cut off leaves none.
const QString SavingInfix = QStringLiteral(".saving-");
constexpr int SavingLetters = 6;

QString SavingPrefix(const QFileInfo& target) {
    return QLatin1Char('.') + target.fileName() + SavingInfix;
}

#ifdef Q_OS_UNIX
// Removes a leftover unless a running save holds it.
void RemoveUnheld(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(name.constData());
    ::close(fd);
}

// Takes the lock that keeps other saves from removing the file; false when the file was removed
// before it was taken (it is then no longer the file the name gives).
bool HoldSavingFile(QFile& file) {
    const int fd = file.handle();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}
#else
void RemoveUnheld(const QString& path) {
    QFile::remove(path);
}

bool HoldSavingFile(QFile&) {
    return true;
}
#endif

void RemoveSavingLeftovers(const QFileInfo& target) {
    const QString prefix = SavingPrefix(target);
    QDirIterator files(target.absolutePath(), {prefix + QStringLiteral("*")},
                       QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (files.hasNext()) {
        files.next();
        const QString name = files.fileName();
        if (name.size() != prefix.size() + SavingLetters || !name.startsWith(prefix)) continue;
        bool letters = true;
        for (qsizetype i = prefix.size(); i < name.size(); ++i)
            letters = letters && name.at(i).unicode() < 128 && name.at(i).isLetterOrNumber();
        if (letters) RemoveUnheld(files.filePath());
    }
}

bool OpenSavingFile(const QFileInfo& target, QFile& file) {
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    const QString prefix = QDir(target.absolutePath()).filePath(SavingPrefix(target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = prefix;
        for (int k = 0; k < SavingLetters; ++k)
            name += letters.at(QRandomGenerator::global()->bounded(static_cast<int>(letters.size())));
        file.setFileName(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (HoldSavingFile(file)) return true;
            // Another save took it for a leftover in the moment between its making and the lock.
            file.close();
            continue;
        }
        if (!QFileInfo::exists(name)) return false; // the folder's failure, not a taken name
    }
    return false;
}

} // namespace

bool WriteFileAtomically(const QString& path, const std::function<bool(QFileDevice&)>& write,
                         QString* error) {
    // The file behind a symbolic link is replaced and the link stays, as an editor keeps it.
    const QFileInfo named(path);
    const QFileInfo target(named.isSymLink() && named.exists() ? named.canonicalFilePath() : path);
    // A name that is there but is no plain file (a folder) is not replaced.
    if (target.exists() && !target.isFile()) {
        // The system's own words for it.
        if (error) *error = QString::fromLocal8Bit(std::strerror(EISDIR));
        return false;
    }
    RemoveSavingLeftovers(target);
    QFile file;
    // Unbuffered: a short write (a full disk, a size limit) shows in write()'s result.
    if (!OpenSavingFile(target, file)) {
        if (error) *error = file.errorString();
        return false;
    }
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        file.close();
        QFile::remove(file.fileName());
        return false;
    };
    if (!write(file)) return fail(file.errorString());
    // The new file keeps the old one's permissions; a new name gets those of any new file.
    if (target.exists()) file.setPermissions(QFile(target.absoluteFilePath()).permissions());
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // The lock stays held through the rename: a second handle of the same opening keeps it once
    // the file is closed.
    const int held = ::dup(file.handle());
    if (held < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const auto release = qScopeGuard([held] { ::close(held); });
#endif
    file.close();
    if (file.error() != QFileDevice::NoError) return fail(file.errorString());
    std::error_code renamed;
    std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(),
                            QFile::encodeName(target.absoluteFilePath()).toStdString(), renamed);
    if (renamed) return fail(QString::fromStdString(renamed.message()));
    return true;
}

ReadOpen OpenPlainFile(QFile& file, const QString& path) {
    file.setFileName(path);
#ifdef Q_OS_UNIX
    // A look first: a folder, a pipe or a device is refused without being opened at all.
    struct stat look {};
    if (::stat(QFile::encodeName(path).constData(), &look) != 0) {
        // A link that leads round in a loop is there, but no file.
        if (errno == ELOOP) return ReadOpen::NotPlain;
        if (errno == ENOENT || errno == ENOTDIR) return ReadOpen::Missing;
    } else if (!S_ISREG(look.st_mode)) {
        return ReadOpen::NotPlain;
    }
    // Opened without waiting, then asked what it is: a pipe put there after the look above is
    // refused all the same.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return ReadOpen::Missing;
        // Let the file name the system's reason in its own words.
        file.open(QIODevice::ReadOnly);
        file.close();
        return ReadOpen::Refused;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadOpen::NotPlain;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return ReadOpen::Refused;
    }
    return ReadOpen::Opened;
#else
    const QFileInfo info(path);
    if (!info.exists()) return ReadOpen::Missing;
    if (!info.isFile()) return ReadOpen::NotPlain;
    return file.open(QIODevice::ReadOnly) ? ReadOpen::Opened : ReadOpen::Refused;
#endif
}

} // namespace Files
