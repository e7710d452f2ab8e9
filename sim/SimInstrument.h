#pragma once
// The simulated instrument: answers every 64-byte request packet the way the instrument does.
// Commands live in a table (command word -> handler), so new ones are one entry each. The rest of a
// long reply waits in the pending stream, served 64 bytes at a time by &HFF01 and, the last time,
// by &HFF02. Thread-safe: the serial front end calls it from its own thread.
#include "SimFixture.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

class SimInstrument {
public:
    using Packet = std::array<uint8_t, 64>;
    // A handler answers one request; it may call setPending and expectDataPackets.
    using Handler = std::function<Packet(SimInstrument&, const Packet& request)>;

    static constexpr uint16_t CmdContinue = 0xFF01;
    static constexpr uint16_t CmdLast = 0xFF02;
    static constexpr uint16_t CmdIdentity = 0x2010;

    // Test switches, read by the front ends.
    // A handler that sets silent swallows its own reply too.
    struct Switches {
        std::atomic<bool> silent{false};      // no echo, no answer, no reply report
        std::atomic<int> echoDelayMs{0};      // each serial echo comes this late
        std::atomic<bool> absent{false};      // the USB search does not find the device
        std::atomic<bool> wrongAnswer{false}; // the wake-up sequence gets a wrong answer byte
        std::atomic<bool> unplugged{false};   // USB: pulled out; the open device fails, the search misses it
        std::atomic<int> replyDelayMs{0};     // USB: each reply report comes this late
        std::atomic<int> garbledEchoes{0};    // serial: this many of the next echoes come back changed
    };

    explicit SimInstrument(const SimFixture& fixture = SimFixture());

    Packet answer(const Packet& request);

    // Adds or replaces the handler of a command word.
    void setHandler(uint16_t command, Handler handler);
    // The bytes &HFF01 and &HFF02 serve from now on.
    void setPending(std::vector<uint8_t> bytes);
    // The next count packets are data (no command word): each goes to handler.
    void expectDataPackets(int count, Handler handler);

    // Sees every request as it arrives, on the thread of the front end that received it (tests use it
    // to act while the program waits for the answer). Empty: nobody looks.
    using Observer = std::function<void(const Packet& request)>;
    void setObserver(Observer observer);

    // Every request received so far, oldest first.
    std::vector<Packet> requests() const;
    void clearRequests();

    const SimFixture& fixture() const { return fixture_; }
    // The 64-byte identity block with its check word.
    Packet identityBlock() const;
    // The boot-loader byte of the identity block (the fixture's until the instrument restarts).
    uint8_t bootLoader() const;
    void setBootLoader(uint8_t flags);
    // The versions of the running firmware that the identity block reports (the fixture's until
    // the instrument restarts into other firmware).
    uint16_t version() const;
    uint16_t versionAux() const;
    void setVersions(uint16_t version, uint16_t versionAux);
    // The instrument answers the request it is handling, then falls silent from the next one on.
    void fallSilentAfterReply();

    Switches switches;

private:
    Packet nextPending(bool last);

    SimFixture fixture_;
    // The logger's layout, laid out once: the identity block carries it, and laying out a large
    // logger on every identity request would hold the reply up past the instrument's byte time.
    SimLogger::Layout loggerLayout_;
    std::atomic<uint8_t> bootLoader_;
    std::atomic<uint16_t> version_;
    std::atomic<uint16_t> versionAux_;
    bool silenceArmed_ = false;
    mutable std::recursive_mutex mutex_;
    std::map<uint16_t, Handler> handlers_;
    std::vector<uint8_t> pending_;
    size_t pendingPos_ = 0;
    int dataPackets_ = 0;
    Handler dataHandler_;
    Observer observer_;
    std::vector<Packet> requests_;
};
