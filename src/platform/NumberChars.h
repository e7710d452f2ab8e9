#pragma once
// Number texts written straight into a character buffer: the forms the program's files and texts
// use ("0.5", "1234567", "1e+07", "-2.5e-05"), without a locale object or a string per number.
// Writers of large files call these once per value.

namespace NumberChars {

// Room for any text below.
constexpr int Size = 32;

// v with `digits` (1..15) significant digits in the general form: plain digits while the exponent
// is from -4 to digits - 1, else "d.ddde+XX"; no trailing zeros after the point; halves of the last
// digit round away from zero; both zeros give "0". v must be finite. Gives the end of the text.
char* General(char* out, double v, int digits);

// The shortest general form of 7, 8 or 9 significant digits that reads back as the same single
// (the 9-digit form when none does). v must be finite.
char* Shortest(char* out, float v);

// A general form (from the two above) as the program's files write numbers: a blank before a number
// that is not negative, no 0 before the point (".5", "-.25"), "E" for the exponent. out may not be
// the text's own buffer. Gives the end of out.
char* FileForm(char* out, const char* begin, const char* end);

} // namespace NumberChars
