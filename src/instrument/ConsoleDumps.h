#pragma once
// The texts of the developer window and the service console: dumps of the link's buffers, the
// identity block and the instrument's tables, and the reading of the console's typed arguments.
// Lines end with a line break ("\n").
#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>

class Workspace;

namespace ConsoleDumps {

// The character of a code-page byte from 32 on, "_" below.
QString MyChr(uint8_t MyValue);
// A number with a leading blank when it is not negative.
QString Str(double x);
// A truth value as the platform writes it.
QString Truth(bool value);

// Rows of 16 bytes from bytes(0): each row's number and its bytes in hex, an empty line, then each
// row's number and its bytes as characters.
QString BufferDump(const uint8_t* bytes, int rows);
// Each byte as two hex digits and a blank.
QString HexBytes(const uint8_t* bytes, int count);

// The developer window's dump of the description tables.
QString DescriptionTables();
// The identity block, one field a line.
QString IdentityBlock();
// The device-variable table, groups 0..5 and tags 0..140.
QString ScriptTable();
QString LabKeysDump();
QString ArgTagsDump();
// Entries 0..50 of the logger directory.
QString DlogDump();
QString UnitsDump();
// The cells (up to 512), scan points and row starts of a file slot; empty for a slot without cells.
QString SlotDump(Workspace& ws, int slot);

// The date word and the time word of the packed date-time, in hex, joined by ":".
QString PackedWords(const QDate& date, const QTime& time);

// The console's fixed test text for the block writes (1595 characters of the code page).
QString TestText();
constexpr int TestTextLength = 1595;

// Typed arguments: the leading number (hexadecimal after "&H"), rounded half to even to the type;
// nothing when it does not fit.
std::optional<uint8_t> ByteArgument(const QString& text);
std::optional<int16_t> IntArgument(const QString& text);
std::optional<int32_t> LongArgument(const QString& text);

} // namespace ConsoleDumps
