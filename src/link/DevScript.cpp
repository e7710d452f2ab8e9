#include "link/DevScript.h"

#include "core/General.h"
#include "core/LanguageManager.h"
#include "link/ByteReader.h"
#include "link/DlogTable.h"
#include "link/Link.h"
#include "platform/CodePage.h"

#include <QTimeZone>
#include <algorithm>

namespace DevScript {

State& Get() {
    return Link::Current().devScript;
}

// Defined with the link side of the module.
void SetCapabilityFlags();

namespace {

using Bytes = std::vector<uint8_t>;

// ---- Decoding: pure functions over bytes ----

// A text of the instrument's code page up to its 0 byte or the end of the bytes, at most 64 characters.
QString ReplyText(ByteReader r) {
    QByteArray bytes;
    while (bytes.size() < MaxTextChars) {
        const std::optional<uint8_t> b = r.u8();
        if (!b || *b == 0) break;
        bytes.append(static_cast<char>(*b));
    }
    return CodePage::ToUnicode(bytes);
}

// A date-time of packed-BCD fields with a two-digit year (00..29 in 2000..2029, 30..99 in
// 1930..1999). Day and month 0 read as 1; fields past their ranges carry forward.
QDateTime BcdDateTime(uint8_t sec, uint8_t min, uint8_t hour, uint8_t day, uint8_t month, uint8_t year) {
    const int yy = General::BcdToDec(year);
    const int y = yy < 30 ? 2000 + yy : 1900 + yy;
    const int mo = std::max<int>(General::BcdToDec(month), 1);
    const int d = std::max<int>(General::BcdToDec(day), 1);
    const qint64 secs =
        General::BcdToDec(hour) * 3600LL + General::BcdToDec(min) * 60LL + General::BcdToDec(sec);
    const QDate date = QDate(y, 1, 1).addMonths(mo - 1).addDays(d - 1);
    return QDateTime(date, QTime(0, 0), QTimeZone::utc()).addSecs(secs);
}

// Six BCD bytes in the order second, minute, hour (secondsFirst) or hour, minute, second, then day,
// month, year; nothing when fewer than six bytes are left.
std::optional<QDateTime> DateField(ByteReader& r, bool secondsFirst) {
    std::array<uint8_t, 6> f{};
    for (uint8_t& b : f) {
        const std::optional<uint8_t> v = r.u8();
        if (!v) return std::nullopt;
        b = *v;
    }
    if (secondsFirst) return BcdDateTime(f[0], f[1], f[2], f[3], f[4], f[5]);
    return BcdDateTime(f[2], f[1], f[0], f[3], f[4], f[5]);
}

// A negative 16-bit or 32-bit value the instrument sends in two's complement is kept as its magnitude.
int32_t Magnitude16(uint32_t w) {
    return w > 0x7FFF ? static_cast<int32_t>((65536 - w) & 0x7FFF) : static_cast<int32_t>(w);
}
int32_t Magnitude32(uint32_t v) {
    return (v & 0x80000000u) != 0 ? static_cast<int32_t>((0u - v) & 0x7FFFFFFFu) : static_cast<int32_t>(v);
}

// The value a memory reply holds for a record or element of the given type; nothing when the reply
// is too short for it. asElement: the list-element reading (types 17 and 18 hold nothing there, a
// far date is stored seconds first).
std::optional<DevValue> DecodeMemoryValue(uint8_t type, const Bytes& reply, bool asElement) {
    ByteReader r(reply);
    const auto wrap = [](auto v) -> std::optional<DevValue> {
        if (!v) return std::nullopt;
        return DevValue(*v);
    };
    switch (type) {
    case 10:
    case 16:
    case 19:
    case 26:
        return wrap(r.u8());
    case 11:
    case 20:
        if (const auto w = r.be16()) return DevValue(static_cast<int32_t>(*w));
        return std::nullopt;
    case 12:
    case 21:
        if (const auto v = r.be32()) return DevValue(static_cast<int32_t>(*v));
        return std::nullopt;
    case 13:
    case 22:
        return DevValue(ReplyText(r));
    case 15:
        return wrap(DateField(r, true));
    case 25:
        return wrap(DateField(r, asElement));
    case 17:
        if (asElement) return DevValue();
        if (const auto w = r.be16()) return DevValue(Magnitude16(*w));
        return std::nullopt;
    case 18:
        if (asElement) return DevValue();
        if (const auto v = r.be32()) return DevValue(Magnitude32(*v));
        return std::nullopt;
    default:
        return DevValue();
    }
}

// Where a value lives and how many bytes are read for it.
struct ReadPlan {
    enum Where { None, Ram, Far, LangText } where = None;
    int count = 0;
};

ReadPlan RecordRead(uint8_t type, int len) {
    switch (type) {
    case 10:
    case 11:
    case 12:
    case 16:
    case 17:
    case 18:
        return {ReadPlan::Ram, 8};
    case 13:
        return {ReadPlan::Ram, 63};
    case 14:
        return {ReadPlan::Ram, len};
    case 15:
        return {ReadPlan::Ram, 10};
    case 19:
    case 20:
    case 21:
    case 26:
        return {ReadPlan::Far, 8};
    case 22:
        return {ReadPlan::Far, 63};
    case 23:
        return {ReadPlan::LangText, 63};
    case 24:
        return {ReadPlan::Far, len};
    case 25:
        return {ReadPlan::Far, 10};
    default:
        return {};
    }
}

ReadPlan ElementRead(uint8_t type) {
    switch (type) {
    case 10:
    case 16:
        return {ReadPlan::Ram, 2};
    case 11:
        return {ReadPlan::Ram, 4};
    case 12:
    case 15:
        return {ReadPlan::Ram, 8};
    case 13:
    case 14:
        return {ReadPlan::Ram, 63};
    case 19:
    case 26:
        return {ReadPlan::Far, 2};
    case 20:
        return {ReadPlan::Far, 4};
    case 21:
    case 25:
        return {ReadPlan::Far, 8};
    case 22:
        return {ReadPlan::Far, 64};
    case 23:
        return {ReadPlan::LangText, 63};
    case 24:
        return {ReadPlan::Far, 63};
    default:
        return {};
    }
}

// The bank (the top four bits of a 24-bit address) of an element or a language-indexed text.
int32_t ElementBank(int32_t address) {
    return address & 0xF0000;
}

// ---- Reading: the memory reads and what their replies give ----

enum class Status { Ok, Short, Failed };

Status Worse(Status a, Status b) {
    return std::max(a, b);
}

struct Fetched {
    DevValue value;
    Status status = Status::Ok;
};

// One read with the result of the memory; Short when it returned fewer bytes than asked.
struct Reply {
    Bytes bytes;
    Status status = Status::Ok;
};

// The bytes a short reply lacks read as 0, as a reply that does not come in full leaves zeros where its
// bytes would go; Short says so.
Reply Read(MemoryAccess& memory, ReadPlan::Where where, int32_t address, int count) {
    std::optional<Bytes> got = where == ReadPlan::Ram
                                   ? memory.ReadRam(static_cast<uint16_t>(address & 0xFFFF), count)
                                   : memory.ReadFar(address & 0xFFFFFF, count);
    if (!got) return {{}, Status::Failed};
    const auto asked = static_cast<size_t>(std::max(count, 0));
    const Status status = got->size() < asked ? Status::Short : Status::Ok;
    // A memory never hands back more than was asked for.
    got->resize(asked, 0);
    return {std::move(*got), status};
}

// The text of the current language from a table of 16-bit text offsets at address; the text lies at
// the offset plus the bank of the table's own address. A language the table does not reach (the
// first read holds 31 offsets) gives an empty text.
Fetched ReadLanguageText(MemoryAccess& memory, int32_t address) {
    const Reply table = Read(memory, ReadPlan::Far, address, 63);
    if (table.status == Status::Failed) return {DevValue(), Status::Failed};
    const int language = LanguageManager::CurLanguage();
    if (language < 0 || 2 * language + 2 > 63) return {DevValue(QString())};
    ByteReader r(table.bytes);
    r.skip(static_cast<size_t>(2 * language));
    const std::optional<uint32_t> offset = r.be16();
    if (!offset) return {DevValue(QString()), Status::Short};
    const Reply text = Read(memory, ReadPlan::Far, ElementBank(address) + static_cast<int32_t>(*offset), 63);
    if (text.status == Status::Failed) return {DevValue(), Status::Failed};
    return {DevValue(ReplyText(ByteReader(text.bytes))), Worse(table.status, text.status)};
}

Fetched FetchElement(MemoryAccess& memory, int32_t address, uint8_t type) {
    const ReadPlan plan = ElementRead(type);
    if (plan.where == ReadPlan::None) return {};
    if (plan.where == ReadPlan::LangText) return ReadLanguageText(memory, address);
    const Reply reply = Read(memory, plan.where, address, plan.count);
    if (reply.status == Status::Failed) return {DevValue(), Status::Failed};
    if (type == 14 || type == 24) return {DevValue(), reply.status};
    const std::optional<DevValue> value = DecodeMemoryValue(type, reply.bytes, true);
    if (!value) return {DevValue(), Status::Short};
    return {*value, reply.status};
}

// ---- The parse ----

enum class ListKind { Ignored, Bytes, Pointers, UnitsA, UnitsB };

class Parser {
public:
    Parser(std::span<const uint8_t> script, MemoryAccess& memory) : script_(script), memory_(memory) {}

