// Plays arbitrary instruments to the connect sequence (the link opened, the identity block, the
// script read and parsed, the logger directory) and then to the disconnect, over USB or over the
// RS-232 line with its wake-up, in process on a clock that moves on only as far as the program waits.
// Input: a mode byte (bit 0 the RS-232 line; bit 1 Close is clicked at the dialog's (byte 1)th look;
// bit 2 a disconnect follows a connection), then the replies in the format of FuzzLink.h.
#include "FuzzLink.h"
#include "FuzzSerial.h"
#include "core/Notices.h"
#include "data/Workspace.h"
#include "link/ConnectSequence.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "link/LinkBusy.h"

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

constexpr int Port = 5;

// A dialog that records the texts and the bar, and has Close clicked at one look.
class Dialog : public ConnectSequence::Display {
public:
    void ShowStatus(int) override {}
    void ShowBar(int value) override {
        if (value < 0 || value > 100) __builtin_trap();
    }
    void EnableClose(bool) override {}
    bool CloseClicked() const override { return ++looks == closeAt; }
    mutable int looks = 0;
    int closeAt = -1;
};

struct Heard {
    int takenOver = 0;
    int bootLoader = 0;
    int status = 0;
};

using FuzzSerial::TheClock;
using FuzzSerial::ThePort;

ConnectSequence::Outcome Run(Dialog& dialog, Heard& heard) {
    heard = {};
    QObject context;
    Notices& notices = Notices::get();
    QObject::connect(&notices, &Notices::instrumentTakenOver, &context, [&heard] { ++heard.takenOver; });
    QObject::connect(&notices, &Notices::bootLoaderTakenOver, &context, [&heard] { ++heard.bootLoader; });
    QObject::connect(&notices, &Notices::statusChanged, &context, [&heard] { ++heard.status; });
    const ConnectSequence::Outcome outcome = ConnectSequence::DoConnect(Workspace::get(), dialog);
    // Every sequence that ran ends with the status told, and leaves the link free.
    if (heard.status < 1 || ConnectSequence::SequenceRunning() || DualComm::Get().Connecting ||
        LinkBusy::Busy())
        __builtin_trap();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using ConnectSequence::Outcome;
    static FuzzSerial::Instrument instrument(ThePort());
    if (size < 2) return 0;
    const uint8_t mode = data[0];
    const std::span<const uint8_t> replies(data + 2, size - 2);

    // A fresh link for each input, with the played device and port installed in it.
    const LinkScope link;
    FuzzLink::Attach();
    DualComm::SetPort(&ThePort());
    if (mode & 1) {
        LinkState::Get().Transport = LinkType::Serial;
        LinkState::Get().ComPort = Port;
        instrument.Serve(replies);
    } else {
        FuzzLink::Attach().serve(replies);
        ThePort().Sent = nullptr;
    }

    Dialog dialog;
    if (mode & 2) dialog.closeAt = data[1];
    Heard heard;
    const Outcome outcome = Run(dialog, heard);
    switch (outcome) {
    case Outcome::Connected:
        if (!LinkState::Get().Connected || heard.takenOver != 1 || heard.bootLoader != 0) __builtin_trap();
        if (ConnectSequence::Get().LastFailure != ConnectSequence::Failure::None) __builtin_trap();
        if (LinkState::Get().DevInfoBad || LinkState::Get().ScriptSize < ConnectSequence::MinScriptSize)
            __builtin_trap();
        break;
    case Outcome::BootLoader:
        if (!LinkState::Get().Connected || heard.bootLoader != 1 || heard.takenOver != 0) __builtin_trap();
        break;
    case Outcome::Failed:
    case Outcome::Cancelled:
        // Nothing taken over; a failed step closed the link.
        if (LinkState::Get().Connected || heard.takenOver != 0 || heard.bootLoader != 0) __builtin_trap();
        if (outcome == Outcome::Failed && LinkState::Get().Transport == LinkType::Usb &&
            MyUSB_Lib::Get().DeviceDetected)
            __builtin_trap();
        if (outcome == Outcome::Failed &&
            ConnectSequence::Get().LastFailure == ConnectSequence::Failure::None)
            __builtin_trap();
        if (outcome == Outcome::Failed && LoggerDirectory::Get().DeviceFileCount != 0) __builtin_trap();
        break;
    case Outcome::Disconnected:
        __builtin_trap();
    }
    if (LoggerDirectory::Get().DeviceFileCount < 0 ||
        LoggerDirectory::Get().DeviceFileCount > DevScript::DirCount)
        __builtin_trap();

    if ((mode & 4) && LinkState::Get().Connected) {
        Dialog closing;
        if (Run(closing, heard) != Outcome::Disconnected || LinkState::Get().Connected) __builtin_trap();
    }

    ThePort().Sent = nullptr;
    // What this input wrote is of no use to the next: kept, it would grow for the whole run.
    ThePort().written.clear();
    DualComm::MSComm1().SetPortOpen(false);
    return 0;
}
