#pragma once
// The texts of the current language, by their fixed numbers.
//
// A language file ("Lang_<nn>.lng" in the program folder) is single-byte text of the system code
// page with CR LF line ends. Every line ends one text, stored at base + position, after which the
// position moves on by one. A number followed by "¡" (byte A1) starts a block: base = number,
// position = 0. A number followed by "¿" (byte BF) moves the position inside the block. Texts are
// stored without their leading and trailing blanks; a line without any text byte stores nothing.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace LanguageManager {

// The texts of the current language and its number, as one object. The program's settings
// (ProgramSettings) own one; the accessors below reach the one in effect.
struct Texts {
    std::array<QString, 1001> LangText;
    int16_t CurLanguage = 0;
};
std::array<QString, 1001>& LangText();
int16_t& CurLanguage();

constexpr uint8_t BlockMarker = 0xA1;    // "¡"
constexpr uint8_t PositionMarker = 0xBF; // "¿"

struct StoredText {
    int index = 0;
    QString text;
};

// What reading the bytes of a language file gave: the texts in the order they were read, and,
// when the reading stopped early, the error's number and description (the texts before it count).
struct LanguageParse {
    std::vector<StoredText> texts;
    bool ok = true;
    int errorNumber = 0;
    QString errorDescription;
};

// A file whose last line has no line end (cut short) or that holds no text at all does not read.
LanguageParse ParseLanguageBytes(const QByteArray& bytes);

// A language file holds 1001 texts of a line each: with a thousand bytes a text it is far larger
// than any language needs; a larger file is refused unread.
constexpr qint64 MaxFileBytes = 1001 * 1000;

// "Lang_05.lng" for 5, "Lang_100.lng" for 100.
QString LanguageFileName(int language);

// Loads the file of the current language (or of the linked instrument's language when the settings
// ask for it) into LangText. A missing or nearly empty file falls back to language 0. A file that
// does not read (also one too large, cut short or without any text) is told in a box; the texts
// read before the fault stay.
void LoadLanguageFile();

// The first language 0..50 whose name (LangText[Txt::LanguageNames + n]) equals name, ignoring case; 0 when
// none does.
int16_t FindLanguageIndex(const QString& name);

// The name of a language the instrument offers: codes 1..6 are languages 0..5; others give Txt::Unknown.
QString DeviceLanguageName(uint8_t code);

// Text number with its markers %1 .. %9 replaced by the values, in one pass (a value that holds a
// marker keeps it); a marker without a value, or a value without its marker, is left out quietly.
QString TextWith(int number, std::initializer_list<QString> values);

void Reset();

} // namespace LanguageManager
