#include "platform/CodePage.h"

#include <QStringEncoder>
#include <array>

namespace CodePage {

namespace {

// Bytes 0x80..0x9F; the others are the Latin-1 characters of the same number.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

} // namespace

QChar ToChar(uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) return QChar(kHigh[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

uint8_t FromChar(QChar ch, bool* ok) {
    const char16_t u = ch.unicode();
    if (ok) *ok = true;
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<uint8_t>(u);
    for (size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u) return static_cast<uint8_t>(0x80 + i);
    }
    if (ok) *ok = false;
    return '?';
}

QString ToUnicode(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (char c : bytes) *to++ = ToChar(static_cast<uint8_t>(c));
    return out;
}

char* FromUnicode(QStringView text, char* out) {
    const char16_t* from = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Most characters are their own byte; only the others look the code page up.
        const char16_t u = from[i];
        *out++ = u < 0x80 || (u >= 0xA0 && u <= 0xFF) ? static_cast<char>(u)
                                                      : static_cast<char>(FromChar(QChar(u)));
    }
    return out;
}

QByteArray FromUnicode(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    FromUnicode(QStringView(text), out.data());
    return out;
}

bool CanEncode(const QString& text) {
    for (QChar ch : text) {
        bool ok = false;
        FromChar(ch, &ok);
        if (!ok) return false;
    }
    return true;
}

QByteArray ToSystemEncoding(const QString& text) {
    QByteArray out;
    AppendInSystemEncoding(out, text);
    return out;
}

void AppendInSystemEncoding(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    // Every system encoding gives an ASCII character its own byte: an all-ASCII text (an export of
    // numbers, most often) is copied byte for byte, far quicker than through the encoder.
    char16_t any = 0;
    for (QChar ch : text) any |= ch.unicode();
    if (any < 0x80) {
        out.resize(start + text.size());
        char* to = out.data() + start;
        for (QChar ch : text) *to++ = static_cast<char>(ch.unicode());
        return;
    }
    QStringEncoder encoder(QStringConverter::System);
    out.resize(start + encoder.requiredSpace(text.size()));
    const char* end = encoder.appendToBuffer(out.data() + start, text);
    out.truncate(end - out.constData());
}

} // namespace CodePage
