/*
 * Turns the fixture's logger plan into instrument memory and the identity block's layout fields.
 * parseKey collects files and their data lines as text. build encodes each file through encode,
 * PutItem and PutReading into 16-bit words, places the files one after another in non-volatile
 * memory without crossing a 64 KiB bank, and puts a 32-byte directory entry per named file ahead
 * of them. install writes the resulting blocks through the given setter, and putLayout stores
 * begin, last, size and table length in the identity block.
 */
#include "SimLogger.h"

#include <QRegularExpression>
#include <array>

namespace {

// Item words sit at or above &HFFC0, the line word, so PutReading and PutItem keep data words from
// reading as them.
constexpr uint16_t LineWord = 0xFFC0;
constexpr uint16_t ScanWord = 0xFFC1;
constexpr uint16_t ScanStopWord = 0xFFC2;
constexpr uint16_t UnitWord = 0xFFD0;
constexpr uint16_t MarkWord0 = 0xFFC3;
constexpr uint16_t MarkWord1 = 0xFFE0;
constexpr uint16_t ParamWord = 0xFFF0;
constexpr uint16_t TimeWord = 0xFFFC;
constexpr uint16_t DateWord = 0xFFFD;
constexpr uint16_t LineParamWord = 0xFFFE;
constexpr uint16_t CloseWord = 0xFFFF;
// A directory entry holds the name in bytes 0 to 13, the packed date at 15, the time at 17, the
// 3-byte start at 19, the end word at 22, and the label first and step at 24 and 25.
constexpr int EntryBytes = 32;
constexpr int MaxFiles = 101;
constexpr uint32_t Bank = 0x10000;

// Signed and 64-bit, so negative or oversized values convert and then meet the callers' range
// checks.
std::optional<int64_t> Integer(const QString& text) {
    bool ok = false;
    const qlonglong v = text.startsWith("0x", Qt::CaseInsensitive) ? text.mid(2).toLongLong(&ok, 16)
                                                                   : text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

// A text that is not ISO date and time gives an invalid value, which callers test with isValid.
QDateTime DateTime(const QString& text) {
    return QDateTime::fromString(text, Qt::ISODate);
}

// The instrument's packed date and time: day, month and year since 2000 in the date word, hour and
// minute in the time word.
uint16_t PackDate(const QDate& d) {
    // Day in bits 11 to 15, month in bits 7 to 10, and the year after 2000 in bits 0 to 6,
    // wrapping through the 0x7F mask.
    return static_cast<uint16_t>(d.day() << 11 | d.month() << 7 | ((d.year() - 2000) & 0x7F));
}
uint16_t PackTime(const QTime& t) {
    // Hour in the high byte, minute in the low: 14:30 gives 0x0E1E.
    return static_cast<uint16_t>(t.hour() << 8 | t.minute());
}

// At least four upper-case hex digits after &H, e.g. 65472 gives &HFFC0.
QString Hex(uint32_t word) {
    return "&H" + QString("%1").arg(word, 4, 16, QChar('0')).toUpper();
}

// A reading as the instrument writes it: two words (30-bit, negative ones counted down from
// &H3FFFFFFF), one word in sign and magnitude, or one plain word. Empty when written, else why not.
QString PutReading(std::vector<uint16_t>& words, int64_t raw, uint16_t enables) {
    const QString reading = QString("reading %1").arg(raw);
    // Bit 9 of the capability bits picks two-word readings, else bit 0 picks sign and magnitude,
    // else plain words; two words win when both bits are set.
    if (enables & 0x200) {
        const int64_t magnitude = raw < 0 ? -raw : raw;
        if (magnitude >= 0x20000000) return reading + " does not fit two words";
        // Negatives count down from &H3FFFFFFF: -1 gives &H3FFFFFFE, written as high word &H3FFF
        // and low word &HFFFE; positives stay below &H20000000 and negatives at or above it.
        const int64_t n = raw < 0 ? 0x3FFFFFFF - magnitude : raw;
        const auto low = static_cast<uint16_t>(n & 0xFFFF);
        if (low == CloseWord) return reading + " would end the file (its low word is &HFFFF)";
        words.push_back(static_cast<uint16_t>((n >> 16) & 0x3FFF));
        words.push_back(low);
        return {};
    }
    if (enables & 0x1) {
        if (raw < -0x7FFF || raw > 0x7FFF) return reading + " does not fit one signed word";
        // Bit 15 holds the sign: -5 gives &H8005; a negative magnitude from &H7FC0 up would land
        // on &HFFC0 or above and is refused.
        const auto word = static_cast<uint16_t>(raw < 0 ? 0x8000 | -raw : raw);
        if (word >= LineWord) return reading + " would be the reserved word " + Hex(word);
        words.push_back(word);
        return {};
    }
    if (raw < 0 || raw >= LineWord) return reading + " does not fit one word below &HFFC0";
    words.push_back(static_cast<uint16_t>(raw));
    return {};
}

// One item of a data line as its words. Empty when written, else why not.
QString PutItem(std::vector<uint16_t>& words, const QString& token, uint16_t enables,
                std::vector<int32_t>* readings) {
    // Group 1 is a reading, 2 a unit, 3 and 4 marks, 5 and 6 a parameter and its value, 7 a line
    // parameter, 8 dec, 9 a timestamp and 10 scan points; a token matches exactly one.
    static const QRegularExpression pattern(
        R"(^(?:(-?\d+)|u(\d+)|m0:(\d+)|m1:(\d+)|p(\d+)=(\d+)|lp=(\d+)|dec=(\d+)|at=(\S+)|scan:([\d,]+))$)");
    const QRegularExpressionMatch m = pattern.match(token);
    const QString bad = "bad logger item: " + token;
    if (!m.hasMatch()) return bad;
    const auto number = [&](int group) { return m.captured(group).toLongLong(); };
    // An argument word of &HFFFF would read as the end of the file.
    const auto argument = [&](int group) -> QString {
        if (number(group) > 0xFFFF) return bad;
        if (number(group) == CloseWord) return QString("argument 65535 of %1 would end the file").arg(token);
        return {};
    };
    if (m.capturedLength(1) > 0) {
        if (const QString why = PutReading(words, number(1), enables); !why.isEmpty()) return why;
        if (readings) readings->push_back(static_cast<int32_t>(number(1)));
    } else if (m.capturedLength(2) > 0) {
        // Units u0 to u15 become &HFFD0 to &HFFDF.
        if (number(2) > 15) return bad;
        words.push_back(static_cast<uint16_t>(UnitWord + number(2)));
    } else if (m.capturedLength(3) > 0) {
        // m0:0 to 12 lands on &HFFC3 to &HFFCF, just above the scan words, and m1:0 to 15 on
        // &HFFE0 to &HFFEF.
        if (number(3) > 12) return bad;
        words.push_back(static_cast<uint16_t>(MarkWord0 + number(3)));
    } else if (m.capturedLength(4) > 0) {
        if (number(4) > 15) return bad;
        words.push_back(static_cast<uint16_t>(MarkWord1 + number(4)));
    } else if (m.capturedLength(5) > 0) {
        if (number(5) > 13) return bad;
        if (const QString why = argument(6); !why.isEmpty()) return why;
        words.push_back(static_cast<uint16_t>(ParamWord + number(5)));
        words.push_back(static_cast<uint16_t>(number(6)));
    } else if (m.capturedLength(7) > 0) {
        if (const QString why = argument(7); !why.isEmpty()) return why;
        words.push_back(LineParamWord);
        words.push_back(static_cast<uint16_t>(number(7)));
    } else if (m.capturedLength(8) > 0) {
        // dec= writes the parameter word &HFFF0 followed by a value of at most 15.
        if (number(8) > 15) return bad;
        words.push_back(ParamWord);
        words.push_back(static_cast<uint16_t>(number(8)));
    } else if (m.capturedLength(9) > 0) {
        const QDateTime when = DateTime(m.captured(9));
        if (!when.isValid()) return bad;
        // A timestamp is four words, the date word, the packed date, the time word and the packed
        // time; seconds are dropped.
        words.insert(words.end(), {DateWord, PackDate(when.date()), TimeWord, PackTime(when.time())});
    } else {
        words.push_back(ScanWord);
        // The points go between &HFFC1 and &HFFC2; empty entries between commas are skipped, so a
        // token of only commas gives just the two markers.
        for (const QString& point : m.captured(10).split(',', Qt::SkipEmptyParts)) {
            const qlonglong p = point.toLongLong();
            // 0 would end the scan; the reserved words would read as other items.
            if (p <= 0 || p >= LineWord) return bad;
            words.push_back(static_cast<uint16_t>(p));
        }
        words.push_back(ScanStopWord);
    }
    return {};
}

// A message about a fixture line: "line N: why" when the line is known.
QString AtLine(int lineNumber, const QString& why) {
    return lineNumber > 0 ? QString("line %1: %2").arg(lineNumber).arg(why) : why;
}

// n bytes of value, high byte first.
template <typename Bytes> void Put(Bytes& bytes, int at, uint32_t value, int n) {
    // Put(bytes, 19, 0x012345, 3) stores 0x01, 0x23 and 0x45 in bytes 19 to 21.
    for (int k = 0; k < n; ++k) bytes[at + k] = static_cast<uint8_t>(value >> (8 * (n - 1 - k)));
}

std::vector<uint8_t> WordBytes(const std::vector<uint16_t>& words) {
    std::vector<uint8_t> bytes;
    bytes.reserve(words.size() * 2);
    for (uint16_t w : words) {
        bytes.push_back(static_cast<uint8_t>(w >> 8));
        bytes.push_back(static_cast<uint8_t>(w));
    }
    return bytes;
}

} // namespace

// Gives nothing for keys the logger does not own, so the fixture parser can try its own; true when
// the key was taken, false with the reason in why.
std::optional<bool> SimLoggerPlan::parseKey(const QString& key, const QString& value, QString* why,
                                            int lineNumber) {
    const auto fail = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    if (key == "logger_begin") {
        const auto v = Integer(value);
        if (!v || *v < 0 || *v > 0xFF0000) return fail("bad address");
        begin = static_cast<uint32_t>(*v);
        return true;
    }
    if (key == "file") {
        // Lines before any file key make one unnamed file with no directory, and that mode cannot
        // be mixed with named files.
        if (unnamed) return fail("a file after lines without a file");
        if (value.isEmpty() || value.size() > 14) return fail("a name of 1 to 14 characters");
        // The Bluetooth transfer sends the name as one blank-separated token.
        static const QRegularExpression blank(R"(\s)");
        if (value.contains(blank)) return fail("a file name has no blanks");
        if (files.size() >= MaxFiles) return fail("too many files");
        files.push_back(SimLoggerFile{});
        files.back().name = value;
        files.back().nameLine = lineNumber;
        return true;
    }
    if (key == "line") {
        if (files.empty()) {
            unnamed = true;
            files.push_back(SimLoggerFile{});
        }
        files.back().lines.push_back(value);
        files.back().lineNumbers.push_back(lineNumber);
        return true;
    }
    // The remaining file_ keys change the newest named file, so they must follow its file line.
    if (!key.startsWith("file_")) return std::nullopt;
    if (files.empty() || unnamed) return fail("no file yet");
    SimLoggerFile& file = files.back();
    if (key == "file_time") {
        file.when = DateTime(value);
        if (!file.when.isValid()) return fail("expected yyyy-mm-ddThh:mm");
        return true;
    }
    if (key == "file_labels") {
        const QStringList parts = value.split(' ', Qt::SkipEmptyParts);
        const auto first = parts.size() == 2 ? Integer(parts[0]) : std::nullopt;
        const auto step = parts.size() == 2 ? Integer(parts[1]) : std::nullopt;
        if (!first || !step || *first < 0 || *first > 255 || *step < 0 || *step > 255)
            return fail("expected two numbers 0..255");
        file.labelFirst = static_cast<uint8_t>(*first);
        file.labelStep = static_cast<uint8_t>(*step);
        return true;
    }
    if (key == "file_end") {
        if (value != "open" && value != "closing") return fail("expected open or closing");
        file.openEnd = value == "open";
        // Both flags are set from the value, so a later file_end overrides an earlier one.
        file.endAtClosingWord = value == "closing";
        return true;
    }
    return std::nullopt;
}

std::optional<std::vector<uint16_t>> SimLogger::encode(const SimLoggerFile& file, uint16_t enables,
                                                       std::vector<int32_t>* readings, QString* error) {
    std::vector<uint16_t> words;
    // Each text line opens with &HFFC0 and then its blank-separated items; one &HFFFF closes the
    // file after the last line, so a file without lines is just &HFFFF.
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        const QString& line = file.lines[i];
        words.push_back(LineWord);
        for (const QString& token : line.split(' ', Qt::SkipEmptyParts)) {
            if (const QString why = PutItem(words, token, enables, readings); !why.isEmpty()) {
                // Maps the failing line back to its fixture line number for the message, or to 0
                // when none was recorded.
                const int at = i < static_cast<qsizetype>(file.lineNumbers.size())
                                   ? file.lineNumbers[static_cast<size_t>(i)]
                                   : 0;
                if (error) *error = AtLine(at, QString("%1: line = %2").arg(why, line));
                return std::nullopt;
            }
        }
    }
    words.push_back(CloseWord);
    return words;
}

