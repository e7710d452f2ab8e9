#pragma once
// The report file's text codec: the format's record sizes, a record's fields written into bytes
// (`Writer`), and the bytes taken apart into records (`ForEachRecord`) and fields read by their place
// (`Fields`). The writer (ReportFile_write.cpp) and the reader (ReportFile_read.cpp) share it.
#include "platform/Basic.h"
#include "platform/CodePage.h"
#include "platform/NumberChars.h"
#include "reports/ReportFile.h"
#include "reports/ReportShared.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace ReportFile {

constexpr int GlobFields = 15;
constexpr int ObjsFields = 37;
constexpr int InfoFields = 95;
constexpr int InfoItems = 31;
constexpr int GridRows = 120; // RptGridData rows 1..120, columns 1..50
constexpr int GridCols = 50;
constexpr int GraphPoints = 1001;
// No part takes a record of more fields than a grid holding every value.
constexpr int MaxFields = 2 + GridRows * GridCols;

// Rows and columns of a grid's values by its range, none for an empty or reversed range.
struct GridShape {
    int rows;
    int cols;
};
inline GridShape ShapeOf(const ReportShared::RptObject& r) {
    return {std::max(0, r.RowTo - r.RowFrom + 1), std::max(0, r.ColTo - r.ColFrom + 1)};
}

// A record's fields written as the format has them. The bytes go straight into one buffer, taken at the
// estimated size and doubled when short: each field asks for room for its longest form and writes in place.
class Writer {
public:
    explicit Writer(qsizetype reserve) : out_(std::max<qsizetype>(reserve, 64), Qt::Uninitialized) {}
    // The characters the code page has no byte for, each once, in the order met.
    QString lost;

    void text(const QString& t) {
        // Every character takes at most two bytes (an escaped one).
        char* const begin = room(2 * t.size() + 1);
        char* at = begin;
        for (const QChar ch : t) {
            bool ok = true;
            const uint8_t b = CodePage::FromChar(ch, &ok);
            if (!ok && !lost.contains(ch)) lost += ch;
            if (const char code = EscapeCode(b)) {
                *at++ = Escape;
                *at++ = code;
            } else {
                *at++ = static_cast<char>(b);
            }
        }
        close(at);
    }
    // Numbers go from their characters straight into the bytes: a report holds hundreds of
    // thousands, and their characters need no substitution.
    void number(qint64 v) {
        char* const p = room(NumberChars::Size + 1);
        close(std::to_chars(p, p + NumberChars::Size, v).ptr);
    }
    void decimal(float v) {
        if (!std::isfinite(v)) {
            text(ReportShared::InvariantText(v).trimmed());
            return;
        }
        // InvariantText without its leading blank.
        char digits[NumberChars::Size];
        const char* const end = NumberChars::General(digits, v, 7);
        char text[NumberChars::Size + 1] = {};
        const char* const last = NumberChars::FileForm(text, digits, end);
        const char* const first = text[0] == ' ' ? text + 1 : text;
        // A copy of fixed length is a few moves; the field ends where the text does.
        char* const p = room(NumberChars::Size + 1);
        std::memcpy(p, first, NumberChars::Size);
        close(p + (last - first));
    }
    void page(int p) {
        char* const at = room(NumberChars::Size + 2);
        at[0] = ' ';
        close(std::to_chars(at + 1, at + 1 + NumberChars::Size, p).ptr);
    }
    void endRecord() {
        *room(1) = RecordEnd;
        ++used_;
    }
    void raw(const char* bytes) {
        const auto n = static_cast<qsizetype>(std::strlen(bytes));
        std::memcpy(room(n), bytes, static_cast<size_t>(n));
        used_ += n;
    }
    // The bytes written.
    QByteArray bytes() && {
        out_.truncate(used_);
        return std::move(out_);
    }
    void tag(const char* name) {
        raw(name);
        endRecord();
    }

private:
    // Where n bytes more may be written.
    char* room(qsizetype n) {
        if (out_.size() - used_ < n) out_.resize(std::max(2 * out_.size(), used_ + n));
        return out_.data() + used_;
    }
    // Ends the field whose bytes end at end.
    void close(char* end) {
        *end++ = FieldEnd;
        used_ = end - out_.data();
    }
    QByteArray out_;
    qsizetype used_ = 0;
};

// The number at the start of a field, "." the decimal sign, blanks ignored; 0 when none.
double LeadingNumber(QByteArrayView text);

// One record as it is read: the bytes of its kept fields one after another, control bytes dropped,
// and where each field ends.
// A record without control bytes, whose fields hold no 251, is read where it stands in the file: its
// fields are then the bytes between its 250s.
struct Record {
    QByteArray part;
    std::string bytes;
    std::vector<qsizetype> ends;
    int number = 0; // counted from 1 in the file
    // Where the fields are (bytes, or the record in the file), and the bytes between a field's end and
    // the next field (0 in bytes, the 250 in the file).
    const char* data = nullptr;
    qsizetype gap = 0;
};

// The fields of one record, read by their place (1 the first) into the types of their fields.
// A field that is missing or does not fit marks the record bad.
class Fields {
public:
    explicit Fields(const Record& r) : r_(r) {}
    bool bad = false;

    QByteArrayView bytes(int pos) {
        if (pos < 1 || pos > size()) {
            bad = true;
            return {};
        }
        const qsizetype begin = pos == 1 ? 0 : r_.ends[static_cast<size_t>(pos - 2)] + r_.gap;
        return QByteArrayView(r_.data + begin, r_.ends[static_cast<size_t>(pos - 1)] - begin);
    }
    QString text(int pos) { return FieldText(bytes(pos)); }
    double whole(int pos, double lo, double hi) {
        const double v = Basic::RoundHalfEven(LeadingNumber(bytes(pos)));
        if (!std::isfinite(v) || v < lo || v > hi) {
            bad = true;
            return 0;
        }
        return v;
    }
    uint8_t u8(int pos) { return static_cast<uint8_t>(whole(pos, 0, 255)); }
    int16_t i16(int pos) { return static_cast<int16_t>(whole(pos, -32768, 32767)); }
    int32_t i32(int pos) { return static_cast<int32_t>(whole(pos, -2147483648.0, 2147483647.0)); }
    float f32(int pos) {
        const double v = LeadingNumber(bytes(pos));
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
            bad = true;
            return 0;
        }
        return static_cast<float>(v);
    }
    // A whole field that is an integer and nothing else.
    int16_t wholeI16(int pos) {
        const auto v = Basic::InvariantTextToNumber(text(pos).trimmed());
        const auto i = v ? Basic::CInt(*v) : std::nullopt;
        if (!i) bad = true;
        return i.value_or(0);
    }
    qsizetype size() const { return static_cast<qsizetype>(r_.ends.size()); }

private:
    const Record& r_;
};

// Whether a part's records are wanted, by the part's name ("GLOB", "OBJS", "INFO", ...), and what
// takes a wanted record as it ends (false refuses the file).
using WantsPart = std::function<bool(const QByteArray& part)>;
using TakeRecord = std::function<bool(const Record& rec)>;
// Takes the records apart as the format reads: 250 ends a field, 251 a record or a tag, control bytes
// vanish; each record of a part that `wants` goes to take as it ends (the fields of other parts are
// counted, not kept). Stops at the first data tag when only the layout is wanted. False, with the
// record that ended it, when take refused one, a record grew beyond what any part takes or the bytes
// end inside a record.
bool ForEachRecord(const QByteArray& bytes, bool layoutOnly, Record& rec, const WantsPart& wants,
                   const TakeRecord& take);

} // namespace ReportFile
