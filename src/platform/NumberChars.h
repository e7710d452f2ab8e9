#pragma once
// Number texts written straight into a character buffer: the forms the program's files and texts
// use ("0.5", "1234567", "1e+07", "-2.5e-05"), without a locale object or a string per number.
// Writers of large files call these once per value.

namespace NumberChars {

// Room for any text below: out always has this many characters, which a function may write past
// the end of its text.
constexpr int Size = 32;

// v with `digits` (1..15) significant digits in the general form: plain digits while the exponent
// is from -4 to digits - 1, else "d.ddde+XX"; no trailing zeros after the point; halves of the last
// digit round away from zero; both zeros give "0". v must be finite. Gives the end of the text.
char* General(char* out, double v, int digits);

// The powers of ten a double holds exactly: 10^0 to 10^22.
inline constexpr int ExactPow10Max = 22;
inline constexpr double ExactPow10[ExactPow10Max + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// v times 10^scale, scale from -ExactPow10Max to ExactPow10Max, by one multiplication or division
// rounded once: for an exact v, the double nearest the exact value.
inline double ScaledByPow10(double v, int scale) {
    return scale >= 0 ? v * ExactPow10[scale] : v / ExactPow10[-scale];
}

// The shortest general form of 7, 8 or 9 significant digits that reads back as the same single
// (the 9-digit form when none does). v must be finite.
char* Shortest(char* out, float v);

// A general form (from the two above) as the program's files write numbers: a blank before a number
// that is not negative, no 0 before the point (".5", "-.25"), "E" for the exponent. out may not be
// the text's own buffer. Gives the end of out.
char* FileForm(char* out, const char* begin, const char* end);

// FileForm of Shortest(v), written straight into out for most values. v must be finite.
char* FileShortest(char* out, float v);

} // namespace NumberChars
