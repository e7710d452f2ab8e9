#include "platform/Basic.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace Basic {

double RoundHalfEven(double v) {
    if (!std::isfinite(v)) return v;
    return std::nearbyint(v); // the default rounding mode rounds halves to even
}

double Round(double v, int decimals) {
    if (!std::isfinite(v)) return v;
    if (decimals <= 0) return RoundHalfEven(v);
    // The product carries the binary error of v (2.675 is stored as 2.67499999...); reading it back
    // through 15 significant digits gives the decimal value the user sees, whose half goes to even.
    const double scale = std::pow(10.0, decimals);
    const double cleaned = QString::number(v * scale, 'g', 15).toDouble();
    return RoundHalfEven(cleaned) / scale;
}

std::optional<int16_t> CInt(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = RoundHalfEven(v);
    if (r < -32768.0 || r > 32767.0) return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<int32_t> CLng(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = RoundHalfEven(v);
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(r);
}

double Int(double v) {
    return std::floor(v);
}
double Fix(double v) {
    return std::trunc(v);
}

namespace {

QLocale withoutGrouping(QLocale locale) {
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// Shortest text with up to 9 significant digits that reads back as the same float.
QString shortestFloatText(float v, const QLocale& locale) {
    if (!std::isfinite(v)) return locale.toString(static_cast<double>(v));
    QString text;
    for (int digits = 7; digits <= 9; ++digits) {
        text = locale.toString(static_cast<double>(v), 'g', digits);
        bool ok = false;
        const double back = locale.toDouble(text, &ok);
        if (ok && static_cast<float>(back) == v) break;
    }
    return text;
}

} // namespace

QString LocaleNumberText(float v) {
    return shortestFloatText(v, withoutGrouping(QLocale()));
}

QString InvariantNumberText(float v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.2e18f) {
        return QString::number(static_cast<qint64>(v));
    }
    return shortestFloatText(v, withoutGrouping(QLocale::c()));
}

QString LocaleNumberText(double v, int significantDigits) {
    return withoutGrouping(QLocale()).toString(v, 'g', significantDigits);
}

std::optional<double> LocaleTextToNumber(const QString& text) {
    bool ok = false;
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

QChar DecimalSeparator() {
    const QString sep = QLocale().decimalPoint();
    return sep.isEmpty() ? QChar('.') : sep.at(0);
}

QChar DateSeparator() {
    bool quoted = false;
    for (const QChar c : QLocale().dateFormat(QLocale::ShortFormat)) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c.isPunct())
            return c;
    }
    return QLatin1Char('/');
}

} // namespace Basic
