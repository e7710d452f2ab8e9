#include "tools/FirmwareFile.h"

#include "core/BoundedRead.h"

#include "core/General.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"

#include "platform/Files.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace FirmwareFile {

using namespace FirmwareFormat;

Image::Image()
    : bytes_(static_cast<size_t>(BankCount) * BankSize, 0xFF),
      set_(static_cast<size_t>(BankCount) * BankSize) {}

uint8_t Image::at(int bank, int addr) const {
    return bytes_[static_cast<size_t>(bank) * BankSize + static_cast<size_t>(addr)];
}

void Image::set(int bank, int addr, uint8_t value) {
    const size_t at = static_cast<size_t>(bank) * BankSize + static_cast<size_t>(addr);
    bytes_[at] = value;
    set_[at] = true;
}

std::vector<uint8_t> Image::range(int bank, int addr, int count) const {
    const auto from = bytes_.begin() + static_cast<std::ptrdiff_t>(bank) * BankSize + addr;
    return std::vector<uint8_t>(from, from + count);
}

int64_t Image::filled(int bank, int first, int last) const {
    const size_t base = static_cast<size_t>(bank) * BankSize;
    int64_t count = 0;
    for (int addr = first; addr <= last; ++addr) count += set_[base + static_cast<size_t>(addr)] ? 1 : 0;
    return count;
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

// One part of a version (a header field), as one byte of the instrument's version word.
uint8_t VersionPart(const QString& field) {
    return static_cast<uint8_t>(std::clamp<int64_t>(WholeField(field), 0, 255));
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

QString Number(int64_t n) {
    return QString::number(n);
}

// An image range the header announces: its bank, first and last address.
struct Announced {
    int64_t bank = 0;
    int64_t first = 0;
    int64_t last = 0;
};

// The first image's range, and the second's when the header has one.
std::vector<Announced> AnnouncedRanges(const std::array<QString, MaxFields>& h) {
    std::vector<Announced> ranges{
        {WholeField(h[FieldBank]), WholeField(h[FieldFirst]), WholeField(h[FieldLast])}};
    if (const int64_t bank2 = SecondBank(h[FieldBank2]); bank2 > 0)
        ranges.push_back({bank2, WholeField(h[FieldFirst2]), WholeField(h[FieldLast2])});
    return ranges;
}

QString RangeText(int number, const Announced& r) {
    return LanguageManager::TextWith(number, {Number(r.bank), Number(r.first), Number(r.last)});
}

// A damage of the file and what the user is told of it.
struct Fault {
    Damage damage = Damage::None;
    QString reason;    // for a damage of the file as a whole
    qsizetype at = -1; // the byte of a damage in the data section
    QStringList shown; // what the data section's text tells beside the line
};

Fault FileFault(Damage damage, const QString& reason) {
    Fault fault;
    fault.damage = damage;
    fault.reason = reason;
    return fault;
}

Fault LineFault(Damage damage, qsizetype at, const QStringList& shown = {}) {
    Fault fault;
    fault.damage = damage;
    fault.at = at;
    fault.shown = shown;
    return fault;
}

Fault CheckHeader(const Firmware& f) {
    for (int field : {FieldMajor, FieldMinor, FieldMajor2, FieldMinor2}) {
        const int64_t part = WholeField(f.header[field]);
        if (part < 0 || part > 255)
            return FileFault(
                Damage::BadVersion,
                LanguageManager::TextWith(Txt::FirmwareVersionOutOfRange,
                                          {Number(field + 1), BoundedRead::Excerpt(f.header[field])}));
    }
    for (const Announced& r : AnnouncedRanges(f.header))
        if (!ImageRangeGood(r.bank, r.first, r.last))
            return FileFault(Damage::BadRange, RangeText(Txt::FirmwareRangeOutsideImage, r));
    return {};
}

// The characters at a fault as the user can find them in the file: control characters shown by
// their code.
QString Shown(const QByteArray& bytes, qsizetype at, qsizetype count) {
    QString text;
    for (qsizetype i = at; i < std::min(at + count, bytes.size()); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        text += b < 32 ? QStringLiteral("<%1>").arg(b) : QString(CodePage::ToChar(b));
    }
    return text;
}

// The data section's reading position and the values it carries from block to block.
struct DataReader {
    const QByteArray& bytes;
    qsizetype at;
    int64_t base = 0;
    int64_t bank = 0;
    Image& image;

    // The file ends inside a line: what it holds is cut short.
    static Fault cutShort(qsizetype at) { return LineFault(Damage::EndsInLine, at); }
    Fault notHex(qsizetype from, qsizetype count) const {
        return LineFault(Damage::NotHex, from, {Shown(bytes, from, count)});
    }

    // One block, from after its line feed to its "#" or the end of the file. Every data value must
    // be covered by a line check that passes.
    Fault block() {
        int64_t position = 0;
        uint32_t sum = LineSeed;
        qsizetype unchecked = -1; // the last data value no check covers yet
        while (at < bytes.size()) {
            const qsizetype here = at;
            const auto b = static_cast<uint8_t>(bytes[at++]);
            if (b == '#') {
                if (unchecked >= 0) return LineFault(Damage::Unchecked, unchecked);
                return {};
            }
            if (b == '=') {
                if (at >= bytes.size()) return cutShort(here);
                const auto digit = static_cast<uint8_t>(bytes[at++]);
                if (digit < '0' || digit > '9') return notHex(here, 2);
                bank = digit - '0';
                continue;
            }
            if (b == '%') {
                if (at + 2 > bytes.size()) return cutShort(here);
                const int check = HexPair(bytes, at);
                if (check < 0) return notHex(here, 3);
                // The two hex digits, then the two characters of the line end.
                at = std::min(at + 4, bytes.size());
                if (check != static_cast<int>((sum & 0xFF) ^ LineMask))
                    return LineFault(Damage::LineCheck, here);
                sum = LineSeed;
                unchecked = -1;
                continue;
            }
            if (at >= bytes.size()) return cutShort(here);
            const int value = HexPair(bytes, here);
            if (value < 0) return notHex(here, 2);
            ++at;
            const int64_t addr = base + position;
            if (bank < 0 || bank > LastBank || addr < 0 || addr > ImageEnd)
                return LineFault(Damage::OutOfImage, here, {Number(bank), Number(addr)});
            image.set(static_cast<int>(bank), static_cast<int>(addr), static_cast<uint8_t>(value ^ DataKey));
            sum += static_cast<uint32_t>(value);
            ++position;
            unchecked = here;
        }
        // The last block may end with the file, but not in the middle of a line.
        if (unchecked >= 0) return cutShort(unchecked);
        return {};
    }

    Fault section(bool newFormat) {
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
                if (Fault f = block(); f.damage != Damage::None) return f;
            } else if (b >= 32) {
                text.append(static_cast<char>(b));
            }
        }
        return {};
    }
};

