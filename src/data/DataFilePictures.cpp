#include "data/DataFilePictures.h"

#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "data/DataFile.h"
#include "platform/Files.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

namespace GridShared {

namespace {

SaveStepHook stepHook; // a test's; none in the program

const QString RecordPrefix = QStringLiteral(".picture-");
constexpr int RecordLetters = 6;
// The first line of a record, and its last: a record cut short has no end line. Records of the
// first form named the data file by device and node numbers.
const QByteArray RecordStart = QByteArrayLiteral("tarnovista-pictures-2");
const QByteArray OldRecordStart = QByteArrayLiteral("tarnovista-pictures-1");
const QByteArray RecordEnd = QByteArrayLiteral("end");
// A record of a thousand copies stays far below this.
constexpr qint64 MaxRecordBytes = 4 * 1024 * 1024;
// A record younger than this beside a save's own, in a folder where saves cannot take turns, is
// taken for a save at work.
constexpr qint64 FreshRecordSeconds = 10 * 60;

bool IsRecordName(const QString& name) {
    if (name.size() != RecordPrefix.size() + RecordLetters || !name.startsWith(RecordPrefix)) return false;
    for (qsizetype i = RecordPrefix.size(); i < name.size(); ++i) {
        const QChar ch = name.at(i);
        if (ch.unicode() >= 128 || !ch.isLetterOrNumber()) return false;
    }
    return true;
}

bool IsDigits(QStringView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar ch) {
        return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    });
}

// A picture name of a record: a file of the images folder itself.
bool IsPlainName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// A data file's name: a "\\" in it is part of the name on this system.
bool IsDataName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QByteArray Encoded(const QString& text) {
    return text.toUtf8().toPercentEncoding();
}

QString Decoded(const QByteArray& text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

// The place of a data file, the same for every spelling of its folder's path.
QString DataPlace(const QString& path) {
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder).filePath(info.fileName());
}

struct Record {
    enum class Form { None, Old, Current } form = Form::None;
    bool complete = false; // names the data file and ends
    QString dataName;
    QString dataPath;
    QByteArray dataKey;
    std::vector<std::pair<QString, QString>> copies; // number, picture name
};

// Text as Encoded writes it: letters, digits, "-._~" and "%".
bool IsEncodedText(const QByteArray& text) {
    return std::all_of(text.begin(), text.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
               std::strchr("-._~%", ch) != nullptr;
    });
}

// A content key as Files::ContentKey writes it: digits, ":" and hexadecimal digits.
bool IsKeyText(const QByteArray& text) {
    return std::all_of(text.begin(), text.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || ch == ':';
    });
}

// Whether part, a line cut off in its writing, is the start of a line a record holds after its
// first: "copy", its number and the picture's name; "data", the data file's name and path and its
// content key; "end".
bool StartsRecordLine(const QByteArray& part) {
    for (const QByteArray& kind : {QByteArrayLiteral("copy "), QByteArrayLiteral("data "), RecordEnd})
        if (kind.startsWith(part)) return true;
    const auto fields = [&part](qsizetype count,
                                const std::function<bool(qsizetype, const QByteArray&)>& ok) {
        const QList<QByteArray> parts = part.mid(5).split(' ');
        if (parts.size() > count) return false;
        for (qsizetype k = 0; k < parts.size(); ++k)
            if ((k + 1 < parts.size() && parts.at(k).isEmpty()) || !ok(k, parts.at(k))) return false;
        return true;
    };
    if (part.startsWith("copy "))
        return fields(2, [](qsizetype k, const QByteArray& field) {
            return k == 0 ? IsDigits(QString::fromLatin1(field)) || field.isEmpty() : IsEncodedText(field);
        });
    if (part.startsWith("data "))
        return fields(3, [](qsizetype k, const QByteArray& field) {
            return k < 2 ? IsEncodedText(field) : IsKeyText(field);
        });
    return false;
}

