// The firmware reader, one named row per rule, on files of the tests' own maker; the upgrade's plan.
#include "FirmwareMaker.h"
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "tools/FirmwareFile.h"

#include <gtest/gtest.h>

namespace {

using namespace FirmwareFile;
using FirmwareMaker::Block;
using FirmwareMaker::Fields;
using FirmwareMaker::Header;
using FirmwareMaker::Line;

const QByteArray OldHeader = Header(Fields("TV-105", 2, 4, 0, 0, 1023));
// Four fields: one image of one byte at address 0 of bank 0.
const QByteArray ShortHeader = Header({"TV-105", "Pro", "2", "4"});
const QByteArray NewHeader = Header(Fields("TV-105", 2, 4, 0, 0, 255, 0, 2, 0, 63));

// One expected byte of the read image: the value that should sit at this bank and address.
struct Byte {
    int bank;
    int addr;
    uint8_t value;
};

// A well-formed file with its name for the failure message, whether the reader should report the
// new format, and the bytes to look up afterwards.
struct GoodCase {
    const char* name;
    QByteArray file;
    bool newFormat;
    std::vector<Byte> bytes;
};

TEST(FirmwareReaderTest, GoodFilesFillTheImage) {
    using FirmwareFormat::DataKey;
    // Thirty-two pattern bytes split into two lines of sixteen, so one block spans two data lines.
    const auto p = FirmwareMaker::Pattern(32);
    const std::vector<uint8_t> first16(p.begin(), p.begin() + 16);
    const std::vector<uint8_t> second16(p.begin() + 16, p.end());
    // Addresses no line writes read back as 0xFF, which is why untouched spots such as bank 0
    // address 0 in the first case are checked too. In the bank-switch case, 0x01 and 0x02 land at
    // 100 and 101, the running position is then 102, so 0x03 goes to bank 2 address 102 while bank
    // 2 address 101 stays 0xFF. In the key case, the check value is the seed plus the raw bytes
    // 0x00 and 0xFF, masked to a byte and XORed with the line mask. Each stored byte is its raw
    // value XORed with the data key.
    const GoodCase cases[] = {
        {"new format: 1# puts the block into bank 1",
         Header(Fields("TV-105", 2, 4, 1, 0, 255, 0, 2, 0, 63)) + "1#\r\n" + Line({0x11, 0x22}) + "#2#\r\n" +
             Line({0x33}) + "#",
         true,
         {{1, 0, 0x11}, {1, 1, 0x22}, {0, 0, 0xFF}, {2, 0, 0x33}}},
        {"old format: 1# is plain text",
         OldHeader + "1#\r\n" + Line({0x11, 0x22}) + "#",
         false,
         {{0, 0, 0x11}, {0, 1, 0x22}, {1, 0, 0xFF}}},
        {"two 16-value lines fill 32 addresses; the next block starts again at 0",
         OldHeader + "256_\r\n" + Line(first16) + Line(second16) + "#512_\r\n" + Line({0x7E}) + "#",
         false,
         {{0, 255, 0xFF},
          {0, 256, p[0]},
          {0, 271, p[15]},
          {0, 272, p[16]},
          {0, 287, p[31]},
          {0, 288, 0xFF},
          {0, 512, 0x7E},
          {0, 513, 0xFF}}},
        {"=2 switches the bank at the running position",
         OldHeader + "100_\r\n" + Line({0x01, 0x02}) + "=2" + Line({0x03}) + "#",
         false,
         {{0, 100, 0x01}, {0, 101, 0x02}, {0, 102, 0xFF}, {2, 102, 0x03}, {2, 101, 0xFF}}},
        {"the data values are descrambled with the key",
         OldHeader + "\r\n00FF" + "%" +
             FirmwareMaker::Hex(((FirmwareFormat::LineSeed + 0xFF) & 0xFF) ^ FirmwareFormat::LineMask) +
             "\r\n#",
         false,
         {{0, 0, DataKey}, {0, 1, static_cast<uint8_t>(0xFF ^ DataKey)}}},
        {"lower-case hex digits read as upper-case ones",
         OldHeader + "\r\n" + Line({0xAB}).toLower() + "#",
         false,
         {{0, 0, 0xAB}}},
        {"the last block may end with the file", OldHeader + "\r\n" + Line({0x42}), false, {{0, 0, 0x42}}},
    };
    for (const GoodCase& c : cases) {
        const ReadResult read = Read(c.file);
        // The damage code is printed so a refused good file shows why it was refused.
        ASSERT_TRUE(read.ok()) << c.name << ": damage " << static_cast<int>(read.damage);
        EXPECT_EQ(read.firmware.newFormat, c.newFormat) << c.name;
        // The image is indexed by bank and address, so the same address in two banks holds two
        // independent bytes.
        for (const Byte& b : c.bytes)
            EXPECT_EQ(read.firmware.image.at(b.bank, b.addr), b.value)
                << c.name << " at " << b.bank << ":" << b.addr;
    }
}

TEST(FirmwareReaderTest, HeaderFieldsAreTrimmedAndPresetToZero) {
    // The model field carries spaces and a control byte around it, and only four fields are given.
    // The remaining fields must still exist, reading "0".
    const ReadResult read = Read(QByteArray("  TV-105 \x01|Pro|1|7|#\r\n") + Line({1}));
    ASSERT_TRUE(read.ok());
    const Firmware& f = read.firmware;
    EXPECT_EQ(f.fieldCount, 4);
    EXPECT_EQ(f.header[FieldModel], QStringLiteral("TV-105"));
    EXPECT_EQ(f.header[FieldMajor2], QStringLiteral("0"));
    // Major 1 and minor 7 are expected to format as "1.01.007".
    EXPECT_EQ(VersionText(f.header[FieldMajor], f.header[FieldMinor]), QStringLiteral("1.01.007"));
}

struct DamagedCase {
    const char* name;
    QByteArray file;
    Damage damage;
    int line;           // 0: the file as a whole
    const char* reason; // with the firmware texts written as "number:%1|%2|%3"
};

// Every damage is refused with what is wrong: the line for a damage in the data, the field or the
// range for one in the header.
TEST(FirmwareReaderTest, DamagedFilesAreRefusedWithTheirReason) {
    for (int n = Txt::FirmwareLineCheckFailed; n <= Txt::FirmwarePartWarning; ++n)
        LanguageManager::LangText()[n] = QStringLiteral("%1:%2|%3|%4").arg(n).arg("%1", "%2", "%3");
    // Appending one field to the sixteen that Fields yields gives the seventeen the "17 header
    // fields" case needs. The reason then names 16 as the limit.
    QStringList seventeen = Fields("TV-105", 2, 4, 0, 0, 255, 0, 2, 0, 63);
    seventeen << "x";
    // Lines: 1 the header, 2 the data mark, 3 the block's base address, then the data lines.
    const QByteArray good = OldHeader + "\r\n" + Line({1, 2});
    // The last byte of a Header is its data mark, so chopped(1) removes it. A block of 16 bytes
    // from 65530 runs past 65535 and is reported at 65536. Data only at 2048, outside the
    // announced 0..1023, counts as no data.
    const DamagedCase cases[] = {
        {"a data character that is no hex digit", OldHeader + "\r\n0G%00\r\n#", Damage::NotHex, 3,
         "644:3|0G|"},
        {"a check value that is no hex digit", OldHeader + "\r\n00%Z0\r\n#", Damage::NotHex, 3, "644:3|%Z0|"},
        {"a line end inside the data", OldHeader + "\r\n00\r\n#", Damage::NotHex, 3, "644:3|<13><10>|"},
        {"a bank switch to no digit", OldHeader + "\r\n=x" + Line({1}) + "#", Damage::NotHex, 3, "644:3|=x|"},
        {"a wrong check value", good + Line({1, 2}, 0x00) + "#", Damage::LineCheck, 4, "640:4||"},
        {"values after the block's last check", good + "0102#", Damage::Unchecked, 4, "641:4||"},
        {"a block without a check", OldHeader + "\r\n0102#", Damage::Unchecked, 3, "641:3||"},
        {"cut inside a data value", good + "0", Damage::EndsInLine, 4, "642:4||"},
        {"cut after whole data values", good + "0102", Damage::EndsInLine, 4, "642:4||"},
        {"cut inside the check value", good + "0102%1", Damage::EndsInLine, 4, "642:4||"},
        {"cut after a bank switch", good + "=", Damage::EndsInLine, 4, "642:4||"},
        {"an address past 65535", OldHeader + Block(65530, FirmwareMaker::Pattern(16)), Damage::OutOfImage, 3,
         "645:3|0|65536"},
        {"a bank past 8", OldHeader + Block(0, {1, 2}, 9), Damage::OutOfImage, 3, "645:3|9|0"},
        {"no data mark", Header(Fields("TV-105", 2, 4, 0, 0, 255)).chopped(1), Damage::NoDataMark, 0,
         "646:#||"},
        {"no data mark in the new format", NewHeader.chopped(1) + "#", Damage::NoDataMark, 0, "646:=||"},
        {"a | in the data section", ShortHeader + "\r\n" + Line({1}) + "#|", Damage::BarInData, 4, "643:4||"},
        {"17 header fields", Header(seventeen), Damage::TooManyFields, 0, "647:16||"},
        {"a version of 256", Header(Fields("TV-105", 256, 4, 0, 0, 255)), Damage::BadVersion, 0,
         "648:3|256|"},
        {"a bank of 9", Header(Fields("TV-105", 2, 4, 9, 0, 255)), Damage::BadRange, 0, "649:9|0|255"},
        {"first above last", Header(Fields("TV-105", 2, 4, 0, 300, 255)), Damage::BadRange, 0,
         "649:0|300|255"},
        {"a last address of 65536", Header(Fields("TV-105", 2, 4, 0, 0, 65536)), Damage::BadRange, 0,
         "649:0|0|65536"},
        {"a second image past its bank", Header(Fields("TV-105", 2, 4, 0, 0, 255, 0, 9, 0, 10)),
         Damage::BadRange, 0, "649:9|0|10"},
        {"an empty file", QByteArray(), Damage::NoDataMark, 0, "646:#||"},
        {"the header and the data mark only", OldHeader, Damage::NoData, 0, "650:0|0|1023"},
        {"a block address but no data line", OldHeader + "256_\r\n", Damage::NoData, 0, "650:0|0|1023"},
        {"data outside the announced range only", OldHeader + Block(2048, {1, 2}), Damage::NoData, 0,
         "650:0|0|1023"},
        {"the first image but not the second", NewHeader + Block(0, {1, 2}), Damage::NoData, 0, "650:2|0|63"},
    };
    for (const DamagedCase& c : cases) {
        const ReadResult read = Read(c.file);
        EXPECT_EQ(read.damage, c.damage) << c.name;
        EXPECT_EQ(read.line, c.line) << c.name;
        EXPECT_EQ(read.reason, QString::fromLatin1(c.reason)) << c.name;
    }
}

// How much of the announced ranges a checked file fills: each byte once, only inside the ranges.
TEST(FirmwareReaderTest, TheFillCountsTheAnnouncedRangesOnly) {
    // These are the same numbered texts as above, so each fill text shows its number and figures.
    for (int n = Txt::FirmwareLineCheckFailed; n <= Txt::FirmwarePartWarning; ++n)
        LanguageManager::LangText()[n] = QStringLiteral("%1:%2|%3|%4").arg(n).arg("%1", "%2", "%3");
    struct FillCase {
        const char* name;
        QByteArray file;
        int64_t filled;
        int64_t announced;
        const char* text;
    };
    const auto p = FirmwareMaker::Pattern(64);
    // Percentages are truncated. Range 16..79 holds 64 bytes, and a 64-byte block at 0 covers
    // 16..63, giving 48 of 64, which is 75. Three bytes of 64 give 4, 100 of 101 give 99, and 64
    // plus 1 of 128 gives 50. Text 653 is for a whole fill and 654 for a partial one.
    const FillCase cases[] = {
        {"the whole range", Header(Fields("TV-105", 2, 4, 1, 16, 79)) + Block(16, p, 1), 64, 64, "653:64||"},
        {"a block before the range and one after",
         Header(Fields("TV-105", 2, 4, 0, 16, 79)) + Block(0, p) + Block(80, p), 48, 64, "654:48|64|75"},
        {"written twice, counted once",
         Header(Fields("TV-105", 2, 4, 0, 0, 63)) + Block(0, {1, 2, 3}) + Block(0, {4, 5, 6}), 3, 64,
         "654:3|64|4"},
        {"one byte short of whole reads 99 %",
         Header(Fields("TV-105", 2, 4, 0, 0, 100)) + Block(0, FirmwareMaker::Pattern(100)), 100, 101,
         "654:100|101|99"},
        {"two images",
         Header(Fields("TV-105", 2, 4, 1, 0, 63, 0, 2, 0, 63)) + Block(0, p, 1) + Block(0, {7}, 2), 65, 128,
         "654:65|128|50"},
    };
    for (const FillCase& c : cases) {
        const ReadResult read = Read(c.file);
        ASSERT_TRUE(read.ok()) << c.name << ": " << qPrintable(read.reason);
        const Fill fill = FillOf(read.firmware);
        EXPECT_EQ(fill.filled, c.filled) << c.name;
        EXPECT_EQ(fill.announced, c.announced) << c.name;
        EXPECT_EQ(FillText(fill), QString::fromLatin1(c.text)) << c.name;
        // The question before the upgrade tells the same, and warns of a file cut short.
        const QString note = UpgradePlan(read.firmware, 11).note;
        const QString warning = LanguageManager::LangText()[Txt::FirmwarePartWarning];
        EXPECT_EQ(note, fill.whole() ? FillText(fill) : FillText(fill) + "\r\n" + warning) << c.name;
    }
}

TEST(FirmwareReaderTest, FilesThatCannotBeReadOrAreTooLarge) {
    TestSupport::ProgramFolderScope folder;
    EXPECT_EQ(ReadFile(folder.file("missing.fw")).damage, Damage::Unreadable);
    EXPECT_EQ(ReadFile(folder.path()).damage, Damage::Unreadable) << "a folder";
    // The header plus MaxFileSize spaces is larger than MaxFileSize, so the size check refuses the
    // file before parsing.
    folder.write("large.fw", OldHeader + QByteArray(FirmwareFormat::MaxFileSize, ' '));
    EXPECT_EQ(ReadFile(folder.file("large.fw")).damage, Damage::TooLarge);
    folder.write("good.fw", OldHeader + Block(0, {7}));
    EXPECT_TRUE(ReadFile(folder.file("good.fw")).ok());
}

TEST(FirmwarePlanTest, RangesGoFromTheBoundaryBelowToTheLastByte) {
    const auto image = FirmwareMaker::Pattern(300);
    // First image 0x70..0x1AF in bank 1 (an unaligned start, 320 bytes = five blocks of 64 from
    // 0x40 on); second image 0..127 in bank 3; the header block from bank 1.
    const QByteArray file = Header(Fields("TV-105", 2, 4, 1, 0x70, 0x1AF, 1, 3, 0, 127)) +
                            Block(0, image, 1) + Block(0, FirmwareMaker::Pattern(128, 5), 3);
    const ReadResult read = Read(file);
    ASSERT_TRUE(read.ok());
    const FirmwareUpgrade::Plan plan = UpgradePlan(read.firmware, 11);
    // The bank appears above bit 16 of every plan address: bank 1 gives 0x10000 and up, and bank 3
    // gives 0x30000.
    EXPECT_EQ(plan.markAddr, 0x10000 + 96);
    ASSERT_EQ(plan.header.size(), 129u);
    EXPECT_TRUE(std::equal(plan.header.begin(), plan.header.end(), image.begin()));
    ASSERT_EQ(plan.images.size(), 2u);
    EXPECT_EQ(plan.images[0].addr, 0x10040);
    // The expected size includes 0x1AF itself. Only 300 - 0x40 = 236 of those bytes come from the
    // data, and the rest are the 0xFF fill.
    ASSERT_EQ(plan.images[0].bytes.size(), 0x1AFu - 0x40 + 1) << "the last byte is sent";
    EXPECT_TRUE(std::equal(plan.images[0].bytes.begin(), plan.images[0].bytes.begin() + 300 - 0x40,
                           image.begin() + 0x40));
    EXPECT_EQ(plan.images[0].bytes.back(), 0xFF) << "past the data the image is &HFF";
    EXPECT_EQ(plan.images[1].addr, 0x30000);
    EXPECT_EQ(plan.images[1].bytes, FirmwareMaker::Pattern(128, 5));
    // The second argument picks the finish mode: 11 finishes normally, while 100, the boot-loader
    // verdict below, finishes in the boot loader.
    EXPECT_EQ(plan.finishMode, FirmwareUpgrade::FinishNormal);
    EXPECT_EQ(UpgradePlan(read.firmware, 100).finishMode, FirmwareUpgrade::FinishBootLoader);

    const ReadResult plain = Read(Header(Fields("TV-105", 2, 4, 0, 0, 63, 2)) + Block(0, {1}));
    ASSERT_TRUE(plain.ok());
    EXPECT_TRUE(UpgradePlan(plain.firmware, 10).header.empty()) << "field 11 other than 1: no header block";
    EXPECT_EQ(UpgradePlan(plain.firmware, 10).images.size(), 1u) << "old format: one image";
}

struct VerdictCase {
    const char* name;
    QStringList fields;
    FirmwareFile::Instrument instrument;
    uint8_t verdict;
    int text;
    int32_t color;
    bool start;
};

TEST(FirmwareVerdictTest, VerdictAndAdvice) {
    // The instrument: model text TV-105, versions 2.04 and 1.00.
    const Instrument linked{QStringLiteral(" tv-105"), QStringLiteral("TV-105"), 0x0204, 0x0100, 0};
    // Setting the 0x80 flag and clearing the model text must make the verdict rest on the model
    // name alone.
    Instrument bootLoader = linked;
    bootLoader.bootLoaderFlags = 0x80;
    bootLoader.modelText.clear(); // a boot loader describes nothing: its model name tells the model
    Instrument otherFlags = linked;
    // A flags value of 0x81 is not treated as the boot loader: it gets the same verdict as the
    // linked instrument.
    otherFlags.bootLoaderFlags = 0x81;
    // This builds fields for a 0..63 image with both version pairs set. Field 2 and 3 form the
    // pair compared with 0x0204, and the second pair is compared with 0x0100.
    const auto fields = [](const char* model, int major, int minor, int major2, int minor2) {
        QStringList f = Fields(model, major, minor, 0, 0, 63);
        f[FieldMajor2] = QString::number(major2);
        f[FieldMinor2] = QString::number(minor2);
        return f;
    };
    // Against 2.04 and 1.00, equal or older pairs give 10, one newer pair gives 11 and both newer
    // give 12. The model matches across case and surrounding spaces, as in " tv-105" against
    // "TV-105 ". A different model gives 0, which leaves start disabled.
    const VerdictCase cases[] = {
        {"another model", fields("TV-200", 9, 9, 9, 9), linked, 0, 241, 0x0000FF, false},
        {"same versions", fields("TV-105", 2, 4, 1, 0), linked, 10, 240, 0x0000FF, true},
        {"older versions", fields("TV-105", 2, 3, 0, 9), linked, 10, 240, 0x0000FF, true},
        {"field 2 higher, field 3 lower", fields("TV-105 ", 3, 0, 1, 0), linked, 11, 239, 0x00FF00, true},
        {"both pairs newer", fields("TV-105", 2, 5, 1, 1), linked, 12, 239, 0x00FF00, true},
        {"boot loader, its model name", fields("tv-105 ", 1, 0, 1, 0), bootLoader, 100, 238, 0xFF0000, true},
        {"boot loader, another model", fields("TV-200", 9, 9, 9, 9), bootLoader, 0, 241, 0x0000FF, false},
        {"other flags beside the boot loader's", fields("TV-105", 2, 4, 1, 0), otherFlags, 10, 240, 0x0000FF,
         true},
    };
    for (const VerdictCase& c : cases) {
        std::array<QString, 16> header;
        // Fields not given in a case read "0", matching how the reader presets missing header
        // fields.
        header.fill(QStringLiteral("0"));
        for (int i = 0; i < c.fields.size(); ++i) header[i] = c.fields[i];
        const uint8_t verdict = Verdict(header, c.instrument);
        EXPECT_EQ(verdict, c.verdict) << c.name;
        // The advice is derived from the verdict alone: a text number, a colour and whether the
        // start button is enabled.
        const Advice advice = AdviceFor(verdict);
        EXPECT_EQ(advice.text, c.text) << c.name;
        EXPECT_EQ(advice.color, c.color) << c.name;
        EXPECT_EQ(advice.startEnabled, c.start) << c.name;
    }
}

} // namespace