    ParseResult run() {
        while (!script_.atEnd() && !stopped_) {
            const size_t start = script_.pos();
            record();
            if (!stopped_ && script_.at(start) == uint8_t(0)) break;
        }
        return result_;
    }

private:
    void damaged() {
        if (result_ == ParseResult::Complete) result_ = ParseResult::Damaged;
    }
    void readFailed() {
        result_ = ParseResult::ReadFailed;
        stopped_ = true;
    }
    // Notes the status of one read; false when the record cannot go on. A short reply goes on with
    // zeros for the bytes it lacked.
    bool check(Status status) {
        if (status == Status::Failed) readFailed();
        if (status == Status::Short) damaged();
        return status != Status::Failed;
    }
    // The script ended inside a record: that record is dropped and the parse ends.
    void truncated() {
        damaged();
        stopped_ = true;
    }

    void record() {
        const uint8_t head = *script_.u8();
        const std::optional<uint8_t> tagByte = script_.u8();
        if (!tagByte) return truncated();
        const int group = head >> 5;
        const uint8_t type = head & 31;
        const uint8_t tag = *tagByte;
        if (tag & 0x80) return listRecord(group, type, tag);
        valueRecord(group, type, tag);
    }

    // ---- value records ----

    void valueRecord(int group, uint8_t type, uint8_t tag) {
        DevVarRec rec = group < Groups ? DevTables::Get().DevVar[group][tag] : DevVarRec();
        rec.Type = type;
        bool keep = true;
        switch (type) {
        case 1:
            if (const auto b = script_.u8())
                rec.Value = *b;
            else
                return truncated();
            break;
        case 2:
            if (const auto w = script_.be16())
                rec.Value = static_cast<int32_t>(*w);
            else
                return truncated();
            break;
        case 3:
            if (const auto v = script_.be32())
                rec.Value = static_cast<int32_t>(*v);
            else
                return truncated();
            break;
        case 4:
            if (!scriptText(rec)) return;
            break;
        case 5:
            if (!infoBytes()) return;
            break;
        case 6:
            if (const auto d = DateField(script_, true))
                rec.Value = *d;
            else
                return truncated();
            break;
        default:
            if (type >= 10 && type <= 26) {
                if (!indirect(rec, type, group < Groups, keep)) return;
            }
            break;
        }
        // No cell for this group (6 and 7): the record is read past and left out.
        if (group >= Groups) return;
        if (!keep) return;
        DevTables::Get().DevVar[group][tag] = rec;
        if (group == 0 && tag == 1) decodeInformationBlock();
    }

