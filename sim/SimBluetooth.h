#pragma once
// The instrument's Bluetooth side: it pushes text bursts on its own and reads nothing.
//
// A transfer hands over the instrument's description and its logger files as text: a lead byte,
// the greeting "BLUE2KTV!", "DEV_" tags with the model, the capability bits, the units, the
// parameter and marker names and the keywords of the data, then each logger file as a header
// "KLV 1 2 <name> <dd/mm/yy> <hh:mm>" followed by its data tokens and the end keyword. The files
// are the same fixture files the logger keeps, written here from the fixture's lines with this
// encoder's own code, so a file can be compared over both roads.
//
// Printed text is what the instrument prints: a lead byte and lines of plain text.
#include "SimFixture.h"
#include "SimScript.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace SimBluetoothText {

constexpr char LeadByte = '\r';

// The keywords the transfer names for rows, units, times, dates, line parameters and the file end.
struct Keywords {
    QString row = QStringLiteral("ROW");
    QString unit = QStringLiteral("UNIT");
    QString time = QStringLiteral("TIME");
    QString date = QStringLiteral("DATE");
    QString lineParam = QStringLiteral("LINE");
    QString end = QStringLiteral("END");
};

// The whole transfer, with its lead byte. Nothing (and why) when a file holds an item with no
// Bluetooth form (a scan, a name with a blank, a parameter without its name or value name).
std::optional<QByteArray> Transfer(const SimFixture& fixture, const SimScriptDescription& description,
                                   QString* error = nullptr, const Keywords& keywords = Keywords());

// Printed text: the lead byte, the model, and each file's name and readings, one line each.
QByteArray Printed(const SimFixture& fixture, const SimScriptDescription& description);

} // namespace SimBluetoothText

// The Bluetooth serial port on a pseudo-terminal; pushes are written by a thread of its own, so a
// program that reads on the caller's thread is never blocked by a full terminal buffer.
class SimBluetoothLink {
public:
    SimBluetoothLink() = default;
    ~SimBluetoothLink();
    SimBluetoothLink(const SimBluetoothLink&) = delete;
    SimBluetoothLink& operator=(const SimBluetoothLink&) = delete;

    bool open(QString* error = nullptr);
    void close();
    QString path() const { return path_; }

    // Queues bytes to push; they go out in order, without a pause between pushes.
    void push(const QByteArray& bytes);
    // Pushes the pattern again and again until stopPushing or close, with gapMs between two
    // patterns (0: none).
    void pushEndless(const QByteArray& pattern, int gapMs = 0);
    void stopPushing();
    // Nothing queued and nothing being written.
    bool idle() const;

private:
    void run();

    int master_ = -1;
    int slave_ = -1; // kept open so the terminal lives on while the program closes and reopens it
    QString path_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<QByteArray> queue_;
    QByteArray pattern_; // the endless push, empty when none
    int gapMs_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> writing_{false};
};