// The record's lines; Form::None for anything the program did not write. Every line is one of the
// record's own; a last line without its line end was cut off in its writing and is not there, which
// it may only be where it is the start of such a line. A text cut off within its first line (an
// empty one, where the program ended the moment the record was made) is a record without copies.
Record ParseRecord(const QByteArray& bytes) {
    Record r;
    QList<QByteArray> lines = bytes.split('\n');
    const QByteArray cut = lines.takeLast();
    if (lines.isEmpty()) {
        if ((RecordStart + '\n').startsWith(cut)) r.form = Record::Form::Current;
        return r;
    }
    if (lines.front() == OldRecordStart) {
        r.form = Record::Form::Old;
        if (lines.size() > 1) r.dataName = Decoded(lines.at(1).split(' ').front());
        return r;
    }
    if (lines.front() != RecordStart || (!cut.isEmpty() && !StartsRecordLine(cut))) return r;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> parts = lines.at(i).split(' ');
        const QByteArray& kind = parts.front();
        if (r.complete) return {}; // nothing follows the end
        if (kind == "copy" && parts.size() == 3 && r.dataName.isEmpty()) {
            const QString number = QString::fromLatin1(parts.at(1));
            const QString name = Decoded(parts.at(2));
            if (!IsDigits(number) || !IsEncodedText(parts.at(2)) || !IsPlainName(name)) return {};
            r.copies.emplace_back(number, name);
        } else if (kind == "data" && parts.size() == 4 && r.dataName.isEmpty()) {
            r.dataName = Decoded(parts.at(1));
            r.dataPath = Decoded(parts.at(2));
            r.dataKey = parts.at(3);
            if (!IsEncodedText(parts.at(1)) || !IsEncodedText(parts.at(2)) || !IsKeyText(r.dataKey) ||
                !IsDataName(r.dataName) || r.dataPath.isEmpty() || r.dataKey.isEmpty())
                return {};
        } else if (kind == RecordEnd && parts.size() == 1 && !r.dataName.isEmpty()) {
            r.complete = true;
        } else {
            return {};
        }
    }
    if (r.complete && !cut.isEmpty()) return {};
    r.form = Record::Form::Current;
    return r;
}

// Renames from to to; empty, or the system's reason.
QString Renamed(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                            error);
    return error ? QString::fromStdString(error.message()) : QString();
}

// Puts a copy in place of the picture at target, with the mode of the picture it replaces.
QString PutInPlace(const QString& copy, const QString& target) {
    if (QFileInfo(target).isFile()) QFile::setPermissions(copy, QFile::permissions(target));
    return Renamed(copy, target);
}

// Whether the file at path holds what key (Files::ContentKey) says; its size is looked at first.
bool Holds(const QString& path, const QByteArray& key) {
    bool ok = false;
    const qint64 size = key.left(key.indexOf(':')).toLongLong(&ok);
    const QFileInfo info(path);
    return ok && info.isFile() && info.size() == size && Files::ContentKey(path) == key;
}

// The place of a folder with every link resolved; its clean path where it cannot be resolved.
QString FolderPlace(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

SaveStepHook SetSaveStepHook(SaveStepHook hook) {
    return std::exchange(stepHook, std::move(hook));
}

void ReachSaveStep(SaveStep step) {
    if (stepHook) stepHook(step);
}

PictureStaging::PictureStaging(const QString& imagesPath) : dir_(imagesPath) {}

PictureStaging::~PictureStaging() {
    discard();
}

bool PictureStaging::add(const QString& name, const QByteArray& bytes, QString* error) {
    if (!record_.isOpen()) {
        if (!Files::OpenOwnFile(dir_, RecordPrefix, record_) ||
            !Files::WriteAll(record_, RecordStart + '\n')) {
            *error = record_.errorString();
            return false;
        }
    }
    const QString number = QString::number(copies_.size() + 1);
    QFile copy(record_.fileName() + QLatin1Char('.') + number);
    // Made new: a file of that name (the user's, or another save's) is never written over. Only a
    // copy made here is named in the record.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        *error = copy.errorString();
        return false;
    }
    copies_.push_back({name, copy.fileName()});
    if (!Files::WriteAll(record_, "copy " + number.toLatin1() + ' ' + Encoded(name) + '\n')) {
        *error = record_.errorString();
        return false;
    }
    // On the disk before the record names the data file: a copy lost with the power would be put
    // in place of an intact picture.
    if (!Files::WriteAll(copy, bytes) || !Files::SyncToDisk(copy, error)) {
        if (copy.error() != QFileDevice::NoError) *error = copy.errorString();
        return false;
    }
    return true;
}

