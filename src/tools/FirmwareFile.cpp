#include "tools/FirmwareFile.h"

#include "core/BoundedRead.h"

#include "core/General.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"

#include "platform/Files.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace FirmwareFile {

using namespace FirmwareFormat;

Image::Image() : bytes_(static_cast<size_t>(BankCount) * BankSize, 0xFF) {}

uint8_t Image::at(int bank, int addr) const {
    return bytes_[static_cast<size_t>(bank) * BankSize + static_cast<size_t>(addr)];
}

void Image::set(int bank, int addr, uint8_t value) {
    bytes_[static_cast<size_t>(bank) * BankSize + static_cast<size_t>(addr)] = value;
}

std::vector<uint8_t> Image::range(int bank, int addr, int count) const {
    const auto from = bytes_.begin() + static_cast<std::ptrdiff_t>(bank) * BankSize + addr;
    return std::vector<uint8_t>(from, from + count);
}

namespace {

constexpr int ImageEnd = BankSize - 1;
constexpr int LastBank = BankCount - 1;

// A number read as a whole number (an exact half to the even one), kept in a range where the
// arithmetic on addresses cannot overflow.
int64_t Whole(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int64_t>(Basic::RoundHalfEven(std::clamp(value, -1e12, 1e12)));
}

int64_t WholeField(const QString& field) {
    return Whole(Basic::LeadingNumber(field));
}

// The bank of the second image, read with the locale's conversion; 0 or less: there is none.
int64_t SecondBank(const QString& field) {
    return Whole(Basic::LocaleTextToNumber(field).value_or(0.0));
}

int HexDigit(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The value of the two hex digits at bytes[at], or -1.
int HexPair(const QByteArray& bytes, qsizetype at) {
    if (at + 1 >= bytes.size()) return -1;
    const int hi = HexDigit(static_cast<uint8_t>(bytes[at]));
    const int lo = HexDigit(static_cast<uint8_t>(bytes[at + 1]));
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

bool ImageRangeGood(int64_t bank, int64_t first, int64_t last) {
    return bank >= 0 && bank <= LastBank && first >= 0 && first <= last && last <= ImageEnd;
}

Damage CheckHeader(const Firmware& f) {
    for (int field : {FieldMajor, FieldMinor, FieldMajor2, FieldMinor2}) {
        const int64_t part = WholeField(f.header[field]);
        if (part < 0 || part > 255) return Damage::BadVersion;
    }
    if (!ImageRangeGood(WholeField(f.header[FieldBank]), WholeField(f.header[FieldFirst]),
                        WholeField(f.header[FieldLast])))
        return Damage::BadRange;
    const int64_t bank2 = SecondBank(f.header[FieldBank2]);
    if (bank2 > 0 &&
        !ImageRangeGood(bank2, WholeField(f.header[FieldFirst2]), WholeField(f.header[FieldLast2])))
        return Damage::BadRange;
    return Damage::None;
}

// The data section's reading position and the values it carries from block to block.
struct DataReader {
    const QByteArray& bytes;
    qsizetype at;
    int64_t base = 0;
    int64_t bank = 0;
    Image& image;

    // One block, from after its line feed to its "#" or the end of the file. Every data value must
    // be covered by a line check that passes.
    Damage block() {
        int64_t position = 0;
        uint32_t sum = LineSeed;
        bool unchecked = false;
        while (at < bytes.size()) {
            const auto b = static_cast<uint8_t>(bytes[at++]);
            if (b == '#') break;
            if (b == '=') {
                if (at >= bytes.size()) return Damage::NotHex;
                const auto digit = static_cast<uint8_t>(bytes[at++]);
                if (digit < '0' || digit > '9') return Damage::NotHex;
                bank = digit - '0';
                continue;
            }
            if (b == '%') {
                const int check = HexPair(bytes, at);
                if (check < 0) return Damage::NotHex;
                // The two hex digits, then the two characters of the line end.
                at = std::min(at + 4, bytes.size());
                if (check != static_cast<int>((sum & 0xFF) ^ LineMask)) return Damage::LineCheck;
                sum = LineSeed;
                unchecked = false;
                continue;
            }
            const int value = HexPair(bytes, at - 1);
            if (value < 0) return Damage::NotHex;
            ++at;
            const int64_t addr = base + position;
            if (bank < 0 || bank > LastBank || addr < 0 || addr > ImageEnd) return Damage::OutOfImage;
            image.set(static_cast<int>(bank), static_cast<int>(addr), static_cast<uint8_t>(value ^ DataKey));
            sum += static_cast<uint32_t>(value);
            ++position;
            unchecked = true;
        }
        return unchecked ? Damage::Unchecked : Damage::None;
    }

    Damage section(bool newFormat) {
        QByteArray text;
        while (at < bytes.size()) {
            const auto b = static_cast<uint8_t>(bytes[at++]);
            if (b == '_') {
                base = WholeField(CodePage::ToUnicode(text));
                text.clear();
            } else if (b == '#' && newFormat) {
                bank = WholeField(CodePage::ToUnicode(text));
                text.clear();
            } else if (b == '\n') {
                text.clear();
                if (const Damage d = block(); d != Damage::None) return d;
            } else if (b >= 32) {
                text.append(static_cast<char>(b));
            }
        }
        return Damage::None;
    }
};

} // namespace

ReadResult Read(const QByteArray& bytes) {
    ReadResult result;
    Firmware& f = result.firmware;
    f.header.fill(QStringLiteral("0"));

    // Every "|" of the file ends a header field; bytes below 32 are dropped.
    QByteArray field;
    for (const char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        if (b == '|') {
            if (f.fieldCount == MaxFields) {
                result.damage = Damage::TooManyFields;
                return result;
            }
            f.header[f.fieldCount++] = Basic::TrimBlanks(CodePage::ToUnicode(field));
            field.clear();
        } else if (b >= 32) {
            field.append(c);
        }
    }
    f.newFormat = f.fieldCount > OldFormatFields;
    if ((result.damage = CheckHeader(f)) != Damage::None) return result;

    const qsizetype mark = bytes.indexOf(f.newFormat ? '=' : '#');
    if (mark < 0) {
        result.damage = Damage::NoDataMark;
        return result;
    }
    if (bytes.indexOf('|', mark + 1) >= 0) {
        result.damage = Damage::BarInData;
        return result;
    }
    DataReader reader{bytes, mark + 1, 0, WholeField(f.header[FieldBank]), f.image};
    result.damage = reader.section(f.newFormat);
    return result;
}

ReadResult ReadFile(const QString& path) {
    ReadResult result;
    QFile file;
    const Files::ReadOpen opened = Files::OpenPlainFile(file, path);
    if (opened != Files::ReadOpen::Opened) {
        result.damage = Damage::Unreadable;
        result.reason = BoundedRead::OpenFailureText(opened, file);
        return result;
    }
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        result.damage = Damage::Unreadable;
        result.reason = file.errorString();
        return result;
    }
    if (bytes.size() > MaxFileSize) {
        result.damage = Damage::TooLarge;
        result.reason = BoundedRead::TooLargeText(MaxFileSize);
        return result;
    }
    return Read(bytes);
}

QString VersionText(const QString& major, const QString& minor) {
    const auto part = [](const QString& field) {
        return static_cast<uint8_t>(std::clamp<int64_t>(WholeField(field), 0, 255));
    };
    return General::VersionByteText(part(major), true) + QLatin1Char('.') +
           General::VersionByteText(part(minor), false);
}

uint8_t Verdict(const std::array<QString, MaxFields>& header, const Instrument& instrument) {
    const auto same = [](const QString& a, const QString& b) {
        return Basic::TrimBlanks(a).toUpper() == Basic::TrimBlanks(b).toUpper();
    };
    // A newer version pair: the major part higher, or the same with the minor part higher.
    const auto newer = [&header](int majorField, int minorField, int32_t word) {
        const double major = Basic::LeadingNumber(header[majorField]);
        const double minor = Basic::LeadingNumber(header[minorField]);
        const int hi = (word >> 8) & 0xFF;
        const int lo = word & 0xFF;
        return major > hi || (major == hi && minor > lo);
    };
    uint8_t verdict = 0;
    if (same(instrument.modelText, header[FieldModel])) {
        verdict = 10;
        if (newer(FieldMajor, FieldMinor, instrument.versionBuild)) ++verdict;
        if (newer(FieldMajor2, FieldMinor2, instrument.versionAux)) ++verdict;
    }
    if (instrument.bootLoaderFlags == 0x80)
        verdict = same(header[FieldModel], instrument.modelName) ? 100 : 0;
    return verdict;
}

Advice AdviceFor(uint8_t verdict) {
    constexpr int32_t Blue = 0xFF0000;
    constexpr int32_t Green = 0x00FF00;
    constexpr int32_t Red = 0x0000FF;
    switch (verdict) {
    case 100:
        return {238, Blue, true};
    case 11:
    case 12:
        return {239, Green, true};
    case 10:
        return {240, Red, true};
    default:
        return {241, Red, false};
    }
}

namespace {

FirmwareUpgrade::Range ImageRange(const Image& image, int64_t bank, int64_t first, int64_t last) {
    // The block write takes starts on 64-byte boundaries only: the range goes out from the boundary
    // at or below its first address, with the image's own bytes before it.
    const int start = static_cast<int>(first) & ~63;
    const int count = static_cast<int>(last) - start + 1;
    return {static_cast<int32_t>(bank * BankSize + start), image.range(static_cast<int>(bank), start, count)};
}

} // namespace

FirmwareUpgrade::Plan UpgradePlan(const Firmware& firmware, uint8_t verdict) {
    const auto& h = firmware.header;
    const int64_t bank = WholeField(h[FieldBank]);
    FirmwareUpgrade::Plan plan;
    plan.markAddr = static_cast<int32_t>(bank * BankSize + MarkOffset);
    if (Basic::LeadingNumber(h[FieldHeaderBlock]) == 1)
        plan.header = firmware.image.range(static_cast<int>(bank), 0, 129);
    plan.images.push_back(
        ImageRange(firmware.image, bank, WholeField(h[FieldFirst]), WholeField(h[FieldLast])));
    if (const int64_t bank2 = SecondBank(h[FieldBank2]); bank2 > 0)
        plan.images.push_back(
            ImageRange(firmware.image, bank2, WholeField(h[FieldFirst2]), WholeField(h[FieldLast2])));
    plan.finishMode = verdict == 100 ? FirmwareUpgrade::FinishBootLoader : FirmwareUpgrade::FinishNormal;
    return plan;
}

} // namespace FirmwareFile