SimLogger::Built SimLogger::build(const SimLoggerPlan& plan, uint16_t enables) {
    Built built;
    built.layout.begin = plan.begin;
    // The layout's size counts from the start of begin's bank; e.g. begin &H012345 and last
    // &H013000 give size &H3000.
    const uint32_t bankBase = plan.begin & 0xFF0000;
    const auto fail = [&](const QString& why) {
        Built failed;
        failed.error = why;
        return failed;
    };
    // Without files nothing is installed, and the layout ends where it begins.
    if (plan.files.empty()) {
        built.layout.last = plan.begin;
        return built;
    }
    // Named files get a directory of 32 bytes each at begin, with the first file right after it;
    // an unnamed file has none and starts at begin.
    const int table = plan.unnamed ? 0 : static_cast<int>(plan.files.size()) * EntryBytes;
    built.layout.table = static_cast<uint16_t>(table);
    std::vector<uint8_t> directory(static_cast<size_t>(table), 0);
    uint32_t next = plan.begin + static_cast<uint32_t>(table);
    for (size_t i = 0; i < plan.files.size(); ++i) {
        const SimLoggerFile& file = plan.files[i];
        std::vector<int32_t> readings;
        QString error;
        const auto words = encode(file, enables, &readings, &error);
        if (!words) return fail(error);
        const std::vector<uint8_t> bytes = WordBytes(*words);
        // A file of 65535 bytes or more fits no bank while keeping its end off &HFFFF.
        if (bytes.size() >= Bank - 1)
            return fail(AtLine(file.nameLine, QString("file %1 does not fit a 64 KiB bank").arg(file.name)));
        // A file stays inside one bank, and its end never reads as the open end &HFFFF.
        if ((next % Bank) + bytes.size() >= Bank - 1) next = (next / Bank + 1) * Bank;
        const uint32_t end = next + static_cast<uint32_t>(bytes.size());
        if (end > 0xFFFFF0)
            return fail(AtLine(file.nameLine, QString("file %1 runs past the end of memory").arg(file.name)));
        built.memory.push_back(Block{next, bytes});
        built.readings.push_back(readings);
        built.starts.push_back(next);
        if (!plan.unnamed) {
            const int at = static_cast<int>(i) * EntryBytes;
            const QByteArray name = file.name.toLatin1();
            for (int k = 0; k < name.size() && k < 14; ++k) directory[at + k] = static_cast<uint8_t>(name[k]);
            Put(directory, at + 15, PackDate(file.when.date()), 2);
            Put(directory, at + 17, PackTime(file.when.time()), 2);
            Put(directory, at + 19, next, 3);
            // The closing word is the file's last word, two bytes before its end.
            const uint32_t given = file.endAtClosingWord ? end - 2 : end;
            Put(directory, at + 22, file.openEnd ? 0xFFFF : (given & 0xFFFF), 2);
            directory[at + 24] = file.labelFirst;
            directory[at + 25] = file.labelStep;
        }
        next = end;
    }
    built.layout.last = next;
    built.layout.size = next - bankBase;
    // The directory block goes at begin, ahead of the file blocks in the list.
    if (!plan.unnamed) built.memory.insert(built.memory.begin(), Block{plan.begin, directory});
    return built;
}

void SimLogger::putLayout(std::array<uint8_t, 64>& block, const Layout& layout) {
    // Identity bytes 17 to 19 hold begin, 21 to 23 last and 25 to 27 size, 3 bytes each high
    // first, and bytes 28 and 29 the table length.
    Put(block, 17, layout.begin, 3);
    Put(block, 21, layout.last, 3);
    Put(block, 25, layout.size, 3);
    Put(block, 28, layout.table, 2);
}

void SimLogger::install(const Built& built,
                        const std::function<void(uint32_t, const std::vector<uint8_t>&)>& setMemory) {
    // Blocks go to setMemory in list order: the directory first for named files, then the files by
    // address.
    for (const Block& block : built.memory) setMemory(block.addr, block.bytes);
}
