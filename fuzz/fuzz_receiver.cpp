// Feeds arbitrary byte streams, with the pauses between their bytes, to the reception of printed
// text, polled as the window's tick polls it. The port is scripted and keeps its own clock, so a
// pause costs no time. Input: a flag byte (the saved format, a port that cannot be re-opened, a
// reception ended as it starts), the byte bound (2 bytes) and the time bound (1 byte, in 100 ms),
// then pairs of a pause (in 8 ms) and a byte.
#include "link/DualComm.h"
#include "link/Link.h"
#include "link/TextReception.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

class ScriptedPort : public TextReception::Port {
public:
    ScriptedPort(std::span<const uint8_t> pairs, bool opens) : pairs_(pairs), opens_(opens) {}

    std::optional<uint8_t> ReadByte() override {
        if (at_ + 2 > pairs_.size()) return std::nullopt;
        const int64_t due = arrived_ + pairs_[at_] * 8;
        if (due > now_) return std::nullopt;
        arrived_ = due;
        const uint8_t b = pairs_[at_ + 1];
        at_ += 2;
        taken.push_back(b);
        return b;
    }
    int Waiting() override {
        // The bytes already due now.
        int count = 0;
        int64_t t = arrived_;
        for (size_t k = at_; k + 2 <= pairs_.size(); k += 2) {
            t += pairs_[k] * 8;
            if (t > now_) break;
            ++count;
        }
        return count;
    }
    void Drop(int count) override {
        for (int i = 0; i < count && at_ + 2 <= pairs_.size(); ++i) {
            arrived_ += pairs_[at_] * 8;
            at_ += 2;
            ++dropped;
        }
    }
    bool Open(const QString& settings) override {
        settings_ = settings;
        Drop(Waiting());
        return opens_;
    }
    int16_t Number() override { return 1; }
    int64_t NowMs() override { return now_; }

    void Advance(int64_t ms) { now_ += ms; }
    bool Done() const { return at_ + 2 > pairs_.size(); }
    // When the last byte of the script is due.
    int64_t EndMs() const {
        int64_t t = arrived_;
        for (size_t k = at_; k + 2 <= pairs_.size(); k += 2) t += pairs_[k] * 8;
        return t;
    }

    std::vector<uint8_t> taken;
    int dropped = 0;

private:
    std::span<const uint8_t> pairs_;
    bool opens_;
    size_t at_ = 0;
    int64_t now_ = 0;
    int64_t arrived_ = 0;
    QString settings_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint8_t flags = data[0];
    const int32_t maxBytes = std::max(data[1] << 8 | data[2], 1);
    const int32_t maxMs = data[3] * 100;
    ScriptedPort port(std::span<const uint8_t>(data + 4, size - 4), !(flags & 2));
    // A fresh link for each input, with the scripted port installed into it.
    const LinkScope link;
    TextReception::SetPort(&port);
    TextReception::SetLimits(maxBytes, maxMs);

    // The bytes taken from the port that a switch of rate dropped (by their place among them).
    std::vector<size_t> droppedAt;
    bool cancelled = false;
    TextReception::Events events;
    events.switched = [&](bool, bool) {
        if (port.taken.empty()) __builtin_trap();
        droppedAt.push_back(port.taken.size() - 1);
    };
    events.started = [&] {
        if (!TextReception::Receiving() || !DualComm::Get().LinkBusy) __builtin_trap();
        if (flags & 4) {
            TextReception::Cancel();
            cancelled = true;
        }
    };

    // Polls a tick apart until the script is through and no reception runs; a reception must end
    // within its silence after the last byte, once the ticks have taken what waited (a tick takes
    // at most what the byte bound leaves).
    constexpr int64_t TickMs = 30;
    const int64_t ticksToTake = static_cast<int64_t>((size - 4) / 2) / maxBytes + 1;
    const int64_t endMs = port.EndMs() + TextReception::SilenceMs + (ticksToTake + 10) * TickMs;
    QByteArray received;
    while (true) {
        const TextReception::Outcome outcome = TextReception::Receive(flags & 1, events);
        if (DualComm::Get().LinkBusy != TextReception::Receiving()) __builtin_trap();
        if (outcome.received) {
            if (outcome.bytes.size() > maxBytes) __builtin_trap();
            for (const TextReception::Loss& loss : outcome.losses)
                if (loss.at < 0 || loss.at > outcome.bytes.size() || loss.count <= 0) __builtin_trap();
            received += outcome.bytes;
        } else if (!outcome.bytes.isEmpty() || outcome.cut) {
            __builtin_trap();
        }
        if (port.Done() && !TextReception::Receiving()) break;
        if (port.NowMs() > endMs) __builtin_trap();
        port.Advance(TickMs);
    }
    if (!cancelled) {
        // What was handed over is what was taken from the port, in order, less the bytes that only
        // told the other rate.
        std::vector<uint8_t> expected;
        for (size_t i = 0; i < port.taken.size(); ++i)
            if (std::find(droppedAt.begin(), droppedAt.end(), i) == droppedAt.end())
                expected.push_back(port.taken[i]);
        if (received.size() != static_cast<qsizetype>(expected.size())) __builtin_trap();
        for (size_t i = 0; i < expected.size(); ++i)
            if (static_cast<uint8_t>(received[static_cast<qsizetype>(i)]) != expected[i]) __builtin_trap();
    }
    TextReception::Close();
    return 0;
}
