/*
 * Keeps the program's numbered texts in the current settings' text table and fills that table from
 * language files. ParseLanguageBytes turns a file's bytes into index and text pairs plus an error,
 * without touching the table. LoadLanguageFile picks the file, reads it with a size bound, lays
 * language 0's texts down first and the chosen file's over them, then shows any fault.
 * FindLanguageIndex, DeviceLanguageName and TextWith read the table as the last load left it.
 */
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"

#include "core/BoundedRead.h"
#include "core/ConfigManager.h"
#include "core/LinkState.h"
#include "core/ProgramSettings.h"
#include "core/SettingNames.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"

#include <QFileInfo>
#include <optional>

namespace LanguageManager {

// Both accessors give references into whichever settings object is current, so a write through
// them lands in that object.
std::array<QString, 1001>& LangText() {
    return ProgramSettings::current().texts.LangText;
}
int16_t& CurLanguage() {
    return ProgramSettings::current().texts.CurLanguage;
}

namespace {

constexpr int kFirstLanguageName = Txt::LanguageNames;
constexpr int kLastLanguageLookedUp = 50;
constexpr int kNoName = Txt::Unknown;
constexpr int kMinimumFileSize = 5;
// One error number serves both for a last line cut short and for a file with no text at all.
constexpr int kInputPastEnd = 62;

void Fail(LanguageParse& parse, int number, const QString& description) {
    parse.ok = false;
    parse.errorNumber = number;
    parse.errorDescription = description;
}

// The block or position number in front of a marker.
std::optional<int16_t> MarkerNumber(const QString& gathered, qsizetype at, LanguageParse& parse) {
    const auto number = Basic::InvariantTextToNumber(gathered);
    if (!number) {
        Fail(parse, 13,
             QStringLiteral("Type mismatch: \"%1\" before the marker at byte %2 is not a number")
                 .arg(BoundedRead::Excerpt(Basic::TrimBlanks(gathered)))
                 .arg(at));
        return std::nullopt;
    }
    // The text did parse, but not into 16 bits; the empty value returned makes the caller stop the
    // parse.
    const auto value = Basic::CInt(*number);
    if (!value) {
        Fail(parse, 6,
             QStringLiteral("Overflow: %1 before the marker at byte %2")
                 .arg(BoundedRead::Excerpt(Basic::TrimBlanks(gathered)))
                 .arg(at));
    }
    return value;
}

void ShowLoadError(int number, const QString& description) {
    MessageBox::Show(QString::number(number) + QLatin1Char(' ') + description, MessageBox::Critical,
                     QStringLiteral("Error"));
}

} // namespace

LanguageParse ParseLanguageBytes(const QByteArray& bytes) {
    LanguageParse parse;
    int base = 0;
    int position = 0;
    QString gathered;
    // Bytes below 32 other than CR are dropped, so tabs never reach a text. The two marker bytes
    // are tested before the printable branch, so they never become text either.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<uint8_t>(bytes.at(i));
        // A line of blanks only is not empty here: it stores an empty text and still moves the
        // position on. The loader skips empty texts, so that slot is left as it was.
        if (byte == '\r') {
            if (!gathered.isEmpty()) {
                const int index = base + position;
                // Example: after "10¡", the lines "Hello" and "World" go to 10 and 11, and a later
                // "3¿Foo" goes to 13. An index outside 0..1000 stops the parse with error 9, and
                // the texts before it are kept.
                if (index < 0 || index >= static_cast<int>(LangText().size())) {
                    Fail(parse, 9,
                         QStringLiteral("Subscript out of range: text number %1 at byte %2")
                             .arg(index)
                             .arg(i));
                    return parse;
                }
                parse.texts.push_back({index, Basic::TrimBlanks(gathered)});
                ++position;
                gathered.clear();
            }
            // The byte after a CR is skipped without being checked, so a CR must be followed by LF
            // or that byte is lost.
            ++i; // the line feed that follows
        } else if (byte == BlockMarker || byte == PositionMarker) {
            const auto number = MarkerNumber(gathered, i, parse);
            if (!number) return parse;
            if (byte == BlockMarker) base = *number;
            // A block number resets the position to 0; a position number keeps the base, so
            // positions count from the last block.
            position = byte == BlockMarker ? 0 : *number;
            gathered.clear();
        } else if (byte >= 32) {
            gathered.append(CodePage::ToChar(byte));
        }
    }
    // A text without its CR is not complete: the file was cut short, and the texts after it are
    // missing too. A file without any text has none for the windows.
    if (!Basic::TrimBlanks(gathered).isEmpty()) {
        // Blanks after the last CR do not count as a cut-short line.
        Fail(parse, kInputPastEnd,
             QStringLiteral(
                 "Input past end of file: the last line (\"%1\") has no line end, the file is cut short")
                 .arg(BoundedRead::Excerpt(Basic::TrimBlanks(gathered))));
    } else if (parse.texts.empty()) {
        Fail(parse, kInputPastEnd, QStringLiteral("Input past end of file: the file holds no text"));
    }
    return parse;
}

