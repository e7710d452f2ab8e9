#pragma once
// What the fuzz targets that play the instrument's side of a serial line share: the port and clock
// of tests/SerialPlay.h, a bounded reader of the fuzz input, and an instrument that answers the
// requests with the replies of the fuzz input.
#include "SerialPlay.h"
#include "link/LinkConstants.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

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

// An instrument on the serial line that echoes every byte, answers the wake-up (the answer code
// after the closing code) and then each 64-byte request with the next reply of the input, in the
// format of FuzzLink.h: a control byte and 64 reply bytes; control 0xFF drops the line, 0xFE sends
// one byte only, 0xFD nothing (a time-out). Past the end of the input it echoes and stays silent.
class Instrument {
public:
    explicit Instrument(Port& port) : port_(port) {}

    void Serve(std::span<const uint8_t> replies) {
        replies_ = replies;
        at_ = 0;
        received_ = 0;
        awake_ = false;
        requests = 0;
        port_.Sent = [this](uint8_t b) { Take(b); };
    }
    int requests = 0; // whole requests taken in

private:
    void Take(uint8_t b) {
        port_.Arrive(b);
        if (!awake_) {
            if (b == LinkConstants::ClosingCode) {
                awake_ = true;
                received_ = 0;
                port_.Arrive(LinkConstants::AnswerCode);
            }
            return;
        }
        if (++received_ < 64) return;
        received_ = 0;
        ++requests;
        if (at_ >= replies_.size()) return;
        const uint8_t control = replies_[at_++];
        const size_t n = std::min<size_t>(64, replies_.size() - at_);
        const size_t from = at_;
        at_ += n;
        if (control == 0xFF) {
            awake_ = false;
            port_.Drop();
            return;
        }
        if (control == 0xFD) return;
        const size_t send = control == 0xFE ? std::min<size_t>(n, 1) : n;
        for (size_t i = 0; i < send; ++i) port_.Arrive(replies_[from + i]);
    }

    Port& port_;
    std::span<const uint8_t> replies_;
    size_t at_ = 0;
    int received_ = 0;
    bool awake_ = false;
};

// The one played clock and port of a fuzz target's process.
inline Clock& TheClock() {
    static Clock clock;
    return clock;
}

inline Port& ThePort() {
    static Port port(TheClock());
    return port;
}

} // namespace FuzzSerial
