#pragma once
// A serial port and a clock for tests and fuzz targets that play the device's side of an RS-232 or
// Bluetooth line in process: the caller answers each byte the program sends (an echo, silence, a
// changed byte, bytes after a pause, the line dropped) and the clock moves on only as far as the
// program waits, so a wait of seconds costs nothing and every time-out falls the same way each run.
// Installed with DualComm::SetClock and DualComm::SetPort or Bluetooth::SetPort.
// It keeps to what the real port does: its waits handle window events (so anything may run inside
// them, the port's closing included), it keeps at most InBufferLimit bytes waiting, and opening an
// open port leaves it as it is.
#include "link/DualComm.h"
#include "platform/Platform.h"
#include "platform/SerialPortControl.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>

namespace SerialPlay {

// The clock of the link's waits: it moves on only when the program waits. A wait handles window
// events once, as the link's own waits do.
class Clock : public DualComm::Clock {
public:
    int64_t NowMs() override { return now_; }
    void Delay(int32_t ms) override {
        DoEvents();
        now_ += std::max(ms, 0);
    }
    void Advance(int64_t ms) { now_ += std::max<int64_t>(ms, 0); }

private:
    int64_t now_ = 0;
};

// A port whose device is played by the caller: Sent hears every byte the program writes, and the
// caller queues what the device sends with Arrive (at a time on the clock) or drops the line with
// Drop.
class Port : public SerialPortControl {
public:
    explicit Port(Clock& clock) : clock_(clock) {}

    // Hears each byte written, with the port open.
    std::function<void(uint8_t)> Sent;
    // Bytes written while open, for the target's checks.
    QByteArray written;

    // The device sends b, arriving after ms milliseconds from now.
    void Arrive(uint8_t b, int64_t ms = 0) {
        if (!open_) return;
        const int64_t at = clock_.NowMs() + std::max<int64_t>(ms, 0);
        // Bytes arrive in the order they were sent.
        const int64_t after = incoming_.empty() ? at : std::max(at, incoming_.back().at);
        incoming_.push_back({after, b});
    }
    // The device vanishes: the port closes itself, as the real one does when its device is gone.
    void Drop() {
        if (!open_) return;
        open_ = false;
        incoming_.clear();
        in_ = 0;
        if (OnDeviceGone) OnDeviceGone();
    }
    // Lets the clock run until everything the device sent has arrived.
    void Settle() {
        if (!incoming_.empty()) clock_.Advance(incoming_.back().at - clock_.NowMs());
    }
    // The next open fails.
    bool refuseOpen = false;

    bool PortOpen() const override { return open_; }
    bool SetPortOpen(bool open) override {
        // An open port opened again stays as it is, with what waits in it.
        if (open && open_) return true;
        incoming_.clear();
        in_ = 0;
        if (!open) {
            open_ = false;
            return true;
        }
        if (refuseOpen || !SerialPortControl::ValidSettings(Settings)) return false;
        open_ = true;
        return true;
    }
    int InBufferCount() override {
        if (!open_) return 0;
        // Bytes arrive in order and the clock never goes back: the count only grows until read.
        const int64_t now = clock_.NowMs();
        const size_t before = in_;
        while (in_ < incoming_.size() && incoming_[in_].at <= now) ++in_;
        if (in_ > before) takeIn();
        return static_cast<int>(in_);
    }
    QByteArray Input() override {
        const int waiting = InBufferCount();
        const int n = InputLen > 0 ? std::min(InputLen, waiting) : waiting;
        QByteArray bytes;
        for (int i = 0; i < n; ++i) {
            bytes += static_cast<char>(incoming_.front().value);
            incoming_.pop_front();
            --in_;
        }
        if (NullDiscard) bytes.replace(QByteArray(1, '\0'), QByteArray());
        return bytes;
    }
    bool Output(const QByteArray& bytes) override {
        for (const char c : bytes) {
            if (!open_) return false;
            written += c;
            if (Sent) Sent(static_cast<uint8_t>(c));
        }
        return open_;
    }
    bool WaitForInput(int ms, bool pumpEvents) override {
        if (!open_) return false;
        if (InBufferCount() > 0) return true;
        if (ms <= 0) return false;
        if (pumpEvents) {
            // Anything may run meanwhile: bytes may come, the port may close.
            DoEvents();
            if (!open_) return false;
            if (InBufferCount() > 0) return true;
        }
        if (!incoming_.empty() && incoming_.front().at <= clock_.NowMs() + ms) {
            clock_.Advance(incoming_.front().at - clock_.NowMs());
            return true;
        }
        clock_.Advance(ms);
        return false;
    }
    void DiscardInput() override {
        incoming_.erase(incoming_.begin(), incoming_.begin() + InBufferCount());
        in_ = 0;
    }
    ByteRead ReadByte(int timeoutMs) override {
        if (!open_) return {ReadStatus::Closed, 0};
        // Events are handled once also when a byte is waiting; they may have closed the port.
        DoEvents();
        if (!open_) return {ReadStatus::Closed, 0};
        if (!WaitForInput(std::max(timeoutMs, 0), true))
            return {open_ ? ReadStatus::TimedOut : ReadStatus::Closed, 0};
        const int keep = InputLen;
        InputLen = 1;
        const QByteArray bytes = Input();
        InputLen = keep;
        if (bytes.isEmpty()) return {ReadStatus::TimedOut, 0};
        return {ReadStatus::Received, static_cast<uint8_t>(bytes.at(0))};
    }

private:
    // New bytes came in: beyond the bound the oldest waiting ones are dropped, then the reader hears
    // of them, in the real port's order.
    void takeIn() {
        if (InBufferLimit > 0 && static_cast<qint64>(in_) > InBufferLimit) {
            const qint64 excess = static_cast<qint64>(in_) - InBufferLimit;
            incoming_.erase(incoming_.begin(), incoming_.begin() + excess);
            in_ -= static_cast<size_t>(excess);
            if (OnBytesDropped) OnBytesDropped(excess);
        }
        if (OnBytesArrived) OnBytesArrived();
    }

    struct Byte {
        int64_t at = 0;
        uint8_t value = 0;
    };
    Clock& clock_;
    bool open_ = false;
    std::deque<Byte> incoming_;
    size_t in_ = 0; // the front bytes of incoming_ known to be in
};

} // namespace SerialPlay
