#pragma once
// The instrument's serial side on a pseudo-terminal. The line thread blocks on the terminal and does
// nothing but the conversation: every byte received is echoed at once; the wake-up sequence gets the
// answer byte and starts a session; in a session every 64 bytes are one request packet and get a
// 64-byte reply, right behind the echo of its last byte. A new wake-up sequence starts a new session
// at any time, and a request cut short (no byte for a second) is dropped. On a busy machine the
// instrument's answers then come as soon as the line thread runs: it never waits for a timer.
//
// The instrument also prints: a print-out goes out at 9600 or 38400 baud, paced at that rate, its
// leading carriage return first and the rest after a pause, as the printer's head returns. The
// terminal's rate is the one the program set on its side; when the two differ, every byte arrives
// as a garbled byte (never a carriage return), as a receiver at the wrong rate reads it. The
// print-out is paced by a thread of its own.
#include "SimInstrument.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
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

    // Paces the conversation as a line at this rate would carry it, ten bits a byte: a byte the
    // program sends reaches the instrument a byte's time after it went out, and every byte sent back
    // (echo, answer, reply) arrives a byte's time after the previous one left. 0, the default,
    // answers as fast as the terminal carries bytes. Set it before open().
    void setLineRate(int baud) { lineBaud_ = baud; }

    // What the instrument prints: a carriage return, a title line with the model, the print-out's
    // name line, and rows of readings with a degree sign in them.
    static QByteArray Printout(const QString& model, const QString& name, int rows);
    // Prints the text at the baud rate (9600 or 38400), after what is still being printed. A text
    // that goes on with a print-out after a pause (leadPause false) goes out at the rate from its
    // first byte, without the pause of a print-out's start.
    void print(const QByteArray& text, int baud, bool leadPause = true);
    // True until everything queued has gone out.
    bool printing() const { return printing_; }
    // Bytes that went out while the terminal was at another rate.
    int garbled() const { return garbled_; }

private:
    void run();
    void runPrinter();
    void take(uint8_t b);
    void send(const uint8_t* bytes, size_t count);
    // The bytes of the conversation, each written when the line would have carried it.
    void sendOnLine(const uint8_t* bytes, size_t count);
    // Sends the bytes of the print-out that are due at its rate.
    void printDue();
    // The rate the program set on the terminal.
    int terminalBaud() const;

    SimInstrument& instrument_;
    int master_ = -1;
    int slave_ = -1; // kept open so the terminal lives on while the program closes and reopens it
    QString path_;
    std::thread thread_;        // the line
    std::thread printerThread_; // the print-outs
    int wake_[2] = {-1, -1};    // a pipe that wakes the line thread to stop
    std::mutex writeMutex_;     // one writer on the terminal at a time
    std::atomic<bool> stop_{false};
    std::atomic<bool> resetRequested_{false};
    std::atomic<bool> session_{false};
    int wakeRun_ = 0; // wake-up codes received in a row
    std::vector<uint8_t> packet_;
    std::chrono::steady_clock::time_point lastByte_;
    int lineBaud_ = 0;
    std::chrono::steady_clock::time_point inFree_;  // when the line from the program is free again
    std::chrono::steady_clock::time_point outFree_; // when the line to the program is free again

    std::mutex printMutex_;
    std::condition_variable printWake_;
    QByteArray printQueue_; // guarded by printMutex_
    int printBaud_ = 38400;
    bool leadPause_ = true;
    std::atomic<bool> printing_{false};
    std::atomic<int> garbled_{0};
    std::chrono::steady_clock::time_point printStart_;
    qsizetype printSent_ = 0;
};
