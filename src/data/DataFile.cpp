// The native data file's writer and the number and text forms of its tokens.
#include "data/DataFile.h"

#include "core/DevTables.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "data/DataFilePictures.h"
#include "data/GridShared.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/NumberChars.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GridShared {

namespace {

const QString FillerToken = QStringLiteral("0000");
constexpr int DeviceFillers = 11;
constexpr int GlobalFillers = 12;

// Tokens of a file in the bytes of its code page, each ended by "|" as it is added. The bytes go to
// the file a piece at a time through a buffer that stays in the processor's cache: no copy of the
// whole file is made in memory.
class TokenWriter {
public:
    explicit TokenWriter(QFileDevice& file) : file_(file), bytes_(new char[Piece]), size_(Piece) {}
    void add(QStringView token) { close(CodePage::FromUnicode(token, room(token.size() + 1))); }
    void add(const char* begin, const char* end) {
        const qsizetype n = end - begin;
        char* at = room(n + 1);
        std::memcpy(at, begin, static_cast<size_t>(n));
        close(at + n);
    }
    void text(const QString& t) { add(TokenText(t)); }
    // Numbers go from their characters straight into the bytes: a file holds hundreds of thousands.
    void plain(float v) { close(Plain(room(NumberChars::Size + 1), v)); }
    void plain(int32_t v) { close(Plain(room(NumberChars::Size + 1), v)); }
    // The four numbers of a grid record, and the blank comment and picture of a record that has
    // neither (most records), in one room.
    void record(const CellRec& r, bool blanks) {
        char* at = room(4 * (NumberChars::Size + 1) + 4);
        at = Plain(at, r.Value);
        *at++ = '|';
        at = Plain(at, int32_t{r.Unit});
        *at++ = '|';
        at = Plain(at, r.Flags);
        *at++ = '|';
        at = Plain(at, r.Extra);
        if (blanks) {
            std::memcpy(at, "| | ", 4);
            at += 4;
        }
        close(at);
    }
    void whole(int32_t v) {
        char buffer[NumberChars::Size];
        add(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    }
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
    // Writes what is left; whether the file took every byte (its errorString() says why not).
    bool finish() {
        write();
        return ok_;
    }

private:
    // As PlainNumberText writes them; each gives the end of its text.
    static char* Plain(char* at, float v) {
        if (v == 0 || !std::isfinite(v)) {
            *at++ = ' ';
            *at++ = '0';
            return at;
        }
        return NumberChars::FileShortest(at, v);
    }
    static char* Plain(char* at, int32_t v) {
        if (v >= 0) *at++ = ' ';
        return std::to_chars(at, at + NumberChars::Size - 1, v).ptr;
    }

    // A piece of the file: large enough that the writes cost little, small enough for the cache.
    static constexpr qsizetype Piece = 256 * 1024;

    // Ends the token written into the room at `end`.
    void close(char* end) {
        *end++ = '|';
        used_ = end - bytes_.get();
    }
    // Room for n more bytes after those added: the piece so far goes to the file when they do not
    // fit (a token longer than a piece gets a buffer of its size).
    char* room(qsizetype n) {
        if (used_ + n > size_) {
            write();
            if (n > size_) {
                bytes_.reset(new char[static_cast<size_t>(n)]);
                size_ = n;
            }
        }
        return bytes_.get() + used_;
    }
    // Once the file refused bytes, the rest are dropped: the save fails as a whole.
    void write() {
        if (ok_ && used_ > 0) ok_ = Files::WriteAll(file_, bytes_.get(), used_);
        used_ = 0;
    }
    QFileDevice& file_;
    std::unique_ptr<char[]> bytes_; // not cleared: only what was added is written
    qsizetype size_;
    qsizetype used_ = 0;
    bool ok_ = true;
};

// A device value written as a number: " 0" for one that is not a number.
int32_t DeviceNumber(const DevTables::DevValue& value) {
    return DevTables::ValueNumber(value).value_or(0);
}

// The serial number as the whole-number text a reader takes back; " 0" for any other text.
QString SerialText(const DevTables::DevValue& value) {
    const QString text = DevTables::ValueText(value).trimmed();
    bool ok = false;
    text.toInt(&ok);
    return ok ? QString::number(text.toInt()) : PlainNumberText(int32_t{0});
}

void AddDevice(TokenWriter& out) {
    const auto& dv = DevTables::Get().DevVar;
    out.add(QStringLiteral("!_Device_!"));
    out.text(DevTables::ValueText(dv[DevGroup::Identity][IdentityTag::Model].Value));
    out.text(DevTables::ValueText(dv[DevGroup::Identity][IdentityTag::Level].Value));
    out.text(DevTables::ValueText(dv[DevGroup::Identity][IdentityTag::Variant].Value));
    out.add(SerialText(dv[DevGroup::Identity][IdentityTag::SerialNumber].Value));
    out.text(DevTables::ValueText(dv[DevGroup::Data][DataTag::FileExtension].Value));
    out.plain(DeviceNumber(dv[DevGroup::Data][DataTag::GraphBits].Value));
    out.plain(DeviceNumber(dv[DevGroup::Data][DataTag::GridBits].Value));
    out.plain(LinkState::Get().ModelCode);
    out.plain(LinkState::Get().VersionBuild);
    out.plain(LinkState::Get().Enables);
    out.fillers(DeviceFillers);
}

void AddGlobal(TokenWriter& out, const FileSlot& fs) {
    const FileInfoRec& info = fs.FileInfo;
    out.add(QStringLiteral("!_Global_!"));
    out.plain(static_cast<int32_t>(fs.Cells.size() - 1));
    out.text(DevTables::ScanLabel());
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
    for (const auto& unit : UnitManager::Units()) out.unit(unit);
    out.add(QStringLiteral("!_GridLabels_!"));
    for (int k = 0; k < 16; ++k) {
        out.text(DevTables::Get().ParamName0[k]);
        out.text(DevTables::Get().ParamName1[k]);
        out.text(DevTables::Get().ParamName2[k]);
        out.unit(UnitManager::ParamUnits()[k]);
    }
}

// A picture record of a save: the record's index, the picture's path and its name as a reader gets
// it back from the file; no name for a picture left out.
struct PictureRecord {
    size_t index;
    QString source;
    QString name;
};

// The slot's picture records; pictures whose path is in leaveOut are saved as no picture.
std::vector<PictureRecord> PictureRecords(const FileSlot& fs, const QStringList& leaveOut) {
    std::vector<PictureRecord> out;
    const auto& cells = fs.Cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!(cells[i].Flags & MarkPicture)) continue;
        const int16_t idx = cells[i].ImageIdx;
        const QString source = idx >= 1 && idx <= MaxImages ? fs.ImagePaths[idx] : QString();
        QString name =
            leaveOut.contains(source)
                ? QString()
                : CodePage::ToUnicode(CodePage::FromUnicode(TokenText(Files::LastPathPart(source))));
        if (name.trimmed().isEmpty()) name.clear();
        out.push_back({i, source, name});
    }
    return out;
}

