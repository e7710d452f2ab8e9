// Plays arbitrary instruments to the wake-up handshake of the RS-232 link, in process on a clock
// that moves on only as far as the program waits.
// Input: one action for each byte the program sends (the 26 wake-up codes and the closing code):
// the low two bits echo it, stay silent, echo it and add the action byte, or echo it after a pause
// of (action >> 2) ms; then the bytes the instrument sends after the closing code (at most 8).
#include "FuzzSerial.h"
#include "core/MessageRequest.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "link/LinkConstants.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {
constexpr int Port = 7;
constexpr size_t Sent = 27;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSerial::Clock clock;
    static FuzzSerial::Port port(clock);
    static const bool ready = [] {
        General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{1}; });
        return true;
    }();
    (void)ready;
    // A fresh link for each input, with the played clock and port installed in it.
    const LinkScope link;
    DualComm::SetClock(&clock);
    DualComm::SetPort(&port);
    const size_t actionCount = std::min(size, Sent);
    const std::span<const uint8_t> actions(data, actionCount);
    const std::span<const uint8_t> reply(data + actionCount, std::min<size_t>(size - actionCount, 8));

    LinkState::Get().Transport = LinkType::Serial;
    LinkState::Get().ComPort = Port;
    size_t received = 0;
    bool answered = false;
    port.written.clear();
    port.Sent = [&](uint8_t b) {
        const auto send = [&](uint8_t out, int64_t ms) {
            if (out == LinkConstants::AnswerCode) answered = true;
            port.Arrive(out, ms);
        };
        const uint8_t action = received < actions.size() ? actions[received] : 0;
        ++received;
        switch (action & 3) {
        case 0:
            send(b, 0);
            break;
        case 1:
            break;
        case 2:
            send(b, 0);
            send(action, 0);
            break;
        case 3:
            send(b, action >> 2);
            break;
        }
        if (received == Sent) {
            for (const uint8_t r : reply) send(r, 0);
        }
    };
    const bool linked = DualComm::OpenLink();
    port.Sent = nullptr;

    // Linked only when the instrument gave the answer code after the whole handshake.
    if (linked && (!answered || received != Sent)) __builtin_trap();
    if (port.written.size() != static_cast<qsizetype>(received)) __builtin_trap();
    if (DualComm::Get().LinkBusy) __builtin_trap();
    DualComm::MSComm1().SetPortOpen(false);
    return 0;
}
