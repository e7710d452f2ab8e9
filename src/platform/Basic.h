#pragma once
// Number and text conversions with the rules of the program's original language:
// rounding sends halves to the even neighbour, Int floors, Fix truncates, and number texts
// follow the user's locale (QLocale() — tests switch it with QLocale::setDefault).
#include <QString>
#include <cstdint>
#include <optional>

namespace Basic {

// Round to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double v);
// Round to a number of decimal places, halves to even. The decimal form of v decides what is a half,
// so 0.125 with two places gives 0.12 and 2.675 gives 2.68 (as the text of the value reads).
double Round(double v, int decimals = 0);
// Whole-number conversions with range checks; nullopt when the value does not fit (or is not finite).
std::optional<int16_t> CInt(double v);
std::optional<int32_t> CLng(double v);
// Int: largest whole number not above v. Fix: v without its fraction.
double Int(double v);
double Fix(double v);

// Locale number text: the user's decimal separator, no grouping, the shortest form that reads back
// to the same single-precision value (at most 9 significant digits, 7 for most values).
QString LocaleNumberText(float v);
// Invariant number text: as above with "." whatever the locale; whole numbers as exact integer text.
QString InvariantNumberText(float v);
// A double in the locale's form, with a given number of significant digits, no grouping.
QString LocaleNumberText(double v, int significantDigits);

// Reads a number written in the user's locale (decimal and grouping marks of the locale).
// nullopt for a text that is not a finite number.
std::optional<double> LocaleTextToNumber(const QString& text);
// Reads a number with "." as decimal point whatever the locale.
std::optional<double> InvariantTextToNumber(const QString& text);

// The text without the blanks (spaces) before and after it; a tab or another space stays.
QString TrimBlanks(const QString& text);
// The number a text starts with: blanks, a sign, digits (0-9), a "." and digits; no exponent. 0 when
// the text starts with no number.
double LeadingNumber(const QString& text);

// The decimal separator of the user's locale.
QChar DecimalSeparator();
// The mark between day, month and year in the user's locale's short dates ("/" when the locale
// writes its short dates without one).
QChar DateSeparator();

} // namespace Basic