    // Type 4: a text ended by a 0 byte. At most 64 characters are taken, and the byte after the last
    // one taken is passed over: the end of a text of 64 characters or less, the 65th character of a
    // longer one, whose rest is then read as the records that follow.
    bool scriptText(DevVarRec& rec) {
        QByteArray bytes;
        for (;;) {
            const std::optional<uint8_t> b = script_.u8();
            if (!b) {
                truncated();
                return false;
            }
            if (*b == 0 || bytes.size() == MaxTextChars) break;
            bytes.append(static_cast<char>(*b));
        }
        rec.Value = CodePage::ToUnicode(bytes);
        return true;
    }

    // Type 5: a count n and n bytes for the information buffer at positions 1..n.
    bool infoBytes() {
        const std::optional<uint8_t> n = script_.u8();
        if (!n) {
            truncated();
            return false;
        }
        std::array<uint8_t, 256> bytes{};
        for (int i = 0; i < *n; ++i) {
            const std::optional<uint8_t> b = script_.u8();
            if (!b) {
                truncated();
                return false;
            }
            bytes[static_cast<size_t>(i)] = *b;
        }
        std::copy_n(bytes.begin(), *n, info_.begin() + 1);
        return true;
    }

    // Types 10..26: the address (and length) in the body, the value from memory (read only when the
    // record has a cell). keep turns false when the value could not be read whole.
    bool indirect(DevVarRec& rec, uint8_t type, bool hasCell, bool& keep) {
        const bool far = type >= 19;
        const std::optional<uint32_t> addr = far ? script_.be24() : script_.be16();
        if (!addr) {
            truncated();
            return false;
        }
        if (far) {
            rec.FarAddr = static_cast<int32_t>(*addr);
        } else {
            rec.NearAddr = static_cast<int32_t>(*addr);
        }
        if (type == 13 || type == 14 || type == 22 || type == 23 || type == 24) {
            const std::optional<uint8_t> len = script_.u8();
            if (!len) {
                truncated();
                return false;
            }
            rec.Len = *len;
        }
        if (!hasCell) return true;
        const int32_t address = far ? rec.FarAddr : rec.NearAddr;
        const ReadPlan plan = RecordRead(type, rec.Len);
        if (plan.where == ReadPlan::LangText) {
            const Fetched text = ReadLanguageText(memory_, address);
            keep = check(text.status);
            if (keep) rec.Value = text.value;
            return !stopped_;
        }
        const Reply reply = Read(memory_, plan.where, address, plan.count);
        keep = check(reply.status);
        if (!keep) return !stopped_;
        if (type == 14 || type == 24) {
            // The block goes to the information buffer from position 0 (the length byte is at most
            // 255, so it fits).
            std::copy(reply.bytes.begin(), reply.bytes.end(), info_.begin());
            return true;
        }
        const std::optional<DevValue> value = DecodeMemoryValue(type, reply.bytes, false);
        if (!value) {
            damaged();
            keep = false;
            return true;
        }
        rec.Value = *value;
        return true;
    }

