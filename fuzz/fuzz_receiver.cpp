// Feeds arbitrary byte streams, with the pauses between their bytes, to the reception of printed
// text. The port is scripted and keeps its own clock, so a pause costs no time. Input: a flag byte
// (the saved format, a port that cannot be re-opened, a window closed as the reception starts),
// the byte bound (2 bytes) and the time bound (1 byte, in 100 ms), then pairs of a pause (in 8 ms)
// and a byte.
#include "link/DualComm.h"
#include "link/Link.h"
#include "link/TextReception.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

class ScriptedPort : public TextReception::Port {
public:
    ScriptedPort(std::span<const uint8_t> pairs, bool opens) : pairs_(pairs), opens_(opens) {}

    std::optional<uint8_t> ReadByte(int16_t timeoutMs) override {
        const int64_t wait = std::max<int16_t>(timeoutMs, 0);
        if (at_ + 2 > pairs_.size()) {
            now_ += wait;
            return std::nullopt;
        }
        const int64_t due = arrived_ + pairs_[at_] * 8;
        if (due > now_ + wait) {
            now_ += wait;
            return std::nullopt;
        }
        now_ = std::max(now_, due);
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
    QString Name() override { return QStringLiteral("fuzz"); }
    int64_t NowMs() override { return now_; }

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
    const int32_t maxBytes = data[1] << 8 | data[2];
    const int32_t maxMs = data[3] * 100;
    ScriptedPort port(std::span<const uint8_t>(data + 4, size - 4), !(flags & 2));
    // A fresh link for each input, with the scripted port installed into it.
    const LinkScope link;
    TextReception::SetPort(&port);
    TextReception::SetLimits(maxBytes, maxMs);

    bool switched = false;
    TextReception::Events events;
    events.switched = [&](bool, bool) { switched = true; };
    events.started = [&] {
        if (!TextReception::Receiving() || !DualComm::Get().LinkBusy) __builtin_trap();
        if (flags & 4) TextReception::Cancel();
    };
    const TextReception::Outcome outcome = TextReception::Receive(flags & 1, events);

    if (DualComm::Get().LinkBusy || TextReception::Receiving()) __builtin_trap();
    if (outcome.cancelled) {
        // Only the window's Cancel stops it here, and a cancelled reception keeps nothing.
        if (!(flags & 4) || !outcome.bytes.isEmpty() || outcome.cut) __builtin_trap();
    } else if (outcome.received) {
        // What was received is what was taken from the port, in order, less a first byte that only
        // told the other rate.
        std::vector<uint8_t> expected = port.taken;
        if (switched && !expected.empty() && expected.front() != TextReception::FirstByte)
            expected.erase(expected.begin());
        if (outcome.bytes.size() != static_cast<qsizetype>(expected.size())) __builtin_trap();
        for (size_t i = 0; i < expected.size(); ++i)
            if (static_cast<uint8_t>(outcome.bytes[static_cast<qsizetype>(i)]) != expected[i])
                __builtin_trap();
        if (outcome.bytes.size() > std::max(maxBytes, 1)) __builtin_trap();
        if (port.NowMs() > maxMs + TextReception::SilenceMs + TextReception::SwitchReadMs) __builtin_trap();
    } else if (!outcome.bytes.isEmpty() || outcome.cut) {
        __builtin_trap();
    }
    TextReception::Close();
    return 0;
}
