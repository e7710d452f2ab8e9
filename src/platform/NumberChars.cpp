#include "platform/NumberChars.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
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

__extension__ typedef unsigned __int128 Wide;

constexpr uint64_t Pow10[] = {1,
                              10,
                              100,
                              1000,
                              10000,
                              100000,
                              1000000,
                              10000000,
                              100000000,
                              1000000000,
                              10000000000,
                              100000000000,
                              1000000000000,
                              10000000000000,
                              100000000000000,
                              1000000000000000,
                              10000000000000000,
                              100000000000000000,
                              1000000000000000000,
                              10000000000000000000u};

Wide WidePow10(int k) {
    return k <= 19 ? Wide(Pow10[k]) : Wide(Pow10[19]) * Pow10[k - 19];
}

// The text of q * 10^(x - digits + 1), q of exactly `digits` digits, in the general form.
char* Emit(char* out, uint64_t q, int digits, int x, bool negative) {
    char d[20];
    std::to_chars(d, d + sizeof d, q); // q has `digits` digits: no leading zeros to add
    int n = digits;
    while (n > 1 && d[n - 1] == '0') --n;
    if (negative) *out++ = '-';
    if (x < -4 || x >= digits) {
        *out++ = d[0];
        if (n > 1) {
            *out++ = '.';
            for (int k = 1; k < n; ++k) *out++ = d[k];
        }
        *out++ = 'e';
        *out++ = x < 0 ? '-' : '+';
        const int ex = x < 0 ? -x : x;
        if (ex >= 100) *out++ = static_cast<char>('0' + ex / 100);
        *out++ = static_cast<char>('0' + ex / 10 % 10);
        *out++ = static_cast<char>('0' + ex % 10);
    } else if (x >= 0) {
        for (int k = 0; k <= x; ++k) *out++ = k < n ? d[k] : '0';
        if (n > x + 1) {
            *out++ = '.';
            for (int k = x + 1; k < n; ++k) *out++ = d[k];
        }
    } else {
        *out++ = '0';
        *out++ = '.';
        for (int k = -1; k > x; --k) *out++ = '0';
        for (int k = 0; k < n; ++k) *out++ = d[k];
    }
    return out;
}

// The general form by exact integer arithmetic, for magnitudes from 1e-4 to below 2^120, where the
// value and the powers of ten it meets fit in 128 bits: the value is num / den, both whole, and
// its `digits` significant digits are their quotient, rounded by the remainder. Null outside that
// range (the caller takes the other path).
char* GeneralExact(char* out, double v, int digits) {
    const double a = std::fabs(v);
    if (!(a >= 1e-4 && a < 1.329228e36) || digits < 1 || digits > 15) return nullptr;
    // a = m * 2^e2 exactly, m of 53 bits (a is normal here).
    uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const uint64_t m = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
    const int e2 = static_cast<int>(bits >> 52) - 1075;
    const int e = e2 + 53; // a lies in [2^(e-1), 2^e)
    // The decimal exponent: floor(log10(2^(e-1))) or one more, set right by the quotient below.
    int x = ((e - 1) * 78913) >> 18;
    uint64_t q = 0;
    for (int tries = 0; tries < 3; ++tries) {
        const int scale = digits - 1 - x; // q = a * 10^scale
        Wide num = m;
        Wide den = 1;
        int shift = 0; // den is 2^shift when only a power of two divides
        if (scale >= 0) {
            if (scale > 38) return nullptr;
            num *= WidePow10(scale);
        } else {
            if (-scale > 38) return nullptr;
            den = WidePow10(-scale);
        }
        if (e2 >= 0) {
            if (e2 >= 67) return nullptr;
            num <<= e2;
        } else if (den == 1) {
            shift = -e2;
            if (shift >= 127) return nullptr;
        } else {
            den <<= -e2; // a power of ten below 10^16 times at most 2^53
        }
        Wide quotient = 0;
        bool up = false;
        if (den == 1) {
            quotient = shift == 0 ? num : num >> shift;
            const Wide rest = shift == 0 ? 0 : num & ((Wide(1) << shift) - 1);
            up = shift > 0 && rest >= (Wide(1) << (shift - 1));
        } else {
            quotient = num / den;
            const Wide rest = num - quotient * den;
            up = rest >= den - rest; // halves go up, away from zero
        }
        if (quotient < Pow10[digits - 1]) {
            --x;
            continue;
        }
        if (quotient >= Pow10[digits]) {
            ++x;
            continue;
        }
        q = static_cast<uint64_t>(quotient) + (up ? 1 : 0);
        if (q == Pow10[digits]) {
            q = Pow10[digits - 1];
            ++x;
        }
        break;
    }
    if (q == 0) return nullptr;
    return Emit(out, q, digits, x, v < 0);
}

