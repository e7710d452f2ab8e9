#pragma once
// Small stateless helpers shared by every part of the program: BCD, the instrument's packed
// date-time, short texts, roman numerals and two bits of integer arithmetic.
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace General {

uint8_t HexDigitValue(const QString& text);
// Byte to packed BCD; 100 or more shows "Invalid Dec to BCD conversion" and gives 0.
uint8_t DecToBcd(uint8_t b);
// Packed BCD to byte; above &H99 shows "Invalid BCD to Dec conversion" and gives 0. Nibbles are not checked.
uint8_t BcdToDec(uint8_t b);
int16_t ClampNegativeToZero(int16_t n);
QString TwoDigits(int16_t n);
// floor(a / step) * step; a step of 0 gives a back, a result outside 16 bits is held at the limit.
int16_t FloorToMultiple(int16_t a, int16_t step);

// The instrument's packed date-time: date word (day << 11 | month << 7 | year - 2000) in the high
// 16 bits, time word (hour << 8 | minute) in the low 16 bits. Only the low 32 bits of packed count.
// The result is a calendar date and time of day held as UTC, so no daylight-saving gap can move it;
// day and month 0 read as 1, and fields past their ranges carry into the next month, year, day or hour.
QDateTime PackedToDate(int64_t packed);
// The packed form of a date and time; seconds are dropped, the year is taken modulo 128 from 2000.
int64_t DateToPacked(const QDateTime& when);
// "dd/mm/yyyy" (or "mm/dd/yyyy" with the instrument's month-first bit), or "hh:mm" with timeOnly.
QString PackedDateTimeText(int64_t packed, bool timeOnly);

// dotted: 0 -> "1.00", 5 -> "1.05", 123 -> "2.23"; not dotted: three digits ("005").
QString VersionByteText(uint8_t b, bool dotted);
// 1..50 as a roman numeral (a report has up to 50 pages); anything else gives an empty text.
QString RomanNumeral(int16_t n);
QString MeasureTypeText(uint8_t code);
QString PhysicalPrincipleText(uint8_t code);
// Replaces the character of code 128 of the code page (where the instrument puts its micro sign) by "µ".
QString FixMicroSign(const QString& text);
// Replaces "/", "\", ".", "*", ":" and "?" by "_" so a name from outside cannot leave its folder.
QString SafeFileName(const QString& text);

} // namespace General

namespace MathScript {
// Two upper-case hexadecimal digits.
QString ByteToHex(uint8_t b);
// One or two hexadecimal digits in either case; any other length gives 0, a non-digit counts as 0.
uint8_t HexToByte(const QString& text);
} // namespace MathScript
