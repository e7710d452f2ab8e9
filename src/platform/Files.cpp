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
#include <utility>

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

bool SyncToDisk(QFileDevice& file, QString* error) {
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#else
    Q_UNUSED(file);
    Q_UNUSED(error);
#endif
    return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return WriteFileAtomically(
        path, [&bytes](QFileDevice& file) { return WriteAll(file, bytes); }, error);
}

namespace {

// A save is written under ".<name>.saving-" and six letters or digits beside its file, and put in
// place by a rename only when complete. A save cut off by the end of the program leaves such a
// file behind; the next save of the same file knows it by that name and removes it, unless a
// running save (a second instance on the same folder) holds its lock.
const QString SavingInfix = QStringLiteral(".saving-");
constexpr int OwnLetters = 6;

QString SavingPrefix(const QFileInfo& target) {
    return QLatin1Char('.') + target.fileName() + SavingInfix;
}

LockCall lockCall = nullptr; // flock unless a test put in another

#ifdef Q_OS_UNIX
int CallLock(int fd, int operation) {
    return lockCall ? lockCall(fd, operation) : ::flock(fd, operation);
}

// Whether the file open at fd is still the one at path: not removed, nor replaced by another.
bool StillNamed(int fd, const QString& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 &&
           ::lstat(QFile::encodeName(path).constData(), &named) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

// Takes the lock that keeps other saves from removing the file; false when the file was removed
// before it was taken (it is then no longer the file the name gives). A lock the file system does
// not give keeps nobody from anything: the file is the save's all the same.
bool HoldOwnFile(QFile& file) {
    const int fd = file.handle();
    return TryLock(fd) != Lock::Held && StillNamed(fd, file.fileName());
}

// Removes the file the save made when it is still there under its name.
void RemoveOwn(QFile& file) {
    if (StillNamed(file.handle(), file.fileName())) ::unlink(QFile::encodeName(file.fileName()).constData());
    file.close();
}
#else
bool HoldOwnFile(QFile&) {
    return true;
}

void RemoveOwn(QFile& file) {
    file.close();
    QFile::remove(file.fileName());
}
#endif

bool IsOwnName(const QString& name, const QString& prefix) {
    if (name.size() != prefix.size() + OwnLetters || !name.startsWith(prefix)) return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const QChar ch = name.at(i);
        if (ch.unicode() >= 128 || !ch.isLetterOrNumber()) return false;
    }
    return true;
}

// Removes the file at path when nobody holds its lock: a save that was cut off left it.
void RemoveLeftover(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) return;
    if (TryLock(fd) == Lock::Taken && StillNamed(fd, path)) ::unlink(name.constData());
    ::close(fd);
#else
    QFile::remove(path);
#endif
}

void RemoveSavingLeftovers(const QFileInfo& target) {
    const QString prefix = SavingPrefix(target);
    QDirIterator files(target.absolutePath(), {prefix + QStringLiteral("*")},
                       QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (files.hasNext()) {
        files.next();
        if (IsOwnName(files.fileName(), prefix)) RemoveLeftover(files.filePath());
    }
}

} // namespace

Lock TryLock(int fd) {
#ifdef Q_OS_UNIX
    if (CallLock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
    return errno == EWOULDBLOCK || errno == EINTR ? Lock::Held : Lock::NotGiven;
#else
    Q_UNUSED(fd);
    return Lock::NotGiven;
#endif
}

LockCall SetLockCall(LockCall call) {
    return std::exchange(lockCall, call);
}

bool OpenOwnFile(const QString& folder, const QString& prefix, QFile& file) {
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    const QString start = QDir(folder).filePath(prefix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = start;
        for (int k = 0; k < OwnLetters; ++k)
            name += letters.at(QRandomGenerator::global()->bounded(static_cast<int>(letters.size())));
        file.setFileName(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (HoldOwnFile(file)) return true;
            // Another save took it for a leftover in the moment between its making and the lock.
            RemoveOwn(file);
            continue;
        }
        // A name another save took may be gone again the moment after (that save put its file in
        // place), so a vanished name is no sign of the folder's failure: only a missing folder
        // ends the attempts early; any other failure ends them after the last attempt.
        if (!QFileInfo(folder).isDir()) return false;
    }
    return false;
}

FolderTurn::FolderTurn(const QString& folder) {
#ifdef Q_OS_UNIX
    fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    int taken = 0;
    while ((taken = CallLock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    held_ = taken == 0;
#else
    Q_UNUSED(folder);
#endif
}

FolderTurn::~FolderTurn() {
#ifdef Q_OS_UNIX
    if (fd_ >= 0) ::close(fd_);
#endif
}

#ifdef Q_OS_UNIX
namespace {
QByteArray IdentityOf(const struct stat& st) {
    return QByteArray::number(static_cast<qulonglong>(st.st_dev)) + ':' +
           QByteArray::number(static_cast<qulonglong>(st.st_ino));
}
} // namespace
#endif

QByteArray FileIdentity(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? IdentityOf(st) : QByteArray();
#else
    const QFileInfo info(path);
    return info.exists() ? QFile::encodeName(info.canonicalFilePath()) : QByteArray();
#endif
}

QByteArray FileIdentity(QFileDevice& file) {
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::fstat(file.handle(), &st) == 0 ? IdentityOf(st) : QByteArray();
#else
    return QFile::encodeName(file.fileName());
#endif
}

bool WriteFileAtomically(const QString& path, const std::function<bool(QFileDevice&)>& write,
                         QString* error) {
    return WriteFileAtomically(path, write, error, {});
}

bool WriteFileAtomically(const QString& path, const std::function<bool(QFileDevice&)>& write, QString* error,
                         const BeforePlace& beforePlace) {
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
    if (!OpenOwnFile(target.absolutePath(), SavingPrefix(target), file)) {
        if (error) *error = file.errorString();
        return false;
    }
    const QString saving = file.fileName();
    const auto fail = [&](const QString& why) {
        if (error) *error = why;
        file.close();
        QFile::remove(saving);
        return false;
    };
    if (!write(file)) return fail(file.errorString());
    // The new file keeps the old one's permissions; a new name gets those of any new file.
    if (target.exists()) file.setPermissions(QFile(target.absoluteFilePath()).permissions());
#ifdef Q_OS_UNIX
    if (QString why; !SyncToDisk(file, &why)) return fail(why);
    // The lock stays held through the rename: a second handle of the same opening keeps it once
    // the file is closed.
    const int held = ::dup(file.handle());
    if (held < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const auto release = qScopeGuard([held] { ::close(held); });
#endif
    if (beforePlace) {
        QString why;
        if (!beforePlace(file, &why)) return fail(why);
    }
    file.close();
    if (file.error() != QFileDevice::NoError) return fail(file.errorString());
    std::error_code renamed;
    std::filesystem::rename(QFile::encodeName(saving).toStdString(),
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