// The general form of a value that a few decimals hold (12.25, -3, 0.5: most values of a file):
// when v times a power of ten is, as a double, a whole number n below 10^digits, v differs from
// n / 10^j by less than a double's error on n, far below half the last digit's step, so its
// `digits` digits are those of n. Null for other values, and for those written with an exponent.
char* GeneralShort(char* out, double v, int digits) {
    const double a = std::fabs(v);
    const double limit = static_cast<double>(Pow10[digits]);
    if (!(a >= 1e-4 && a < limit)) return nullptr;
    int j = 0;
    double x = a;
    while (x != static_cast<double>(static_cast<int64_t>(x))) {
        // a of 1e-4 or more reaches the limit by then.
        if (++j > digits + 4) return nullptr;
        x = a * static_cast<double>(Pow10[j]);
        if (x >= limit) return nullptr;
    }
    // Written straight from n's digits (not through Emit): most numbers of a report come this way.
    auto n = static_cast<uint64_t>(x);
    for (; j > 0 && n % 10 == 0; --j) n /= 10;
    char d[20];
    const int count = static_cast<int>(std::to_chars(d, d + sizeof d, n).ptr - d);
    if (count - 1 - j < -4) return nullptr;
    if (v < 0) *out++ = '-';
    if (count > j) {
        out = std::copy(d, d + count - j, out);
        if (j > 0) {
            *out++ = '.';
            out = std::copy(d + count - j, d + count, out);
        }
    } else {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, j - count, '0');
        out = std::copy(d, d + count, out);
    }
    return out;
}

} // namespace

char* General(char* out, double v, int digits) {
    if (v == 0) {
        *out = '0';
        return out + 1;
    }
    if (digits >= 1 && digits <= 15)
        if (char* end = GeneralShort(out, v, digits)) return end;
    if (char* end = GeneralExact(out, v, digits)) return end;
    // The shortest correct rounding sends halves to the even digit; ours go away from zero. The
    // next double outward is no longer a half and rounds the same way at these precisions.
    if (IsHalfway(v, digits))
        v = std::nextafter(v, v > 0 ? std::numeric_limits<double>::infinity()
                                    : -std::numeric_limits<double>::infinity());
    return std::to_chars(out, out + Size, v, std::chars_format::general, digits).ptr;
}

