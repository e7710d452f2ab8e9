#pragma once
// The simulated instrument's data logger: measurement files described in the fixture, laid out in
// non-volatile memory as the instrument keeps them (a directory of 32-byte entries at the logger's
// start, each file a stream of 16-bit words behind it) and described in the identity block.
//
// Fixture keys (see SimFixture):
//
//   logger_begin = 0x040000         # address of the directory (default 0x040000)
//   file = RUN1                     # starts a file (name of 1 to 14 characters, no blanks)
//   file_time = 2026-12-01T10:30    # its date and time (default 2026-01-01T12:00)
//   file_labels = 1 2               # first row label and step between labels
//   file_end = open                 # the directory gives no end: the file runs to the last logged byte
//   file_end = closing              # the directory's end is the address of the closing word, not past it
//   line = 100 200 u3 300 scan:10,20 m0:2 m1:5 p3=7 lp=42 dec=2 at=2026-12-01T10:31
//
// A line is a data line; its items are readings (raw integers, negative ones too when the
// instrument's values are signed or take two words), u<n> unit n for the readings that follow,
// scan:<points> a scan, m0:<n> (0..12) and m1:<n> (0..15) markers of the two groups, p<n>=<arg>
// (n 0..13) parameter n, lp=<arg> the line parameter, dec=<n> the decimals tag, at=<date-time> a
// date and a time parameter. Lines before any "file" make the logger's one unnamed file (an
// instrument without a directory).
//
// The reserved words &HFFC0..&HFFFF start lines and carry the other items, and a file's stream ends
// at its first &HFFFF word. The instrument therefore never logs a one-word reading that would
// land on a reserved word (sign and magnitude: -32704 to -32767), a two-word reading whose low
// word would be &HFFFF, or a parameter argument of 65535: such items are refused.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct SimLoggerFile {
    QString name;
    QDateTime when{QDate(2026, 1, 1), QTime(12, 0)};
    uint8_t labelFirst = 1;
    uint8_t labelStep = 1;
    bool openEnd = false;
    bool endAtClosingWord = false; // the directory's end points at the closing word
    QStringList lines;
    // Where the fixture gave them, for messages: the "file" line and each data line (0: unknown).
    int nameLine = 0;
    std::vector<int> lineNumbers;
};

struct SimLoggerPlan {
    uint32_t begin = 0x040000; // above the banks the self-description uses
    bool unnamed = false;      // the lines form the one file of a logger without a directory
    std::vector<SimLoggerFile> files;

    // Takes one fixture line whose key is the logger's: nothing when the key is not the logger's,
    // else whether the value was good (why says what was wrong). lineNumber is the fixture line,
    // kept for the messages of a later build.
    std::optional<bool> parseKey(const QString& key, const QString& value, QString* why, int lineNumber = 0);
};

class SimLogger {
public:
    // What the identity block tells of the logger.
    struct Layout {
        uint32_t begin = 0; // address of the directory
        uint32_t last = 0;  // address after the last logged byte
        uint32_t size = 0;  // the logged data's end, counted from the directory's 64 KiB bank
        uint16_t table = 0; // length of the directory in bytes (0: no directory)
    };
    struct Block {
        uint32_t addr = 0;
        std::vector<uint8_t> bytes;
    };
    struct Built {
        Layout layout;
        std::vector<Block> memory;                  // the directory and each file's bytes
        std::vector<std::vector<int32_t>> readings; // per file: its readings in order (raw)
        std::vector<uint32_t> starts;               // per file: its start address
        QString error; // why nothing could be built, with the fixture line when known
    };

    // Lays the logger out for an instrument with the given capability bits.
    static Built build(const SimLoggerPlan& plan, uint16_t enables);
    // The words of one file, with its closing word; readings collects its readings. On a bad item,
    // nothing, and error names the item and the fixture line.
    static std::optional<std::vector<uint16_t>> encode(const SimLoggerFile& file, uint16_t enables,
                                                       std::vector<int32_t>* readings, QString* error);
    // Writes the logger's fields into an identity block (before its check word is made).
    static void putLayout(std::array<uint8_t, 64>& block, const Layout& layout);
    // Hands every block of the logger to the instrument's memory.
    static void install(const Built& built,
                        const std::function<void(uint32_t, const std::vector<uint8_t>&)>& setMemory);
};
