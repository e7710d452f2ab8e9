// The report file's text codec: fields written and read, records taken apart.
#include "reports/ReportCodec.h"

#include "platform/Basic.h"

#include <bit>
#include <cstdlib>
#include <limits>
#include <optional>

using namespace ReportShared;

namespace ReportFile {

namespace {

// The largest file the format holds, texts aside: every object of 50 full pages, with every value
// of its grids, graphs and blocks, each number in its longest form ("-1.234567E-38" and its end).
constexpr qint64 NumberBytes = 14;
constexpr qint64 ObjectsPerPage = 10 + 5 + 5 + 5 + 4 + 4 + 5 + 20;
constexpr qint64 LargestNumbers =
    MaxPage * (ObjectsPerPage * ObjsFields * NumberBytes + 20 * (2 + InfoFields) * NumberBytes +
               4 * (2 + qint64(GridRows) * GridCols) * NumberBytes + 4 * (2 + 2 * GraphPoints) * NumberBytes);
static_assert(MaxFileBytes >= LargestNumbers + 4 * 1024 * 1024, "room for the texts of a full report");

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

} // namespace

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

namespace {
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

// The walk ForEachRecord makes over a file's bytes: where it stands, the field being read and, for
// a part passed over, what is kept of a field so that a tag is still seen.
class RecordWalk {
public:
    RecordWalk(const QByteArray& bytes, bool layoutOnly, Record& rec, const WantsPart& wants,
               const TakeRecord& take)
        : layoutOnly_(layoutOnly), rec_(rec), wants_(wants), take_(take), p_(bytes.constData()),
          end_(p_ + bytes.size()) {}

    bool run() {
        rec_ = Record{"GLOB", {}, {}, 1};
        wanted_ = wants_(rec_.part);
        while (p_ < end_) {
            // A kept record from its start: read where it stands when it is plain, else the general way.
            if (wanted_ && fields_ == 0 && rec_.bytes.empty()) {
                const Step plain = takePlainRecord();
                if (plain == Step::Refuse) return false;
                if (plain == Step::Taken) continue;
            }
            if (!wanted_) {
                if (!passOver()) return false;
                if (p_ == end_) break;
            }
            readTextRun();
            if (p_ == end_) break;
            const auto b = static_cast<uint8_t>(*p_++);
            const Step step = b == 250 ? fieldEnd() : b == 251 ? recordOrTagEnd() : Step::Go;
            if (step == Step::Refuse) return false;
            if (step == Step::Stop) break;
        }
        // A record begun and never ended: the file was cut.
        return fields_ == 0;
    }

private:
    // What a step leaves the walk to do: go on, go on after a record taken whole, stop at the end of
    // the layout, or refuse the file.
    enum class Step { Go, Taken, Stop, Refuse };

    // A record whose fields hold no control byte or 251 is taken where it stands in the file.
    Step takePlainRecord() {
        rec_.ends.clear();
        const char* q = p_;
        bool plain = false;
        while (q < end_) {
            const char* const field = q;
            q = TextRunEnd(q, end_);
            if (q < end_ && static_cast<uint8_t>(*q) == 250 && rec_.ends.size() < size_t(MaxFields)) {
                rec_.ends.push_back(q++ - p_);
                continue;
            }
            plain = q < end_ && static_cast<uint8_t>(*q) == 251 && q == field;
            break;
        }
        if (!plain) {
            rec_.ends.clear();
            return Step::Go;
        }
        rec_.data = p_;
        rec_.gap = 1;
        if (!take_(rec_)) return Step::Refuse;
        rec_.ends.clear();
        ++rec_.number;
        p_ = q + 1;
        return Step::Taken;
    }

