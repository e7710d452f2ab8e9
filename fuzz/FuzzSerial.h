#pragma once
// What the fuzz targets that play the instrument's side of a serial line share: the port and clock
// of tests/SerialPlay.h, and a bounded reader of the fuzz input.
#include "SerialPlay.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace FuzzSerial {

using Clock = SerialPlay::Clock;
using Port = SerialPlay::Port;

// A bounded reader of the fuzz input: past its end it gives the fallback.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Next(uint8_t fallback = 0) { return at_ < size_ ? data_[at_++] : fallback; }
    bool AtEnd() const { return at_ >= size_; }
    size_t Left() const { return size_ - std::min(at_, size_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

} // namespace FuzzSerial
