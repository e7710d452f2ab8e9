#pragma once
// File-system services: whole-file saves that never leave a half-written file behind.
#include <QByteArray>
#include <QString>
#include <functional>

class QFile;
class QFileDevice;

namespace Files {

// Writes bytes to a temporary file beside path and puts it in place only when every byte was
// written; on failure the old file stays as it was and error (when given) says why.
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

// The files a save makes for itself beside the file it saves (its temporary file, a picture's
// staging copy) are locked while the save runs, so that a second instance of the program saving
// beside it never takes them for the leftovers of a save that was cut off. A lock goes with the
// process that held it. Where the file system gives no lock (a network folder without its lock
// service answers ENOLCK), a save goes on without one, and a file nobody can tell about is kept.
enum class Lock {
    Taken,    // this process holds it now
    Held,     // another holds it: a save is running
    NotGiven, // the file system gives no lock here
};
// Takes the lock on an open file without waiting.
Lock TryLock(int fd);
// The call that locks (flock); a test puts in one that the file system refuses. Returns the call it
// replaces.
using LockCall = int (*)(int fd, int operation);
LockCall SetLockCall(LockCall call);

// Makes a new file of the save in folder under prefix and six letters or digits, unbuffered, with
// the ordinary mode of a new file, and locks it; false when none could be made (file.errorString()
// says why).
bool OpenOwnFile(const QString& folder, const QString& prefix, QFile& file);

// Takes turns on a folder with the other saves into it: the lock on the folder, held for the life
// of the object (waiting for a save that holds it). Where the file system gives none, none is held.
class FolderTurn {
public:
    explicit FolderTurn(const QString& folder);
    ~FolderTurn();
    FolderTurn(const FolderTurn&) = delete;
    FolderTurn& operator=(const FolderTurn&) = delete;
    // False when the file system gave no lock: another save may be at work in the folder.
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// What tells one file from another on its file system, the same under every name it gets by a
// rename (its device and node numbers); empty when there is no file at path.
QByteArray FileIdentity(const QString& path);
QByteArray FileIdentity(QFileDevice& file);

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
