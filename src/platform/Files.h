#pragma once
// File-system services: whole-file saves that never leave a half-written file behind.
#include <QByteArray>
#include <QString>
#include <functional>

class QFile;
class QFileDevice;

namespace Files {

// Writes bytes to a temporary file beside path and puts it in place only when every byte was
// written; on failure the old file stays as it was and error (when given) says why. The new file
// keeps the old one's mode; a file the user made read-only is not replaced (IsWriteProtected tells
// that failure from others).
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same for a file made piece by piece: write gets the open, unbuffered temporary file and
// returns whether every byte of it was written (Files::WriteAll for each piece).
bool WriteFileAtomically(const QString& path, const std::function<bool(QFileDevice&)>& write,
                         QString* error = nullptr);
// The same, with a last step before the file is put in place: beforePlace gets the complete
// temporary file (still open) and may refuse the placing with a reason in error.
using BeforePlace = std::function<bool(QFileDevice& file, QString* error)>;
bool WriteFileAtomically(const QString& path, const std::function<bool(QFileDevice&)>& write, QString* error,
                         const BeforePlace& beforePlace);

// The files a save makes for itself beside the file it saves (its record, its temporary file) are
// locked while the save runs, so that a second instance of the program
// saving beside it never takes them for the leftovers of a save that was cut off. A lock goes with
// the process that held it. Each lock is taken on a descriptor open for writing: a network folder's
// lock service gives an exclusive lock on no other. Where the file system gives no lock (ENOLCK,
// EOPNOTSUPP) or refuses it otherwise, a save goes on without one, and a file nobody can tell about
// is kept.
enum class Lock {
    Taken,    // this process holds it now
    Held,     // another holds it: a save is running
    NotGiven, // the file system gives no lock here
    Refused,  // the lock call failed for another reason (error tells it)
};
// Takes the lock on an open file without waiting; error (when given) gets the system's answer of a
// lock not taken.
Lock TryLock(int fd, int* error = nullptr);
// The call that locks (flock); a test puts in one that the file system refuses. Returns the call it
// replaces.
using LockCall = int (*)(int fd, int operation);
LockCall SetLockCall(LockCall call);

// Makes a new file of the save in folder under prefix and six letters or digits, unbuffered, with
// the ordinary mode of a new file, and locks it; false when none could be made (file.errorString()
// says why).
bool OpenOwnFile(const QString& folder, const QString& prefix, QFile& file);

// A new file with bytes at path, made so that it never takes the place of a file there: the bytes go
// to a temporary file beside it (".tarnovista-new-" and six letters or digits), are put on the disk, and the
// file is given its name by a rename that refuses to replace (or, where the file system has none, a link);
// where neither is given (a network folder), the file is made new at its name, exclusively, and written
// there. Taken: a file of that name was there (it is left as it is).
enum class NewFile { Made, Taken, Failed };
NewFile WriteNewFile(const QString& path, const QByteArray& bytes, QString* error);
// The calls that give a file its name without replacing another (renameat2 with RENAME_NOREPLACE,
// link); a test puts in one that the file system does not give (EINVAL, EPERM). Returns the call it
// replaces.
using NameCall = int (*)(const char* from, const char* to);
NameCall SetNoReplaceRenameCall(NameCall call);
NameCall SetLinkCall(NameCall call);
// Puts the names of a folder's files on the disk (fsync of the folder); a file system that cannot
// (EINVAL) is taken as done. False with the system's reason in error.
bool SyncFolder(const QString& folder, QString* error);

// Reads every byte of a file opened by OpenPlainFile; false with the system's reason in error when
// a read failed (a failing disk or stick), whatever was read before.
bool ReadAll(QFile& file, QByteArray& bytes, QString* error);
// The call that reads (read); a test puts in one that fails as a failing disk does. Returns the call
// it replaces.
using ReadCall = qint64 (*)(int fd, char* buffer, qint64 size);
ReadCall SetReadCall(ReadCall call);

// Whether the file at path is one the user made read-only (no write permission for us, or no
// write bit at all): a save refuses to replace it.
bool IsWriteProtected(const QString& path);

// Puts what was written to an open file on the disk before it returns (fsync); false with the
// system's reason in error.
bool SyncToDisk(QFileDevice& file, QString* error);

// Writes every byte to an open file; false when the system refused one, and the file's
// errorString() then names the system's reason (a full disk, a file-size limit).
bool WriteAll(QFileDevice& file, const QByteArray& bytes);
bool WriteAll(QFileDevice& file, const char* bytes, qint64 size);

// The last part of a path written with either separator: the text after its last "/" or "\\".
QString LastPathPart(const QString& path);

// How opening a file for reading went.
enum class ReadOpen {
    Opened,   // file is open, read-only
    Missing,  // no such file
    NotPlain, // a folder, a pipe, a device or a socket: refused before anything could wait on it
    Refused,  // the system refused it; file.errorString() names the reason
};

// Opens path read-only when it is a plain file. Opening a FIFO waits until someone writes into it,
// and a device may wait as well: such a file is refused without waiting, and so is one swapped
// for a pipe between the look and the open.
ReadOpen OpenPlainFile(QFile& file, const QString& path);

} // namespace Files
