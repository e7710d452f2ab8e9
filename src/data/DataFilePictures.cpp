#include "data/DataFilePictures.h"

#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "platform/Files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <filesystem>
#include <optional>
#include <utility>

namespace GridShared {

namespace {

SaveStepHook stepHook; // a test's; none in the program

const QString RecordPrefix = QStringLiteral(".picture-");
constexpr int RecordLetters = 6;
// The first line of a record, and its last: a record cut short has no end line.
const QByteArray RecordStart = QByteArrayLiteral("tarnovista-pictures-1");
const QByteArray RecordEnd = QByteArrayLiteral("end");
// A record of a thousand copies stays far below this.
constexpr qint64 MaxRecordBytes = 4 * 1024 * 1024;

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

// A copy is its record's name, "." and its number.
bool IsCopyName(const QString& name) {
    const qsizetype cut = RecordPrefix.size() + RecordLetters;
    return name.size() > cut + 1 && name.at(cut) == QLatin1Char('.') && IsRecordName(name.left(cut)) &&
           IsDigits(QStringView(name).mid(cut + 1));
}

// A picture name of a record: a file of the images folder itself.
bool IsPlainName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QByteArray Encoded(const QString& text) {
    return text.toUtf8().toPercentEncoding();
}

QString Decoded(const QByteArray& text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

struct Record {
    QString dataName;
    QByteArray dataIdentity;
    std::vector<std::pair<QString, QString>> copies; // number, picture name
};

std::optional<Record> ParseRecord(const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    // The start, the data file, at least one copy, the end, and the empty text after the last line end.
    if (lines.size() < 5 || lines.front() != RecordStart || lines.at(lines.size() - 2) != RecordEnd ||
        !lines.back().isEmpty())
        return std::nullopt;
    Record r;
    const QList<QByteArray> data = lines.at(1).split(' ');
    if (data.size() != 2 || data.at(1).isEmpty()) return std::nullopt;
    r.dataName = Decoded(data.at(0));
    r.dataIdentity = data.at(1);
    if (!IsPlainName(r.dataName)) return std::nullopt;
    for (qsizetype i = 2; i < lines.size() - 2; ++i) {
        const QList<QByteArray> copy = lines.at(i).split(' ');
        if (copy.size() != 2) return std::nullopt;
        const QString number = QString::fromLatin1(copy.at(0));
        const QString name = Decoded(copy.at(1));
        if (!IsDigits(number) || !IsPlainName(name)) return std::nullopt;
        r.copies.emplace_back(number, name);
    }
    return r;
}

// Renames from to to; empty, or the system's reason.
QString Renamed(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                            error);
    return error ? QString::fromStdString(error.message()) : QString();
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
    if (!record_.isOpen() && !Files::OpenOwnFile(dir_, RecordPrefix, record_)) {
        *error = record_.errorString();
        return false;
    }
    QFile copy(record_.fileName() + QLatin1Char('.') + QString::number(copies_.size() + 1));
    // Made new: a name of another save is never written over.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        *error = copy.errorString();
        return false;
    }
    copies_.push_back({name, copy.fileName()});
    if (!Files::WriteAll(copy, bytes)) {
        *error = copy.errorString();
        return false;
    }
    return true;
}

bool PictureStaging::record(const QString& dataPath, const QByteArray& dataIdentity, QString* error) {
    if (copies_.empty()) return true;
    QByteArray text = RecordStart + '\n';
    text += Encoded(QFileInfo(dataPath).fileName()) + ' ' + dataIdentity + '\n';
    for (size_t k = 0; k < copies_.size(); ++k)
        text += QByteArray::number(static_cast<qulonglong>(k + 1)) + ' ' + Encoded(copies_[k].name) + '\n';
    text += RecordEnd + '\n';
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
    for (Copy& c : copies_) {
        const QString why = Renamed(c.staged, QDir(dir_).filePath(c.name));
        if (why.isEmpty()) {
            c.staged.clear();
            ReachSaveStep(SaveStep::PicturePlaced);
        } else {
            if (failed.isEmpty()) *error = why;
            failed.append(c.name);
        }
    }
    discard();
    return failed;
}

void PictureStaging::discard() {
    // The copies before the record: while it is there, no other save takes them for leftovers.
    for (Copy& c : copies_) {
        if (!c.staged.isEmpty()) QFile::remove(c.staged);
        c.staged.clear();
    }
    if (record_.isOpen()) {
        QFile::remove(record_.fileName());
        record_.close();
    }
}

CutOffSaves FinishCutOffSaves(const QString& imagesPath, const QString& dataPath,
                              const Files::FolderTurn& turn) {
    CutOffSaves out;
    const QDir dir(imagesPath);
    const QString dataName = QFileInfo(dataPath).fileName();
    const QString dataFolder = QFileInfo(imagesPath).absolutePath();
    const auto uncertain = [&](const QString& why) {
        if (out.picturesUncertain) return;
        out.picturesUncertain = true;
        out.reason = why;
    };
    const QString noLocks =
        LanguageManager::TextWith(Txt::FolderGivesNoLocks, {QDir::toNativeSeparators(imagesPath)});
    QStringList records;
    QStringList copies;
    QDirIterator files(imagesPath, {RecordPrefix + QStringLiteral("*")},
                       QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (files.hasNext()) {
        files.next();
        const QString name = files.fileName();
        if (IsRecordName(name))
            records.append(name);
        else if (IsCopyName(name))
            copies.append(name);
    }
    for (const QString& name : records) {
        QFile file;
        if (Files::OpenPlainFile(file, dir.filePath(name)) != Files::ReadOpen::Opened) continue;
        const Files::Lock lock = Files::TryLock(file.handle());
        if (lock == Files::Lock::Held) continue; // its save is running
        const std::optional<Record> r =
            file.size() <= MaxRecordBytes ? ParseRecord(file.read(MaxRecordBytes)) : std::nullopt;
        const bool committed =
            r && Files::FileIdentity(QDir(dataFolder).filePath(r->dataName)) == r->dataIdentity;
        const bool ours = committed && r->dataName == dataName;
        // Without the folder's turn or the record's lock a running save cannot be told from one
        // cut off: nothing is touched.
        if (lock == Files::Lock::NotGiven || !turn.held()) {
            if (ours) uncertain(noLocks);
            continue;
        }
        QString failure;
        if (committed) {
            for (const auto& [number, picture] : r->copies) {
                const QString copy = name + QLatin1Char('.') + number;
                if (!QFileInfo::exists(dir.filePath(copy))) continue;
                const QString why = Renamed(dir.filePath(copy), dir.filePath(picture));
                if (!why.isEmpty() && failure.isEmpty()) failure = picture + QStringLiteral(": ") + why;
            }
        }
        if (!failure.isEmpty()) {
            // Kept for a later open or save to finish.
            if (ours) uncertain(failure);
            continue;
        }
        for (const QString& copy : copies)
            if (copy.startsWith(name + QLatin1Char('.'))) QFile::remove(dir.filePath(copy));
        QFile::remove(dir.filePath(name));
    }
    // Copies whose record is gone are left from a save cut off while its record went.
    for (const QString& copy : copies) {
        if (!QFileInfo::exists(dir.filePath(copy.left(RecordPrefix.size() + RecordLetters))))
            QFile::remove(dir.filePath(copy));
    }
    return out;
}

} // namespace GridShared