// The line (from 1) of the byte at.
int LineOf(const QByteArray& bytes, qsizetype at) {
    return static_cast<int>(std::count(bytes.begin(), bytes.begin() + std::min(at, bytes.size()), '\n')) + 1;
}

// What the user is told of a damage found at a line.
QString LineReason(const Fault& fault, int line) {
    const QString n = Number(line);
    const QString a = fault.shown.value(0);
    switch (fault.damage) {
    case Damage::LineCheck:
        return LanguageManager::TextWith(Txt::FirmwareLineCheckFailed, {n});
    case Damage::Unchecked:
        return LanguageManager::TextWith(Txt::FirmwareLineUnchecked, {n});
    case Damage::EndsInLine:
        return LanguageManager::TextWith(Txt::FirmwareEndsInLine, {n});
    case Damage::BarInData:
        return LanguageManager::TextWith(Txt::FirmwareBarInData, {n});
    case Damage::NotHex:
        return LanguageManager::TextWith(Txt::FirmwareNotHex, {n, a});
    default:
        return LanguageManager::TextWith(Txt::FirmwareBeyondImage, {n, a, fault.shown.value(1)});
    }
}

ReadResult Refused(ReadResult result, const Fault& fault) {
    result.damage = fault.damage;
    result.reason = fault.reason;
    return result;
}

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
            if (f.fieldCount == MaxFields)
                return Refused(
                    std::move(result),
                    FileFault(Damage::TooManyFields,
                              LanguageManager::TextWith(Txt::FirmwareTooManyFields, {Number(MaxFields)})));
            f.header[f.fieldCount++] = Basic::TrimBlanks(CodePage::ToUnicode(field));
            field.clear();
        } else if (b >= 32) {
            field.append(c);
        }
    }
    f.newFormat = f.fieldCount > OldFormatFields;
    if (const Fault fault = CheckHeader(f); fault.damage != Damage::None)
        return Refused(std::move(result), fault);

    const char markChar = f.newFormat ? '=' : '#';
    const qsizetype mark = bytes.indexOf(markChar);
    if (mark < 0)
        return Refused(
            std::move(result),
            FileFault(Damage::NoDataMark,
                      LanguageManager::TextWith(Txt::FirmwareNoDataMark, {QString(QLatin1Char(markChar))})));
    Fault fault;
    if (const qsizetype bar = bytes.indexOf('|', mark + 1); bar >= 0) {
        fault = LineFault(Damage::BarInData, bar);
    } else {
        DataReader reader{bytes, mark + 1, 0, WholeField(f.header[FieldBank]), f.image};
        fault = reader.section(f.newFormat);
    }
    if (fault.damage != Damage::None) {
        result.line = LineOf(bytes, fault.at);
        fault.reason = LineReason(fault, result.line);
        return Refused(std::move(result), fault);
    }
    // A file that fills no byte of a range it announces holds no firmware for it: a file cut
    // after its header, or before its second image.
    for (const Announced& r : AnnouncedRanges(f.header))
        if (f.image.filled(static_cast<int>(r.bank), static_cast<int>(r.first), static_cast<int>(r.last)) ==
            0)
            return Refused(std::move(result), FileFault(Damage::NoData, RangeText(Txt::FirmwareNoData, r)));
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
    return General::VersionByteText(VersionPart(major), true) + QLatin1Char('.') +
           General::VersionByteText(VersionPart(minor), false);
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

