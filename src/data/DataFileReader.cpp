// The native data file's reader: tokens, number conversions, and the sections read into a
// scratch copy that becomes the slot and the shared tables at the end tag.
#include "core/BoundedRead.h"
#include "core/DevTables.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "data/DataFile.h"
#include "data/GridShared.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace GridShared {

bool TokenReader::ReadPlainToken(std::string_view& token) {
    if (atEnd_) return false;
    const char* data = bytes_.constData();
    const qsizetype size = bytes_.size();
    qsizetype end = pos_;
    while (end < size && data[end] != '|') {
        const auto byte = static_cast<uint8_t>(data[end]);
        if (byte < 32 || byte >= 128) return false;
        ++end;
    }
    if (end == size) return false;
    token = std::string_view(data + pos_, static_cast<size_t>(end - pos_));
    pos_ = end + 1;
    return true;
}

QString TokenReader::ReadToken() {
    if (atEnd_) return QString();
    const char* data = bytes_.constData();
    const qsizetype size = bytes_.size();
    qsizetype end = pos_;
    bool plain = true; // printable ASCII only: its characters are its bytes
    while (end < size && data[end] != '|') {
        const auto byte = static_cast<uint8_t>(data[end]);
        plain = plain && byte >= 32 && byte < 128;
        ++end;
    }
    if (end == size) {
        pos_ = size;
        atEnd_ = true;
        return QString();
    }
    const qsizetype start = pos_;
    pos_ = end + 1;
    if (plain) return QString::fromLatin1(data + start, end - start);
    QString text;
    text.reserve(end - start);
    for (qsizetype k = start; k < end; ++k) {
        const auto byte = static_cast<uint8_t>(data[k]);
        if (byte >= 32) text += CodePage::ToChar(byte);
    }
    return text;
}

