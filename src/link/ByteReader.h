#pragma once
// A reader over bytes that came from the instrument. Every byte is taken through it: the position is
// checked before each byte, and a read past the end gives nothing, so a short or damaged input can
// never be read out of bounds: each caller tells a missing value by the empty result.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t pos() const { return pos_; }
    size_t size() const { return bytes_.size(); }
    size_t left() const { return pos_ < bytes_.size() ? bytes_.size() - pos_ : 0; }
    bool atEnd() const { return pos_ >= bytes_.size(); }

    // The byte at index, without moving; nothing past the end.
    std::optional<uint8_t> at(size_t index) const {
        if (index >= bytes_.size()) return std::nullopt;
        return bytes_[index];
    }

    std::optional<uint8_t> u8() {
        if (pos_ >= bytes_.size()) return std::nullopt;
        return bytes_[pos_++];
    }
    // Big-endian numbers of 2, 3 and 4 bytes.
    std::optional<uint32_t> be16() { return be(2); }
    std::optional<uint32_t> be24() { return be(3); }
    std::optional<uint32_t> be32() { return be(4); }

    // Moves on by count bytes; false (and at the end) when fewer are left.
    bool skip(size_t count) {
        if (count > left()) {
            pos_ = bytes_.size();
            return false;
        }
        pos_ += count;
        return true;
    }

private:
    std::optional<uint32_t> be(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const std::optional<uint8_t> b = u8();
            if (!b) return std::nullopt;
            value = value << 8 | *b;
        }
        return value;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};