namespace {

// The `digits` (7..9) significant digits of a single a > 0, rounded, and its decimal exponent x, by
// one double operation: a times or over an exact power of ten is off by at most half a unit of the
// double's last place, far below the step of the last digit, so the rounding comes out right unless
// the scaled value lies that close to a half; false then (and where the power of ten is not exact),
// and the caller takes the exact path. `back` is the digits' value as the nearest double, which is
// what reading the text back gives.
bool SingleDigits(double a, int digits, uint64_t& q, int& x, double& back) {
    // a is normal as a double: its exponent e from the bits, a in [2^e, 2^(e+1)).
    uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const int e = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    x = (e * 78913) >> 18; // floor(log10(2^e)): x or one less
    for (int tries = 0; tries < 3; ++tries) {
        const int scale = digits - 1 - x;
        if (std::abs(scale) > ExactPow10Max) return false;
        const double t = ScaledByPow10(a, scale);
        if (t < static_cast<double>(Pow10[digits - 1])) {
            --x;
            continue;
        }
        if (t >= static_cast<double>(Pow10[digits])) {
            ++x;
            continue;
        }
        const double whole = std::floor(t);
        const double fraction = t - whole; // exact: t is far below 2^52
        if (std::fabs(fraction - 0.5) <= t * 0x1p-50) return false;
        q = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
        if (q == Pow10[digits]) {
            q = Pow10[digits - 1];
            ++x;
        }
        // q and the power of ten are exact: one correctly rounded operation gives the nearest
        // double of the text's value.
        const int s = digits - 1 - x;
        if (std::abs(s) > ExactPow10Max) return false;
        back = ScaledByPow10(static_cast<double>(q), -s);
        return true;
    }
    return false;
}

// The 8 digits of n below 10^8, leading zeros included, as characters in the bytes of a word, the
// first in the lowest: both halves of 4 digits split in two, then each 2-digit part in two, every
// part in its own lane of the word (a multiplication and a shift divide each lane by 100 or 10).
uint64_t EightDigits(uint32_t n) {
    uint64_t x = (n / 10000) | (uint64_t{n % 10000} << 32);
    const uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007F;
    x = hundreds | ((x - hundreds * 100) << 16);
    const uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000F;
    x = tens | ((x - tens * 10) << 8);
    return x | 0x3030303030303030;
}

// A single that is exactly a number of at most 7 significant digits (a whole number below 10^7, or
// one with up to 10 binary places: 12.25, -0.0078125, the most common readings) has those digits as
// its 7-digit form, which reads back as itself: a * 2^k is a whole number m, and a = m * 5^k / 10^k.
// Written without branches on the digits (readings differ in their number of digits from one to
// the next): whole words stored, so that it may write up to 20 characters of out. Null for any
// other single, where the form takes an exponent, and on a machine that stores words the other way
// round. In the file form with fileForm.
char* FewDigits(char* out, float v, bool fileForm) {
    if constexpr (std::endian::native != std::endian::little) return nullptr;
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    if (biased == 0 || biased == 0xFF) return nullptr; // zero, subnormal, infinite, not a number
    uint32_t m = (bits & 0x7FFFFF) | 0x800000;         // a = m * 2^e
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    const int e = biased - 150 + zeros;
    // a = n / 10^j: a whole number shifted, or m * 5^j over 10^j; both without a branch, as singles
    // of either kind alternate in a file.
    if (e > 23 || e < -10) return nullptr; // 2^24 and more, or 5^j alone of 8 digits or more
    static constexpr uint64_t Pow5[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 9765625};
    const int j = std::max(-e, 0);
    const uint64_t wide = (uint64_t{m} << std::max(e, 0)) * Pow5[j]; // below 2^48
    if (wide >= Pow10[7]) return nullptr;
    const auto n = static_cast<uint32_t>(wide);
    // n has count digits, the last count of the eight.
    const int guess = (static_cast<int>(std::bit_width(n)) * 1233) >> 12;
    const int count = guess + (n >= Pow10[guess] ? 1 : 0);
    if (count - 1 - j < -4) return nullptr;
    const uint64_t digits = EightDigits(n);
    // The sign, the whole digits (or "0", none in the file form), then the point and j decimals.
    const bool negative = bits >> 31;
    *out = negative ? '-' : ' ';
    out += negative || fileForm ? 1 : 0;
    const uint64_t all = digits >> (8 * (8 - count));
    std::memcpy(out, &all, sizeof all);
    out += std::max(count - j, 0);
    if (count <= j && !fileForm) *out++ = '0';
    *out = '.';
    if (j > 8) {
        std::memcpy(out + 1, "00", 2); // 9 or 10 decimals: zeros before the eight digits
        std::memcpy(out + 1 + (j - 8), &digits, sizeof digits);
    } else {
        const uint64_t decimals = digits >> (8 * (8 - std::max(j, 1)));
        std::memcpy(out + 1, &decimals, sizeof decimals);
    }
    return out + (j > 0 ? j + 1 : 0);
}

} // namespace

char* Shortest(char* out, float v) {
    if (char* end = FewDigits(out, v, false)) return end;
    if (v != 0 && std::isfinite(v)) {
        const float a = std::fabs(v);
        uint64_t q = 0;
        int x = 0;
        double back = 0;
        for (int digits = 7; digits <= 9; ++digits) {
            if (!SingleDigits(static_cast<double>(a), digits, q, x, back)) break;
            if (static_cast<float>(back) == a || digits == 9) return Emit(out, q, digits, x, v < 0);
        }
    }
    char* end = out;
    for (int digits = 7; digits <= 9; ++digits) {
        end = General(out, static_cast<double>(v), digits);
        double back = 0;
        std::from_chars(out, end, back);
        if (static_cast<float>(back) == v) break;
    }
    return end;
}

char* FileShortest(char* out, float v) {
    if (char* end = FewDigits(out, v, true)) return end;
    char digits[Size];
    return FileForm(out, digits, Shortest(digits, v));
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
