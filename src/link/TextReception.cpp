#include "link/TextReception.h"

#include "link/DualComm.h"
#include "link/Link.h"
#include "link/LinkBusy.h"
#include "platform/Platform.h"
#include "platform/QuitSignals.h"
#include "platform/SerialPortControl.h"

#include <QElapsedTimer>

namespace TextReception {

State& Get() {
    return Link::Current().textReception;
}

namespace {

class LinkPort : public Port {
public:
    std::optional<uint8_t> ReadByte(int16_t timeoutMs) override {
        const uint8_t b = DualComm::ReadByte(timeoutMs);
        if (DualComm::Get().SerialStatus != 0) return std::nullopt;
        return b;
    }
    int Waiting() override {
        SerialPortControl& port = DualComm::MSComm1();
        return port.PortOpen() ? port.InBufferCount() : 0;
    }
    void Drop(int count) override {
        SerialPortControl& port = DualComm::MSComm1();
        const int keep = port.InputLen;
        port.InputLen = 1;
        for (int i = 0; i < count && port.PortOpen(); ++i) port.Input();
        port.InputLen = keep;
    }
    bool Open(const QString& settings) override {
        if (!DualComm::OpenSerialPort(settings)) return false;
        // Bytes read at the old rate go with the port, as a port's driver drops them when it closes.
        SerialPortControl& port = DualComm::MSComm1();
        if (port.PortOpen()) port.DiscardInput();
        return true;
    }
    QString Name() override { return SerialPortControl::PortPath(LinkState::Get().ComPort); }
    int64_t NowMs() override {
        static QElapsedTimer clock;
        if (!clock.isValid()) clock.start();
        return clock.elapsed();
    }
};

// The link's busy flag, held for the whole reception.
class HoldLink {
public:
    HoldLink() {
        TextReception::Get().Running = true;
        DualComm::Get().LinkBusy = true;
    }
    ~HoldLink() {
        DualComm::Get().LinkBusy = false;
        TextReception::Get().Running = false;
        TextReception::Get().CancelAsked = false;
    }
    HoldLink(const HoldLink&) = delete;
    HoldLink& operator=(const HoldLink&) = delete;
};

// Busy with an exchange, a connection or a command: the port is not the receiver's now.
bool OtherUserBusy() {
    return !TextReception::Get().Running && LinkBusy::Busy();
}

bool OpenAt(const QString& settings) {
    TextReception::Get().RateSet = settings;
    return CurrentPort().Open(settings);
}

} // namespace

QString FormatSettings(bool pcFormat) {
    return pcFormat ? QStringLiteral("38400,n,8,1") : QStringLiteral("9600,n,8,1");
}

Port& CurrentPort() {
    // The link's port as the receiver's port holds no state: it reaches the installed link's port.
    static LinkPort linkPort;
    return TextReception::Get().Installed ? *TextReception::Get().Installed : linkPort;
}

void SetPort(Port* port) {
    TextReception::Get().Installed = port;
}

bool Receiving() {
    return TextReception::Get().Running;
}

bool OpenFormat(bool pcFormat, bool* failed) {
    if (failed) *failed = false;
    if (OtherUserBusy()) return false;
    const bool opened = OpenAt(FormatSettings(pcFormat));
    if (failed) *failed = !opened;
    return opened;
}

std::optional<bool> PcRateInUse() {
    if (TextReception::Get().RateSet.isEmpty()) return std::nullopt;
    return TextReception::Get().RateSet == FormatSettings(true);
}

void Drain() {
    if (OtherUserBusy()) return;
    DoEvents();
    // Only what waits now: an instrument that never pauses must not hold the window's load.
    Port& port = CurrentPort();
    port.Drop(port.Waiting());
}

Outcome Receive(bool savedPcFormat, const Events& events) {
    if (LinkBusy::Busy()) return {};
    Port& port = CurrentPort();
    // The first byte is taken only when it is there, and with the link held: a wait before would
    // hand the port to whatever window events start.
    if (port.Waiting() <= 0) return {};
    HoldLink hold;
    std::optional<uint8_t> first = port.ReadByte(0);
    if (!first) return {};
    Outcome outcome;
    outcome.received = true;
    if (*first != FirstByte) {
        // Another rate: the byte is dropped and the reception starts with the next one, at the rate
        // the port did not run at (the saved format's until the receiver opened the port).
        const bool pc = !PcRateInUse().value_or(savedPcFormat);
        const bool opened = OpenAt(FormatSettings(pc));
        if (events.switched) events.switched(pc, opened);
        first = port.ReadByte(SwitchReadMs);
    }
    if (events.started) events.started();
    if (first) outcome.bytes.append(static_cast<char>(*first));
    const int64_t start = port.NowMs();
    for (;;) {
        // The window closes, or the program is asked to end: what came is not kept.
        if (TextReception::Get().CancelAsked || QuitSignals::CancelWaits()) {
            outcome.cancelled = true;
            break;
        }
        if (outcome.bytes.size() >= TextReception::Get().BytesLimit ||
            port.NowMs() - start >= TextReception::Get().MsLimit) {
            outcome.cut = true;
            break;
        }
        const std::optional<uint8_t> b = port.ReadByte(SilenceMs);
        if (!b) break;
        outcome.bytes.append(static_cast<char>(*b));
    }
    if (outcome.cancelled) outcome.bytes.clear();
    if (outcome.cut) {
        // What waits belongs to the part cut off; a sender that goes on starts a new reception.
        port.Drop(port.Waiting());
    }
    return outcome;
}

void Cancel() {
    if (TextReception::Get().Running) TextReception::Get().CancelAsked = true;
}

void Close() {
    Cancel();
    const QString link = FormatSettings(true);
    if (!TextReception::Get().RateSet.isEmpty() && TextReception::Get().RateSet != link && !OtherUserBusy())
        CurrentPort().Open(link);
    TextReception::Get().RateSet.clear();
}

void SetLimits(int32_t maxBytes, int32_t maxMs) {
    TextReception::Get().BytesLimit = maxBytes;
    TextReception::Get().MsLimit = maxMs;
}

void Reset() {
    TextReception::Get().Installed = nullptr;
    TextReception::Get().Running = false;
    TextReception::Get().CancelAsked = false;
    TextReception::Get().RateSet.clear();
    TextReception::Get().BytesLimit = MaxBytes;
    TextReception::Get().MsLimit = MaxMs;
}

} // namespace TextReception
