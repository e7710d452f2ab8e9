#pragma once
// The firmware file: a header of "|"-ended fields, then, after the data mark ("#" in the old
// format, "=" in the new one), blocks of hex data lines, each line closed by its check value. The
// reader takes the file's bytes and gives the header and the image the data fill, or the damage it
// found; nothing of it is used when any part is damaged. The verdict and the advice compare a file
// with the linked instrument; the plan says what the upgrade writes.
#include "link/FirmwareUpgrade.h"
#include "tools/FirmwareFormat.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace FirmwareFile {

// Header fields that are numbers.
enum Field : int {
    FieldModel = 0,
    FieldVariant = 1,
    FieldMajor = 2,
    FieldMinor = 3,
    FieldMajor2 = 5,
    FieldMinor2 = 6,
    FieldBank = 8,
    FieldFirst = 9,
    FieldLast = 10,
    FieldHeaderBlock = 11,
    FieldBank2 = 12,
    FieldFirst2 = 13,
    FieldLast2 = 14,
};

// Nine banks of 65,536 bytes, every byte &HFF until the data set it.
class Image {
public:
    Image();
    uint8_t at(int bank, int addr) const;
    void set(int bank, int addr, uint8_t value);
    // count bytes of a bank from addr on.
    std::vector<uint8_t> range(int bank, int addr, int count) const;
    // How many bytes of a bank from first to last the data set (each byte once).
    int64_t filled(int bank, int first, int last) const;

private:
    std::vector<uint8_t> bytes_;
    std::vector<bool> set_; // the bytes the data set
};

enum class Damage {
    None,
    Unreadable,    // the file could not be opened or read
    TooLarge,      // larger than the program reads
    TooManyFields, // more than 16 header fields
    BadVersion,    // a version part outside 0..255
    BadRange,      // a header bank outside 0..8, or not first <= last <= 65535
    NoDataMark,    // no data section
    BarInData,     // a "|" in the data section
    NotHex,        // a data value or a check value that is not two hex digits, or a bank that is no digit
    LineCheck,     // a line's check value differs
    Unchecked,     // data values that no line check covers
    OutOfImage,    // data for an address above 65535 or a bank above 8
    EndsInLine,    // the file ends inside a data line, before its check value: cut short
    NoData,        // the data fill no byte of an image range the header announces
};

struct Firmware {
    std::array<QString, FirmwareFormat::MaxFields> header; // trimmed; "0" where the file has none
    int fieldCount = 0;
    bool newFormat = false;
    Image image;
};

struct ReadResult {
    Damage damage = Damage::None;
    Firmware firmware; // only meaningful without damage
    QString reason;    // what is wrong, in the user's words: the line, the field or the range
    int line = 0;      // the file's line (from 1) where the damage is, 0 for the file as a whole
    bool ok() const { return damage == Damage::None; }
};

// Reads a whole firmware file from its bytes.
ReadResult Read(const QByteArray& bytes);
// Reads the file at path (at most FirmwareFormat::MaxFileSize bytes).
ReadResult ReadFile(const QString& path);

// The version text of a pair of fields: 1 and 7 read 1.01.007.
QString VersionText(const QString& major, const QString& minor);

// What the file is compared with: the linked instrument.
struct Instrument {
    QString modelText; // the model text of its self-description
    QString modelName; // the model name built from its model code
    int32_t versionBuild = 0;
    int32_t versionAux = 0;
    uint8_t bootLoaderFlags = 0;
};
// 0 no upgrade, 10 same model without a newer version, 11 or 12 one or two newer version pairs,
// 100 an instrument in its boot loader and a file for its model.
uint8_t Verdict(const std::array<QString, FirmwareFormat::MaxFields>& header, const Instrument& instrument);

struct Advice {
    int text = 0;
    int32_t color = 0; // blue-green-red
    bool startEnabled = false;
};
Advice AdviceFor(uint8_t verdict);

// Why a file of verdict 0 is refused: the model it is made for, and the instrument's.
QString ModelMismatchText(const std::array<QString, FirmwareFormat::MaxFields>& header,
                          const Instrument& instrument);

// How much of the image ranges its header announces a checked file's data fill: a file cut at a
// line end reads as whole, and only this tells it.
struct Fill {
    int64_t filled = 0;
    int64_t announced = 0;
    bool whole() const { return filled == announced; }
};
Fill FillOf(const Firmware& firmware);
// The fill in the user's words, told before anything is written.
QString FillText(const Fill& fill);

// What the upgrade writes for a checked file: each image from the 64-byte boundary at or below its
// first address up to its last address, the header block when field 11 is 1, the finish in
// boot-loader mode for verdict 100.
FirmwareUpgrade::Plan UpgradePlan(const Firmware& firmware, uint8_t verdict);

} // namespace FirmwareFile
