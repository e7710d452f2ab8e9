#pragma once
// A memory image for the script parser: RAM and non-volatile memory as byte vectors, every read
// recorded. A read past the end of an image returns the bytes up to its end.
#include "link/DevScript.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ScriptTest {

struct MemRead {
    bool far = false;
    int32_t addr = 0;
    int count = 0;
    bool operator==(const MemRead&) const = default;
};

class ImageMemory : public DevScript::MemoryAccess {
public:
    std::vector<uint8_t> ram = std::vector<uint8_t>(0x10000, 0);
    std::vector<uint8_t> far = std::vector<uint8_t>(0x40000, 0xFF);
    std::vector<MemRead> reads;
    int failAfter = -1; // reads that succeed before every further one fails; -1: none fails

    std::optional<std::vector<uint8_t>> ReadRam(uint16_t addr, int count) override {
        return take(false, addr, count, ram);
    }
    std::optional<std::vector<uint8_t>> ReadFar(int32_t addr, int count) override {
        return take(true, addr, count, far);
    }

    void putFar(uint32_t at, std::initializer_list<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), far.begin() + at);
    }
    void putRam(uint32_t at, std::initializer_list<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), ram.begin() + at);
    }
    void putFarText(uint32_t at, const char* text) {
        for (; *text; ++text) far.at(at++) = static_cast<uint8_t>(*text);
        far.at(at) = 0;
    }

private:
    std::optional<std::vector<uint8_t>> take(bool isFar, int32_t addr, int count,
                                             const std::vector<uint8_t>& image) {
        reads.push_back({isFar, addr, count});
        if (failAfter >= 0 && static_cast<int>(reads.size()) > failAfter) return std::nullopt;
        std::vector<uint8_t> out;
        for (int i = 0; i < count && static_cast<size_t>(addr) + i < image.size(); ++i)
            out.push_back(image[addr + i]);
        return out;
    }
};

} // namespace ScriptTest
