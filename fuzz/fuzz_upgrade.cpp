// Plays arbitrary instruments to the firmware upgrade (writing enabled, the mark set, the header and
// the images sent as block writes, the mark cleared, writing disabled, the finish), over USB or over
// the RS-232 line, in process on a clock that moves on only as far as the program waits.
// Input: a mode byte (bit 0 the RS-232 line; bit 1 the user declines; bit 2 a header block; bits
// 3-4 the number of images), for each image a start byte (in 64 bytes) and a length byte (in 4
// bytes), then the replies in the format of FuzzLink.h.
#include "FuzzLink.h"
#include "FuzzSerial.h"
#include "core/Notices.h"
#include "link/DevCommands.h"
#include "link/DualComm.h"
#include "link/FirmwareUpgrade.h"
#include "link/LinkBusy.h"

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

constexpr int Port = 4;

using FuzzSerial::TheClock;
using FuzzSerial::ThePort;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using FirmwareUpgrade::Outcome;
    static FuzzSerial::Instrument instrument(ThePort());
    static bool decline = false;
    static const bool ready = [] {
        FuzzLink::Attach();
        // The question: Start (the extra button) unless the input declines.
        General::SetMessagePresenter([](const General::MessageRequest& r) {
            return static_cast<uint8_t>(r.wait && !decline ? 2 : 1);
        });
        return true;
    }();
    (void)ready;
    // A fresh link for each input, with the played device and port installed in it.
    const LinkScope link;
    DualComm::SetPort(&ThePort());
    FuzzSerial::Input in(data, size);
    const uint8_t mode = in.Next();
    decline = mode & 2;
    FirmwareUpgrade::Plan plan;
    plan.markAddr = 0x7F0;
    if (mode & 4) {
        plan.header.resize(128);
        for (size_t i = 0; i < plan.header.size(); ++i) plan.header[i] = static_cast<uint8_t>(i * 3);
    }
    for (int k = 0; k < (mode >> 3 & 3); ++k) {
        FirmwareUpgrade::Range range;
        range.addr = in.Next() * 64;
        range.bytes.resize(in.Next() * 4);
        for (size_t i = 0; i < range.bytes.size(); ++i) range.bytes[i] = static_cast<uint8_t>(i + k);
        plan.images.push_back(std::move(range));
    }
    plan.finishMode = mode & 0x80 ? FirmwareUpgrade::FinishBootLoader : FirmwareUpgrade::FinishNormal;
    const std::span<const uint8_t> replies(data + (size - in.Left()), in.Left());

    FuzzLink::ScriptedHid& hid = FuzzLink::Attach();
    if (mode & 1) {
        LinkState::Get().Transport = LinkType::Serial;
        LinkState::Get().ComPort = Port;
        if (!DualComm::OpenSerialPort(QStringLiteral("38400,n,8,1"))) __builtin_trap();
        instrument.Serve(replies);
        // The wake-up is behind: the instrument takes requests at once.
        ThePort().Sent(LinkConstants::ClosingCode);
        ThePort().DiscardInput();
    } else {
        hid.serve(replies);
        ThePort().Sent = nullptr;
    }
    ThePort().written.clear();
    LinkState::Get().Connected = true;

    int held = 0;
    int finished = 0;
    QObject context;
    Notices& notices = Notices::get();
    QObject::connect(&notices, &Notices::autoConnectHeld, &context,
                     [&held](bool on) { held += on ? 1 : -1; });
    QObject::connect(&notices, &Notices::upgradeFinished, &context, [&finished] { ++finished; });
    QObject::connect(&notices, &Notices::upgradeProgress, &context, [](int level) {
        if (level < 0 || level > 100) __builtin_trap();
    });
    const Outcome outcome = FirmwareUpgrade::Run(plan);

    const size_t sent = LinkState::Get().Transport == LinkType::Usb
                            ? hid.requests.size()
                            : static_cast<size_t>(ThePort().written.size());
    // Only the user's answer declines.
    if (decline != (outcome == Outcome::Declined)) __builtin_trap();
    switch (outcome) {
    case Outcome::Declined:
        if (sent != 0 || !LinkState::Get().Connected) __builtin_trap();
        break;
    case Outcome::Done:
        // The link is given up for the auto-connect once the instrument confirmed the finish.
        if (finished != 1 || LinkState::Get().Connected || !DualComm::Get().AutoConnectArmed)
            __builtin_trap();
        break;
    case Outcome::Failed:
        if (finished != 0) __builtin_trap();
        break;
    case Outcome::Busy:
        __builtin_trap();
    }
    // Writing ends with the upgrade, and the auto-connect is released as often as it was held.
    if (held != 0 || DevCommands::Get().WriteEnabled || FirmwareUpgrade::Running() || LinkBusy::Busy())
        __builtin_trap();

    ThePort().Sent = nullptr;
    DualComm::MSComm1().SetPortOpen(false);
    return 0;
}
