// Feeds arbitrary script bytes and a memory image to the device-script parser. Input: one byte for the
// current language, two bytes (high first) for the script's length, the script, then the memory
// image; RAM and non-volatile reads both start at their address modulo the image's size and end at
// the image's end.
#include "core/LanguageManager.h"
#include "core/UnitManager.h"
#include "link/DevScript.h"
#include "platform/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

class Image : public DevScript::MemoryAccess {
public:
    explicit Image(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    std::optional<std::vector<uint8_t>> ReadRam(uint16_t addr, int count) override {
        return take(addr, count);
    }
    std::optional<std::vector<uint8_t>> ReadFar(int32_t addr, int count) override {
        // Every read has a cost on the instrument; a failed read ends the parse now and then.
        if (++reads_ % 997 == 0) return std::nullopt;
        return take(static_cast<uint32_t>(addr), count);
    }

private:
    std::vector<uint8_t> take(uint32_t addr, int count) {
        std::vector<uint8_t> out;
        if (bytes_.empty()) return out;
        for (size_t i = addr % bytes_.size(); i < bytes_.size() && out.size() < static_cast<size_t>(count);
             ++i)
            out.push_back(bytes_[i]);
        return out;
    }
    std::span<const uint8_t> bytes_;
    int reads_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        MessageBox::SetHandler([](const MessageBox::Request&) { return MessageBox::OK; });
        return true;
    }();
    (void)quiet;
    if (size < 3) return 0;
    LanguageManager::CurLanguage() = static_cast<int16_t>(data[0] % 40);
    const size_t length = std::min<size_t>(static_cast<size_t>(data[1] << 8 | data[2]), size - 3);
    const std::span<const uint8_t> script(data + 3, length);
    Image memory(std::span<const uint8_t>(data + 3 + length, size - 3 - length));
    DevScript::ClearScript();
    const DevScript::ParseResult result = DevScript::ParseScriptBytes(script, memory);
    if (result != DevScript::Get().LastParseResult) __builtin_trap();
    // Texts from the instrument never pass 64 characters.
    for (const auto& group : DevTables::Get().DevVar) {
        for (const auto& rec : group) {
            if (const auto* t = std::get_if<QString>(&rec.Value); t && t->size() > DevScript::MaxTextChars)
                __builtin_trap();
        }
    }
    for (const auto& u : UnitManager::Units()) {
        if (u.Symbol.size() > DevScript::MaxTextChars || u.Name.size() > DevScript::MaxTextChars)
            __builtin_trap();
    }
    return 0;
}
