#pragma once
// The tests' own maker of firmware files, written from the format: header fields each ended by "|",
// the data mark, then blocks of data lines. A line writes each image byte scrambled with the data
// key as two hex digits and ends with "%", its check value and CR LF.
#include "tools/FirmwareFormat.h"

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace FirmwareMaker {

inline QByteArray Hex(uint8_t v) {
    return QByteArray::number(v, 16).rightJustified(2, '0').toUpper();
}

// One data line holding the image bytes; check = the check value it carries (default: the right one).
inline QByteArray Line(const std::vector<uint8_t>& image, int check = -1) {
    QByteArray line;
    uint32_t sum = FirmwareFormat::LineSeed;
    for (uint8_t b : image) {
        const auto written = static_cast<uint8_t>(b ^ FirmwareFormat::DataKey);
        line += Hex(written);
        sum += written;
    }
    const int right = static_cast<int>((sum & 0xFF) ^ FirmwareFormat::LineMask);
    return line + '%' + Hex(static_cast<uint8_t>(check < 0 ? right : check)) + "\r\n";
}

// A block: its base address, then its lines of at most 16 bytes, switched to a bank first when
// bank >= 0; ended by "#".
inline QByteArray Block(int base, const std::vector<uint8_t>& image, int bank = -1) {
    QByteArray block = QByteArray::number(base) + "_\r\n";
    if (bank >= 0) block += '=' + QByteArray::number(bank);
    for (size_t at = 0; at < image.size(); at += 16)
        block += Line(std::vector<uint8_t>(image.begin() + static_cast<std::ptrdiff_t>(at),
                                           image.begin() +
                                               static_cast<std::ptrdiff_t>(std::min(at + 16, image.size()))));
    return block + '#';
}

// The header fields, each ended by "|", a line end and the data mark of the format the number of
// fields makes ("=" above 12 fields, else "#").
inline QByteArray Header(const QStringList& fields) {
    QByteArray header;
    for (const QString& f : fields) header += f.toLatin1() + '|';
    return header + "\r\n" + (fields.size() > FirmwareFormat::OldFormatFields ? '=' : '#');
}

// Header fields of a file for a model: the version (the second version 0.00), the first image in
// bank..first..last, the header block flag, and (new format when bank2 >= 0) the second image.
inline QStringList Fields(const QString& model, int major, int minor, int bank, int first, int last,
                          int headerBlock = 0, int bank2 = -1, int first2 = 0, int last2 = 0) {
    QStringList f = {model,
                     QStringLiteral("Pro"),
                     QString::number(major),
                     QString::number(minor),
                     QStringLiteral("0"),
                     QStringLiteral("0"),
                     QStringLiteral("0"),
                     QStringLiteral("0"),
                     QString::number(bank),
                     QString::number(first),
                     QString::number(last),
                     QString::number(headerBlock)};
    if (bank2 >= 0) f << QString::number(bank2) << QString::number(first2) << QString::number(last2) << "0";
    return f;
}

// Image bytes that differ from their neighbours and from &HFF.
inline std::vector<uint8_t> Pattern(int count, int seed = 1) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>((i * 13 + seed * 7) % 251));
    return bytes;
}

} // namespace FirmwareMaker
