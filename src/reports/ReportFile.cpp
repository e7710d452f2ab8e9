#include "reports/ReportFile.h"

#include "core/BoundedRead.h"
#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "graphs/GraphCopyCodes.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/NumberChars.h"
#include "platform/Pictures.h"
#include "reports/Report.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QSet>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ReportShared;

namespace ReportFile {

namespace {

constexpr int GlobFields = 15;
constexpr int ObjsFields = 37;
constexpr int InfoFields = 95;
constexpr int InfoItems = 31;
constexpr int GridRows = 120; // RptGridData rows 1..120, columns 1..50
constexpr int GridCols = 50;
constexpr int GraphPoints = 1001;
// No part takes a record of more fields than a grid holding every value.
constexpr int MaxFields = 2 + GridRows * GridCols;

// The largest file the format holds, texts aside: every object of 50 full pages, with every value
// of its grids, graphs and blocks, each number in its longest form ("-1.234567E-38" and its end).
constexpr qint64 NumberBytes = 14;
constexpr qint64 ObjectsPerPage = 10 + 5 + 5 + 5 + 4 + 4 + 5 + 20;
constexpr qint64 LargestNumbers =
    MaxPage * (ObjectsPerPage * ObjsFields * NumberBytes + 20 * (2 + InfoFields) * NumberBytes +
               4 * (2 + qint64(GridRows) * GridCols) * NumberBytes + 4 * (2 + 2 * GraphPoints) * NumberBytes);
static_assert(MaxFileBytes >= LargestNumbers + 4 * 1024 * 1024, "room for the texts of a full report");

// ---- writing ----

// The bytes go straight into one buffer, taken at the estimated size and doubled when short: each
// field asks for room for its longest form and writes in place.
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
            text(InvariantText(v).trimmed());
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

void WriteObject(Writer& w, int page, int slot, const RptObject& r) {
    w.page(page);
    w.number(slot);
    w.number(r.Kind);
    w.text(r.Caption);
    w.text(r.SourceName);
    w.text(r.SourceDate);
    w.text(r.UserText);
    w.text(r.Name);
    w.number(r.Group);
    // A picture number of our own in place of the system's handle: only whether there is one
    // matters, and the reader skips it.
    if (r.Kind == KindImage)
        w.page(r.Picture.isNull() ? 0 : slot);
    else
        w.number(0);
    w.number(r.SrcTab);
    w.number(r.RowFrom);
    w.number(r.RowTo);
    w.number(r.ColFrom);
    w.number(r.ColTo);
    w.number(r.Mode);
    w.number(r.Items);
    w.number(r.Left);
    w.number(r.Top);
    w.number(r.Width);
    w.number(r.Height);
    w.number(r.GrabX);
    w.number(r.GrabY);
    w.number(r.DragMode);
    w.text(r.FontName);
    w.number(r.FontSize);
    w.number(r.ForeColor);
    w.number(r.BackColor);
    w.number(r.BarValue);
    w.number(r.Reserved);
    w.number(r.BarSetting);
    w.decimal(r.AreaValue);
    w.number(r.BottomAxisA);
    w.number(r.BottomAxisB);
    w.number(r.PointLast);
    w.number(r.Flags);
    w.number(r.GraphFlags);
    w.endRecord();
}

// Rows and columns of a grid's values by its range, none for an empty or reversed range.
struct GridShape {
    int rows;
    int cols;
};
GridShape ShapeOf(const RptObject& r) {
    return {std::max(0, r.RowTo - r.RowFrom + 1), std::max(0, r.ColTo - r.ColFrom + 1)};
}

void WriteData(Writer& w, Report& rpt, int kind) {
    w.tag(kind == KindInfo ? "INFO" : kind == KindGrid ? "GRID" : "GRPH");
    for (int p = 1; p <= MaxPage; ++p)
        for (int i = 0; i <= LastIndex(static_cast<int16_t>(kind)); ++i) {
            const RptObject& r = rpt.RptObjs[p][kind + i];
            if (!r.Used || r.Kind != kind) continue;
            w.page(p);
            w.number(i);
            if (kind == KindInfo) {
                for (const InfoArray* a : {&rpt.RptInfoVals, &rpt.RptInfoStats, &rpt.RptInfoAlarms})
                    for (float v : (*a)[p][i]) w.decimal(v);
            } else if (kind == KindGrid) {
                // A range larger than the values held writes what is held; the reader refuses it.
                const GridShape s = ShapeOf(r);
                for (int row = 1; row <= std::min(s.rows, GridRows); ++row)
                    for (int col = 1; col <= std::min(s.cols, GridCols); ++col)
                        w.decimal(rpt.RptGridData[p][i][row][col]);
            } else {
                for (int k = 0; k <= std::min<int>(r.PointLast, GraphPoints - 1); ++k) {
                    w.decimal(rpt.RptGraphData[p][i][0][k]);
                    w.decimal(rpt.RptGraphData[p][i][1][k]);
                }
            }
            w.endRecord();
        }
    w.raw("\r\n");
}

// ---- reading ----

// The number at the start of text that holds no blanks, in full: any length, any exponent.
double LongNumberAt(const char* s, size_t size) {
    size_t n = 0;
    const auto digits = [&] {
        const size_t start = n;
        while (n < size && s[n] >= '0' && s[n] <= '9') ++n;
        return n - start;
    };
    if (n < size && (s[n] == '-' || s[n] == '+')) ++n;
    size_t mantissa = digits();
    if (n < size && s[n] == '.') {
        ++n;
        mantissa += digits();
    }
    if (mantissa == 0) return 0;
    const size_t end = n;
    size_t exponent = size;
    if (n < size && (s[n] == 'E' || s[n] == 'e' || s[n] == 'D' || s[n] == 'd')) {
        exponent = n++;
        if (n < size && (s[n] == '-' || s[n] == '+')) ++n;
        if (digits() == 0) n = end;
    }
    // The conversion reads "E" exponents only.
    char shortText[64];
    std::string longText;
    const char* text = s;
    if (exponent < n && (s[exponent] == 'D' || s[exponent] == 'd')) {
        char* copy = shortText;
        if (n > sizeof shortText) {
            longText.assign(s, n);
            copy = longText.data();
        } else {
            std::copy(s, s + n, shortText);
        }
        copy[exponent] = 'E';
        text = copy;
    }
    const char* first = text + (text[0] == '+' ? 1 : 0);
    double v = 0;
    const auto [stop, error] = std::from_chars(first, text + n, v);
    // A number beyond the double's range reads as Qt's conversion has it (infinity or 0).
    if (error != std::errc() || stop != text + n) return QString::fromLatin1(text, n).toDouble();
    return v;
}

// The number at the start of text; 0 when none. The numbers of a file are short: their digits make a
// whole number that a double holds exactly and a power of ten that it holds too, and then one
// multiplication or division, rounded once, gives the nearest double, as the full conversion does.
// Nothing for other numbers; nor, when blanks are to be taken out, when a blank or tab is the byte
// that ended the number (taken out, the bytes after it might go on it; any blank before it would
// have ended it sooner).
std::optional<double> ShortNumberAt(const char* s, size_t size, bool blanksOut) {
    const auto blankAt = [&](size_t at) { return blanksOut && at < size && (s[at] == ' ' || s[at] == '\t'); };
    size_t n = 0;
    const bool negative = n < size && s[n] == '-';
    if (n < size && (s[n] == '-' || s[n] == '+')) ++n;
    uint64_t mantissa = 0;
    int count = 0;
    int scale = 0;
    for (; n < size && s[n] >= '0' && s[n] <= '9'; ++n, ++count)
        mantissa = mantissa * 10 + uint64_t(s[n] - '0');
    if (n < size && s[n] == '.')
        for (++n; n < size && s[n] >= '0' && s[n] <= '9'; ++n, ++count, --scale)
            mantissa = mantissa * 10 + uint64_t(s[n] - '0');
    if (count == 0) return blankAt(n) ? std::nullopt : std::optional<double>(0);
    if (count > 19) return std::nullopt;
    size_t stop = n;
    if (n < size && (s[n] == 'E' || s[n] == 'e' || s[n] == 'D' || s[n] == 'd')) {
        size_t e = n + 1;
        const bool below = e < size && s[e] == '-';
        if (e < size && (s[e] == '-' || s[e] == '+')) ++e;
        int exponent = 0;
        int figures = 0;
        for (; e < size && s[e] >= '0' && s[e] <= '9'; ++e, ++figures) {
            if (figures == 4) return std::nullopt;
            exponent = exponent * 10 + (s[e] - '0');
        }
        // An exponent without digits is no part of the number.
        if (figures > 0) scale += below ? -exponent : exponent;
        stop = e;
    }
    if (blankAt(stop) || mantissa > (uint64_t(1) << 53) || std::abs(scale) > NumberChars::ExactPow10Max)
        return std::nullopt;
    const double v = NumberChars::ScaledByPow10(static_cast<double>(mantissa), scale);
    return negative ? -v : v;
}

// The number at the start of text that holds no blanks; 0 when none.
double NumberAt(const char* s, size_t size) {
    const std::optional<double> v = ShortNumberAt(s, size, false);
    return v ? *v : LongNumberAt(s, size);
}

// The number at the start of a field, "." the decimal sign, blanks ignored; 0 when none.
double LeadingNumber(QByteArrayView text) {
    if (const std::optional<double> v = ShortNumberAt(text.data(), static_cast<size_t>(text.size()), true))
        return *v;
    const bool blanks = std::any_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
    if (!blanks) return NumberAt(text.data(), static_cast<size_t>(text.size()));
    thread_local std::string s;
    s.clear();
    for (const char c : text)
        if (c != ' ' && c != '\t') s += c;
    return NumberAt(s.data(), s.size());
}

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

// Whether a byte is part of a field's text: not a separator, not a control byte.
bool IsTextByte(char c) {
    const auto b = static_cast<uint8_t>(c);
    return b >= 32 && b != 250 && b != 251;
}

// Eight bytes looked at at once (on a little-endian machine, byte k in bits 8k..8k+7): each test
// sets the high bit of the places of the bytes it finds. The lowest place set is exact; places above
// a found byte may be set too (a borrow runs on), except where no byte below was found.
constexpr uint64_t Ones = 0x0101010101010101u;
constexpr uint64_t Highs = 0x8080808080808080u;
uint64_t Eight(const char* p) {
    uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}
// The bytes below 32.
uint64_t ControlBytes(uint64_t w) {
    return (w - Ones * 32) & ~w & Highs;
}
// The bytes equal to b.
uint64_t BytesEqual(uint64_t w, uint8_t b) {
    const uint64_t x = w ^ (Ones * b);
    return (x - Ones) & ~x & Highs;
}

// The first byte from p on that is no text byte, or end. Fields are short and most of them have no
// control byte, so eight bytes are looked at at once: a byte below 32, or one that is 250 or 251
// (both 251 with the lowest bit set).
const char* TextRunEnd(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; end - p >= 8; p += 8) {
            const uint64_t w = Eight(p);
            if (const uint64_t hit = ControlBytes(w) | BytesEqual(w | Ones, 251))
                return p + std::countr_zero(hit) / 8;
        }
    }
    while (p < end && IsTextByte(*p)) ++p;
    return p;
}

