#pragma once
// The instrument's data logger: its directory (DeviceDir, read from the 32-byte entries of the
// logger's directory table) and the download of one logger file into a file slot.
//
// A logger file is a stream of 16-bit words, high byte first (a Bluetooth transfer hands over
// 32-bit words). Words below &HFFC0 are measured values; the reserved words above start lines and
// scans, select units, mark events and carry parameters with one argument word. The parameter
// &HFFFF closes the file.
//
// The decoding is kept apart from the reads: DecodeDlogWords works on a bounded word reader and
// gives a decoded file that StoreDlogFile puts into a slot in one go, so a failed or refused
// download never leaves a half-filled slot.
#include "core/LoggerDirectory.h"
#include "core/TextNumbers.h"
#include "data/FileSlot.h"
#include "data/GridShared.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace DevScript {

// The directory is kept in core (LoggerDirectory::Directory, read as LoggerDirectory::Get()), which
// the data model reads.
using LoggerDirectory::DirCount;

constexpr int DlogEntrySize = 32;       // bytes of one directory entry
constexpr int32_t NoStart = 0xFFFFFF;   // Start of a cleared directory entry
constexpr int32_t LongFileBytes = 5000; // above this the progress shows from the start
// A shorter file's download shows its progress once it has run this long (a slow instrument).
constexpr int32_t SlowDownloadMs = 1000;
// Texts of the download's progress and of how a download ended.
constexpr int TextBytesRead = Txt::BytesRead;
constexpr int TextDownloadStopped = Txt::DownloadStopped;
constexpr int TextLinkLost1 = Txt::DownloadLinkLost;
constexpr int TextLinkLost2 = Txt::DownloadConnectAgain;

// Reserved words of the logger stream.
constexpr int32_t WordRowStart = 0xFFC0;
constexpr int32_t WordScan = 0xFFC1;
constexpr int32_t WordScanEnd = 0xFFC2;
constexpr int32_t WordUnitSelect = 0xFFD0; // &HFFD0..&HFFDF: unit (word And 15)
constexpr int32_t WordMarker1 = 0xFFE0;    // &HFFE0..&HFFEF
constexpr int32_t WordParam = 0xFFF0;      // &HFFF0..&HFFFF, then one argument word

// One 32-byte entry of the instrument's directory table.
struct DlogEntry {
    QString Name;        // bytes 0..13, ended early by a 0 byte
    uint32_t Packed = 0; // bytes 15..18: date word, time word
    int32_t Start = 0;   // bytes 19..21
    int32_t End = 0;     // bytes 22..23: low 16 bits of the end address; &HFFFF runs to DlogLast
    uint8_t RowLabelFirst = 0;
    uint8_t RowLabelStep = 0;
};

// Decodes the entry that starts at offset of table; nothing when its fields do not lie wholly
// inside table.
std::optional<DlogEntry> DecodeDlogEntry(std::span<const uint8_t> table, int32_t offset);

// The date-time text of a directory entry or a file header: the user's short date, and the time
// unless it is midnight.
QString DateTimeText(const QDateTime& when);

// Empties DeviceDir (the file slots are not touched).
void ClearDlogTable();
// Fills DeviceDir from the bytes of the directory table, as the instrument's identity block
// describes the logger (DlogBegin, DlogLast, DlogSize); table is what was read, DlogTable bytes.
void FillDlogTable(std::span<const uint8_t> table);
// Reads the directory from the instrument into DeviceDir. A failed read leaves DeviceDir empty,
// tells the user and gives false.
bool ReadDlogTable();

// A bounded reader of a word stream: words outside it read as 0 and are never taken from memory.
class DlogWordReader {
public:
    // 16-bit words, high byte first; an odd last byte is not a word.
    static DlogWordReader FromBytes(std::span<const uint8_t> bytes);
    // 32-bit words of a Bluetooth transfer.
    static DlogWordReader FromWords(std::span<const int32_t> words);

    int32_t size() const { return count_; }
    bool has(int32_t i) const { return i >= 0 && i < count_; }
    int32_t at(int32_t i) const;

private:
    std::span<const uint8_t> bytes_;
    std::span<const int32_t> words_;
    int32_t count_ = 0;
};

// What decoding a word stream gives: the slot's records and side tables, ready to be stored.
struct DlogDecoded {
    std::vector<GridShared::CellRec> Cells; // count + 5 records: the stream, its end record, spares
    std::vector<int32_t> RowStart;          // index of each line's row start record, at most 257
    std::vector<int32_t> RowParam;          // line parameter of each line, NoRowParam when none
    std::vector<float> Scans;               // scan points, each run ended by ScanEnd
    int32_t Count = 0;                      // words decoded (with the closing parameter)
    int16_t LineCount = 0;
    int16_t MaxLineLen = 0;
    bool Closed = false;  // the stream ended with the closing parameter &HFFFF
    bool Dropped = false; // lines, scan points or items beyond the tables' capacity were left out
};

// Decodes a word stream with the units of Units and the capability bits of Enables; sets
// DlogDecimals and DlogMaxDecimals from the decimals tags it meets.
DlogDecoded DecodeDlogWords(const DlogWordReader& words);

// Puts a decoded file into a free slot, with its header taken from the directory entry.
void StoreDlogFile(const DlogDecoded& file, FileSlot& fs, const GridShared::FileInfoRec& entry);

// What a download decoded into its slot; false when the slot was not filled.
struct DlogDownload {
    bool Filled = false;
    int32_t Count = 0; // words decoded (with the closing parameter)
    int16_t LineCount = 0;
    int16_t MaxLineLen = 0;
    bool Closed = false;  // the stream ended with the closing parameter
    bool LeftOut = false; // part of the file lay beyond what was read or what the slot holds
    explicit operator bool() const { return Filled; }
};

// Downloads DeviceDir(fileIndex) into fs, a free slot the caller reserved: reads the file's words
// from the logger (or takes them from BlueWords over Bluetooth), decodes them and fills fs, and no
// other slot. A refused, empty or failed download leaves fs free, as does one whose slot was
// filled by another command while the link waited.
DlogDownload DownloadDlogFile(int16_t fileIndex, FileSlot& fs);

// Whether a listed file may be downloaded now: the link is idle, and an instrument is linked or the
// list came with a Bluetooth transfer (whose words are held). A list left by an instrument that was
// disconnected, lost or refused reaches no instrument.
bool ListedFilesReachable();

// Puts DeviceDir and DeviceFileCount back to their start-up values.
void ResetDlogTable();

} // namespace DevScript