ImagesFolder PictureStaging::folder() {
    if (!record_.isOpen() || Files::StillNamed(record_)) return ImagesFolder::Same;
    return QFileInfo(dir_).isDir() ? ImagesFolder::Replaced : ImagesFolder::Gone;
}

void PictureStaging::lookForOtherSaves() {
    const QString own = QFileInfo(record_.fileName()).fileName();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDirIterator files(dir_, {RecordPrefix + QStringLiteral("*")},
                       QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (files.hasNext()) {
        files.next();
        if (files.fileName() == own || !IsRecordName(files.fileName())) continue;
        if (files.fileInfo().lastModified().toUTC().secsTo(now) > FreshRecordSeconds) continue;
        if (Files::BeginsWith(files.filePath(), RecordStart + '\n')) otherSaveSeen_ = true;
    }
}

bool PictureStaging::record(const QString& dataPath, const QByteArray& dataKey, QString* error) {
    if (copies_.empty()) return true;
    if (folder() != ImagesFolder::Same) {
        folderChanged_ = true;
        return false;
    }
    const QByteArray text = "data " + Encoded(QFileInfo(dataPath).fileName()) + ' ' +
                            Encoded(DataPlace(dataPath)) + ' ' + dataKey + '\n' + RecordEnd + '\n';
    // On disk before the data file is put in place: a record lost with the power would leave the new
    // data file with nothing to finish its pictures.
    if (!Files::WriteAll(record_, text)) {
        *error = record_.errorString();
        return false;
    }
    return Files::SyncToDisk(record_, error);
}

QStringList PictureStaging::place(QString* error) {
    QStringList failed;
    // Into a folder put in the place of the save's own, nothing is put.
    if (folder() != ImagesFolder::Same) {
        for (const Copy& c : copies_) failed.append(c.name);
        return failed;
    }
    for (Copy& c : copies_) {
        const QString why = PutInPlace(c.staged, QDir(dir_).filePath(c.name));
        if (why.isEmpty()) {
            c.staged.clear();
            ReachSaveStep(SaveStep::PicturePlaced);
        } else {
            if (failed.isEmpty()) *error = why;
            failed.append(c.name);
        }
    }
    return failed;
}

void PictureStaging::discard() {
    // The copies before the record: while it is there, no other save takes them for leftovers. A
    // folder swapped for another holds none of them.
    const bool same = folder() == ImagesFolder::Same;
    for (Copy& c : copies_) {
        if (!c.staged.isEmpty() && same) QFile::remove(c.staged);
        c.staged.clear();
    }
    if (record_.isOpen()) {
        if (same) QFile::remove(record_.fileName());
        record_.close();
    }
}

CutOffSaves FinishCutOffSaves(const QString& imagesPath, const QString& dataPath,
                              const Files::FolderTurn& turn) {
    CutOffSaves out;
    const QDir dir(imagesPath);
    const QString dataName = QFileInfo(dataPath).fileName();
    const QString dataFolder = QFileInfo(dataPath).absolutePath();
    const auto uncertain = [&](const QString& why) {
        if (out.picturesUncertain) return;
        out.picturesUncertain = true;
        out.reason = why;
    };
    const QString folderName = QDir::toNativeSeparators(imagesPath);
    if (turn.state() == Files::FolderTurn::State::Busy) {
        // Another save holds the folder: nothing of it is touched.
        uncertain(LanguageManager::TextWith(Txt::FolderBusy,
                                            {folderName, QString::number(Files::TurnWait() / 1000.0)}));
        return out;
    }
    QDirIterator files(imagesPath, {RecordPrefix + QStringLiteral("*")},
                       QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    QStringList records;
    while (files.hasNext()) {
        files.next();
        if (IsRecordName(files.fileName())) records.append(files.fileName());
    }
    // The data files whose images folder this is: the one opened or saved, and those beside it whose
    // name gives the folder; listed once, when a record asks.
    std::optional<QStringList> beside;
    const auto besideHolds = [&](const QByteArray& key) {
        if (!beside) beside = DataFilesOfImagesFolder(dataFolder, QFileInfo(imagesPath).fileName());
        return std::any_of(beside->begin(), beside->end(),
                           [&key](const QString& p) { return Holds(p, key); });
    };
    for (const QString& name : records) {
        const QString recordPath = dir.filePath(name);
        QFile look;
        if (Files::OpenPlainFile(look, recordPath) != Files::ReadOpen::Opened || look.size() > MaxRecordBytes)
            continue;
        const QByteArray bytes = look.read(MaxRecordBytes);
        look.close();
        const Record r = ParseRecord(bytes);
        if (r.form == Record::Form::None) continue; // a file of the user's
        if (r.form == Record::Form::Old) {
            if (r.dataName == dataName)
                uncertain(LanguageManager::TextWith(Txt::OldFormRecord, {folderName}));
            continue;
        }
        // A save of this file, under the name it had then or (the pair renamed since) another.
        const bool ofThisFile = r.dataName == dataName || (r.complete && Holds(dataPath, r.dataKey));
        // Opened for writing (nothing is written): a network folder's lock service locks nothing else.
        QFile file(recordPath);
        if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
            if (ofThisFile) uncertain(file.errorString());
            continue;
        }
        int error = 0;
        const Files::Lock lock = Files::TryLock(file.handle(), &error);
        if (lock == Files::Lock::Held) continue; // its save is running
        // Without the folder's turn or the record's lock a running save cannot be told from one
        // cut off: nothing is touched.
        if (lock != Files::Lock::Taken || !turn.held()) {
            if (!ofThisFile) continue;
            if (lock == Files::Lock::Refused)
                uncertain(LanguageManager::TextWith(
                    Txt::FolderLockRefused, {folderName, QString::fromLocal8Bit(std::strerror(error))}));
            else if (turn.state() == Files::FolderTurn::State::Refused)
                uncertain(LanguageManager::TextWith(Txt::FolderLockRefused, {folderName, turn.reason()}));
            else
                uncertain(LanguageManager::TextWith(Txt::FolderGivesNoLocks, {folderName}));
            continue;
        }
        // The record as the lock found it: a save that ended in between took it away.
        if (!Files::StillNamed(file) || file.readAll() != bytes) continue;
        // The save got as far as its data file when one of the data files whose images folder this
        // is holds what the record says: then its pictures are put in place. A data file in another
        // folder counts only where its own images folder is this very folder. Otherwise the save was
        // cut off before its data file was placed, or the pair was restored, changed or copied
        // since: the pictures under their own names stay, and only the record's copies go.
        enum class Act { Finish, Undo } act = Act::Undo;
        bool forOther = false; // finished for a data file in another folder
        if (r.complete) {
            const QFileInfo recorded(r.dataPath);
            const QString itsImages =
                QDir(recorded.absolutePath()).filePath(ImagesFolderName(recorded.fileName()));
            if (besideHolds(r.dataKey)) {
                act = Act::Finish;
            } else if (FolderPlace(recorded.absolutePath()) != FolderPlace(dataFolder) &&
                       FolderPlace(itsImages) == FolderPlace(imagesPath) && Holds(r.dataPath, r.dataKey)) {
                act = Act::Finish;
                forOther = true;
            }
        }
        QString failure;
        bool placed = false;
        for (const auto& [number, picture] : r.copies) {
            const QString copy = dir.filePath(name + QLatin1Char('.') + number);
            if (!QFileInfo(copy).isFile()) continue;
            if (act == Act::Undo) {
                QFile::remove(copy);
                continue;
            }
            const QString why = PutInPlace(copy, dir.filePath(picture));
            if (why.isEmpty())
                placed = true;
            else if (failure.isEmpty())
                failure = picture + QStringLiteral(": ") + why;
        }
        if (act == Act::Undo && !r.complete) {
            // The copy made last, in the moment before the record named it, is empty.
            const QString unnamed =
                dir.filePath(name + QLatin1Char('.') + QString::number(r.copies.size() + 1));
            if (QFileInfo(unnamed).isFile() && !QFileInfo(unnamed).isSymLink() &&
                QFileInfo(unnamed).size() == 0)
                QFile::remove(unnamed);
        }
        if (forOther && placed && !Holds(dataPath, r.dataKey))
            out.sharedFolder = LanguageManager::TextWith(
                Txt::PicturesOfSharedFolder,
                {QDir::toNativeSeparators(dataPath), QDir::toNativeSeparators(r.dataPath), folderName});
        if (!failure.isEmpty()) {
            // Kept for a later open or save to finish.
            if (ofThisFile) uncertain(failure);
            continue;
        }
        QFile::remove(recordPath);
    }
    return out;
}

} // namespace GridShared