    // Cell (0, 1): the information buffer spread over cells (0, 21) .. (0, 32).
    void decodeInformationBlock() {
        ByteReader r(info_);
        auto& g = DevTables::Get().DevVar[DevGroup::Identity];
        if (const auto d = DateField(r, false)) g[21].Value = *d;
        g[22].Value = static_cast<int32_t>(*r.be16());
        g[23].Value = *r.u8();
        g[24].Value = *r.u8();
        g[25].Value = *r.u8();
        g[26].Value = static_cast<int32_t>(*r.be32());
        g[27].Value = static_cast<int32_t>(*r.be32());
        g[28].Value = static_cast<int32_t>(*r.be32());
        g[30].Value = static_cast<int32_t>(*r.be16());
        g[31].Value = static_cast<int32_t>(*r.be16());
        g[32].Value = static_cast<int32_t>(*r.be16());
    }

    // ---- list records ----

    static ListKind KindOf(int group, uint8_t tag) {
        switch (group) {
        case 0:
            if (tag == 0x80) return ListKind::Bytes;
            if (tag == 0x81 || tag == 0x82 || tag == 0x84) return ListKind::Pointers;
            if (tag == 0x83) return ListKind::UnitsB;
            break;
        case 1:
            if (tag == 0x80) return ListKind::UnitsA;
            if (tag == 0x81 || tag == 0x86) return ListKind::UnitsB;
            if (tag == 0x82 || tag == 0x83) return ListKind::Bytes;
            if (tag == 0x84 || tag == 0x85 || (tag >= 0x90 && tag <= 0x97)) return ListKind::Pointers;
            break;
        case 2:
            if (tag >= 0x80 && tag <= 0x82) return ListKind::Pointers;
            if (tag == 0x83) return ListKind::UnitsB;
            if (tag >= 0x90 && tag <= 0x97) return ListKind::Pointers;
            break;
        case 3:
            if (tag >= 0x80 && tag <= 0x83) return ListKind::Pointers;
            if (tag == 0x84) return ListKind::UnitsB;
            break;
        default:
            break;
        }
        return ListKind::Ignored;
    }

