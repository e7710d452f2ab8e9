#pragma once
// A serial port of the tests with a clock of its own: bytes arrive at set times, sent at a rate;
// a byte sent at another rate than the port's arrives garbled (never a carriage return). Waiting
// for a byte moves the clock on instead of sleeping.
#include "link/TextReception.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class ScriptedPort : public TextReception::Port {
public:
    struct Arrival {
        int64_t at;
        uint8_t byte;
        bool pcRate; // sent at 38400 baud (else 9600)
    };

    std::deque<Arrival> arrivals;
    int64_t now = 0;
    bool pcRate = true; // the port's rate
    bool openFails = false;
    bool isOpen = false;
    int16_t number = 7;
    int64_t openings = 0; // every opening, the receiver's and another's
    int64_t lost = 0;     // bytes the port dropped, more coming than it keeps
    QStringList opened;   // the settings of every opening of the receiver
    int reads = 0;
    // Runs at every read, as the window events handled during a wait.
    std::function<void(int read)> duringRead;

    // Bytes sent from `at` on, one every `gapMs`.
    void send(const QByteArray& bytes, int64_t at, bool pc = true, int64_t gapMs = 1) {
        for (char b : bytes) {
            arrivals.push_back({at, static_cast<uint8_t>(b), pc});
            at += gapMs;
        }
    }

    std::optional<uint8_t> ReadByte() override {
        ++reads;
        if (duringRead) duringRead(reads);
        if (arrivals.empty() || arrivals.front().at > now) return std::nullopt;
        const Arrival a = arrivals.front();
        arrivals.pop_front();
        if (a.pcRate != pcRate) return static_cast<uint8_t>(0xF0 | (a.byte & 0x0F));
        return a.byte;
    }
    int Waiting() override {
        int count = 0;
        for (const Arrival& a : arrivals)
            if (a.at <= now) ++count;
        return count;
    }
    void Drop(int count) override {
        for (int i = 0; i < count && !arrivals.empty(); ++i) arrivals.pop_front();
    }
    bool Open(const QString& settings) override {
        opened.append(settings);
        ++openings;
        isOpen = !openFails;
        if (openFails) return false;
        pcRate = settings.startsWith(QLatin1String("38400"));
        Drop(Waiting());
        return true;
    }
    int64_t Lost() override { return lost; }
    bool IsOpen() override { return isOpen; }
    int64_t Openings() override { return openings; }
    int16_t Number() override { return number; }
    int64_t NowMs() override { return now; }
};
