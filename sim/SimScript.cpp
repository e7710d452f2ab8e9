/*
 * Builds the simulated instrument's script image from a description and hands it to the command
 * handler. SimScriptDescription starts from built-in units, parameters, lab keys and one variable
 * per value type. parse then applies each "script." fixture line through take, where the first
 * unit, param or labkey line replaces that whole default list. Encoder turns the description into
 * three parts: a record stream (a group-and-type byte, a tag byte, then a body), a 64 KiB RAM
 * image, and a non-volatile image prefilled with 0xFF, in which tables and texts are appended bank
 * by bank. InstallScript hands all three parts to SimCommands.
 */
#include "SimScript.h"

#include "SimCommands.h"
#include "SimFixture.h"

#include <QRegularExpression>
#include <functional>
#include <map>

namespace {

using Desc = SimScriptDescription;

// The RAM image spans the whole 16-bit address range, which is why RAM addresses below wrap with &
// 0xFFFF.
constexpr uint32_t RamSize = 0x10000;
constexpr char16_t MicroSign = 0x00B5;

// ---- Defaults ----

std::vector<Desc::Unit> DefaultUnits() {
    // Conversion identities of the program's units file: 1 degree Celsius, 2 degree Fahrenheit,
    // 3 the metre and 4 the inch, each with its power of ten (bit 7: negative).
    return {
        {QString(MicroSign) + "m", {"Micrometre", "Mikrometer"}, 0, 9999, 0, 60000, 3, 0x86, 0x11},
        {"mm", {"Millimetre", "Millimeter"}, 2, 9999, 0, 60000, 3, 0x83, 0x12},
        {"mil", {"Mil", "Mil"}, 1, 9999, 0, 60000, 4, 0x83, 0x13},
        {"inch", {"Inch", "Zoll"}, 3, 9999, 0, 60000, 4, 0x00, 0x14},
        {QString(QChar(0xB0)) + "C", {"Degrees Celsius", "Grad Celsius"}, 1, 9999, 0, 2000, 1, 0x00, 0x15},
        {QString(QChar(0xB0)) + "F",
         {"Degrees Fahrenheit", "Grad Fahrenheit"},
         1,
         9999,
         0,
         4000,
         2,
         0x00,
         0x16},
    };
}

// Each parameter names a unit by its index in the unit list. -1 means none, and unitList writes it
// as a free entry. With the default units, Temperature's 4 is °C and Thickness's 1 is mm.
std::vector<Desc::Param> DefaultParams() {
    return {
        {"Probe", -1, {"Standard", "Rough", "Thin"}},
        {"Temperature", 4, {}},
        {"Thickness", 1, {"Single", "Average"}},
    };
}

// Codes are stored as four big-endian bytes in bank 3, so Menu's -2 becomes FF FF FF FE.
std::vector<Desc::LabKey> DefaultLabKeys() {
    return {{"Zero", 0x11}, {"Enter", 0x12}, {"Menu", -2}};
}

QDateTime Utc(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// One variable of every value type 0..31 in group 4, the tag being the type. RAM variables lie
// below and above &H8000.
std::vector<Desc::Var> DefaultVars() {
    std::vector<Desc::Var> v;
    const auto add = [&](uint8_t type, Desc::Value value, uint32_t addr = 0) {
        v.push_back({4, type, type, std::move(value), addr});
    };
    // var gives these types an empty body, so their value is never written.
    for (uint8_t type : {0, 7, 8, 9, 27, 28, 29, 30, 31}) add(type, int64_t(0));
    add(1, int64_t(0xA5));
    add(2, int64_t(0xBEEF));
    add(3, int64_t(0xF8A432EB)); // -123456789
    add(4, QStringLiteral("Inline text"));
    add(5, QByteArray("\x01\x02\x03", 3));
    add(6, Utc(2024, 2, 29, 13, 45, 59));
    add(10, int64_t(0xC3), 0x8010);
    add(11, int64_t(0xFEDC), 0x9000);
    add(12, int64_t(0xFFFFFFFE), 0x0100); // -2
    add(13, QStringLiteral("RAM text"), 0xA000);
    add(14, QByteArray("\x11\x22\x33\x44", 4), 0x0200);
    add(15, Utc(2023, 12, 31, 23, 59, 58), 0x0300);
    add(16, int64_t(0x7E), 0xFFF0);
    add(17, int64_t(0xFB2E), 0x0400);     // -1234
    add(18, int64_t(0xFFFE7960), 0x0410); // -100000
    add(19, int64_t(0x5A));
    add(20, int64_t(0x1234));
    add(21, int64_t(0xFFFFFFF9)); // -7
    add(22, QStringLiteral("Far text"));
    add(23, QStringList{"Hello", "Hallo"});
    add(24, QByteArray("\x55\x66", 2));
    add(25, Utc(2029, 1, 2, 3, 4, 5));
    add(26, int64_t(0x99));
    return v;
}

// ---- Fixture lines ----

std::optional<int64_t> Number(const QString& text) {
    // Accepts an optional minus, then decimal digits or 0x and hex digits, with outer blanks
    // ignored. "0x1F" gives 31 and "-0x10" gives -16. Anything toLongLong refuses, an empty text
    // included, gives nothing.
    const QString t = text.trimmed();
    bool ok = false;
    const bool negative = t.startsWith('-');
    const QString digits = negative ? t.mid(1) : t;
    const qlonglong n = digits.startsWith("0x", Qt::CaseInsensitive) ? digits.mid(2).toLongLong(&ok, 16)
                                                                     : digits.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return negative ? -n : n;
}

QStringList Fields(const QString& value) {
    // QString::split keeps empty parts, so an empty value yields one empty field and "a,,b" yields
    // three.
    QStringList f = value.split(',');
    for (QString& s : f) s = s.trimmed();
    return f;
}

QStringList Entries(const QString& value) {
    // Like Fields but split at '|'. An empty value is one empty entry, which is one empty text for
    // the name lists.
    QStringList f = value.split('|');
    for (QString& s : f) s = s.trimmed();
    return f;
}

bool Fits(const std::optional<int64_t>& n, int64_t min, int64_t max) {
    // A missing number never fits, so callers check parsing and range in one test.
    return n && *n >= min && *n <= max;
}

// ---- The encoder ----

void Put(std::vector<uint8_t>& mem, uint32_t at, uint64_t value, int bytes) {
    // Writes the low `bytes` bytes of value big-endian. Put(m, 1, 0x1234, 2) sets m[1]=0x12 and
    // m[2]=0x34. at() throws std::out_of_range past the buffer's end.
    for (int i = 0; i < bytes; ++i) mem.at(at + i) = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

uint8_t Bcd(int n) {
    // Packs a value 0..99 as two decimal digits: 59 becomes 0x59, and the year 2024 (kept as 24)
    // becomes 0x24.
    return static_cast<uint8_t>((n / 10) * 16 + n % 10);
}

// Six BCD bytes of a date-time; hourFirst: hour, minute, second, else second, minute, hour; then day,
// month, two-digit year.
QByteArray BcdDate(const QDateTime& d, bool hourFirst) {
    const QTime t = d.time();
    QByteArray b;
    const int first = hourFirst ? t.hour() : t.second();
    const int third = hourFirst ? t.second() : t.hour();
    for (int n : {first, t.minute(), third, d.date().day(), d.date().month(), d.date().year() % 100})
        b.append(static_cast<char>(Bcd(n)));
    return b;
}

// Used once per image, because run moves img_ out. The Encoder keeps a reference to the
// description, which must outlive it.
class Encoder {
public:
    explicit Encoder(const Desc& d) : d_(d) {
        img_.ram.assign(RamSize, 0);
        img_.far.assign(SimScriptImage::FarSize, 0xFF);
    }

    // Order matters. identity's records come first, and gains' RAM words are written inside
    // lists() before the variables, so a variable whose RAM overlaps a gain overwrites it. The
    // closing record is group 0, type 0, tag 0 with no body: two zero bytes.
    SimScriptImage run() {
        identity();
        lists();
        for (const Desc::Var& v : d_.vars) var(v);
        record(0, 0, 0, {}); // the end
        return std::move(img_);
    }

private:
    // The instrument's texts are single bytes; in its unit tables it writes the micro sign as 128.
    static QByteArray Text(const QString& s, bool microAs128 = false) {
        // Keeps at most 64 characters and adds no terminator. Characters above 255 become '?'.
        // With microAs128 the micro sign becomes 0x80 instead of its Latin-1 0xB5.
        QByteArray b;
        for (QChar c : s.left(64)) {
            if (microAs128 && c.unicode() == MicroSign)
                b.append('\x80');
            else
                b.append(c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?');
        }
        return b;
    }

    // Places bytes in the description's bank (0..3 from the image's first bank) of non-volatile memory;
    // the first 256 bytes of a bank stay free so no offset is 0.
    uint32_t far(int bank, const QByteArray& bytes) {
        // Appends the bytes at the bank's next free address and returns that absolute address.
        // img_.far.at throws once data would run past the image's end.
        uint32_t& next = next_[static_cast<size_t>(bank)];
        const uint32_t at = next;
        for (int i = 0; i < bytes.size(); ++i)
            img_.far.at(at - SimScriptImage::FarBase + i) = static_cast<uint8_t>(bytes[i]);
        next += static_cast<uint32_t>(bytes.size());
        return at;
    }
    uint32_t farText(int bank, const QString& s, bool micro = false) {
        return far(bank, Text(s, micro) + '\0');
    }
    // Keeps only the low 16 bits, which is why each table and the texts it points at go into the
    // same bank.
    static uint16_t Offset(uint32_t addr) { return static_cast<uint16_t>(addr & 0xFFFF); }
    // A table of text offsets, one per language, each text in the same bank as the table.
    uint32_t langText(int bank, const QStringList& names, bool micro = false) {
        QByteArray table;
        for (const QString& n : names) {
            // Each text is placed before the table so its offset is known first: two names give
            // two texts followed by a 4-byte table.
            const uint16_t o = Offset(farText(bank, n, micro));
            table.append(static_cast<char>(o >> 8)).append(static_cast<char>(o & 0xFF));
        }
        return far(bank, table);
    }
    // A table of 16-bit offsets, ended by &HFFFF when it holds fewer than 16.
    uint32_t pointers(int bank, const std::vector<uint32_t>& addrs) {
        QByteArray table;
        // Entries are big-endian 16-bit offsets. A table of 16 or more entries gets no end marker.
        for (uint32_t a : addrs)
            table.append(static_cast<char>(Offset(a) >> 8)).append(static_cast<char>(a & 0xFF));
        if (addrs.size() < 16) table.append('\xFF').append('\xFF');
        return far(bank, table);
    }
    uint32_t textList(int bank, const QStringList& texts) {
        std::vector<uint32_t> addrs;
        // Only the first 16 texts are listed.
        for (const QString& t : texts.mid(0, 16)) addrs.push_back(farText(bank, t));
        return pointers(bank, addrs);
    }
    uint32_t unitList(int bank, const std::vector<int>& which, bool layoutA, bool micro) {
        std::vector<uint32_t> addrs;
        for (int i : which) {
            // An index outside the unit list yields 0xFFFE in the pointer table, so a parameter
            // with unit -1 gets that entry.
            if (i < 0 || i >= static_cast<int>(d_.units.size())) {
                addrs.push_back(0xFFFE); // a free entry
                continue;
            }
            const Desc::Unit& u = d_.units[static_cast<size_t>(i)];
            // A 32-byte descriptor. Byte 0 holds the decimals, followed by big-endian threshold,
            // min and max, then the offsets of the symbol and of the per-language name table.
            // Bytes 11..14 stay zero, as does everything after the identity bytes. Layout A puts
            // aux, convId and exponent at 15..17; layout B puts convId and exponent at 15..16.
            std::vector<uint8_t> desc(32, 0);
            desc[0] = u.decimals;
            Put(desc, 1, u.threshold, 2);
            Put(desc, 3, u.min, 2);
            Put(desc, 5, u.max, 2);
            Put(desc, 7, Offset(farText(bank, u.symbol, micro)), 2);
            Put(desc, 9, Offset(langText(bank, u.names, micro)), 2);
            if (layoutA) {
                desc[15] = u.aux;
                desc[16] = u.convId;
                desc[17] = u.exponent;
            } else {
                desc[15] = u.convId;
                desc[16] = u.exponent;
            }
            addrs.push_back(far(bank, QByteArray(reinterpret_cast<const char*>(desc.data()), 32)));
        }
        return pointers(bank, addrs);
    }

    void record(int group, int type, int tag, const QByteArray& body) {
        // The top three bits hold the group and the low five hold the type: group 2, type 22 gives
        // 0x56.
        img_.script.push_back(static_cast<uint8_t>(group << 5 | type));
        img_.script.push_back(static_cast<uint8_t>(tag));
        img_.script.insert(img_.script.end(), body.begin(), body.end());
    }
    static QByteArray Be(uint64_t v, int bytes) {
        // Gives the low `bytes` bytes of v big-endian, dropping higher ones: Be(0x123456, 3) is 12
        // 34 56, and a negative int64 -2 through Be(n, 4) is FF FF FF FE.
        QByteArray b;
        for (int i = bytes - 1; i >= 0; --i) b.append(static_cast<char>(v >> (8 * i)));
        return b;
    }
    // A list record's body is only the 3-byte address of its table.
    void list(int group, int type, int tag, uint32_t table) { record(group, type, tag, Be(table, 3)); }

    void identity() {
        // The information block first: later blocks reuse the buffer it is decoded from.
        std::vector<uint8_t> info(29, 0);
        const QByteArray date = BcdDate(d_.made, true);
        std::copy(date.begin(), date.end(), info.begin());
        Put(info, 6, d_.info[1], 2);
        for (int cell : {23, 24, 25})
            info.at(static_cast<size_t>(cell - 15)) = static_cast<uint8_t>(d_.info[cell - 21]);
        Put(info, 11, d_.info[5], 4);
        Put(info, 15, d_.info[6], 4);
        Put(info, 19, d_.info[7], 4);
        Put(info, 23, d_.info[9], 2);
        Put(info, 25, d_.info[10], 2);
        Put(info, 27, d_.info[11], 2);
        const uint32_t infoAt = far(2, QByteArray(reinterpret_cast<const char*>(info.data()), 29));
        // The record points at the block in bank 2 and gives its length, 29.
        record(0, 24, 1, Be(infoAt, 3) + Be(29, 1));

        record(0, 4, 16, Text(d_.model) + '\0');
        record(0, 1, 17, Be(d_.level, 1));
        record(0, 23, 18, Be(langText(2, d_.levelText), 3) + Be(64, 1));
        // Each alarm limit is a 2-byte value placed in bank 2; its record holds the 3-byte
        // address.
        record(1, 20, 17, Be(far(2, Be(d_.alarmHigh, 2)), 3));
        record(1, 20, 18, Be(far(2, Be(d_.alarmLow, 2)), 3));
        record(1, 4, 28, Text(d_.unitsFile) + '\0');
        record(2, 4, 16, Text(d_.extension) + '\0');
        record(2, 22, 17, Be(farText(2, d_.scanLabel), 3) + Be(64, 1));
        record(2, 2, 18, Be(d_.graphBits, 2));
        record(2, 2, 19, Be(d_.gridBits, 2));
    }

    void lists() {
        // All lists go to bank 1 except the lab keys, which go to bank 3.
        list(0, 22, 0x84, textList(1, d_.levelNames));
        std::vector<int> all;
        for (size_t i = 0; i < d_.units.size() && i < 16; ++i) all.push_back(static_cast<int>(i));
        // The same units are listed twice, tag 0x80 in layout A and tag 0x81 in layout B, both
        // writing the micro sign as 0x80. At most 16 units are listed.
        list(1, 0, 0x80, unitList(1, all, true, true));
        list(1, 0, 0x81, unitList(1, all, false, true));
        QByteArray langs;
        for (uint8_t c : d_.languages) langs.append(static_cast<char>(c));
        // The language codes end with a 0xFF byte, which is why take accepts codes only up to 254.
        list(1, 0, 0x82, far(1, langs + '\xFF'));
        list(2, 22, 0x80, textList(1, d_.markers0));
        list(2, 22, 0x81, textList(1, d_.markers1));
        QStringList names;
        std::vector<int> paramUnits;
        for (const Desc::Param& p : d_.params) {
            names << p.name;
            paramUnits.push_back(p.unit);
        }
        list(2, 22, 0x82, textList(1, names));
        // Parameter units use layout B without the micro mapping. Each parameter gets its own
        // descriptor, even when two parameters share a unit.
        list(2, 0, 0x83, unitList(1, paramUnits, false, false));
        // Only the first eight parameters can get a value-name list, with tags 0x90..0x97. A
        // parameter without value names gets no record.
        for (size_t k = 0; k < d_.params.size() && k < 8; ++k) {
            if (!d_.params[k].valueNames.isEmpty())
                list(2, 22, 0x90 + static_cast<int>(k), textList(1, d_.params[k].valueNames));
        }
        QStringList keyNames;
        std::vector<uint32_t> codes;
        for (const Desc::LabKey& k : d_.labKeys) {
            keyNames << k.name;
            // Each code becomes four big-endian bytes in bank 3, and the code table points at
            // them.
            codes.push_back(far(3, Be(static_cast<uint32_t>(k.code), 4)));
        }
        list(3, 22, 0x80, textList(3, keyNames));
        list(3, 21, 0x81, pointers(3, codes));
        gains();
    }

    // The gains: their types (16-bit RAM values), their RAM addresses and their names.
    void gains() {
        // With no gains, none of the three gain records is written.
        if (d_.gains.empty()) return;
        constexpr uint8_t RamWord = 11;
        QByteArray types;
        std::vector<uint32_t> places;
        QStringList names;
        for (const Desc::Gain& g : d_.gains) {
            types.append(static_cast<char>(RamWord));
            img_.ram.at(g.addr) = static_cast<uint8_t>(g.value >> 8);
            // The value is stored big-endian. A gain at 0xFFFF puts its low byte at address 0.
            img_.ram.at((g.addr + 1) & 0xFFFF) = static_cast<uint8_t>(g.value & 0xFF);
            places.push_back(g.addr);
            names << g.name;
        }
        list(1, 0, 0x83, far(1, types + '\xFF'));
        list(1, 0, 0x84, pointers(1, places));
        list(1, 22, 0x85, textList(1, names));
    }

    void var(const Desc::Var& v) {
        // Each value is read by the alternative it holds. Otherwise it falls back to 0, an empty
        // text, an invalid date or an empty block, and a type whose value has another kind writes
        // that fallback.
        const int64_t n = std::holds_alternative<int64_t>(v.value) ? std::get<int64_t>(v.value) : 0;
        const QString text =
            std::holds_alternative<QString>(v.value) ? std::get<QString>(v.value) : QString();
        const QDateTime date =
            std::holds_alternative<QDateTime>(v.value) ? std::get<QDateTime>(v.value) : QDateTime();
        const QByteArray block =
            std::holds_alternative<QByteArray>(v.value) ? std::get<QByteArray>(v.value) : QByteArray();
        // RAM types write their bytes at v.addr, wrapping past 0xFFFF, and the record keeps only
        // the 2-byte address.
        const auto ram = [&](const QByteArray& bytes) {
            for (int i = 0; i < bytes.size(); ++i)
                img_.ram.at((v.addr + i) & 0xFFFF) = static_cast<uint8_t>(bytes[i]);
            return Be(v.addr, 2);
        };
        // Far types place their bytes in bank 2, and the record keeps the 3-byte address.
        const auto farAt = [&](const QByteArray& bytes) { return Be(far(2, bytes), 3); };
        QByteArray body;
        switch (v.type) {
        case 1:
            body = Be(n, 1);
            break;
        case 2:
            body = Be(n, 2);
            break;
        case 3:
            body = Be(n, 4);
            break;
        case 4:
            body = Text(text) + '\0';
            break;
        case 5:
            // An inline block is its length byte followed by its bytes. RAM and far blocks put the
            // length after the address instead.
            body = Be(block.size(), 1) + block;
            break;
        case 6:
            // Inline and RAM dates are seconds first. The far date (type 25) and the information
            // block are hour first.
            body = BcdDate(date, false);
            break;
        case 10:
        case 16:
            body = ram(Be(n, 1));
            break;
        case 11:
        case 17:
            body = ram(Be(n, 2));
            break;
        case 12:
        case 18:
            body = ram(Be(n, 4));
            break;
        case 13:
            body = ram(Text(text) + '\0') + Be(64, 1);
            break;
        case 14:
            body = ram(block) + Be(block.size(), 1);
            break;
        case 15:
            body = ram(BcdDate(date, false));
            break;
        case 19:
        case 26:
            body = farAt(Be(n, 1));
            break;
        case 20:
            body = farAt(Be(n, 2));
            break;
        case 21:
            body = farAt(Be(n, 4));
            break;
        case 22:
            body = farAt(Text(text) + '\0') + Be(64, 1);
            break;
        case 23:
            // Type 23 reads its value with std::get<QStringList>, which throws
            // std::bad_variant_access for any other alternative, so such a variable must hold a
            // QStringList.
            body = Be(langText(2, std::get<QStringList>(v.value)), 3) + Be(64, 1);
            break;
        case 24:
            body = farAt(block) + Be(block.size(), 1);
            break;
        case 25:
            body = farAt(BcdDate(date, true));
            break;
        // Types 0, 7..9 and 27..31 have an empty body, so their records are just the two header
        // bytes.
        default:
            break;
        }
        record(v.group, v.type, v.tag, body);
    }

    const Desc& d_;
    SimScriptImage img_;
    // Each bank's first free address, 0x100 into the bank.
    std::array<uint32_t, 4> next_ = {SimScriptImage::FarBase + 0x00100, SimScriptImage::FarBase + 0x10100,
                                     SimScriptImage::FarBase + 0x20100, SimScriptImage::FarBase + 0x30100};
};

} // namespace

SimScriptDescription::SimScriptDescription()
    : units(DefaultUnits()), params(DefaultParams()), labKeys(DefaultLabKeys()), vars(DefaultVars()) {}

// Returns false with why set on a bad value or an unknown key. The model, text and name keys
// accept any value.
bool SimScriptDescription::take(const QString& key, const QString& value, QString* why) {
    const auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    const QStringList f = Fields(value);
    if (key == "model")
        model = value.trimmed();
    else if (key == "level_text")
        levelText = Entries(value);
    else if (key == "level_names")
        levelNames = Entries(value);
    else if (key == "marker0" || key == "marker1") {
        // A marker is sent over Bluetooth as its name, one blank-separated token.
        const QStringList names = Entries(value);
        // Entries already trims each name, so only blanks inside a name are refused.
        static const QRegularExpression blank(R"(\s)");
        for (const QString& name : names)
            if (name.contains(blank)) return fail("a marker name has no blanks: " + name);
        (key == "marker0" ? markers0 : markers1) = names;
    } else if (key == "extension")
        extension = value.trimmed();
    else if (key == "scan_label")
        scanLabel = value.trimmed();
    else if (key == "units_file")
        unitsFile = value.trimmed();
    else if (key == "level" || key == "graph_bits" || key == "grid_bits") {
        const std::optional<int64_t> n = Number(value);
        // level must fit one byte; graph_bits and grid_bits must fit two.
        if (!Fits(n, 0, key == "level" ? 255 : 0xFFFF)) return fail("bad number");
        if (key == "level")
            level = static_cast<uint8_t>(*n);
        else if (key == "graph_bits")
            graphBits = static_cast<uint16_t>(*n);
        else
            gridBits = static_cast<uint16_t>(*n);
    } else if (key == "made") {
        const QDateTime d = QDateTime::fromString(value.trimmed(), "yyyy-MM-dd hh:mm:ss");
        // 1930..2029 are exactly a hundred years, so each two-digit year the encoder keeps stands
        // for exactly one of them. The parsed time is taken as UTC.
        if (!d.isValid() || d.date().year() < 1930 || d.date().year() > 2029) return fail("bad date");
        made = QDateTime(d.date(), d.time(), Qt::UTC);
    } else if (key == "info") {
        const std::optional<int64_t> cell = f.size() == 2 ? Number(f[0]) : std::nullopt;
        const std::optional<int64_t> n = f.size() == 2 ? Number(f[1]) : std::nullopt;
        // The format is "cell, value", with cell 22..32 except 29. The value is checked as 32-bit,
        // though cells 23..25 keep only its low byte and cells 22 and 30..32 only their low two.
        if (!Fits(cell, 22, 32) || *cell == 29 || !Fits(n, 0, 0xFFFFFFFF))
            return fail("bad information cell");
        info[static_cast<size_t>(*cell - 21)] = static_cast<uint32_t>(*n);
    } else if (key == "unit") {
        if (f.size() != 8) return fail("a unit has 8 fields");
        std::array<std::optional<int64_t>, 6> n;
        for (size_t i = 0; i < 6; ++i) n[i] = Number(f[static_cast<int>(i) + 2]);
        if (!Fits(n[0], 0, 127) || !Fits(n[1], 0, 0xFFFF) || !Fits(n[2], 0, 0xFFFF) ||
            !Fits(n[3], 0, 0xFFFF) || !Fits(n[4], 0, 255) || !Fits(n[5], 0, 255))
            return fail("bad unit number");
        // The first unit line drops every default unit before adding, so fixture units replace the
        // defaults. This runs only after the numbers pass, so a refused first line leaves the
        // defaults in place.
        if (!unitsTaken_) units.clear();
        unitsTaken_ = true;
        if (units.size() >= 16) return fail("at most 16 units");
        // A unit line is symbol, names (split at '|'), decimals, threshold, min, max, conversion
        // identity and power of ten; aux is always 0.
        units.push_back({f[0], Entries(f[1]), static_cast<uint8_t>(*n[0]), static_cast<uint16_t>(*n[1]),
                         static_cast<uint16_t>(*n[2]), static_cast<uint16_t>(*n[3]),
                         static_cast<uint8_t>(*n[4]), static_cast<uint8_t>(*n[5]), 0});
    } else if (key == "param") {
        if (f.size() < 2 || f.size() > 3) return fail("a parameter has 2 or 3 fields");
        // A '-' unit means none and is stored as -1.
        const std::optional<int64_t> unit = f[1] == "-" ? std::optional<int64_t>(-1) : Number(f[1]);
        if (!Fits(unit, -1, 15)) return fail("bad unit index");
        if (!paramsTaken_) params.clear();
        paramsTaken_ = true;
        if (params.size() >= 16) return fail("at most 16 parameters");
        params.push_back({f[0], static_cast<int>(*unit), f.size() == 3 ? Entries(f[2]) : QStringList()});
    } else if (key == "labkey") {
        const std::optional<int64_t> code = f.size() == 2 ? Number(f[1]) : std::nullopt;
        // The code must fit a signed 32-bit value, since it is written as four bytes.
        if (!Fits(code, INT32_MIN, INT32_MAX)) return fail("a lab key is a name and a code");
        if (!keysTaken_) labKeys.clear();
        keysTaken_ = true;
        if (labKeys.size() >= 16) return fail("at most 16 lab keys");
        labKeys.push_back({f[0], static_cast<int32_t>(*code)});
    } else if (key == "languages") {
        // Each languages line replaces the whole list. An empty entry fails as a bad code.
        languages.clear();
        for (const QString& e : Entries(value)) {
            const std::optional<int64_t> c = Number(e);
            if (!Fits(c, 1, 254)) return fail("bad language code");
            languages.push_back(static_cast<uint8_t>(*c));
        }
    } else {
        return fail("unknown key");
    }
    return true;
}

std::optional<SimScriptDescription> SimScriptDescription::parse(const QString& text, QString* error) {
    SimScriptDescription d;
    // The firmware names the model its model code gives, unless the fixture names another.
    if (const std::optional<SimFixture> fixture = SimFixture::parse(text)) d.model = fixture->modelName();
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Text after '#' is dropped first, so no script value can contain '#'.
        const QString line = lines[i].section('#', 0, 0).trimmed();
        if (!line.startsWith("script.")) continue;
        const int eq = line.indexOf('=');
        QString why = QStringLiteral("expected key = value");
        // The key is the text between "script." and '=', trimmed and lowercased, so keys ignore
        // case. The value is passed untrimmed for take to handle.
        if (eq < 0 || !d.take(line.mid(7, eq - 7).trimmed().toLower(), line.mid(eq + 1), &why)) {
            // The message gives the 1-based line, the reason and the whole trimmed line.
            if (error) *error = QString("line %1: %2: %3").arg(i + 1).arg(why, lines[i].trimmed());
            return std::nullopt;
        }
    }
    return d;
}

SimScriptImage EncodeScript(const SimScriptDescription& description) {
    return Encoder(description).run();
}

void InstallScript(SimCommands& commands, const SimScriptImage& image) {
    // The RAM image goes to address 0, and the non-volatile image to FarBase.
    commands.setScript(image.script);
    commands.setRam(0, image.ram);
    commands.setMemory(SimScriptImage::FarBase, image.far);
}