bool IsPartTag(QByteArrayView text) {
    return text.size() == 4 && (text == "GLOB" || text == "OBJS" || text == "IMAG" || text == "INFO" ||
                                text == "GRID" || text == "GRPH");
}

// Capitals as the format has them: the ASCII letters.
void ToCapitals(char* from, char* to) {
    for (char* p = from; p < to; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
}

// Takes the records apart as the format reads: 250 ends a field, 251 a record or a tag, control bytes
// vanish; each record of a part that `wants` goes to take as it ends (the fields of other parts are
// counted, not kept). Stops at the first data tag when only the layout is wanted. False, with the
// record that ended it, when take refused one, a record grew beyond what any part takes or the bytes
// end inside a record.
template <class Wants, class Take>
bool ForEachRecord(const QByteArray& bytes, bool layoutOnly, Record& rec, Wants wants, Take take) {
    rec = Record{"GLOB", {}, {}, 1};
    bool wanted = wants(rec.part);
    qsizetype fields = 0;
    // The field being read: kept, it begins at start in rec.bytes and is in capitals up to upper
    // (each byte is turned once, not at every 251); passed over, only its length and first bytes
    // are kept, for a tag may stand there.
    qsizetype start = 0;
    qsizetype upper = 0;
    qsizetype skipped = 0;
    char head[4] = {};
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    while (p < end) {
        // A kept record from its start: read where it stands when it is plain, else the general way.
        if (wanted && fields == 0 && rec.bytes.empty()) {
            rec.ends.clear();
            const char* q = p;
            bool plain = false;
            while (q < end) {
                const char* const field = q;
                q = TextRunEnd(q, end);
                if (q < end && static_cast<uint8_t>(*q) == 250 && rec.ends.size() < size_t(MaxFields)) {
                    rec.ends.push_back(q++ - p);
                    continue;
                }
                plain = q < end && static_cast<uint8_t>(*q) == 251 && q == field;
                break;
            }
            if (plain) {
                rec.data = p;
                rec.gap = 1;
                if (!take(rec)) return false;
                rec.ends.clear();
                ++rec.number;
                p = q + 1;
                continue;
            }
            rec.ends.clear();
        }
        // Passed over: eight bytes without a 251 or a control byte only count their 250s and keep
        // what follows the last one. (Without a 251 every 250 found is a real one: a false one
        // needs a 251 above a 250.)
        if (!wanted) {
            for (; std::endian::native == std::endian::little && end - p >= 8; p += 8) {
                const uint64_t w = Eight(p);
                if (ControlBytes(w) | BytesEqual(w, 251)) break;
                if (const uint64_t ends = BytesEqual(w, 250)) {
                    const int count = std::popcount(ends);
                    if (fields + count > MaxFields) return false;
                    fields += count;
                    const int after = std::countl_zero(ends) / 8; // bytes after the last 250
                    skipped = after;
                    std::memcpy(head, p + 8 - after, static_cast<size_t>(std::min(after, 4)));
                } else {
                    if (skipped < 4) std::memcpy(head + skipped, p, static_cast<size_t>(4 - skipped));
                    skipped += 8;
                }
            }
            if (p == end) break;
        }
        const char* run = p;
        p = TextRunEnd(p, end);
        if (p > run) {
            if (wanted) {
                rec.bytes.append(run, p - run);
            } else {
                // Its length counts every text byte, control bytes between them aside, as a kept
                // field's does.
                if (skipped < 4)
                    std::memcpy(head + skipped, run,
                                static_cast<size_t>(std::min<qsizetype>(p - run, 4 - skipped)));
                skipped += p - run;
            }
        }
        if (p == end) break;
        const auto b = static_cast<uint8_t>(*p++);
        if (b == 250) {
            if (fields >= MaxFields) return false;
            ++fields;
            if (wanted) rec.ends.push_back(static_cast<qsizetype>(rec.bytes.size()));
            start = upper = static_cast<qsizetype>(rec.bytes.size());
            skipped = 0;
        } else if (b == 251) {
            QByteArrayView acc;
            if (wanted) {
                ToCapitals(rec.bytes.data() + upper, rec.bytes.data() + rec.bytes.size());
                upper = static_cast<qsizetype>(rec.bytes.size());
                acc = QByteArrayView(rec.bytes.data() + start, upper - start);
            } else {
                ToCapitals(head, head + std::min<qsizetype>(skipped, 4));
                acc = QByteArrayView(head, std::min<qsizetype>(skipped, 4));
            }
            const qsizetype accSize = wanted ? acc.size() : skipped;
            if (accSize == 0) {
                rec.data = rec.bytes.data();
                rec.gap = 0;
                if (wanted && !take(rec)) return false;
                rec.bytes.clear();
                rec.ends.clear();
                start = upper = 0;
                fields = 0;
                ++rec.number;
            } else if (accSize == 4 && IsPartTag(acc)) {
                rec.part = acc.toByteArray();
                if (wanted) rec.bytes.resize(static_cast<size_t>(start));
                wanted = wants(rec.part);
                start = upper = static_cast<qsizetype>(rec.bytes.size());
                skipped = 0;
                if (layoutOnly && (rec.part == "INFO" || rec.part == "GRID" || rec.part == "GRPH")) break;
            }
            // Any other text stays, in capitals, and the next bytes add to it.
        }
    }
    // A record begun and never ended: the file was cut.
    return fields == 0;
}

struct Glob {
    int16_t format, width, height, grid;
    float top, bottom, left, right;
    bool flag;
};
struct InfoRecord {
    int page, index;
    std::array<float, 3 * InfoItems> values;
};
struct DataRecord {
    int page, index;
    std::vector<float> values;
};

// The report a file gives, taken apart aside; it replaces the report in memory only when whole. A
// later record of the same object takes the place of an earlier one.
struct Parsed {
    // Whether the values are kept (for a read), or only checked (whether a read would take them).
    bool keep = true;
    std::unique_ptr<std::array<Page, MaxPage + 1>> objs = std::make_unique<std::array<Page, MaxPage + 1>>();
    std::optional<Glob> glob;
    std::map<int, InfoRecord> infos;
    std::map<int, DataRecord> grids, graphs;
    int16_t pageCount = 1;
};
int Key(int page, int index) {
    return page * 100 + index;
}

bool TakeGlob(Fields& f, Parsed& out) {
    Glob g{};
    g.format = f.i16(1);
    g.width = f.i16(2);
    g.height = f.i16(3);
    g.top = f.f32(4);
    g.bottom = f.f32(5);
    g.left = f.f32(6);
    g.right = f.f32(7);
    g.grid = f.i16(8);
    g.flag = LeadingNumber(f.bytes(10)) == 1;
    f.text(GlobFields);
    // A snap step or margins beyond what the page set-up offers are kept as they are: the editor
    // draws and snaps with them, and a save writes them back.
    if (f.bad || !PageFormatOf(g.format)) return false;
    out.glob = g;
    return true;
}

bool TakeObject(Fields& f, Parsed& out) {
    const int16_t page = f.i16(1);
    const int16_t slot = f.i16(2);
    const int16_t kind = f.wholeI16(3);
    f.text(ObjsFields);
    if (f.bad || page < 1 || page > MaxPage || !IsKind(kind) || slot < kind || slot > kind + LastIndex(kind))
        return false;
    RptObject r = (*out.objs)[page][slot];
    r.Used = true;
    r.Kind = kind;
    r.Caption = f.text(4);
    r.SourceName = f.text(5);
    r.SourceDate = f.text(6);
    r.UserText = f.text(7);
    r.Name = f.text(8);
    r.Group = f.u8(9);
    r.SrcTab = f.u8(11);
    r.RowFrom = f.i16(12);
    r.RowTo = f.i16(13);
    r.ColFrom = f.i16(14);
    r.ColTo = f.i16(15);
    r.Mode = f.u8(16);
    r.Items = f.u8(17);
    r.Left = f.i16(18);
    r.Top = f.i16(19);
    r.Width = f.i16(20);
    r.Height = f.i16(21);
    r.GrabX = f.i16(22);
    r.GrabY = f.i16(23);
    r.DragMode = f.u8(24);
    r.FontName = f.text(25);
    r.FontSize = f.i16(26);
    r.ForeColor = f.i32(27);
    r.BackColor = f.i32(28);
    r.BarValue = f.i32(29);
    r.Reserved = f.i16(30);
    r.BarSetting = f.i16(31);
    r.AreaValue = f.f32(32);
    r.BottomAxisA = f.i16(33);
    r.BottomAxisB = f.i16(34);
    r.PointLast = f.i16(35);
    r.Flags = f.i32(36);
    r.GraphFlags = f.i32(37);
    if (f.bad) return false;
    // A grid shows no more cells than its values hold: the writer could not write them back.
    if (kind == KindGrid && (ShapeOf(r).rows > GridRows || ShapeOf(r).cols > GridCols)) return false;
    // Nor a graph more points than its values hold.
    if (kind == KindGraph && r.PointLast >= GraphPoints) return false;
    (*out.objs)[page][slot] = std::move(r);
    out.pageCount = std::max(out.pageCount, page);
    return true;
}

// A data record's page and index, when its object was read.
const RptObject* DataObject(Fields& f, const Parsed& in, int kind, int* page, int* index) {
    *page = f.i16(1);
    *index = f.i16(2);
    if (f.bad || *page < 1 || *page > MaxPage || *index < 0 || *index > LastIndex(static_cast<int16_t>(kind)))
        return nullptr;
    const RptObject& r = (*in.objs)[*page][kind + *index];
    return r.Used && r.Kind == kind ? &r : nullptr;
}

bool TakeData(const Record& rec, Fields& f, Parsed& out) {
    int page = 0;
    int index = 0;
    if (rec.part == "INFO") {
        if (!DataObject(f, out, KindInfo, &page, &index)) return false;
        InfoRecord info{page, index, {}};
        for (int k = 0; k < 3 * InfoItems; ++k) info.values[k] = f.f32(3 + k);
        if (f.bad) return false;
        if (!out.keep) return true;
        out.infos[Key(page, index)] = info;
        return true;
    }
    const bool grid = rec.part == "GRID";
    const RptObject* r = DataObject(f, out, grid ? KindGrid : KindGraph, &page, &index);
    if (!r) return false;
    qsizetype count = 0;
    if (grid) {
        const GridShape s = ShapeOf(*r);
        if (s.rows > GridRows || s.cols > GridCols) return false;
        count = qsizetype(s.rows) * s.cols;
    } else {
        if (r->PointLast >= GraphPoints) return false;
        count = 2 * qsizetype(std::max(0, r->PointLast + 1));
    }
    if (f.size() < 2 + count) return false;
    if (!out.keep) {
        for (qsizetype k = 0; k < count; ++k) f.f32(3 + static_cast<int>(k));
        return !f.bad;
    }
    DataRecord data{page, index, std::vector<float>(count)};
    for (qsizetype k = 0; k < count; ++k) data.values[k] = f.f32(3 + static_cast<int>(k));
    if (f.bad) return false;
    (grid ? out.grids : out.graphs)[Key(page, index)] = std::move(data);
    return true;
}

// The pictures of a read, each file decoded once, all of them within one picture's memory bound.
struct PictureLoad {
    QString folder;
    QHash<QString, QImage> decoded; // by path; a null image: not loadable
    qint64 left = Pictures::AllocationLimitBytes;
    QHash<QString, QString> read; // name -> path of the pictures read
    QStringList tooLarge;
    QImage builtIn;
};

// The built-in picture, drawn once for a read.
QImage BuiltInPicture(PictureLoad& load) {
    if (load.builtIn.isNull()) load.builtIn = ImageLists::ReportPicture();
    return load.builtIn;
}

QImage PictureOf(const QString& caption, PictureLoad& load) {
    if (caption != QLatin1String("!") && IsBareName(caption)) {
        const QString path = QDir(load.folder).filePath(caption);
        auto found = load.decoded.constFind(path);
        if (found == load.decoded.cend()) {
            const Pictures::Decoded d = Pictures::Decode(path, load.left);
            load.left -= d.bytes;
            if (d.outcome == Pictures::Outcome::TooLarge) load.tooLarge.append(caption);
            found = load.decoded.insert(path, d.image);
        }
        if (!found->isNull()) {
            load.read.insert(caption, path);
            return *found;
        }
    }
    return BuiltInPicture(load);
}

// A graph read with its values takes the value axis from what it draws (its points, and its mean
// and alarm lines when shown) with the graph pane's room around them, so that its lowest bar keeps
// a height as in the pane it was copied from.
void SetAxisRange(Report& rpt, RptObject& r, int page, int index) {
    bool any = false;
    float lo = 0;
    float hi = 0;
    const auto take = [&](float v) {
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    };
    for (int k = 0; k <= r.PointLast; ++k)
        if (rpt.RptGraphData[page][index][0][k] != 0) take(rpt.RptGraphData[page][index][0][k]);
    if (r.GraphFlags & 0x20) take(rpt.RptInfoStats[page][index][2]);
    if (r.GraphFlags & 0x40) {
        take(rpt.RptInfoVals[page][index][0]);
        take(rpt.RptInfoVals[page][index][1]);
    }
    if (!any) {
        r.AxisMax = r.AxisMin = 0;
        return;
    }
    const ChartRange axis = GraphCopyCodes::ValueAxisAround(lo, hi);
    r.AxisMax = static_cast<float>(axis.max);
    r.AxisMin = static_cast<float>(axis.min);
}

void Apply(Report& rpt, Parsed& in, const QString& folder, QStringList* tooLarge) {
    PictureLoad load;
    load.folder = folder;
    for (int p = 1; p <= MaxPage; ++p)
        for (int s = 0; s <= MaxSlot; ++s) {
            RptObject& r = (*in.objs)[p][s];
            if (r.Used && r.Kind == KindImage) r.Picture = PictureOf(r.Caption, load);
            rpt.RptObjs[p][s] = std::move(r);
        }
    rpt.ReadPictures = load.read;
    if (tooLarge) *tooLarge = load.tooLarge;
    if (in.glob) {
        const Glob& g = *in.glob;
        rpt.RptPageFormat = g.format;
        // The page size follows the format, whatever sizes the file gives.
        rpt.RptPageWidth = PageFormatOf(g.format)->width;
        rpt.RptPageHeight = PageFormatOf(g.format)->height;
        rpt.RptMarginTop = g.top;
        rpt.RptMarginBottom = g.bottom;
        rpt.RptMarginLeft = g.left;
        rpt.RptMarginRight = g.right;
        rpt.RptPageGrid = g.grid;
        rpt.RptGlobFlag = g.flag;
    }
    for (const auto& [key, info] : in.infos)
        for (int k = 0; k < InfoItems; ++k) {
            rpt.RptInfoVals[info.page][info.index][k] = info.values[k];
            rpt.RptInfoStats[info.page][info.index][k] = info.values[InfoItems + k];
            rpt.RptInfoAlarms[info.page][info.index][k] = info.values[2 * InfoItems + k];
        }
    for (const auto& [key, grid] : in.grids) {
        const GridShape s = ShapeOf(rpt.RptObjs[grid.page][KindGrid + grid.index]);
        for (int row = 0; row < s.rows; ++row)
            for (int col = 0; col < s.cols; ++col)
                rpt.RptGridData[grid.page][grid.index][row + 1][col + 1] =
                    grid.values[size_t(row) * s.cols + col];
    }
    for (const auto& [key, graph] : in.graphs)
        for (size_t k = 0; k < graph.values.size() / 2; ++k) {
            rpt.RptGraphData[graph.page][graph.index][0][k] = graph.values[2 * k];
            rpt.RptGraphData[graph.page][graph.index][1][k] = graph.values[2 * k + 1];
        }
    for (const auto& [key, graph] : in.graphs)
        SetAxisRange(rpt, rpt.RptObjs[graph.page][KindGraph + graph.index], graph.page, graph.index);
    rpt.RptPageCount = in.pageCount;
}

void Tell(const QString& text) {
    General::ShowNotice(General::MessageKind::Warning, LanguageManager::LangText()[Txt::ReportEditor], text);
}

bool SamePath(const QString& a, const QString& b) {
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

} // namespace

namespace {
// About the bytes Compose writes, so that the buffer is taken once: a record per object and a
// number field per value (most numbers are short).
qsizetype ComposedSizeEstimate(Report& rpt, bool layoutOnly) {
    qsizetype bytes = 4096;
    for (int p = 1; p <= MaxPage; ++p)
        for (int s = 0; s <= MaxSlot; ++s) {
            const RptObject& r = rpt.RptObjs[p][s];
            if (!r.Used) continue;
            bytes += 256 + 2 * (r.Caption.size() + r.UserText.size());
            if (layoutOnly) continue;
            if (r.Kind == KindInfo) bytes += 3 * InfoItems * 4;
            if (r.Kind == KindGrid) bytes += qsizetype(ShapeOf(r).rows) * ShapeOf(r).cols * 8;
            if (r.Kind == KindGraph) bytes += 2 * qsizetype(std::max(0, r.PointLast + 1)) * 8;
        }
    return std::min<qsizetype>(bytes, MaxFileBytes);
}
} // namespace

namespace {
// The character an escape code stands for.
std::optional<QChar> Unescaped(QChar code) {
    const char16_t c = code.unicode();
    if (c >= 64 && c < 96) return QChar(char16_t(c - 64));
    if (c == u'u') return CodePage::ToChar(250);
    if (c == u'v') return CodePage::ToChar(251);
    if (c == u'?') return QChar(char16_t(127));
    return std::nullopt;
}
} // namespace

QString FieldText(QByteArrayView bytes) {
    QString out = CodePage::ToUnicode(QByteArray::fromRawData(bytes.data(), bytes.size()));
    if (!bytes.contains(Escape)) return out;
    qsizetype to = 0;
    for (qsizetype from = 0; from < out.size(); ++from) {
        QChar ch = out[from];
        if (ch == QLatin1Char(Escape) && from + 1 < out.size())
            if (const std::optional<QChar> decoded = Unescaped(out[from + 1])) {
                ch = *decoded;
                ++from;
            }
        out[to++] = ch;
    }
    out.truncate(to);
    return out;
}

QByteArray Compose(Report& rpt, bool layoutOnly, QString* lost) {
    Writer w(ComposedSizeEstimate(rpt, layoutOnly));
    w.tag("GLOB");
    w.number(rpt.RptPageFormat);
    w.number(rpt.RptPageWidth);
    w.number(rpt.RptPageHeight);
    for (float margin : {rpt.RptMarginTop, rpt.RptMarginBottom, rpt.RptMarginLeft, rpt.RptMarginRight})
        w.decimal(margin);
    w.number(rpt.RptPageGrid);
    w.text(QStringLiteral("Unit"));
    w.number(rpt.RptGlobFlag ? 1 : 0);
    for (int k = 0; k < 5; ++k) w.text(QStringLiteral("0000"));
    w.endRecord();
    w.tag("OBJS");
    for (int p = 1; p <= MaxPage; ++p)
        for (int s = 0; s <= MaxSlot; ++s)
            if (rpt.RptObjs[p][s].Used) WriteObject(w, p, s, rpt.RptObjs[p][s]);
    if (!layoutOnly)
        for (int kind : {KindInfo, KindGrid, KindGraph}) WriteData(w, rpt, kind);
    if (lost) *lost = w.lost;
    return std::move(w).bytes();
}

namespace {
// The report in the bytes, taken apart without touching the report in memory; nothing when the bytes
// are damaged, and then error names the first bad record.
std::optional<Parsed> Parse(Report& rpt, const QByteArray& bytes, bool layoutOnly, QString* error,
                            bool keep = true) {
    Parsed parsed;
    parsed.keep = keep;
    for (int p = 1; p <= MaxPage; ++p)
        for (int s = 0; s <= MaxSlot; ++s) {
            (*parsed.objs)[p][s] = rpt.RptObjs[p][s];
            (*parsed.objs)[p][s].Used = false;
        }
    Record rec{"GLOB", {}, {}, 1};
    const auto refuse = [&] {
        if (error) *error = QStringLiteral("%1 (%2)").arg(rec.number).arg(QString::fromLatin1(rec.part));
        return std::nullopt;
    };
    // The layout first, so that data records find their objects wherever the parts stand.
    const auto isLayout = [](const QByteArray& part) { return part == "GLOB" || part == "OBJS"; };
    const auto isData = [](const QByteArray& part) {
        return part == "INFO" || part == "GRID" || part == "GRPH";
    };
    // Records before any tag belong to "GLOB".
    bool anyRecord = false;
    const bool layout = ForEachRecord(bytes, layoutOnly, rec, isLayout, [&](const Record& r) {
        anyRecord = true;
        Fields f(r);
        return r.part == "GLOB" ? TakeGlob(f, parsed) : TakeObject(f, parsed);
    });
    if (!layout) return refuse();
    // A file without a single record (an empty one among them) is no report.
    if (!anyRecord) {
        rec = Record{"GLOB", {}, {}, 1};
        return refuse();
    }
    const bool data = ForEachRecord(bytes, layoutOnly, rec, isData, [&](const Record& r) {
        Fields f(r);
        return TakeData(r, f, parsed);
    });
    if (!data) return refuse();
    return parsed;
}
} // namespace

bool Read(Report& rpt, const QByteArray& bytes, bool layoutOnly, const QString& folder, QString* error,
          QStringList* tooLarge, QString* note) {
    std::optional<Parsed> parsed = Parse(rpt, bytes, layoutOnly, error);
    if (!parsed) return false;
    // A page without width or height is damage the format's own size mends; the user hears of it.
    if (note && parsed->glob && (parsed->glob->width <= 0 || parsed->glob->height <= 0))
        *note = LanguageManager::TextWith(Txt::ReportPageSizeBad, {QString::number(parsed->glob->width),
                                                                   QString::number(parsed->glob->height)});
    Apply(rpt, *parsed, folder, tooLarge);
    return true;
}

bool Readable(Report& rpt, const QByteArray& bytes, bool layoutOnly, QString* error) {
    return bytes.size() <= MaxFileBytes && Parse(rpt, bytes, layoutOnly, error, false).has_value();
}

void AllowPicture(Report& rpt, const QString& path) {
    rpt.ChosenPictures.insert(path);
}

bool IsBareName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String(".."))) return false;
    for (QChar ch : name)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 32 || ch == QChar(0x7F))
            return false;
    return true;
}