    static int Capacity(int group, uint8_t tag) {
        if (group == 0 && tag == 0x84) return static_cast<int>(DevTables::Get().LevelNames.size());
        if (group == 1 && tag == 0x82) return static_cast<int>(DevTables::Get().DevLangs.size());
        return 16;
    }

    static UnitManager::UnitTable* UnitList(int group, uint8_t tag) {
        using namespace UnitManager;
        if (group == 0 && tag == 0x83) return &LiveVarUnits();
        if (group == 1 && tag == 0x80) return &Units();
        if (group == 1 && tag == 0x81) return &Units2();
        if (group == 1 && tag == 0x86) return &LiveVar2Units();
        if (group == 2 && tag == 0x83) return &ParamUnits();
        if (group == 3 && tag == 0x84) return &LabParUnits();
        return nullptr;
    }

    void listRecord(int group, uint8_t type, uint8_t tag) {
        const std::optional<uint32_t> addr = script_.be24();
        if (!addr) return truncated();
        std::optional<uint8_t> len;
        if (type == 24) {
            len = script_.u8();
            if (!len) return truncated();
        }
        // No cell for this group (6 and 7): the record is passed over, its table not read.
        if (group >= Groups) return;
        DevVarRec& rec = DevTables::Get().DevVar[group][tag];
        rec.Type = type;
        rec.FarAddr = static_cast<int32_t>(*addr);
        if (len) rec.Len = *len;

        const int32_t address = rec.FarAddr;
        const Reply table = Read(memory_, ReadPlan::Far, address, 63);
        if (!check(table.status)) return;
        const ListKind kind = KindOf(group, tag);
        if (kind == ListKind::Ignored) return;
        const int32_t bank = address & 0xFF0000;
        const int capacity = Capacity(group, tag);
        ByteReader r(table.bytes);
        for (int l = 0; l < capacity && !stopped_; ++l) {
            if (kind == ListKind::Bytes) {
                const std::optional<uint8_t> b = r.u8();
                if (!b) return damaged();
                if (*b == 0xFF || *b == 0) return;
                byteEntry(group, tag, l, *b);
                continue;
            }
            const std::optional<uint32_t> offset = r.be16();
            if (!offset) return damaged();
            if (*offset == 0xFFFF || *offset == 0) return;
            const int32_t pointer = bank + static_cast<int32_t>(*offset);
            if (kind == ListKind::Pointers) {
                pointerEntry(group, type, tag, l, pointer, bank);
            } else {
                unitEntry(group, tag, l, pointer, bank, kind == ListKind::UnitsA);
            }
        }
    }

    void byteEntry(int group, uint8_t tag, int l, uint8_t b) {
        const auto i = static_cast<size_t>(l);
        if (group == 0) DevTables::Get().LiveVars[i].Type = b;
        if (group == 1 && tag == 0x83) DevTables::Get().LiveVars2[i].Type = b;
        if (group == 1 && tag == 0x82) {
            DevTables::Get().DevLangs[i].Code = b;
            DevTables::Get().DevLangs[i].Name = LanguageManager::DeviceLanguageName(b);
        }
    }

    // The element at pointer, read as type; false when the parse cannot go on.
    std::optional<DevValue> element(int32_t pointer, uint8_t type) {
        const Fetched f = FetchElement(memory_, pointer, type);
        if (!check(f.status)) return std::nullopt;
        return f.value;
    }

    void liveVar(ScriptVar& var, int32_t pointer, int32_t bank) {
        const uint8_t t = var.Type;
        const int32_t at = t < 19 ? pointer - bank : pointer;
        const std::optional<DevValue> v = element(at, t);
        if (!v) return;
        var.Addr = at;
        var.Value = *v;
    }

