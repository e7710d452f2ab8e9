// The native data file's writer and the number and text forms of its tokens.
#include "data/DataFile.h"

#include "core/DevTables.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/NumberChars.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace GridShared {

namespace {

const QString FillerToken = QStringLiteral("0000");
constexpr int DeviceFillers = 11;
constexpr int GlobalFillers = 12;

// Tokens of a file in the bytes of its code page, each ended by "|" as it is added. The bytes are
// built where the file's write takes them from: no copy of the whole file is made.
class TokenWriter {
public:
    void add(QStringView token) { close(CodePage::FromUnicode(token, room(token.size() + 1))); }
    void add(const char* begin, const char* end) {
        const qsizetype n = end - begin;
        char* at = room(n + 1);
        std::memcpy(at, begin, static_cast<size_t>(n));
        close(at + n);
    }
    void text(const QString& t) { add(TokenText(t)); }
    // Numbers go from their characters straight into the bytes: a file holds hundreds of thousands.
    void plain(float v) {
        if (v == 0 || !std::isfinite(v)) return add(u" 0");
        // As PlainNumberText writes it.
        char digits[NumberChars::Size];
        char* end = NumberChars::Shortest(digits, v);
        close(NumberChars::FileForm(room(NumberChars::Size + 1), digits, end));
    }
    void plain(int32_t v) {
        char* at = room(NumberChars::Size + 1);
        if (v >= 0) *at++ = ' ';
        close(std::to_chars(at, at + NumberChars::Size - 1, v).ptr);
    }
    void whole(int32_t v) {
        char buffer[NumberChars::Size];
        add(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    }
    void reserve(qsizetype size) { bytes_.resize(std::max(bytes_.size(), size)); }
    void fillers(int n) {
        for (int k = 0; k < n; ++k) add(FillerToken);
    }
    void unit(const UnitManager::UnitDef& u) {
        add(u.InUse ? u"1" : u"0");
        plain(int32_t{u.Decimals});
        plain(u.Threshold);
        plain(u.Min);
        plain(u.Max);
        text(u.Symbol);
        text(u.Name);
        plain(int32_t{u.ConvId});
        plain(int32_t{u.Exponent});
    }
    void raw(const char* bytes) {
        const qsizetype n = static_cast<qsizetype>(std::strlen(bytes));
        std::memcpy(room(n), bytes, static_cast<size_t>(n));
        used_ += n;
    }
    // The file's bytes: what was added, nothing more.
    const QByteArray& bytes() {
        bytes_.truncate(used_);
        return bytes_;
    }

private:
    // Ends the token written into the room at `end`.
    void close(char* end) {
        *end++ = '|';
        used_ = end - bytes_.data();
    }
    // Room for n more bytes after those added (the buffer grows by doubling; its bytes past those
    // added are not part of the file).
    char* room(qsizetype n) {
        if (used_ + n > bytes_.size()) bytes_.resize(std::max(bytes_.size() * 2, used_ + n));
        return bytes_.data() + used_;
    }
    QByteArray bytes_;
    qsizetype used_ = 0;
};

// A device value written as a number: " 0" for one that is not a number.
int32_t DeviceNumber(const DevScript::DevValue& value) {
    return DevScript::ValueNumber(value).value_or(0);
}

// The serial number as the whole-number text a reader takes back; " 0" for any other text.
QString SerialText(const DevScript::DevValue& value) {
    const QString text = DevScript::ValueText(value).trimmed();
    bool ok = false;
    text.toInt(&ok);
    return ok ? QString::number(text.toInt()) : PlainNumberText(int32_t{0});
}

void AddDevice(TokenWriter& out) {
    const auto& dv = DevScript::DevVar;
    out.add(QStringLiteral("!_Device_!"));
    out.text(DevScript::ValueText(dv[0][16].Value));
    out.text(DevScript::ValueText(dv[0][17].Value));
    out.text(DevScript::ValueText(dv[0][18].Value));
    out.add(SerialText(dv[0][22].Value));
    out.text(DevScript::ValueText(dv[2][16].Value));
    out.plain(DeviceNumber(dv[2][18].Value));
    out.plain(DeviceNumber(dv[2][19].Value));
    out.plain(DevCommands::ModelCode);
    out.plain(DevCommands::VersionBuild);
    out.plain(DevCommands::Enables);
    out.fillers(DeviceFillers);
}

void AddGlobal(TokenWriter& out, const FileSlot& fs) {
    const FileInfoRec& info = fs.FileInfo;
    out.add(QStringLiteral("!_Global_!"));
    out.plain(static_cast<int32_t>(fs.Cells.size() - 1));
    out.text(DevScript::ValueText(DevScript::DevVar[DevGroup::Data][DataTag::ScanLabel].Value));
    out.text(info.Name);
    out.whole(info.RowLabelFirst);
    out.whole(info.RowLabelStep);
    out.text(info.DateText);
    out.whole(info.LineCount);
    out.whole(info.ViewTopRow);
    out.whole(info.ViewLeftCol);
    out.whole(info.MaxLineLen);
    out.whole(info.Start);
    out.whole(info.Size);
    out.text(info.ExtraText);
    out.whole(info.ExtraMode);
    out.whole(info.ViewRow);
    out.whole(info.ViewCol);
    out.fillers(GlobalFillers);
}

void AddUnitsAndLabels(TokenWriter& out) {
    out.add(QStringLiteral("!_Units_!"));
    for (const auto& unit : UnitManager::Units) out.unit(unit);
    out.add(QStringLiteral("!_GridLabels_!"));
    for (int k = 0; k < 16; ++k) {
        out.text(DevScript::ParamName0[k]);
        out.text(DevScript::ParamName1[k]);
        out.text(DevScript::ParamName2[k]);
        out.unit(UnitManager::ParamUnits[k]);
    }
}

// A picture path's file name: the text after its last "/" or "\".
QString BareName(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// One file as the file system knows it, to tell whether two paths are the same file.
QString FileKey(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// "name_2.ext" for the second source of a name, and so on.
QString NumberedName(const QString& name, int n) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral("_%1").arg(n);
    return dot > 0 ? name.left(dot) + suffix + name.mid(dot) : name + suffix;
}

// Pictures are staged under ".picture-" and six letters or digits. A save cut off by the end of the
// program leaves such files behind; the next save into the folder knows them by that name and
// removes them, sparing any picture the file names.
const QString StagingPrefix = QStringLiteral(".picture-");
constexpr int StagingLetters = 6;

bool IsStagingName(const QString& name) {
    if (name.size() != StagingPrefix.size() + StagingLetters || !name.startsWith(StagingPrefix)) return false;
    for (qsizetype i = StagingPrefix.size(); i < name.size(); ++i) {
        const QChar ch = name.at(i);
        if (ch.unicode() >= 128 || !ch.isLetterOrNumber()) return false;
    }
    return true;
}

void RemoveStagingLeftovers(const QDir& dir, const std::map<size_t, QString>& pictures) {
    const QFileInfoList found = dir.entryInfoList(
        {StagingPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& file : found) {
        const QString name = file.fileName();
        const bool named =
            std::any_of(pictures.begin(), pictures.end(), [&](const auto& p) { return p.second == name; });
        if (IsStagingName(name) && !named) QFile::remove(file.filePath());
    }
}

// A new staging file in dir, made with the ordinary mode of a new file (not a private one).
bool OpenStagingFile(const QDir& dir, QFile& file) {
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = StagingPrefix;
        for (int k = 0; k < StagingLetters; ++k)
            name += letters.at(QRandomGenerator::global()->bounded(static_cast<int>(letters.size())));
        file.setFileName(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) return true;
        // Another name only when this one was taken; any other failure is the folder's.
        if (!QFileInfo::exists(file.fileName())) return false;
    }
    return false;
}

// The cell pictures of a save: the token of each picture record, and the copies to make into the
// images folder. The copies are staged under temporary names and put in place only after the data
// file is written, so a failed save leaves the folder as it was.
class PictureCopies {
public:
    explicit PictureCopies(const QString& imagesPath) : dir_(imagesPath) {}
    ~PictureCopies() { discard(); }
    PictureCopies(const PictureCopies&) = delete;
    PictureCopies& operator=(const PictureCopies&) = delete;

    // Decides every picture's name; tokens[index] holds the token of record index.
    void plan(const FileSlot& fs, std::map<size_t, QString>& tokens) {
        struct Picture {
            size_t index;
            QString source;
            QString name;
        };
        std::vector<Picture> pictures;
        const auto& cells = fs.Cells;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (!(cells[i].Flags & MarkPicture)) continue;
            const int16_t idx = cells[i].ImageIdx;
            const QString source = idx >= 1 && idx <= MaxImages ? fs.ImagePaths[idx] : QString();
            // The name as a reader gets it back from the file.
            const QString name = CodePage::ToUnicode(CodePage::FromUnicode(TokenText(BareName(source))));
            pictures.push_back({i, source, name});
        }
        // Pictures already in the folder keep their names; no copy may land on them.
        std::map<QString, QString> sourceOfName;
        std::map<QString, QString> nameOfSource;
        for (const Picture& p : pictures) {
            if (p.name.trimmed().isEmpty()) continue;
            const QString key = FileKey(p.source);
            if (key == FileKey(dir_.filePath(p.name))) {
                sourceOfName[p.name] = key;
                nameOfSource[key] = p.name;
            }
        }
        for (const Picture& p : pictures) {
            if (p.name.trimmed().isEmpty()) {
                tokens[p.index] = QString(); // no picture
                continue;
            }
            const QString key = FileKey(p.source);
            auto known = nameOfSource.find(key);
            if (known == nameOfSource.end()) {
                QString name = p.name;
                for (int n = 2; sourceOfName.count(name) && sourceOfName[name] != key; ++n)
                    name = NumberedName(p.name, n);
                sourceOfName[name] = key;
                known = nameOfSource.emplace(key, name).first;
                copies_.push_back({p.source, name, QString()});
            }
            tokens[p.index] = known->second;
        }
    }

    bool any() const { return !copies_.empty(); }

    // Copies every picture to a staging file in the images folder. The copies get the mode of any
    // new file of the user, as the pictures put in place keep it.
    FileResult stage() {
        for (Copy& c : copies_) {
            QFile source(c.source);
            if (!source.open(QIODevice::ReadOnly))
                return FileResult::Failed(LanguageManager::TextWith(
                    941, {QDir::toNativeSeparators(c.source), source.errorString()}));
            const QByteArray bytes = source.readAll();
            QFile staged;
            if (!OpenStagingFile(dir_, staged))
                return FileResult::Failed(LanguageManager::TextWith(
                    942, {c.name, QDir::toNativeSeparators(dir_.path()), staged.errorString()}));
            c.staged = staged.fileName();
            if (!Files::WriteAll(staged, bytes))
                return FileResult::Failed(LanguageManager::TextWith(
                    942, {c.name, QDir::toNativeSeparators(dir_.path()), staged.errorString()}));
        }
        return {};
    }

    // Puts the staged copies in place of their names.
    FileResult commit() {
        for (Copy& c : copies_) {
            std::error_code error;
            std::filesystem::rename(QFile::encodeName(c.staged).toStdString(),
                                    QFile::encodeName(dir_.filePath(c.name)).toStdString(), error);
            if (error)
                return FileResult::Failed(
                    LanguageManager::TextWith(943, {c.name, QString::fromStdString(error.message())}));
            c.staged.clear();
        }
        return {};
    }

    void discard() {
        for (Copy& c : copies_) {
            if (!c.staged.isEmpty()) QFile::remove(c.staged);
            c.staged.clear();
        }
    }

private:
    struct Copy {
        QString source;
        QString name;
        QString staged;
    };
    QDir dir_;
    std::vector<Copy> copies_;
};

// The Grid and Scans sections; false when a scan's points have no end within the table.
bool AddGridAndScans(TokenWriter& out, const FileSlot& fs, const std::map<size_t, QString>& pictures) {
    const auto& cells = fs.Cells;
    out.add(QStringLiteral("!_Grid_!"));
    static constexpr char Blank[] = " ";
    const auto blank = [&out] { out.add(Blank, Blank + 1); };
    for (size_t i = 0; i < cells.size(); ++i) {
        const CellRec& r = cells[i];
        out.plain(r.Value);
        out.plain(int32_t{r.Unit});
        out.plain(r.Flags);
        out.plain(r.Extra);
        if (r.Flags & MarkComment)
            out.text(r.CommentIdx >= 0 && r.CommentIdx <= MaxComments ? fs.Comments[r.CommentIdx]
                                                                      : QString());
        else
            blank();
        if (r.Flags & MarkPicture)
            out.add(pictures.at(i));
        else
            blank();
    }
    out.add(QStringLiteral("!_Scans_!"));
    for (const CellRec& r : cells) {
        if (!(r.Flags & ItemScan)) continue;
        for (int32_t k = r.Extra;; ++k) {
            if (k < 0 || k > MaxScans) return false;
            out.plain(fs.Scans[k]);
            if (fs.Scans[k] == ScanEnd) break;
        }
    }
    out.add(QStringLiteral("!_End_!"));
    return true;
}

} // namespace

QString PlainNumberText(int32_t v) {
    return v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v);
}