QString ModelMismatchText(const std::array<QString, MaxFields>& header, const Instrument& instrument) {
    const QString file = Basic::TrimBlanks(header[FieldModel]);
    if (instrument.bootLoaderFlags == 0x80)
        return LanguageManager::TextWith(Txt::FirmwareOtherModelBootLoader,
                                         {file, Basic::TrimBlanks(instrument.modelName)});
    return LanguageManager::TextWith(Txt::FirmwareOtherModel,
                                     {file, Basic::TrimBlanks(instrument.modelText)});
}

Fill FillOf(const Firmware& firmware) {
    Fill fill;
    for (const Announced& r : AnnouncedRanges(firmware.header)) {
        fill.announced += r.last - r.first + 1;
        fill.filled += firmware.image.filled(static_cast<int>(r.bank), static_cast<int>(r.first),
                                             static_cast<int>(r.last));
    }
    return fill;
}

QString FillText(const Fill& fill) {
    if (fill.whole()) return LanguageManager::TextWith(Txt::FirmwareFillsAll, {Number(fill.announced)});
    // Rounded down: a file that misses a byte never reads as 100 %.
    const int64_t percent = fill.announced > 0 ? fill.filled * 100 / fill.announced : 0;
    return LanguageManager::TextWith(Txt::FirmwareFillsPart,
                                     {Number(fill.filled), Number(fill.announced), Number(percent)});
}

namespace {

FirmwareUpgrade::Range ImageRange(const Image& image, const Announced& r) {
    // The block write takes starts on 64-byte boundaries only: the range goes out from the boundary
    // at or below its first address, with the image's own bytes before it.
    const int start = static_cast<int>(r.first) & ~63;
    const int count = static_cast<int>(r.last) - start + 1;
    return {static_cast<int32_t>(r.bank * BankSize + start),
            image.range(static_cast<int>(r.bank), start, count)};
}

} // namespace

FirmwareUpgrade::Plan UpgradePlan(const Firmware& firmware, uint8_t verdict) {
    const auto& h = firmware.header;
    const int64_t bank = WholeField(h[FieldBank]);
    FirmwareUpgrade::Plan plan;
    plan.markAddr = static_cast<int32_t>(bank * BankSize + MarkOffset);
    if (Basic::LeadingNumber(h[FieldHeaderBlock]) == 1)
        plan.header = firmware.image.range(static_cast<int>(bank), 0, 129);
    for (const Announced& r : AnnouncedRanges(h)) plan.images.push_back(ImageRange(firmware.image, r));
    plan.finishMode = verdict == 100 ? FirmwareUpgrade::FinishBootLoader : FirmwareUpgrade::FinishNormal;
    // The versions as the page shows them (VersionText), as the instrument reports them.
    const auto word = [&h](int majorField, int minorField) {
        return static_cast<int32_t>(VersionPart(h[majorField]) << 8 | VersionPart(h[minorField]));
    };
    plan.versionBuild = word(FieldMajor, FieldMinor);
    plan.versionAux = word(FieldMajor2, FieldMinor2);
    const Fill fill = FillOf(firmware);
    plan.note = FillText(fill);
    if (!fill.whole())
        plan.note += QStringLiteral("\r\n") + LanguageManager::LangText()[Txt::FirmwarePartWarning];
    return plan;
}

} // namespace FirmwareFile