namespace {

double ParseDouble(const char* begin, const char* end) {
    double v = 0;
    if (begin < end && *begin == '+') ++begin;
    const auto [stop, error] = std::from_chars(begin, end, v);
    (void)stop;
    if (error == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
    return v;
}

// The length of the number at the start of text: a sign, digits with a "." (at least one digit),
// an exponent when digits follow its "e"; 0 when there is none. `at(k)` gives character k (0 past
// the end) as a number.
template <class At> qsizetype NumberLength(const At& at) {
    qsizetype n = 0;
    const auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
    if (at(n) == U'+' || at(n) == U'-') ++n;
    int digits = 0;
    while (isDigit(at(n))) ++n, ++digits;
    if (at(n) == U'.' && (digits > 0 || isDigit(at(n + 1)))) {
        ++n;
        while (isDigit(at(n))) ++n, ++digits;
    }
    if (digits == 0) return 0;
    if (at(n) == U'e' || at(n) == U'E') {
        qsizetype k = n + 1;
        if (at(k) == U'+' || at(k) == U'-') ++k;
        if (isDigit(at(k))) {
            n = k;
            while (isDigit(at(n))) ++n;
        }
    }
    return n;
}

// The number at the start of text, as NumberLength; its characters (all ASCII) go to out.
qsizetype NumberAt(QStringView text, std::string& out) {
    const qsizetype n = NumberLength(
        [&](qsizetype k) { return k < text.size() ? char32_t{text[k].unicode()} : char32_t{0}; });
    out.assign(static_cast<size_t>(n), '\0');
    for (qsizetype k = 0; k < n; ++k) out[static_cast<size_t>(k)] = static_cast<char>(text[k].unicode());
    return n;
}

qsizetype NumberAt(std::string_view text) {
    return NumberLength([&](qsizetype k) {
        return static_cast<size_t>(k) < text.size()
                   ? char32_t{static_cast<uint8_t>(text[static_cast<size_t>(k)])}
                   : char32_t{0};
    });
}

// A number read as the file's numbers are: blanks skipped, "." as decimal point, the reading ends
// at the first character that cannot continue the number; 0 when there is none.
double LeadingNumber(const QString& token) {
    qsizetype start = 0;
    while (start < token.size() && token.at(start) == QLatin1Char(' ')) ++start;
    thread_local std::string number;
    if (NumberAt(QStringView(token).mid(start), number) == 0) return 0.0;
    return ParseDouble(number.data(), number.data() + number.size());
}

// A whole number: the token must be a number (sign, digits, "." fraction, exponent, blanks around
// it); a fraction rounds to even.
std::optional<int32_t> WholeNumber(const QString& token) {
    const QStringView text = QStringView(token).trimmed();
    thread_local std::string number;
    if (NumberAt(text, number) != text.size() || text.isEmpty()) return std::nullopt;
    return Basic::CLng(ParseDouble(number.data(), number.data() + number.size()));
}

// The same two readings of a token of printable ASCII, straight from its bytes (blanks are its only
// white space).
double LeadingNumber(std::string_view token) {
    size_t start = 0;
    while (start < token.size() && token[start] == ' ') ++start;
    token.remove_prefix(start);
    const qsizetype n = NumberAt(token);
    if (n == 0) return 0.0;
    return ParseDouble(token.data(), token.data() + n);
}

std::optional<int32_t> WholeNumber(std::string_view token) {
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
    if (token.empty() || NumberAt(token) != static_cast<qsizetype>(token.size())) return std::nullopt;
    return Basic::CLng(ParseDouble(token.data(), token.data() + token.size()));
}

// A token that writes a value no reading can have ("nan", "inf", "-inf", in any case): refused
// like a number too large, where the number rule would read it as 0.
char32_t CharAt(const QString& text, qsizetype i) {
    return i < text.size() ? char32_t{text.at(i).unicode()} : char32_t{0};
}
char32_t CharAt(std::string_view text, qsizetype i) {
    return static_cast<size_t>(i) < text.size() ? char32_t{static_cast<uint8_t>(text[static_cast<size_t>(i)])}
                                                : char32_t{0};
}

template <class Text> bool NamesNonFinite(const Text& token) {
    qsizetype k = 0;
    const auto at = [&token](qsizetype i) {
        const char32_t c = CharAt(token, i);
        return c >= U'A' && c <= U'Z' ? c + 32 : c;
    };
    while (at(k) == U' ') ++k;
    if (at(k) == U'+' || at(k) == U'-') ++k;
    return (at(k) == U'n' && at(k + 1) == U'a' && at(k + 2) == U'n') ||
           (at(k) == U'i' && at(k + 1) == U'n' && at(k + 2) == U'f');
}

template <class T> std::optional<T> Rounded(double v) {
    const double r = Basic::RoundHalfEven(v);
    if (!std::isfinite(r) || r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(r);
}

// The file's contents as they are read, taken over only when the end tag is reached.
struct Scratch {
    std::vector<CellRec> cells;
    std::array<int32_t, MaxRowStart + 1> rowStart{};
    std::array<int32_t, MaxRowStart + 1> rowParam{};
    std::vector<float> scans;
    std::array<QString, MaxComments + 1> comments;
    int16_t commentCount = 1;
    std::array<QString, MaxImages + 1> images;
    int16_t imageCount = 1;
    FileInfoRec info;
    bool globalRead = false;
    bool gridRead = false;
    std::array<QVariant, 21> devInfo; // the workspace's description, where the file gives none
    QString scanLabel;
    UnitManager::UnitTable units = UnitManager::Units();
    UnitManager::UnitTable paramUnits = UnitManager::ParamUnits();
    std::array<QString, 16> names0 = DevTables::Get().ParamName0;
    std::array<QString, 16> names1 = DevTables::Get().ParamName1;
    std::array<QString, 16> names2 = DevTables::Get().ParamName2;
};

// A token as a message quotes it: its start only, for a token may run over the whole file.
QString Quoted(const QString& token) {
    constexpr int Shown = 40;
    return QLatin1Char('"') + (token.size() > Shown ? token.left(Shown) + QStringLiteral("...") : token) +
           QLatin1Char('"');
}

// The picture of a token: its last path component, never a way out of the images folder; empty
// when it names no file.
QString PictureName(const QString& token) {
    const QString name = Files::LastPathPart(token);
    if (name.trimmed().isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) return {};
    for (QChar ch : name)
        if (ch.unicode() < 32) return {};
    return name;
}

class Reader {
public:
    Reader(const QByteArray& bytes, QString imagesFolder) : tokens_(bytes), images_(std::move(imagesFolder)) {
        // A record takes six tokens of at least one byte each.
        maxRecords_ = std::min<qsizetype>(bytes.size() / 6, 1'000'000);
    }

    bool read(Scratch& s) {
        QString t = next();
        while (!failed()) {
            const QString tag = t.toUpper();
            if (tag.startsWith(QStringLiteral("!_"))) section_ = tag;
            if (tag == QStringLiteral("!_DEVICE_!")) {
                readDevice(s);
                t = next();
            } else if (tag == QStringLiteral("!_GLOBAL_!")) {
                readGlobal(s);
                t = next();
            } else if (tag == QStringLiteral("!_UNITS_!")) {
                t = readUnits(s);
            } else if (tag == QStringLiteral("!_GRIDLABELS_!")) {
                t = readLabels(s);
            } else if (tag == QStringLiteral("!_GRID_!")) {
                t = readGrid(s);
            } else if (tag == QStringLiteral("!_SCANS_!")) {
                t = readScans(s);
            } else if (tag == QStringLiteral("!_END_!")) {
                return finish(s);
            } else {
                t = next();
            }
        }
        return false;
    }

    bool failed() const { return failed_; }
    const QString& why() const { return why_; }

private:
    QString next() {
        if (failed()) return QString();
        QString t = tokens_.ReadToken();
        if (tokens_.AtEnd()) fail(LanguageManager::LangText()[Txt::FileEndsBeforeEndTag]);
        return t;
    }
    // A token of the records and points, the bulk of a file: its bytes when it is printable ASCII
    // (no text is made of it), else its text.
    struct Token {
        std::string_view plain;
        QString text;
        bool isPlain = false;
        QString asText() const {
            return isPlain ? QString::fromLatin1(plain.data(), static_cast<qsizetype>(plain.size())) : text;
        }
        bool isTag() const {
            return isPlain ? plain.substr(0, 2) == "!_" : text.startsWith(QStringLiteral("!_"));
        }
    };
    // As next(): after a failure an empty token, nothing read.
    Token nextToken() {
        Token t;
        t.isPlain = failed() || tokens_.ReadPlainToken(t.plain);
        if (!t.isPlain) t.text = next();
        return t;
    }
    // A failure is kept apart from its text: a language without the text still stops the read.
    void fail(const QString& why) {
        if (failed_) return;
        failed_ = true;
        why_ = why;
    }
    // A number that does not read is told with its section's tag and the token as written.
    std::optional<int32_t> whole() { return whole(Token{{}, next(), false}); }
    template <class T> T number() { return number<T>(Token{{}, next(), false}); }
    std::optional<int32_t> whole(const Token& t) {
        const auto v = t.isPlain ? WholeNumber(t.plain) : WholeNumber(t.text);
        if (!v && !failed())
            fail(LanguageManager::TextWith(Txt::SectionValueNotWhole, {section_, Quoted(t.asText())}));
        return v;
    }
    template <class T> T number(const Token& t) {
        const auto v = Rounded<T>(t.isPlain ? LeadingNumber(t.plain) : LeadingNumber(t.text));
        if (!v && !failed())
            fail(LanguageManager::TextWith(Txt::SectionValueOutOfRange, {section_, Quoted(t.asText())}));
        return v.value_or(T{});
    }
    float single(const Token& t) {
        const double v = t.isPlain ? LeadingNumber(t.plain) : LeadingNumber(t.text);
        const bool named = t.isPlain ? NamesNonFinite(t.plain) : NamesNonFinite(t.text);
        if (named || !(std::fabs(v) <= std::numeric_limits<float>::max())) {
            fail(LanguageManager::TextWith(Txt::SectionValueOutOfRange, {section_, Quoted(t.asText())}));
            return 0;
        }
        return static_cast<float>(v);
    }

    void readDevice(Scratch& s) {
        // Tokens 11..21 are fillers, each read into entry 20.
        for (int k = 0; k < 21 && !failed(); ++k) {
            if (k == 0 || k == 1 || k == 2 || k == 4) {
                s.devInfo[k] = next();
            } else if (const auto v = whole()) {
                s.devInfo[k < 10 ? k : 20] = *v;
            }
        }
    }

    void readGlobal(Scratch& s) {
        const auto n = whole();
        if (!n) return;
        if (*n < 0 || *n > maxRecords_) {
            fail(LanguageManager::TextWith(Txt::RecordCountMisfit, {QString::number(*n)}));
            return;
        }
        s.cells.assign(static_cast<size_t>(*n) + 2, CellRec());
        s.scanLabel = next();
        next(); // the name written; the slot takes the file's own name
        FileInfoRec& info = s.info;
        info.RowLabelFirst = number<uint8_t>();
        info.RowLabelStep = number<uint8_t>();
        // The date stays the text it was written as: a save gives back the same bytes, whatever
        // the locale, with its seconds and its four-digit year.
        info.DateText = next();
        info.LineCount = number<int16_t>();
        info.ViewTopRow = number<int16_t>();
        info.ViewLeftCol = number<int16_t>();
        info.MaxLineLen = number<int16_t>();
        info.Start = whole().value_or(0);
        info.Size = number<int32_t>();
        info.ExtraText = next();
        info.ExtraMode = number<uint8_t>();
        info.ViewRow = number<int16_t>();
        info.ViewCol = number<int16_t>();
        info.InUse = true;
        info.FromDisk = true;
        s.globalRead = true;
        for (int k = 0; k < 12 && !failed(); ++k) whole();
    }

    // The 8 tokens of a unit after its first.
    void readUnit(const QString& first, UnitManager::UnitDef& u) {
        u.InUse = LeadingNumber(first) == 1;
        const auto decimals = whole();
        if (decimals && (*decimals < 0 || *decimals > 255))
            fail(LanguageManager::LangText()[Txt::UnitDecimalsOutOfRange]);
        u.Decimals = static_cast<uint8_t>(decimals.value_or(0));
        u.Threshold = whole().value_or(0);
        u.Min = whole().value_or(0);
        u.Max = whole().value_or(0);
        u.Symbol = next();
        u.Name = next();
        u.ConvId = number<uint8_t>();
        u.Exponent = number<uint8_t>();
    }

    QString readUnits(Scratch& s) {
        for (int k = 0; k < 16; ++k) {
            const QString t = next();
            if (failed() || t.startsWith(QStringLiteral("!_"))) return t;
            readUnit(t, s.units[k]);
        }
        return next();
    }

    QString readLabels(Scratch& s) {
        for (int k = 0; k < 16; ++k) {
            const QString t = next();
            if (failed() || t.startsWith(QStringLiteral("!_"))) return t;
            s.names0[k] = t;
            s.names1[k] = next();
            s.names2[k] = next();
            readUnit(next(), s.paramUnits[k]);
        }
        return next();
    }

    QString readGrid(Scratch& s) {
        // The comment and picture numbers count through one section: a second one would start
        // them again under records the first one numbered.
        if (s.gridRead) {
            fail(LanguageManager::TextWith(Txt::SectionTwice, {QStringLiteral("!_GRID_!")}));
            return {};
        }
        s.gridRead = true;
        s.commentCount = 1;
        s.imageCount = 1;
        size_t i = 0;
        int line = 0;
        int lineValues = 0;
        while (true) {
            const Token t = nextToken();
            if (failed() || t.isTag()) return t.asText();
            if (!s.globalRead) {
                fail(LanguageManager::TextWith(Txt::RecordBeforeSection, {QStringLiteral("!_GLOBAL_!")}));
                return {};
            }
            if (i >= s.cells.size()) {
                fail(LanguageManager::LangText()[Txt::MoreRecordsThanDeclared]);
                return {};
            }
            CellRec& r = s.cells[i];
            r.Value = single(t);
            r.Unit = number<uint8_t>(nextToken());
            if (r.Unit > 15)
                fail(LanguageManager::TextWith(Txt::RecordUnitOutOfRange, {QString::number(r.Unit)}));
            r.Flags = whole(nextToken()).value_or(0);
            if (r.Flags == 0) r.Flags = ItemEmpty;
            r.Extra = whole(nextToken()).value_or(0);
            const Token comment = nextToken();
            const Token picture = nextToken();
            if (failed()) return {};
            if (r.Flags == ItemRowStart) {
                if (line > MaxRowStart) {
                    fail(LanguageManager::TextWith(Txt::TooManyLines, {QString::number(MaxRowStart + 1)}));
                    return {};
                }
                s.rowStart[line++] = static_cast<int32_t>(i);
                lineValues = 0;
            }
            // A line parameter before the line's first value labels the line, as in a download.
            if (KindOf(r) == ItemParam && r.Extra == TagLineParam && lineValues == 0 && line > 0)
                s.rowParam[line - 1] = Basic::CLng(r.Value).value_or(NoRowParam);
            if (KindOf(r) == ItemValue) ++lineValues;
            r.CommentIdx = 0;
            if (r.Flags & MarkComment) {
                if (s.commentCount > MaxComments) {
                    fail(LanguageManager::TextWith(Txt::TooManyComments, {QString::number(MaxComments)}));
                    return {};
                }
                r.CommentIdx = s.commentCount;
                s.comments[s.commentCount++] = comment.asText();
            }
            r.ImageIdx = 0;
            if (r.Flags & MarkPicture) {
                const QString name = PictureName(picture.asText());
                if (name.isEmpty()) {
                    r.Flags &= ~MarkPicture;
                } else if (s.imageCount > MaxImages) {
                    fail(LanguageManager::TextWith(Txt::TooManyPictures, {QString::number(MaxImages)}));
                    return {};
                } else {
                    r.ImageIdx = s.imageCount;
                    s.images[s.imageCount++] = QDir(images_).filePath(name);
                }
            }
            ++i;
        }
    }

    QString readScans(Scratch& s) {
        s.scans.clear();
        while (true) {
            const Token t = nextToken();
            if (failed() || t.isTag()) return t.asText();
            s.scans.push_back(single(t));
            // The table is full: the points after it are passed over like any other token.
            if (s.scans.size() == static_cast<size_t>(MaxScans) + 1) return next();
        }
    }

    bool finish(Scratch& s) {
        if (!s.globalRead) {
            fail(LanguageManager::TextWith(Txt::SectionMissing, {QStringLiteral("!_GLOBAL_!")}));
            return false;
        }
        // A run cut by the end of the table or of the section still ends.
        if (!s.scans.empty() && s.scans.back() != ScanEnd) {
            if (s.scans.size() <= static_cast<size_t>(MaxScans))
                s.scans.push_back(ScanEnd);
            else
                s.scans.back() = ScanEnd;
        }
        // Each scan record's points are the next run, in record order.
        size_t run = 0;
        for (CellRec& r : s.cells) {
            if (!(r.Flags & ItemScan)) continue;
            if (run >= s.scans.size()) {
                fail(LanguageManager::LangText()[Txt::MoreScansThanPoints]);
                return false;
            }
            r.Extra = static_cast<int32_t>(run);
            while (s.scans[run] != ScanEnd) ++run;
            ++run;
        }
        return true;
    }

    TokenReader tokens_;
    QString images_;
    qsizetype maxRecords_ = 0;
    QString why_;
    bool failed_ = false;
    // The tag of the section being read, named when one of its numbers does not read.
    QString section_;
};

void TakeOver(FileSlot& fs, Scratch& s) {
    fs.Cells = std::move(s.cells);
    fs.RowStart = s.rowStart;
    std::fill(fs.RowParam.begin(), fs.RowParam.end(), NoRowParam);
    std::copy(s.rowParam.begin(), s.rowParam.end(), fs.RowParam.begin());
    fs.Scans.fill(-1.0f);
    std::copy(s.scans.begin(), s.scans.end(), fs.Scans.begin());
    fs.ScanCount = static_cast<int32_t>(s.scans.size());
    fs.Comments = s.comments;
    fs.CommentCount = s.commentCount;
    fs.ImagePaths = s.images;
    fs.ImageCount = s.imageCount;
    fs.FileInfo = s.info;
    fs.workspace().FileDevInfo = s.devInfo;
    DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value = s.scanLabel;
    UnitManager::Units() = s.units;
    UnitManager::ParamUnits() = s.paramUnits;
    DevTables::Get().ParamName0 = s.names0;
    DevTables::Get().ParamName1 = s.names1;
    DevTables::Get().ParamName2 = s.names2;
    LinkState::Get().FileDevLoaded = true;
}

} // namespace

FileResult ReadDataBytes(FileSlot& fs, const QByteArray& bytes, const QString& imagesFolder,
                         const QString& name) {
    if (fs.Index >= GridShared::SlotCount)
        return FileResult::Failed(LanguageManager::LangText()[Txt::NoSuchSlot]);
    Scratch s;
    s.devInfo = fs.workspace().FileDevInfo;
    s.rowParam.fill(NoRowParam);
    s.info.Name = name;
    Reader reader(bytes, imagesFolder);
    if (!reader.read(s)) return FileResult::Failed(reader.why());
    TakeOver(fs, s);
    return {};
}

std::optional<uint8_t> RecordsUnit(FileSlot& fs) {
    if (fs.Index >= GridShared::SlotCount) return std::nullopt;
    std::optional<uint8_t> unit;
    for (const CellRec& rec : fs.Cells) {
        if (KindOf(rec) != ItemValue) continue;
        if (unit && rec.Unit != *unit) return std::nullopt;
        unit = rec.Unit;
    }
    if (!unit || *unit >= UnitManager::Units().size() || !UnitManager::Units()[*unit].InUse)
        return std::nullopt;
    return unit;
}

std::optional<QString> DataFileModel(const QString& path) {
    // The Device section comes first in every file the program writes; a look at the file's start
    // is enough, however large the file.
    constexpr qint64 Head = 64 * 1024;
    QFile file;
    if (Files::OpenPlainFile(file, path) != Files::ReadOpen::Opened) return std::nullopt;
    const QByteArray head = file.read(Head);
    TokenReader tokens(head);
    while (true) {
        const QString t = tokens.ReadToken();
        if (tokens.AtEnd()) return std::nullopt;
        if (t.toUpper() == QStringLiteral("!_DEVICE_!")) break;
    }
    const QString model = tokens.ReadToken();
    if (tokens.AtEnd()) return std::nullopt;
    return model;
}

FileResult ReadDataFile(FileSlot& fs, const QString& folder, const QString& fileName) {
    const QString path = QDir(folder).filePath(fileName);
    auto failed = [&](const QString& why) {
        return FileResult::Failed(
            LanguageManager::TextWith(Txt::NotOpened, {QDir::toNativeSeparators(path), why}));
    };
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    if (dot < 0) return failed(LanguageManager::LangText()[Txt::NameWithoutExtension]);
    const QString imagesPath = QDir(folder).filePath(ImagesFolderName(fileName));
    QFile file;
    const Files::ReadOpen opened = Files::OpenPlainFile(file, path);
    if (opened != Files::ReadOpen::Opened) return failed(BoundedRead::OpenFailureText(opened, file));
    const auto tooLarge = [&] { return failed(BoundedRead::TooLargeText(MaxDataFileBytes)); };
    if (file.size() > MaxDataFileBytes) return tooLarge();
    // One byte more than allowed tells a file that grew since its size was asked.
    const QByteArray bytes = file.read(MaxDataFileBytes + 1);
    if (file.error() != QFileDevice::NoError) return failed(file.errorString());
    file.close();
    if (bytes.size() > MaxDataFileBytes) return tooLarge();
    FileResult result = ReadDataBytes(fs, bytes, imagesPath, fileName.left(dot));
    if (!result.ok) return failed(result.failure);
    return result;
}

} // namespace GridShared