// Whether source is the picture name in the images folder itself, as an open names it.
bool InImagesFolder(const QString& source, const QString& imagesPath, const QString& name) {
    return QDir::cleanPath(QFileInfo(source).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(QDir(imagesPath).filePath(name)).absoluteFilePath());
}

// Calls point(k) for every point of the slot's scans, in the order of their records; false when a
// scan's points have no end within the table (a save checks that before it writes).
template <typename Point> bool ForEachScanPoint(const FileSlot& fs, Point point) {
    for (const CellRec& r : fs.Cells) {
        if (!(r.Flags & ItemScan)) continue;
        for (int32_t k = r.Extra;; ++k) {
            if (k < 0 || k > MaxScans) return false;
            point(k);
            if (fs.Scans[k] == ScanEnd) break;
        }
    }
    return true;
}

// The Grid and Scans sections; every scan has its end (ForEachScanPoint tells).
void AddGridAndScans(TokenWriter& out, const FileSlot& fs, const std::map<size_t, QString>& pictures) {
    const auto& cells = fs.Cells;
    out.add(QStringLiteral("!_Grid_!"));
    static constexpr char Blank[] = " ";
    const auto blank = [&out] { out.add(Blank, Blank + 1); };
    for (size_t i = 0; i < cells.size(); ++i) {
        const CellRec& r = cells[i];
        if (!(r.Flags & (MarkComment | MarkPicture))) {
            out.record(r, true);
            continue;
        }
        out.record(r, false);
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
    ForEachScanPoint(fs, [&](int32_t k) { out.plain(fs.Scans[k]); });
    out.add(QStringLiteral("!_End_!"));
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

QStringList UnreadablePictures(const FileSlot& fs, const QString& folder, const QString& fileName) {
    if (fs.Index >= GridShared::SlotCount) return {};
    const QString imagesPath = QDir(folder).filePath(ImagesFolderName(DataFileName(fileName)));
    QStringList out;
    for (const PictureRecord& p : PictureRecords(fs, {})) {
        if (p.name.isEmpty() || InImagesFolder(p.source, imagesPath, p.name) || out.contains(p.source))
            continue;
        QFile source;
        if (Files::OpenPlainFile(source, p.source) != Files::ReadOpen::Opened) out.append(p.source);
    }
    return out;
}

QString CharactersOutsideCodePage(const FileSlot& fs) {
    QString lost;
    const auto collect = [&lost](const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A character beyond the basic plane is a surrogate pair: one character, one "?" each half.
            const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString ch = text.mid(i, n);
            i += n - 1;
            if (!CodePage::CanEncode(ch) && !lost.contains(ch)) lost += ch;
        }
    };
    collect(fs.FileInfo.Name);
    for (const CellRec& r : fs.Cells)
        if (r.CommentIdx >= 1 && r.CommentIdx <= MaxComments) collect(fs.Comments[r.CommentIdx]);
    return lost;
}

FileResult WriteDataFile(FileSlot& fs, const QString& folder, const QString& fileName,
                         const QStringList& leaveOut) {
    const QString name = DataFileName(fileName);
    const QString path = QDir(folder).filePath(name);
    auto failed = [&](const QString& why) {
        return FileResult::Failed(
            LanguageManager::TextWith(Txt::NotSaved, {QDir::toNativeSeparators(path), why}));
    };
    if (fs.Index >= GridShared::SlotCount || fs.Cells.empty())
        return failed(LanguageManager::LangText()[Txt::SlotEmpty]);

    if (!ForEachScanPoint(fs, [](int32_t) {}))
        return failed(LanguageManager::LangText()[Txt::ScanWithoutEnd]);

    const QString imagesPath = QDir(folder).filePath(ImagesFolderName(name));
    const std::vector<PictureRecord> pictures = PictureRecords(fs, leaveOut);
    const bool anyPicture = std::any_of(pictures.begin(), pictures.end(),
                                        [](const PictureRecord& p) { return !p.name.isEmpty(); });

    // A file without pictures still gets its images folder; one that cannot be made matters only
    // where there are pictures to store in it.
    std::error_code folderError;
    const bool madeFolder =
        std::filesystem::create_directory(QFile::encodeName(imagesPath).toStdString(), folderError);
    if (!QFileInfo(imagesPath).isDir() && anyPicture)
        return failed(LanguageManager::TextWith(
            Txt::ImagesFolderNotMade, {QDir::toNativeSeparators(imagesPath),
                                       folderError ? QString::fromStdString(folderError.message())
                                                   : LanguageManager::LangText()[Txt::NameInTheWay]}));

    // The pictures first, each a file that replaces nothing; the data file that names them comes
    // last. A failed save leaves a folder it made and put nothing into as it found it: no folder.
    PictureStore store(imagesPath);
    const auto failedBeforeData = [&](const QString& why) {
        if (madeFolder && !store.wroteAny()) QDir().rmdir(imagesPath);
        return failed(why);
    };
    std::map<size_t, QString> tokens;
    for (const PictureRecord& p : pictures) {
        if (p.name.isEmpty()) {
            tokens[p.index] = QString(); // no picture
            continue;
        }
        QString why;
        const QString stored = store.store(p.source, p.name, &why);
        if (stored.isEmpty()) return failedBeforeData(why);
        tokens[p.index] = stored;
    }
    QString error;
    // The names of the new pictures on the disk before the data file names them.
    if (store.wroteAny() && !Files::SyncFolder(imagesPath, &error))
        return failedBeforeData(
            LanguageManager::TextWith(Txt::PictureNotCopied, {store.names().join(QStringLiteral(", ")),
                                                              QDir::toNativeSeparators(imagesPath), error}));

    const auto write = [&](QFileDevice& file) {
        TokenWriter out(file);
        AddDevice(out);
        AddGlobal(out, fs);
        AddUnitsAndLabels(out);
        AddGridAndScans(out, fs, tokens);
        out.raw("\r\n");
        return out.finish();
    };
    bool folderChanged = false;
    const auto beforePlace = [&](QFileDevice&, QString*) {
        ReachSaveStep(SaveStep::DataWritten);
        // The images folder removed or swapped for another meanwhile: the file would name pictures
        // that are not there.
        const QDir images(imagesPath);
        folderChanged = std::any_of(store.names().begin(), store.names().end(), [&images](const QString& n) {
            return !QFileInfo(images.filePath(n)).isFile();
        });
        return !folderChanged;
    };
    if (!Files::WriteFileAtomically(path, write, &error, beforePlace)) {
        if (folderChanged)
            return failed(
                LanguageManager::TextWith(Txt::ImagesFolderChanged, {QDir::toNativeSeparators(imagesPath)}));
        if (Files::IsWriteProtected(path))
            return failed(LanguageManager::TextWith(Txt::WriteProtected, {QDir::toNativeSeparators(path)}));
        return failed(LanguageManager::TextWith(Txt::FileNotWritten, {error}));
    }
    ReachSaveStep(SaveStep::DataPlaced);
    return {};
}

} // namespace GridShared
