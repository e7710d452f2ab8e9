#include "data/DataFilePictures.h"

#include "core/BoundedRead.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "data/DataFile.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace GridShared {

namespace {

SaveStepHook stepHook; // a test's; none in the program

// Numbered names tried for one picture before the save gives up: far more than a folder holds.
constexpr int MaxNumber = 10000;

qsizetype EncodedSize(const QString& name) {
    return QFile::encodeName(name).size();
}

// The longest file name the folder's file system takes, in bytes of its encoding.
int NameLimit(const QString& folder) {
    constexpr int Usual = 255;
#ifdef Q_OS_UNIX
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (limit > 0 && limit < Usual) return static_cast<int>(limit);
#else
    Q_UNUSED(folder);
#endif
    return Usual;
}

// A name the data file gives back as it is: a token of the code page.
bool IsTokenName(const QString& name) {
    return CodePage::ToUnicode(CodePage::FromUnicode(TokenText(name))) == name;
}

} // namespace

SaveStepHook SetSaveStepHook(SaveStepHook hook) {
    return std::exchange(stepHook, std::move(hook));
}

void ReachSaveStep(SaveStep step) {
    if (stepHook) stepHook(step);
}

QString NumberedName(const QString& name, int n, int limit) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString stem = dot > 0 ? name.left(dot) : name;
    QString ext = dot > 0 ? name.mid(dot) : QString();
    const QString suffix = n > 1 ? QStringLiteral("_%1").arg(n) : QString();
    // Characters go from the end of the name part (a pair of surrogates together), then, for an
    // ending longer than the limit itself, from the end of the ending.
    const auto chop = [](QString& text) {
        const qsizetype n = text.size() > 1 && text.back().isLowSurrogate() ? 2 : 1;
        text.chop(n);
    };
    while (EncodedSize(stem + suffix + ext) > limit && !(stem.isEmpty() && ext.isEmpty()))
        chop(stem.isEmpty() ? ext : stem);
    return stem + suffix + ext;
}

PictureStore::PictureStore(const QString& imagesPath) : dir_(imagesPath), nameLimit_(NameLimit(imagesPath)) {}

const QStringList& PictureStore::listed() {
    if (!std::exchange(listedOnce_, true))
        listed_ = QDir(dir_).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    return listed_;
}

bool PictureStore::holds(const QString& name, const QByteArray& bytes) const {
    const QString path = QDir(dir_).filePath(name);
    if (QFileInfo(path).size() != bytes.size()) return false;
    QFile file;
    QByteArray there;
    return Files::OpenPlainFile(file, path) == Files::ReadOpen::Opened &&
           Files::ReadAll(file, there, nullptr) && there == bytes;
}

QString PictureStore::found(const QString& source, const QString& name) {
    if (!onDisk_.contains(name)) onDisk_.append(name);
    return nameOfSource_[source] = name;
}

QString PictureStore::store(const QString& source, const QString& name, QString* failure) {
    if (const auto known = nameOfSource_.find(source); known != nameOfSource_.end()) return known->second;
    const QDir dir(dir_);
    // The picture as the file names it in its own images folder: nothing to store.
    if (QDir::cleanPath(QFileInfo(source).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(dir.filePath(name)).absoluteFilePath()))
        return nameOfSource_[source] = name;

    QFile file;
    const Files::ReadOpen opened = Files::OpenPlainFile(file, source);
    QByteArray bytes;
    QString why;
    // A picture whose bytes cannot be read whole (a failing disk) is not stored, nor named.
    if (opened != Files::ReadOpen::Opened) why = BoundedRead::OpenFailureText(opened, file);
    if (opened != Files::ReadOpen::Opened || !Files::ReadAll(file, bytes, &why)) {
        *failure = LanguageManager::TextWith(Txt::PictureNotRead, {QDir::toNativeSeparators(source), why});
        return {};
    }
    file.close();

    // Its bytes under its own name or a numbered one (in any case, as a stick's file system sees
    // them): named as that file.
    std::vector<std::pair<int, QString>> candidates;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (const QString& there : listed()) {
        int n = 0;
        if (there.compare(NumberedName(name, 1, nameLimit_), Qt::CaseInsensitive) == 0) {
            n = 1;
        } else if (there.endsWith(ext, Qt::CaseInsensitive)) {
            const QString front = there.chopped(ext.size());
            const qsizetype mark = front.lastIndexOf(QLatin1Char('_'));
            bool ok = false;
            const int number = mark >= 0 ? front.mid(mark + 1).toInt(&ok) : 0;
            if (ok && number > 1 && number <= MaxNumber &&
                there.compare(NumberedName(name, number, nameLimit_), Qt::CaseInsensitive) == 0)
                n = number;
        }
        if (n > 0 && IsTokenName(there)) candidates.emplace_back(n, there);
    }
    std::sort(candidates.begin(), candidates.end());
    QSet<QString> compared; // case aside
    for (const auto& [n, there] : candidates) {
        if (holds(there, bytes)) return found(source, there);
        compared.insert(there.toCaseFolded());
    }

    // A new file under the first name no file has.
    for (int n = 1; n <= MaxNumber; ++n) {
        const QString candidate = NumberedName(name, n, nameLimit_);
        const QString path = dir.filePath(candidate);
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink()) {
            // There since the folder was listed, or under another case: perhaps these very bytes.
            if (!compared.contains(candidate.toCaseFolded()) && holds(candidate, bytes))
                return found(source, candidate);
            continue;
        }
        switch (Files::WriteNewFile(path, bytes, &why)) {
        case Files::NewFile::Made:
            wrote_ = true;
            found(source, candidate);
            ReachSaveStep(SaveStep::PictureStored);
            return candidate;
        case Files::NewFile::Taken:
            // Another save made it in the meantime.
            if (holds(candidate, bytes)) return found(source, candidate);
            continue;
        case Files::NewFile::Failed:
            break;
        }
        break;
    }
    if (why.isEmpty()) why = LanguageManager::LangText()[Txt::NameInTheWay];
    *failure = LanguageManager::TextWith(Txt::PictureNotCopied, {name, QDir::toNativeSeparators(dir_), why});
    return {};
}

} // namespace GridShared