QString TokenText(const QString& text) {
    QString out;
    out.reserve(text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('|')) {
            out += QChar(0xA6);
        } else if (ch.unicode() < 32) {
            // A CR LF pair is one line break: one blank.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
            out += QLatin1Char(' ');
        } else {
            out += ch;
        }
    }
    if (out.startsWith(QStringLiteral("!_"))) out.prepend(QLatin1Char(' '));
    return out;
}

QString DataFileName(const QString& fileName) {
    const QString name = fileName.trimmed();
    return name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".wxx");
}

QString ImagesFolderName(const QString& fileName) {
    return fileName.section(QLatin1Char('.'), 0, 0) + QStringLiteral("_Images");
}

FileResult WriteDataFile(FileSlot& fs, const QString& folder, const QString& fileName) {
    const QString name = DataFileName(fileName);
    const QString path = QDir(folder).filePath(name);
    auto failed = [&](const QString& why) {
        return FileResult::Failed(LanguageManager::TextWith(934, {QDir::toNativeSeparators(path), why}));
    };
    if (fs.Index >= SlotCount || fs.Cells.empty()) return failed(LanguageManager::LangText[Txt::SlotEmpty]);

    TokenWriter out;
    // A record takes some 25 characters.
    out.reserve(static_cast<qsizetype>(fs.Cells.size()) * 25 + 16 * 1024);
    AddDevice(out);
    AddGlobal(out, fs);
    AddUnitsAndLabels(out);

    const QString imagesPath = QDir(folder).filePath(ImagesFolderName(name));
    PictureCopies pictures(imagesPath);
    std::map<size_t, QString> tokens;
    pictures.plan(fs, tokens);
    if (!AddGridAndScans(out, fs, tokens)) return failed(LanguageManager::LangText[Txt::ScanWithoutEnd]);
    out.raw("\r\n");

    // A file without pictures still gets its images folder; one that cannot be made matters only
    // where there are pictures to copy into it.
    std::error_code folderError;
    const bool madeFolder =
        std::filesystem::create_directory(QFile::encodeName(imagesPath).toStdString(), folderError);
    auto undoFolder = [&] {
        if (madeFolder) QDir().rmdir(imagesPath);
    };
    if (!QFileInfo(imagesPath).isDir()) {
        if (pictures.any())
            return failed(
                LanguageManager::TextWith(938, {QDir::toNativeSeparators(imagesPath),
                                                folderError ? QString::fromStdString(folderError.message())
                                                            : LanguageManager::LangText[Txt::NameInTheWay]}));
    } else {
        RemoveStagingLeftovers(QDir(imagesPath), tokens);
    }

    if (FileResult staged = pictures.stage(); !staged.ok) {
        pictures.discard();
        undoFolder();
        return failed(staged.failure);
    }
    QString error;
    if (!Files::WriteFileAtomically(path, out.bytes(), &error)) {
        pictures.discard();
        undoFolder();
        return failed(LanguageManager::TextWith(940, {error}));
    }
    if (FileResult placed = pictures.commit(); !placed.ok) return failed(placed.failure);
    return {};
}

} // namespace GridShared