    void pointerEntry(int group, uint8_t type, uint8_t tag, int l, int32_t pointer, int32_t bank) {
        const auto i = static_cast<size_t>(l);
        if (group == 0 && tag == 0x81) return liveVar(DevTables::Get().LiveVars[i], pointer, bank);
        if (group == 1 && tag == 0x84) return liveVar(DevTables::Get().LiveVars2[i], pointer, bank);
        const std::optional<DevValue> v = element(pointer, type);
        if (!v) return;
        switch (group) {
        case 0:
            if (tag == 0x82) DevTables::Get().LiveVars[i].Name = ValueText(*v);
            if (tag == 0x84) DevTables::Get().LevelNames[i] = ValueText(*v);
            break;
        case 1:
            if (tag == 0x85) DevTables::Get().LiveVars2[i].Name = ValueText(*v);
            if (tag >= 0x90) DevTables::Get().Strings2[tag - 0x90u][i] = ValueText(*v);
            break;
        case 2:
            if (tag == 0x80) DevTables::Get().ParamName0[i] = ValueText(*v);
            if (tag == 0x81) DevTables::Get().ParamName1[i] = ValueText(*v);
            if (tag == 0x82) DevTables::Get().ParamName2[i] = ValueText(*v);
            if (tag >= 0x90) DevTables::Get().ParamValueName[tag - 0x90u][i] = ValueText(*v);
            break;
        case 3:
            if (tag == 0x80) DevTables::Get().LabKeys[i].Name = ValueText(*v);
            if (tag == 0x81) DevTables::Get().LabKeys[i].Code = ValueNumber(*v).value_or(0);
            if (tag == 0x82)
                DevTables::Get().LabPars[i].Type = static_cast<uint8_t>(ValueNumber(*v).value_or(0) & 0xFF);
            if (tag == 0x83) DevTables::Get().LabPars[i].Name = ValueText(*v);
            break;
        default:
            break;
        }
    }

    // A unit descriptor of 32 bytes at pointer; the symbol and the name are texts at the bank plus
    // the offsets the descriptor holds.
    void unitEntry(int group, uint8_t tag, int l, int32_t pointer, int32_t bank, bool layoutA) {
        UnitManager::UnitDef& unit = (*UnitList(group, tag))[static_cast<size_t>(l)];
        const bool mayBeFree = (group == 1 && tag == 0x86) || (group == 2 && tag == 0x83);
        if (mayBeFree && pointer == bank + 0xFFFE) {
            unit.InUse = false;
            return;
        }
        const Reply d = Read(memory_, ReadPlan::Far, pointer, 32);
        if (!check(d.status)) return;
        ByteReader r(d.bytes);
        UnitManager::UnitDef u = unit;
        u.Decimals = *r.u8() & 0x7F;
        u.Threshold = static_cast<int32_t>(*r.be16());
        u.Min = static_cast<int32_t>(*r.be16());
        u.Max = static_cast<int32_t>(*r.be16());
        const int32_t symbolAt = bank + static_cast<int32_t>(*r.be16());
        const int32_t nameAt = bank + static_cast<int32_t>(*r.be16());
        const uint8_t b15 = *r.at(15);
        const uint8_t b16 = *r.at(16);
        const uint8_t b17 = *r.at(17);
        if (layoutA) {
            u.AuxByte = b15;
            u.ConvId = b16;
            u.Exponent = b17;
        } else {
            u.ConvId = b15;
            u.Exponent = b16;
        }
        const std::optional<DevValue> symbol = element(symbolAt, 22);
        if (!symbol) return;
        const std::optional<DevValue> name = element(nameAt, 23);
        if (!name) return;
        u.Symbol = ValueText(*symbol);
        u.Name = ValueText(*name);
        if (group == 1 && (tag == 0x80 || tag == 0x81)) {
            u.Symbol = General::FixMicroSign(u.Symbol);
            u.Name = General::FixMicroSign(u.Name);
        }
        u.InUse = true;
        unit = u;
    }