    // Passed over: eight bytes without a 251 or a control byte only count their 250s and keep what
    // follows the last one. (Without a 251 every 250 found is a real one: a false one needs a 251
    // above a 250.) False when the record grows beyond what any part takes.
    bool passOver() {
        const char* p = p_;
        for (; std::endian::native == std::endian::little && end_ - p >= 8; p += 8) {
            const uint64_t w = Eight(p);
            if (ControlBytes(w) | BytesEqual(w, 251)) break;
            if (const uint64_t ends = BytesEqual(w, 250)) {
                const int count = std::popcount(ends);
                if (fields_ + count > MaxFields) return false;
                fields_ += count;
                const int after = std::countl_zero(ends) / 8; // bytes after the last 250
                skipped_ = after;
                std::memcpy(head_, p + 8 - after, static_cast<size_t>(std::min(after, 4)));
            } else {
                if (skipped_ < 4) std::memcpy(head_ + skipped_, p, static_cast<size_t>(4 - skipped_));
                skipped_ += 8;
            }
        }
        p_ = p;
        return true;
    }

    // The text bytes up to the next separator or control byte: kept, or counted with their first
    // bytes.
    void readTextRun() {
        const char* run = p_;
        p_ = TextRunEnd(p_, end_);
        if (p_ == run) return;
        if (wanted_) {
            rec_.bytes.append(run, p_ - run);
            return;
        }
        // Its length counts every text byte, control bytes between them aside, as a kept field's does.
        if (skipped_ < 4)
            std::memcpy(head_ + skipped_, run,
                        static_cast<size_t>(std::min<qsizetype>(p_ - run, 4 - skipped_)));
        skipped_ += p_ - run;
    }

    // A 250: the field ends.
    Step fieldEnd() {
        if (fields_ >= MaxFields) return Step::Refuse;
        ++fields_;
        if (wanted_) rec_.ends.push_back(static_cast<qsizetype>(rec_.bytes.size()));
        start_ = upper_ = static_cast<qsizetype>(rec_.bytes.size());
        skipped_ = 0;
        return Step::Go;
    }

    // A 251: after an empty field it ends the record, after a part's name it starts that part; any
    // other text stays, in capitals, and the next bytes add to it.
    Step recordOrTagEnd() {
        QByteArrayView acc;
        if (wanted_) {
            ToCapitals(rec_.bytes.data() + upper_, rec_.bytes.data() + rec_.bytes.size());
            upper_ = static_cast<qsizetype>(rec_.bytes.size());
            acc = QByteArrayView(rec_.bytes.data() + start_, upper_ - start_);
        } else {
            ToCapitals(head_, head_ + std::min<qsizetype>(skipped_, 4));
            acc = QByteArrayView(head_, std::min<qsizetype>(skipped_, 4));
        }
        const qsizetype accSize = wanted_ ? acc.size() : skipped_;
        if (accSize == 0) {
            rec_.data = rec_.bytes.data();
            rec_.gap = 0;
            if (wanted_ && !take_(rec_)) return Step::Refuse;
            rec_.bytes.clear();
            rec_.ends.clear();
            start_ = upper_ = 0;
            fields_ = 0;
            ++rec_.number;
        } else if (accSize == 4 && IsPartTag(acc)) {
            rec_.part = acc.toByteArray();
            if (wanted_) rec_.bytes.resize(static_cast<size_t>(start_));
            wanted_ = wants_(rec_.part);
            start_ = upper_ = static_cast<qsizetype>(rec_.bytes.size());
            skipped_ = 0;
            if (layoutOnly_ && (rec_.part == "INFO" || rec_.part == "GRID" || rec_.part == "GRPH"))
                return Step::Stop;
        }
        return Step::Go;
    }

    const bool layoutOnly_;
    Record& rec_;
    const WantsPart& wants_;
    const TakeRecord& take_;
    const char* p_;
    const char* const end_;
    bool wanted_ = false;
    qsizetype fields_ = 0;
    // The field being read: kept, it begins at start_ in rec_.bytes and is in capitals up to upper_
    // (each byte is turned once, not at every 251); passed over, only its length and first bytes
    // are kept, for a tag may stand there.
    qsizetype start_ = 0;
    qsizetype upper_ = 0;
    qsizetype skipped_ = 0;
    char head_[4] = {};
};
} // namespace

bool ForEachRecord(const QByteArray& bytes, bool layoutOnly, Record& rec, const WantsPart& wants,
                   const TakeRecord& take) {
    return RecordWalk(bytes, layoutOnly, rec, wants, take).run();
}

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

} // namespace ReportFile
