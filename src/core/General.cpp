/*
 * Small conversions used across the program: digit texts to bytes, BCD bytes, the packed date-time
 * word, version bytes, Roman numerals, translated names of instrument codes, and file-name texts.
 * The packed word keeps the date in its high 16 bits (day in bits 11..15, month in 7..10, years
 * after 2000 in 0..6) and the time in its low 16 (hour in the high byte, minute in the low six
 * bits). A BCD input out of range shows a message box and gives 0.
 */
#include "core/General.h"

#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/TextNumbers.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"

#include <QTimeZone>
#include <cmath>

namespace General {

uint8_t HexDigitValue(const QString& text) {
    // Texts starting with 0..8, or exactly "9", compare in this range and are read as decimal:
    // "12" gives 12, "7x" gives 7, and "300" stops at 255.
    if (text >= QLatin1String("0") && text <= QLatin1String("9")) {
        // Leading decimal digits, as the number of a text is read.
        int value = 0;
        for (QChar ch : text) {
            // isDigit also accepts digits of other scripts; the second test stops at them.
            if (!ch.isDigit() || ch.unicode() > '9') break;
            value = value * 10 + (ch.unicode() - '0');
            if (value > 255) return 255;
        }
        return static_cast<uint8_t>(value);
    }
    // A single letter is a hex digit, so "C" gives 12; any other text gives 0.
    if (text.size() == 1) {
        const char16_t c = text.at(0).unicode();
        if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
        if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    }
    return 0;
}

uint8_t DecToBcd(uint8_t b) {
    if (b >= 100) {
        MessageBox::Show(LanguageManager::LangText()[Txt::InvalidDecToBcd], MessageBox::OKOnly);
        return 0;
    }
    // 45 gives 4*16+5 = 0x45.
    return static_cast<uint8_t>((b / 10) * 16 + (b % 10));
}

uint8_t BcdToDec(uint8_t b) {
    if (b > 0x99) {
        MessageBox::Show(LanguageManager::LangText()[Txt::InvalidBcdToDec], MessageBox::OKOnly);
        return 0;
    }
    // 0x45 gives 4*10+5 = 45.
    return static_cast<uint8_t>((b / 16) * 10 + (b & 15));
}

int16_t ClampNegativeToZero(int16_t n) {
    return n < 0 ? int16_t(0) : n;
}

QString TwoDigits(int16_t n) {
    const QString text = QString::number(n);
    return n < 10 ? QStringLiteral("0") + text : text;
}

int16_t FloorToMultiple(int16_t a, int16_t step) {
    if (step == 0) return a;
    // The quotient is floored toward minus infinity: a=-7, step=5 gives floor(-1.4)*5 = -10, not
    // -5.
    const double r = std::floor(static_cast<double>(a) / step) * step;
    if (r > 32767.0) return 32767;
    if (r < -32768.0) return -32768;
    return static_cast<int16_t>(r);
}

namespace {
struct PackedParts {
    int day, month, year, hour, minute;
};

PackedParts splitPacked(int64_t packed) {
    // Only the low 32 bits take part. For 5 March 2024 14:30 the date word is 24+128*3+2048*5 =
    // 0x2998 and the time word is 256*14+30 = 0x0E1E.
    const uint32_t form = static_cast<uint32_t>(packed & 0xFFFFFFFFLL);
    const uint32_t dateWord = form >> 16;
    const uint32_t timeWord = form & 0xFFFF;
    PackedParts p{};
    p.day = static_cast<int>(dateWord >> 11);
    p.month = static_cast<int>((dateWord & 0x780) / 128);
    p.year = static_cast<int>(dateWord & 0x7F) + 2000;
    p.hour = static_cast<int>((timeWord / 256) & 31);
    p.minute = static_cast<int>(timeWord & 63);
    // A zero day or month is taken as 1, both here and in the text form.
    if (p.day == 0) p.day = 1;
    if (p.month == 0) p.month = 1;
    return p;
}
} // namespace

QDateTime PackedToDate(int64_t packed) {
    const PackedParts p = splitPacked(packed);
    // Month 13..15, a day past its month's end, hour 24..31 and minute 60..63 carry forward.
    const QDate date = QDate(p.year, 1, 1).addMonths(p.month - 1).addDays(p.day - 1);
    const QDateTime start(date, QTime(0, 0), QTimeZone::utc());
    return start.addSecs(static_cast<qint64>(p.hour) * 3600 + static_cast<qint64>(p.minute) * 60);
}

int64_t DateToPacked(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    // Only the low seven bits of the year after 2000 are kept; the day and month are not masked.
    const int64_t dateWord = ((d.year() - 2000) & 127) + 128 * d.month() + 2048 * d.day();
    return 65536 * dateWord + 256 * t.hour() + t.minute();
}

QString PackedDateTimeText(int64_t packed, bool timeOnly) {
    const PackedParts p = splitPacked(packed);
    if (timeOnly) {
        return TwoDigits(static_cast<int16_t>(p.hour)) + ':' + TwoDigits(static_cast<int16_t>(p.minute));
    }
    const QString day = TwoDigits(static_cast<int16_t>(p.day));
    const QString month = TwoDigits(static_cast<int16_t>(p.month));
    const QString year = QString::number(p.year);
    // Bit 8 of Sets1 selects month/day/year; otherwise the order is day/month/year.
    if (LinkState::Get().Sets1 & 8) return month + '/' + day + '/' + year;
    return day + '/' + month + '/' + year;
}

QString VersionByteText(uint8_t b, bool dotted) {
    if (dotted) {
        // Adding 100 gives three digits: 5 gives "1.05" and 123 gives "2.23".
        const QString s = QString::number(b + 100);
        return s.left(1) + '.' + s.mid(1, 2);
    }
    // Three digits padded with zeros: 7 gives "007".
    return QStringLiteral("%1").arg(b, 3, 10, QChar('0'));
}

QString RomanNumeral(int16_t n) {
    if (n <= 0 || n > 50) return QString();
    if (n == 50) return QStringLiteral("L");
    static const char* const tens[] = {"", "X", "XX", "XXX", "XL"};
    static const char* const units[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    // The number is split into tens and units: 44 gives "XL" + "IV".
    return QString::fromLatin1(tens[n / 10]) + QString::fromLatin1(units[n % 10]);
}

QString MeasureTypeText(uint8_t code) {
    // Codes 1..11 pick consecutive language texts that start at MeasureTypeNames; any other code
    // gives the Unknown text.
    if (code >= 1 && code <= 11) return LanguageManager::LangText()[Txt::MeasureTypeNames + (code - 1)];
    return LanguageManager::LangText()[Txt::Unknown];
}

QString PhysicalPrincipleText(uint8_t code) {
    if (code >= 1 && code <= 10) return LanguageManager::LangText()[Txt::PrincipleNames + (code - 1)];
    return LanguageManager::LangText()[Txt::Unknown];
}

QString FixMicroSign(const QString& text) {
    QString out = text;
    // The character that the code page gives for byte 128 becomes the micro sign U+00B5.
    const QChar code128 = CodePage::ToChar(128);
    out.replace(code128, QChar(0x00B5));
    return out;
}

QString SafeFileName(const QString& text) {
    QString out = text;
    // "a.b/c" becomes "a_b_c".
    for (QChar ch : {QChar('/'), QChar('\\'), QChar('.'), QChar('*'), QChar(':'), QChar('?')}) {
        out.replace(ch, QChar('_'));
    }
    return out;
}

} // namespace General

namespace MathScript {

QString ByteToHex(uint8_t b) {
    return QStringLiteral("%1").arg(b, 2, 16, QChar('0')).toUpper();
}

uint8_t HexToByte(const QString& text) {
    if (text.size() == 1) return General::HexDigitValue(text);
    if (text.size() == 2) {
        // Each character is read on its own, so "1F" gives 16*1+15 = 31; a text of any other
        // length gives 0.
        return static_cast<uint8_t>(16 * General::HexDigitValue(text.left(1)) +
                                    General::HexDigitValue(text.mid(1, 1)));
    }
    return 0;
}

} // namespace MathScript