QString LanguageFileName(int language) {
    return QStringLiteral("Lang_%1.lng").arg(QString::number(language).rightJustified(2, QLatin1Char('0')));
}

void LoadLanguageFile() {
    int language = CurLanguage();
    // When option bit 0x8000 is set and an instrument is linked, the instrument's language number
    // replaces the user's. If that number already equals CurLanguage, nothing is read and the
    // table stays as it is.
    if (LinkState::Get().Connected && (ConfigManager::CfgBits(CfgS::Options) & 0x8000)) {
        if (LinkState::Get().Lang == CurLanguage()) return;
        language = LinkState::Get().Lang;
    }
    const QString folder = ProgramFolder() + QLatin1Char('/');
    QString path = folder + LanguageFileName(language);
    // Read only: a missing or nearly empty file is left as it is and language 0 is read instead.
    const QFileInfo chosen(path);
    // The fallback also writes 0 to the current language and to the stored Language setting, so a
    // later load starts from language 0.
    if (!chosen.isFile() || chosen.size() < kMinimumFileSize) {
        path = folder + LanguageFileName(0);
        CurLanguage() = 0;
        ConfigManager::CfgInt()[CfgI::Language] = 0;
    }
    const QString name = QFileInfo(path).fileName();
    const BoundedRead::FileBytes file = BoundedRead::ReadFile(path, MaxFileBytes);
    // Each read failure is shown with its number and returns before any text changes, so the table
    // keeps the previous language whole.
    switch (file.status) {
    case BoundedRead::Status::Read:
        break;
    case BoundedRead::Status::Missing:
        ShowLoadError(53, QStringLiteral("File not found: %1").arg(path));
        return;
    case BoundedRead::Status::NoAccess:
        ShowLoadError(75, QStringLiteral("Path/File access error: %1").arg(path));
        return;
    case BoundedRead::Status::TooLarge:
        ShowLoadError(7, QStringLiteral("File too large: %1 holds more than the %2 bytes of a language file")
                             .arg(name)
                             .arg(MaxFileBytes));
        return;
    }
    const LanguageParse parse = ParseLanguageBytes(file.bytes);
    // A text the file lacks (one cut short at a line end lacks all after the cut) is language 0's,
    // never the text of the language shown before nor a blank.
    if (path != folder + LanguageFileName(0)) {
        const BoundedRead::FileBytes base = BoundedRead::ReadFile(folder + LanguageFileName(0), MaxFileBytes);
        if (base.status == BoundedRead::Status::Read) {
            for (const StoredText& stored : ParseLanguageBytes(base.bytes).texts)
                if (!stored.text.isEmpty()) LangText()[stored.index] = stored.text;
        }
    }
    for (const StoredText& stored : parse.texts)
        if (!stored.text.isEmpty()) LangText()[stored.index] = stored.text;
    // The error is shown after the texts are in, so the windows already hold every text read
    // before the fault.
    if (!parse.ok) ShowLoadError(parse.errorNumber, name + QStringLiteral(": ") + parse.errorDescription);
}

int16_t FindLanguageIndex(const QString& name) {
    const QString wanted = name.toUpper();
    // A match at language 0 and no match both return 0, so a caller cannot tell them apart.
    // Example: "abc" matches a stored "ABC".
    for (int16_t n = 0; n <= kLastLanguageLookedUp; ++n) {
        if (LangText()[kFirstLanguageName + n].toUpper() == wanted) return n;
    }
    return 0;
}

QString DeviceLanguageName(uint8_t code) {
    // Code 1 gives the name at Txt::LanguageNames, and code 6 the one five places further on.
    if (code >= 1 && code <= 6) return LangText()[kFirstLanguageName - 1 + code];
    return LangText()[kNoName];
}

QString TextWith(int number, std::initializer_list<QString> values) {
    // A number outside 0..1000 reads as an empty template and so gives an empty text.
    const QString text = number >= 0 && number <= 1000 ? LangText()[static_cast<size_t>(number)] : QString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const int k = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        // Only a % followed by a digit 1..9 is a marker, so "%0", "%%" and a closing % are copied
        // as they are. Example: "Page %1 of %2" with {"3", "7"} gives "Page 3 of 7", and "%12"
        // gives value 1 followed by "2".
        if (c == QLatin1Char('%') && k >= 1 && k <= 9) {
            if (static_cast<size_t>(k) <= values.size()) out += *(values.begin() + (k - 1));
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

void Reset() {
    // Puts back a default Texts: all 1001 texts empty and language 0.
    ProgramSettings::current().texts = Texts();
}

} // namespace LanguageManager