    ByteReader script_;
    MemoryAccess& memory_;
    std::array<uint8_t, InfoBufferSize> info_{};
    ParseResult result_ = ParseResult::Complete;
    bool stopped_ = false;
};

void ClearVar(ScriptVar& v) {
    v.Name.clear();
    v.Addr = 0;
    v.Type = 0;
}

void ClearUnits(UnitManager::UnitTable& table) {
    for (UnitManager::UnitDef& u : table) u.InUse = false;
}

} // namespace

ParseResult ParseScriptBytes(std::span<const uint8_t> script, MemoryAccess& memory) {
    // The script is read from its own copy: the memory reads may overwrite the buffer it came in.
    const std::vector<uint8_t> own(script.begin(), script.end());
    Parser parser(own, memory);
    DevScript::Get().LastParseResult = parser.run();
    SetCapabilityFlags();
    return DevScript::Get().LastParseResult;
}

DevValue ReadTypedValue(int32_t address, uint8_t type, MemoryAccess& memory, bool* failed) {
    const Fetched f = FetchElement(memory, address, type);
    if (failed) *failed = f.status == Status::Failed;
    return f.value;
}

bool RefreshParValue(uint8_t group, uint8_t tag, MemoryAccess& memory) {
    if (group >= Groups) return false;
    DevVarRec& rec = DevTables::Get().DevVar[group][tag];
    ReadPlan plan;
    switch (rec.Type) {
    case 10:
    case 19:
        plan = {rec.Type == 10 ? ReadPlan::Ram : ReadPlan::Far, 2};
        break;
    case 11:
    case 20:
        plan = {rec.Type == 11 ? ReadPlan::Ram : ReadPlan::Far, 4};
        break;
    case 12:
    case 21:
        plan = {rec.Type == 12 ? ReadPlan::Ram : ReadPlan::Far, 8};
        break;
    case 13:
    case 22:
        // As many bytes as the current text has characters.
        plan = {rec.Type == 13 ? ReadPlan::Ram : ReadPlan::Far,
                static_cast<int>(std::min<qsizetype>(ValueText(rec.Value).size(), MaxTextChars))};
        break;
    default:
        rec.Value = int32_t(0);
        return false;
    }
    const int32_t address = plan.where == ReadPlan::Ram ? rec.NearAddr : rec.FarAddr;
    const Reply reply = Read(memory, plan.where, address, plan.count);
    // A read that got no reply, or too few bytes, leaves the value as it was.
    if (reply.status != Status::Ok) return false;
    const std::optional<DevValue> v = DecodeMemoryValue(rec.Type, reply.bytes, false);
    if (!v) return false;
    rec.Value = *v;
    return true;
}

void ClearScript() {
    for (auto& group : DevTables::Get().DevVar) {
        for (DevVarRec& rec : group) {
            rec.Type = 255;
            rec.Len = 0;
            rec.FarAddr = 0;
            rec.NearAddr = 0;
            rec.Value = NoValue;
        }
    }
    for (ScriptVar& v : DevTables::Get().LiveVars) ClearVar(v);
    for (ScriptVar& v : DevTables::Get().LiveVars2) ClearVar(v);
    DevTables::Get().LevelNames.fill(QString());
    for (auto& row : DevTables::Get().Strings2) row.fill(QString());
    for (auto& row : DevTables::Get().ParamValueName) row.fill(QString());
    DevTables::Get().ParamName0.fill(QString());
    DevTables::Get().ParamName1.fill(QString());
    DevTables::Get().ParamName2.fill(QString());
    for (LabKey& k : DevTables::Get().LabKeys) {
        k.Name.clear();
        k.Code = -32768;
    }
    ClearUnits(UnitManager::LiveVarUnits());
    ClearUnits(UnitManager::Units());
    ClearUnits(UnitManager::Units2());
    ClearUnits(UnitManager::LiveVar2Units());
    ClearUnits(UnitManager::ParamUnits());
}

void Reset() {
    // Only records something was written to are cleared: the pages of a table no instrument filled
    // stay untouched.
    static const DevVarRec empty;
    for (auto& group : DevTables::Get().DevVar)
        for (DevVarRec& record : group)
            if (record != empty) record = empty;
    DevTables::Get().LiveVars.fill(ScriptVar());
    DevTables::Get().LiveVars2.fill(ScriptVar());
    DevTables::Get().LevelNames.fill(QString());
    DevTables::Get().DevLangs.fill(DevLang());
    for (auto& row : DevTables::Get().Strings2) row.fill(QString());
    for (auto& row : DevTables::Get().ParamValueName) row.fill(QString());
    DevTables::Get().ParamName0.fill(QString());
    DevTables::Get().ParamName1.fill(QString());
    DevTables::Get().ParamName2.fill(QString());
    DevTables::Get().LabKeys.fill(LabKey());
    DevTables::Get().LabPars.fill(ScriptVar());
    DevScript::Get().LastParseResult = ParseResult::Complete;
    ResetDlogTable();
}

} // namespace DevScript