QList<PictureCopy> PictureCopies(Report& rpt, const QString& folder, const QString& reportFile) {
    QList<PictureCopy> copies;
    for (int p = 1; p <= MaxPage; ++p)
        for (int s = KindImage; s <= KindImage + LastIndex(KindImage); ++s) {
            const RptObject& r = rpt.RptObjs[p][s];
            if (!r.Used || r.Kind != KindImage || r.UserText.size() <= 1) continue;
            QString source;
            QString name;
            if (rpt.ChosenPictures.contains(r.UserText)) {
                source = r.UserText;
                name = Files::LastPathPart(r.UserText);
            } else if (rpt.ReadPictures.contains(r.Caption)) {
                source = rpt.ReadPictures.value(r.Caption);
                name = r.Caption;
            }
            if (source.isEmpty() || !IsBareName(name)) continue;
            const QString target = QDir(folder).filePath(name);
            if (SamePath(target, reportFile) || SamePath(source, target)) continue;
            copies.append({source, target});
        }
    return copies;
}

namespace {
// An image that shows a picture file has its path; one without a path holds a pasted picture.
constexpr uint8_t PictureFileMode = 2;
} // namespace

void MarkPastedPicture(RptObject& r) {
    r.Mode = PictureFileMode;
    r.Caption.clear();
    r.UserText.clear();
}

