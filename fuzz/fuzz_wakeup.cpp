// Plays arbitrary instruments to the wake-up handshake of the RS-232 link over a pseudo-terminal.
// Input: one action for each byte the program sends (the 26 wake-up codes and the closing code):
// the low two bits echo it, stay silent, echo it and add the action byte, or echo it after a pause
// of (action >> 2) ms; then the bytes the instrument sends after the closing code (at most 8).
#include "FuzzPty.h"
#include "core/MessageRequest.h"
#include "link/DualComm.h"
#include "link/LinkConstants.h"
#include "platform/SerialPortControl.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <poll.h>
#include <span>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Port = 7;
constexpr int Sent = 27;

// The instrument's side: answers each byte as its action says, then sends the reply bytes.
void Play(int master, std::span<const uint8_t> actions, std::span<const uint8_t> reply,
          std::atomic<bool>& stop, std::atomic<bool>& answered) {
    size_t received = 0;
    const auto send = [master, &answered](uint8_t b) {
        if (b == LinkConstants::AnswerCode) answered = true;
        while (::write(master, &b, 1) != 1) {
            if (errno != EAGAIN) return;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    while (!stop) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 5) <= 0) continue;
        uint8_t b;
        if (::read(master, &b, 1) != 1) continue;
        const uint8_t action = received < actions.size() ? actions[received] : 0;
        ++received;
        switch (action & 3) {
        case 0:
            send(b);
            break;
        case 1:
            break;
        case 2:
            send(b);
            send(action);
            break;
        case 3:
            std::this_thread::sleep_for(std::chrono::milliseconds(action >> 2));
            send(b);
            break;
        }
        if (received == Sent) {
            for (const uint8_t r : reply) send(r);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPty::Terminal& terminal = FuzzPty::Open(Port);
    static const bool ready = [] {
        General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{1}; });
        return true;
    }();
    (void)ready;
    const size_t actionCount = std::min<size_t>(size, Sent);
    const std::span<const uint8_t> actions(data, actionCount);
    const std::span<const uint8_t> reply(data + actionCount, std::min<size_t>(size - actionCount, 8));

    DualComm::Reset();
    DualComm::Transport = LinkType::Serial;
    DualComm::ComPort = Port;
    FuzzPty::Drain(terminal);
    std::atomic<bool> stop{false};
    std::atomic<bool> answered{false};
    std::thread instrument(Play, terminal.master, actions, reply, std::ref(stop), std::ref(answered));
    const bool linked = DualComm::OpenLink();
    stop = true;
    instrument.join();

    // Linked only when the instrument gave the answer code.
    if (linked && !answered) __builtin_trap();
    if (DualComm::LinkBusy) __builtin_trap();
    DualComm::MSComm1().SetPortOpen(false);
    DualComm::Transport = LinkType::Usb;
    DualComm::ComPort = 0;
    return 0;
}
