#include "platform/NumberChars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace NumberChars {

namespace {

// Whether v lies exactly half way between two numbers of `digits` significant digits. Its first 17
// digits tell when it cannot; only a candidate is checked against its exact expansion.
bool IsHalfway(double v, int digits) {
    char s[40];
    std::to_chars(s, s + sizeof s, v, std::chars_format::scientific, 16);
    const char* mantissa = s + (s[0] == '-' ? 1 : 0);
    // Digit k of "d.dddd...e..": the first before the point, the others after it.
    const auto digit = [mantissa](int k) { return mantissa[k == 0 ? 0 : k + 1]; };
    if (digits > 15 || digit(digits) != '5') return false;
    for (int k = digits + 1; k <= 16; ++k)
        if (digit(k) != '0') return false;
    // A double's exact expansion ends within 767 significant digits.
    char exact[800];
    const auto end = std::to_chars(exact, exact + sizeof exact, v, std::chars_format::scientific, 780).ptr;
    const char* e = std::find(exact, end, 'e');
    const char* first = exact + (exact[0] == '-' ? 1 : 0);
    // After the leading digit and the point, digits - 1 digits, then the 5.
    for (const char* c = first + digits + 2; c < e; ++c)
        if (*c != '0') return false;
    return true;
}

} // namespace

char* General(char* out, double v, int digits) {
    if (v == 0) {
        *out = '0';
        return out + 1;
    }
    // The shortest correct rounding sends halves to the even digit; ours go away from zero. The
    // next double outward is no longer a half and rounds the same way at these precisions.
    if (IsHalfway(v, digits))
        v = std::nextafter(v, v > 0 ? std::numeric_limits<double>::infinity()
                                    : -std::numeric_limits<double>::infinity());
    return std::to_chars(out, out + Size, v, std::chars_format::general, digits).ptr;
}

char* Shortest(char* out, float v) {
    char* end = out;
    for (int digits = 7; digits <= 9; ++digits) {
        end = General(out, static_cast<double>(v), digits);
        double back = 0;
        std::from_chars(out, end, back);
        if (static_cast<float>(back) == v) break;
    }
    return end;
}

char* FileForm(char* out, const char* begin, const char* end) {
    const char* d = begin;
    if (d < end && *d == '-')
        *out++ = *d++;
    else
        *out++ = ' ';
    if (end - d > 1 && d[0] == '0' && d[1] == '.') ++d;
    for (; d < end; ++d) *out++ = *d == 'e' ? 'E' : *d;
    return out;
}

} // namespace NumberChars