QStringList WritePastedPictures(Report& rpt, const QString& folder) {
    QStringList failed;
    const QDir dir(folder);
    int next = 1;
    for (int p = 1; p <= MaxPage; ++p)
        for (int s = KindImage; s <= KindImage + LastIndex(KindImage); ++s) {
            RptObject& r = rpt.RptObjs[p][s];
            if (!r.Used || r.Kind != KindImage || r.Mode != PictureFileMode || !r.UserText.isEmpty() ||
                r.Picture.isNull())
                continue;
            QString name;
            do {
                name = QStringLiteral("Pasted%1.bmp").arg(next++);
            } while (dir.exists(name));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!r.Picture.save(&buffer, "BMP") || !Files::WriteFileAtomically(dir.filePath(name), bytes)) {
                failed.append(r.Name);
                continue;
            }
            r.Caption = name;
            r.UserText = dir.filePath(name);
            rpt.ChosenPictures.insert(r.UserText); // a save into another folder copies it there
        }
    return failed;
}

} // namespace ReportFile

bool Report::RptSaveFile(const QString& path, bool layoutOnly) {
    const auto& t = LanguageManager::LangText();
    QString lost;
    // Characters the file's code page lacks would be saved as "?": asked before anything is
    // written, once, naming them; a cancel leaves the report unsaved and the files as they were.
    ReportFile::Compose(*this, layoutOnly, &lost);
    if (!lost.isEmpty()) {
        General::MessageRequest ask;
        ask.kind = General::MessageKind::Warning | General::MessageKind::ExtraButton;
        ask.title = t[Txt::ReportEditor];
        ask.text = t[Txt::ReportBadCharacters] + QLatin1Char(' ') + lost;
        ask.extraCaption = t[Txt::Ok];
        ask.closeCaption = t[Txt::Cancel];
        ask.wait = true;
        if (General::ShowMessage(ask) != 2) return false;
    }
    // Pasted pictures get their files first, so that the report names them.
    QStringList failed = ReportFile::WritePastedPictures(*this, QFileInfo(path).absolutePath());
    const QByteArray bytes = ReportFile::Compose(*this, layoutOnly, nullptr);
    // Nothing is written that a read would refuse.
    QString error;
    if (bytes.size() > ReportFile::MaxFileBytes) {
        ReportFile::Tell(t[Txt::ReportTooLargeToSave]);
        return false;
    }
    if (!ReportFile::Readable(*this, bytes, layoutOnly, &error)) {
        ReportFile::Tell(t[Txt::ReportNotSavedWhole] + QLatin1Char(' ') + error);
        return false;
    }
    QString why;
    if (!Files::WriteFileAtomically(path, bytes, &why)) {
        // The system's reason (a full disk, a folder that cannot be written) tells what to do.
        ReportFile::Tell(t[Txt::ReportWriteFailed] + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") +
                         why);
        return false;
    }
    RptSaved = true;
    // The pictures follow the report file, which is in place whatever becomes of them.
    for (const ReportFile::PictureCopy& copy :
         ReportFile::PictureCopies(*this, QFileInfo(path).absolutePath(), path)) {
        QFile source;
        if (Files::OpenPlainFile(source, copy.source) != Files::ReadOpen::Opened ||
            !Files::WriteFileAtomically(copy.target, source.readAll()))
            failed.append(copy.source);
    }
    if (!failed.isEmpty())
        ReportFile::Tell(t[Txt::ReportPicturesNotCopied] + QStringLiteral("\r\n") +
                         failed.join(QStringLiteral("\r\n")));
    return true;
}

