#include "platform/Files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <algorithm>
#include <cstdio>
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

// A save is written to a temporary file beside its file and put in place by a rename only when
// complete. Its record ".<name>.saving-" and six letters or digits is made first and locked for
// the save's life; the temporary file is the record's name followed by ".new", made new beside it;
// only then is the record's one line written, so a record that holds it names a temporary file
// that the save made. A save cut off by the end of the program leaves them behind: the next save of
// the same file removes a record that holds that line, with its temporary file, unless a running
// save (a second instance on the same folder) holds its lock. One cut off before its line was
// written left the record empty, and its temporary file, if made, empty as well: an empty record
// goes with an empty temporary file. An empty file of that exact name holds nothing of anybody's,
// so its removal loses nothing. A file of that name that holds anything else is the user's, and
// stays; so does a temporary file with bytes beside an empty record.
const QString SavingInfix = QStringLiteral(".saving-");
const QString SavingSuffix = QStringLiteral(".new");
const QByteArray SavingRecord = QByteArrayLiteral("tarnovista-saving-1\n");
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

// Removes a cut-off save's record at path and its temporary file when the record holds the save's
// line and nobody holds its lock.
void RemoveLeftover(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    // Open for writing: a network folder's lock service locks nothing else; nothing is written.
    const int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) return;
    struct stat st {};
    QByteArray text(SavingRecord.size() + 1, '\0');
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool record = plain && ::pread(fd, text.data(), text.size(), 0) == SavingRecord.size() &&
                        text.left(SavingRecord.size()) == SavingRecord;
    const bool empty = plain && st.st_size == 0;
    if ((record || empty) && TryLock(fd) == Lock::Taken && StillNamed(fd, path)) {
        const QByteArray saving = QFile::encodeName(path + SavingSuffix);
        struct stat temporary {};
        // Under the lock the record is as it was read: a save that still ran would hold it.
        if (record || (::lstat(saving.constData(), &temporary) == 0 && S_ISREG(temporary.st_mode) &&
                       temporary.st_size == 0))
            ::unlink(saving.constData());
        ::unlink(name.constData());
    }
    ::close(fd);
#else
    Q_UNUSED(path);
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

