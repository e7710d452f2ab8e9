// The link side of the device script: the parser's memory reads as instrument commands, and the
// re-reading and writing of single variables.
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DualComm.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace DevScript {

namespace {

using Bytes = std::vector<uint8_t>;

// Each read leaves its bytes at the start of FromDev; a read whose exchange failed gives nothing.
class Link : public MemoryAccess {
public:
    std::optional<Bytes> ReadRam(uint16_t addr, int count) override {
        const auto n = static_cast<uint8_t>(std::clamp(count, 0, 255));
        if (!DevCommands::ReadRam(addr, n).ok()) return std::nullopt;
        return Taken(n);
    }
    std::optional<Bytes> ReadFar(int32_t addr, int count) override {
        const int32_t n = std::clamp(count, 0, DualComm::BufferSize);
        if (!DevCommands::ReadEeprom(addr, n).ok()) return std::nullopt;
        return Taken(n);
    }

private:
    static Bytes Taken(int32_t count) {
        return Bytes(DualComm::Get().FromDev.begin(), DualComm::Get().FromDev.begin() + count);
    }
};

} // namespace

MemoryAccess& LinkMemory() {
    static Link link;
    return link;
}

void SetCapabilityFlags() {
    DevCommands::Get().UpgradeAllowed = (LinkState::Get().Enables & DevCommands::EnableUpgrade) != 0;
    DevCommands::Get().LiveSupported = false;
    DevCommands::Get().ClockSupported = (LinkState::Get().HardCfg & 0x80) != 0;
}

ParseResult ParseScript() {
    const int32_t size = LinkState::Get().ScriptSize;
    const int32_t taken = std::clamp(size, 0, DualComm::BufferSize);
    ParseScriptBytes(std::span<const uint8_t>(DualComm::Get().FromDev.data(), static_cast<size_t>(taken)),
                     LinkMemory());
    // A script that cannot have fitted the receive buffer has lost its end.
    if (taken != size && DevScript::Get().LastParseResult == ParseResult::Complete)
        DevScript::Get().LastParseResult = ParseResult::Damaged;
    return DevScript::Get().LastParseResult;
}

DevValue ReadTypedValue(int32_t address, uint8_t type) {
    return ReadTypedValue(address, type, LinkMemory());
}

bool RefreshParValue(uint8_t group, uint8_t tag) {
    return RefreshParValue(group, tag, LinkMemory());
}

bool WriteParValue(uint8_t group, uint8_t tag) {
    if (group >= Groups) return false;
    const DevVarRec& rec = DevTables::Get().DevVar[group][tag];
    const uint8_t type = rec.Type;
    const bool far = type >= 19 && type <= 22;
    if (!far && (type < 10 || type > 13)) return false;
    if (far && !DevCommands::Get().WriteEnabled) return false;
    QByteArray bytes;
    if (type == 13 || type == 22) {
        bytes = CodePage::FromUnicode(ValueText(rec.Value));
    } else {
        const std::optional<int32_t> n = ValueNumber(rec.Value);
        if (!n) return false; // a numeric variable that holds no number has nothing to write
        const auto u = static_cast<uint32_t>(*n);
        const int count = (type == 10 || type == 19) ? 1 : (type == 11 || type == 20) ? 2 : 4;
        for (int i = count - 1; i >= 0; --i) bytes.append(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
    // One write carries at most 56 bytes.
    const auto count = static_cast<uint8_t>(std::min<qsizetype>(bytes.size(), 56));
    std::copy_n(bytes.begin(), count, DualComm::Get().ToDev.begin());
    uint8_t used = count;
    const DevCommands::CommandStatus sent =
        far ? DevCommands::WriteEeprom(rec.FarAddr, used) : DevCommands::WriteRam(rec.NearAddr, used);
    return sent.ok();
}

} // namespace DevScript