bool Report::RptLoadFile(const QString& path, bool layoutOnly) {
    const auto& t = LanguageManager::LangText();
    const QFileInfo info(path);
    QFile file;
    // Reading never creates a file: a missing one is reported like an unreadable one.
    const Files::ReadOpen opened = Files::OpenPlainFile(file, path);
    if (opened != Files::ReadOpen::Opened) {
        ReportFile::Tell(t[Txt::ReportReadFailed] + QStringLiteral("\r\n") + path + QStringLiteral(": ") +
                         BoundedRead::OpenFailureText(opened, file));
        return false;
    }
    // A file larger than any report is refused before it is read. The buffer is taken at the file's
    // size and one byte more, which tells whether it grew since; then the rest up to the bound.
    const qint64 size = file.size();
    QByteArray bytes = size > ReportFile::MaxFileBytes ? QByteArray() : file.read(size + 1);
    if (bytes.size() > size) bytes += file.read(ReportFile::MaxFileBytes + 1 - bytes.size());
    if (size > ReportFile::MaxFileBytes || bytes.size() > ReportFile::MaxFileBytes) {
        ReportFile::Tell(t[Txt::ReportFileTooLarge] + QStringLiteral("\r\n") + path + QStringLiteral(": ") +
                         BoundedRead::TooLargeText(ReportFile::MaxFileBytes));
        return false;
    }
    // An empty file holds no record to be bad: it is told as what it is.
    if (bytes.isEmpty()) {
        ReportFile::Tell(t[Txt::ReportReadFailed] + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") +
                         t[Txt::ReportFileEmpty]);
        return false;
    }
    QString error;
    QStringList tooLarge;
    QString note;
    if (!ReportFile::Read(*this, bytes, layoutOnly, info.absolutePath(), &error, &tooLarge, &note)) {
        ReportFile::Tell(t[Txt::ReportDamaged] + QLatin1Char(' ') + error);
        return false;
    }
    emit Notices::get().reportLoaded();
    if (!note.isEmpty()) ReportFile::Tell(note);
    // Told once for the whole report: the pictures show as the built-in one.
    if (!tooLarge.isEmpty())
        ReportFile::Tell(t[Txt::ReportPicturesTooLarge] + QStringLiteral("\r\n") +
                         tooLarge.join(QStringLiteral("\r\n")));
    return true;
}
