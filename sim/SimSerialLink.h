#pragma once
// The instrument's serial side on a pseudo-terminal, served by a thread of its own: every byte
// received is echoed; the wake-up sequence gets the answer byte and starts a session; in a session
// every 64 bytes are one request packet and get a 64-byte reply. A new wake-up sequence starts a
// new session at any time, and a request cut short (no byte for a second) is dropped.
#include "SimInstrument.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

class SimSerialLink {
public:
    explicit SimSerialLink(SimInstrument& instrument);
    ~SimSerialLink();
    SimSerialLink(const SimSerialLink&) = delete;
    SimSerialLink& operator=(const SimSerialLink&) = delete;

    // Opens the pseudo-terminal and starts serving it. False (with the reason) on failure.
    bool open(QString* error = nullptr);
    void close();
    // The device path a program opens as its serial port.
    QString path() const { return path_; }

    // Back to waiting for the wake-up sequence (the next byte is taken as handshake).
    void returnToHandshake() { resetRequested_ = true; }
    bool inSession() const { return session_; }

private:
    void run();
    void take(uint8_t b);
    void send(const uint8_t* bytes, size_t count);

    SimInstrument& instrument_;
    int master_ = -1;
    int slave_ = -1; // kept open so the terminal lives on while the program closes and reopens it
    QString path_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> resetRequested_{false};
    std::atomic<bool> session_{false};
    int wakeRun_ = 0; // wake-up codes received in a row
    std::vector<uint8_t> packet_;
    std::chrono::steady_clock::time_point lastByte_;
};