Lock TryLock(int fd, int* error) {
#ifdef Q_OS_UNIX
    if (CallLock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
    const int why = errno;
    if (error) *error = why;
    if (why == EWOULDBLOCK || why == EINTR) return Lock::Held;
    // Only these answers mean that the file system has no locks to give; any other (a descriptor
    // it cannot lock, a failing disk) is a refusal of this one.
    if (why == ENOLCK || why == EOPNOTSUPP || why == ENOTSUP || why == ENOSYS) return Lock::NotGiven;
    return Lock::Refused;
#else
    Q_UNUSED(fd);
    if (error) *error = 0;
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

namespace {

ReadCall readCall = nullptr;            // read unless a test put in another
NameCall noReplaceRenameCall = nullptr; // renameat2 with RENAME_NOREPLACE unless a test put in another
NameCall linkCall = nullptr;            // link unless a test put in another

#ifdef Q_OS_UNIX
qint64 CallRead(int fd, char* buffer, qint64 size) {
    return readCall ? readCall(fd, buffer, size) : ::read(fd, buffer, static_cast<size_t>(size));
}

int CallNoReplaceRename(const char* from, const char* to) {
    return noReplaceRenameCall ? noReplaceRenameCall(from, to)
                               : ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int CallLink(const char* from, const char* to) {
    return linkCall ? linkCall(from, to) : ::link(from, to);
}

// The answers of a file system that does not give the call at all.
bool NotGiven(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP || error == EPERM;
}
#endif

QString SystemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ReadCall SetReadCall(ReadCall call) {
    return std::exchange(readCall, call);
}

NameCall SetNoReplaceRenameCall(NameCall call) {
    return std::exchange(noReplaceRenameCall, call);
}

NameCall SetLinkCall(NameCall call) {
    return std::exchange(linkCall, call);
}

bool ReadAll(QFile& file, QByteArray& bytes, QString* error) {
    bytes.clear();
#ifdef Q_OS_UNIX
    const int fd = file.handle();
    // The size the file had when opened, as a first guess; a file that grows is read on.
    qint64 room = std::max<qint64>(file.size(), 0) + 1;
    while (true) {
        const qsizetype at = bytes.size();
        bytes.resize(at + std::max<qint64>(room, 64 * 1024));
        const qint64 n = CallRead(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        if (n < 0) {
            const int why = errno;
            bytes.clear();
            if (error) *error = SystemText(why);
            return false;
        }
        bytes.resize(at + n);
        if (n == 0) return true;
        room = 0;
    }
#else
    bytes = file.readAll();
    if (file.error() == QFileDevice::NoError) return true;
    if (error) *error = file.errorString();
    bytes.clear();
    return false;
#endif
}

bool SyncFolder(const QString& folder, QString* error) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = SystemText(errno);
        return false;
    }
    const int done = ::fsync(fd);
    const int why = errno;
    ::close(fd);
    if (done != 0 && why != EINVAL && why != EROFS) {
        if (error) *error = SystemText(why);
        return false;
    }
#else
    Q_UNUSED(folder);
    Q_UNUSED(error);
#endif
    return true;
}

NewFile WriteNewFile(const QString& path, const QByteArray& bytes, QString* error) {
    const QFileInfo target(path);
    const auto failed = [error](const QString& why) {
        if (error) *error = why;
        return NewFile::Failed;
    };
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(target.absoluteFilePath());
    QFile temporary;
    // A name of its own, short whatever the file's name: that may be as long as the system allows.
    if (!OpenOwnFile(target.absolutePath(), QStringLiteral(".tarnovista-new-"), temporary))
        return failed(temporary.errorString());
    const QByteArray from = QFile::encodeName(temporary.fileName());
    QString why;
    if (!WriteAll(temporary, bytes) || !SyncToDisk(temporary, &why)) {
        if (why.isEmpty()) why = temporary.errorString();
        RemoveOwn(temporary);
        return failed(why);
    }
    // The name is given only to the complete file: a file of that name that another save made in
    // the meantime stays as it is.
    int given = CallNoReplaceRename(from.constData(), name.constData());
    int answer = given == 0 ? 0 : errno;
    if (given != 0 && NotGiven(answer)) {
        given = CallLink(from.constData(), name.constData());
        answer = given == 0 ? 0 : errno;
        if (given == 0) {
            RemoveOwn(temporary);
            return NewFile::Made;
        }
    }
    if (given == 0) {
        temporary.close();
        return NewFile::Made;
    }
    RemoveOwn(temporary);
    if (answer == EEXIST) return NewFile::Taken;
    if (!NotGiven(answer)) return failed(SystemText(answer));
    // Neither call is given here: the file is made new at its name and written in place.
    QFile made(target.absoluteFilePath());
    if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return QFileInfo::exists(made.fileName()) || target.isSymLink() ? NewFile::Taken
                                                                        : failed(made.errorString());
    why.clear();
    if (!WriteAll(made, bytes) || !SyncToDisk(made, &why)) {
        if (why.isEmpty()) why = made.errorString();
        // Not complete: no save may name it.
        RemoveOwn(made);
        return failed(why);
    }
    return NewFile::Made;
#else
    QFile made(path);
    if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return target.exists() ? NewFile::Taken : failed(made.errorString());
    if (!WriteAll(made, bytes)) {
        const QString why = made.errorString();
        made.close();
        made.remove();
        return failed(why);
    }
    return NewFile::Made;
#endif
}

bool IsWriteProtected(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name.constData(), W_OK) != 0;
#else
    const QFileInfo info(path);
    return info.isFile() && !info.isWritable();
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
    // A file the user made read-only is refused, as an editor refuses it: its bytes stay.
    if (target.exists() && IsWriteProtected(target.absoluteFilePath())) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(EACCES));
        return false;
    }
    RemoveSavingLeftovers(target);
    QFile record;
    QFile file;
    // Unbuffered: a short write (a full disk, a size limit) shows in write()'s result.
    for (int attempt = 0; !file.isOpen(); ++attempt) {
        if (!OpenOwnFile(target.absolutePath(), SavingPrefix(target), record)) {
            if (error) *error = record.errorString();
            return false;
        }
        file.setFileName(record.fileName() + SavingSuffix);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) break;
        // A file of the user's under that name stays; the record is the save's own.
        const QString why = file.errorString();
        RemoveOwn(record);
        if (attempt >= 10) {
            if (error) *error = why;
            return false;
        }
    }
    if (!WriteAll(record, SavingRecord)) {
        if (error) *error = record.errorString();
        file.close();
        QFile::remove(file.fileName());
        RemoveOwn(record);
        return false;
    }
    const QString saving = file.fileName();
    // The record goes last: while it is there, it names the temporary file as the save's own.
    const auto dropRecord = qScopeGuard([&record] { RemoveOwn(record); });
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
