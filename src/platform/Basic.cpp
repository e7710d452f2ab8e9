/*
 * Implements the Basic number helpers: half-even rounding and range-checked integer conversions
 * built on nearbyint, and number-to-text conversions. Those conversions take a fast path through
 * NumberChars when the user's locale writes numbers as the C locale does, differing only in its
 * decimal mark. CurrentNumberForm makes that judgement once per locale and re-checks the default
 * locale on every call, so a QLocale::setDefault takes effect at the next conversion. The text
 * readers trim the text and turn failures and non-finite results into nullopt.
 */
#include "platform/Basic.h"

#include "platform/NumberChars.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <limits>

namespace Basic {

double RoundHalfEven(double v) {
    // Infinities and NaN pass through unchanged.
    if (!std::isfinite(v)) return v;
    // With the default mode, 2.5 gives 2 and -3.5 gives -4.
    return std::nearbyint(v); // the default rounding mode rounds halves to even
}

double Round(double v, int decimals) {
    if (!std::isfinite(v)) return v;
    // Zero and negative place counts both mean whole numbers; a negative count does not round to
    // tens.
    if (decimals <= 0) return RoundHalfEven(v);
    // The product carries the binary error of v (2.675 is stored as 2.67499999...); reading it back
    // through 15 significant digits gives the decimal value the user sees, whose half goes to even.
    const double scale = std::pow(10.0, decimals);
    // Example with 2.675 and two places: the product read back through 15 significant digits is
    // 267.5. That goes to the even 268, so the result is 2.68. 0.125 gives exactly 12.5, which
    // goes to 12, so the result is 0.12.
    const double cleaned = QString::number(v * scale, 'g', 15).toDouble();
    return RoundHalfEven(cleaned) / scale;
}

std::optional<int16_t> CInt(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = RoundHalfEven(v);
    // The check comes after rounding: 32767.4 gives 32767, while 32767.5 rounds to 32768 and is
    // refused.
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<int32_t> CLng(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = RoundHalfEven(v);
    // -2147483648.5 rounds to the even -2147483648 and still fits.
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(r);
}

double Int(double v) {
    // Int(-2.5) is -3, while Fix(-2.5) below is -2.
    return std::floor(v);
}
double Fix(double v) {
    return std::trunc(v);
}

namespace {

QLocale withoutGrouping(QLocale locale) {
    // The locale's other number options are kept; only grouping is switched off, so 12345 never
    // reads "12,345".
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// Shortest text with up to 9 significant digits that reads back as the same float.
QString shortestFloatText(float v, const QLocale& locale) {
    // The locale writes infinities and NaN in its own way.
    if (!std::isfinite(v)) return locale.toString(static_cast<double>(v));
    QString text;
    // Tries 7, then 8, then 9 digits and keeps the first text that parses back to exactly v. The
    // comparison is made after narrowing to float, because the text is read as a double. If no
    // width matches, the 9-digit text is returned.
    for (int digits = 7; digits <= 9; ++digits) {
        text = locale.toString(static_cast<double>(v), 'g', digits);
        bool ok = false;
        const double back = locale.toDouble(text, &ok);
        if (ok && static_cast<float>(back) == v) break;
    }
    return text;
}

// The user's locale as number texts take it: whether it writes numbers as the C locale does but
// for its decimal separator (then a number's text is made without a locale object), and that
// separator. Known once per locale: tests and the settings change the default.
struct NumberForm {
    QLocale locale = QLocale::c();
    bool plain = true;
    char16_t point = u'.';
};

bool WritesPlainly(const QLocale& locale, char16_t point) {
    // The samples cover fractions, negatives, large and tiny exponents, and a value needing all 9
    // digits. A locale must match on every one of them to take the fast path.
    static constexpr std::array<float, 8> Samples{0.1f,   -7.0f,   12345.5f,     -1.25e-7f,
                                                  1.0e7f, 3.4e38f, 123456789.0f, 2.5e-5f};
    for (float v : Samples) {
        char buffer[NumberChars::Size];
        // Shortest returns the end of the characters it wrote, so the difference is the text
        // length.
        QString text = QString::fromLatin1(buffer, NumberChars::Shortest(buffer, v) - buffer);
        text.replace(QLatin1Char('.'), QChar(point));
        // Any difference, whether in exponent style, digits or signs, makes every later conversion
        // go through QLocale.
        if (text != shortestFloatText(v, locale)) return false;
    }
    return true;
}

const NumberForm& CurrentNumberForm() {
    static NumberForm form;
    const QLocale now;
    // Either a different locale or changed number options re-runs the eight-sample test; otherwise
    // the cached form is reused.
    if (!(now == form.locale) || form.locale.numberOptions() != now.numberOptions()) {
        form.locale = now;
        const QString point = now.decimalPoint();
        // A decimal mark longer than one character gives '\0', which rules out the fast path.
        form.point = point.size() == 1 ? point.front().unicode() : u'\0';
        form.plain = form.point != u'\0' && WritesPlainly(withoutGrouping(now), form.point);
    }
    return form;
}

// The characters of a number text with the decimal separator given.
QString WithPoint(const char* begin, const char* end, char16_t point) {
    // The string is sized exactly and every character is written by the loop below.
    QString text(end - begin, Qt::Uninitialized);
    QChar* out = text.data();
    // Each byte is widened as Latin-1; only '.' is swapped for the locale's mark.
    for (const char* c = begin; c < end; ++c) *out++ = *c == '.' ? QChar(point) : QChar(QLatin1Char(*c));
    return text;
}

QString ShortestText(float v, char16_t point) {
    char buffer[NumberChars::Size];
    return WithPoint(buffer, NumberChars::Shortest(buffer, v), point);
}

} // namespace

QString LocaleNumberText(float v) {
    const NumberForm& form = CurrentNumberForm();
    // Non-finite values always take the locale path.
    if (form.plain && std::isfinite(v)) return ShortestText(v, form.point);
    return shortestFloatText(v, withoutGrouping(QLocale()));
}

QString InvariantNumberText(float v) {
    // A whole float under 9.2e18 (inside the qint64 range) is written as integer digits: 1e10f
    // gives "10000000000", not an exponent form.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.2e18f) {
        return QString::number(static_cast<qint64>(v));
    }
    if (std::isfinite(v)) return ShortestText(v, u'.');
    return shortestFloatText(v, withoutGrouping(QLocale::c()));
}

QString LocaleNumberText(double v, int significantDigits) {
    const NumberForm& form = CurrentNumberForm();
    // The fast path covers only 1 to 15 significant digits; other counts, and non-finite values,
    // go to QLocale.
    if (form.plain && std::isfinite(v) && significantDigits >= 1 && significantDigits <= 15) {
        char buffer[NumberChars::Size];
        return WithPoint(buffer, NumberChars::General(buffer, v, significantDigits), form.point);
    }
    return withoutGrouping(QLocale()).toString(v, 'g', significantDigits);
}

std::optional<double> LocaleTextToNumber(const QString& text) {
    bool ok = false;
    // trimmed() removes every kind of whitespace, unlike TrimBlanks, which removes only spaces.
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> InvariantTextToNumber(const QString& text) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

double LeadingNumber(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == QLatin1Char(' ')) ++i;
    const qsizetype start = i;
    // A sign counts only when digits follow it; "-" alone gives 0.
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    bool digits = false;
    const auto skipDigits = [&] {
        for (; i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) digits = true;
    };
    skipDigits();
    // Only "." is taken as the point, whatever the locale. "-.5" gives -0.5, "1." gives 1, and
    // "2e3" stops at the "e" and gives 2.
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        skipDigits();
    }
    if (!digits) return 0.0;
    // The matched slice is read by InvariantTextToNumber; for example " -12.5kg" gives -12.5.
    return InvariantTextToNumber(text.mid(start, i - start)).value_or(0.0);
}

QChar DecimalSeparator() {
    const QString sep = QLocale().decimalPoint();
    // An empty separator falls back to "."; a longer one yields only its first character.
    return sep.isEmpty() ? QChar('.') : sep.at(0);
}

QChar DateSeparator() {
    bool quoted = false;
    // Text between apostrophes is literal in a Qt date format and is skipped. The first
    // punctuation mark outside it is taken as the separator, so "dd.MM.yyyy" gives ".".
    for (const QChar c : QLocale().dateFormat(QLocale::ShortFormat)) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c.isPunct())
            return c;
    }
    // Reached when the short format has no punctuation, for instance when it separates its fields
    // with spaces.
    return QLatin1Char('/');
}

} // namespace Basic
