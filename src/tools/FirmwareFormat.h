#pragma once
// The constants of the firmware file format that are ours to choose. The tool that makes firmware
// files uses the same values: the line check's seed and mask, and the key that descrambles the data.
#include <cstdint>

namespace FirmwareFormat {

// The line sum starts at the seed and adds every data value of the line as written in the file.
constexpr uint16_t LineSeed = 0x6B2D;
// A line's check value: the low byte of its sum, exclusive-or the mask.
constexpr uint8_t LineMask = 0x5A;
// A data value as written, exclusive-or the key, is the byte of the image.
constexpr uint8_t DataKey = 0xC3;

// The image: nine banks of 65,536 bytes.
constexpr int BankCount = 9;
constexpr int BankSize = 65536;
// Header fields: at most 16; more than 12 is the new format.
constexpr int MaxFields = 16;
constexpr int OldFormatFields = 12;
// The upgrade mark lies this far into the first image's bank.
constexpr int MarkOffset = 96;
// The largest firmware file the program reads.
constexpr int64_t MaxFileSize = 8 * 1024 * 1024;

} // namespace FirmwareFormat
