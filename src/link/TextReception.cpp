#include "link/TextReception.h"

#include "link/DualComm.h"
#include "link/Link.h"
#include "link/LinkBusy.h"
#include "platform/Platform.h"
#include "platform/QuitSignals.h"
#include "platform/SerialPortControl.h"

#include <QElapsedTimer>
#include <algorithm>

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
    QByteArray ReadWaiting(int maxBytes) override {
        SerialPortControl& port = DualComm::MSComm1();
        if (maxBytes <= 0 || !port.PortOpen()) return {};
        const int keep = port.InputLen;
        port.InputLen = maxBytes;
        QByteArray bytes = port.Input();
        port.InputLen = keep;
        return bytes;
    }
    int64_t Lost() override { return DualComm::Get().BytesDropped; }
    int64_t LineLost() override { return DualComm::Get().LineLost; }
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

// Losses up to now are none of the receiver's.
void LookedAtLosses(Port& port) {
    TextReception::Get().LostSeen = port.Lost();
    TextReception::Get().LineLostSeen = port.LineLost();
}

bool OpenAt(const QString& settings) {
    TextReception::Get().RateSet = settings;
    // A print-out cut at a bound does not go on at another rate.
    TextReception::Get().Continuing = false;
    const bool opened = CurrentPort().Open(settings);
    LookedAtLosses(CurrentPort());
    return opened;
}

// Bytes the port dropped, or its line lost, since the receiver last looked: lost just before
// bytes[at].
void NoteLoss(Port& port, Outcome& outcome, qsizetype at) {
    const auto add = [&](int64_t lost, bool onLine) {
        if (lost <= 0) return;
        if (!outcome.losses.empty() && outcome.losses.back().at == at &&
            outcome.losses.back().onLine == onLine)
            outcome.losses.back().count += lost;
        else
            outcome.losses.push_back({at, lost, onLine});
    };
    State& st = TextReception::Get();
    add(port.Lost() - st.LostSeen, false);
    add(port.LineLost() - st.LineLostSeen, true);
    LookedAtLosses(port);
}

} // namespace

QByteArray Port::ReadWaiting(int maxBytes) {
    QByteArray bytes;
    // What waits now, and no more: a sender that never pauses would keep this going.
    const int count = std::min(maxBytes, Waiting());
    while (bytes.size() < count) {
        const std::optional<uint8_t> b = ReadByte(0);
        if (!b) break;
        bytes.append(static_cast<char>(*b));
    }
    return bytes;
}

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

bool HoldsPort() {
    return !TextReception::Get().RateSet.isEmpty();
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
    TextReception::Get().Continuing = false;
    LookedAtLosses(port);
}

Outcome Receive(bool savedPcFormat, const Events& events) {
    if (LinkBusy::Busy()) return {};
    Port& port = CurrentPort();
    // The first byte is taken only when it is there, and with the link held: a wait before would
    // hand the port to whatever window events start.
    if (port.Waiting() <= 0) return {};
    HoldLink hold;
    State& st = TextReception::Get();
    Outcome outcome;
    // A print-out cut at a bound goes on here when its bytes kept coming: they waited at the cut, or
    // came before a silence that would have ended the reception anyway.
    outcome.continues = st.Continuing && (st.WaitingAtCut || port.NowMs() - st.CutAtMs < SilenceMs);
    std::optional<uint8_t> first = port.ReadByte(0);
    if (!first) return {};
    st.Continuing = false;
    outcome.received = true;
    // Bytes the port dropped before this one: they belong to a print-out whose start, or whose
    // middle, was lost, so the first byte says nothing of the rate.
    NoteLoss(port, outcome, 0);
    if (*first != FirstByte && !outcome.continues && outcome.losses.empty()) {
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
        if (st.CancelAsked || QuitSignals::CancelWaits()) {
            outcome.cancelled = true;
            break;
        }
        if (outcome.bytes.size() >= st.BytesLimit || port.NowMs() - start >= st.MsLimit) {
            // What waits, and what comes on, is the next reception's: it continues this one.
            outcome.cut = true;
            break;
        }
        const qsizetype before = outcome.bytes.size();
        const std::optional<uint8_t> b = port.ReadByte(SilenceMs);
        NoteLoss(port, outcome, before);
        if (!b) break;
        outcome.bytes.append(static_cast<char>(*b));
        // What waits behind it is taken at once: a fast sender is read as fast as it sends.
        const qsizetype at = outcome.bytes.size();
        outcome.bytes.append(port.ReadWaiting(st.BytesLimit - static_cast<int32_t>(at)));
        NoteLoss(port, outcome, at);
    }
    if (outcome.cancelled) {
        outcome.bytes.clear();
        outcome.losses.clear();
    }
    st.Continuing = outcome.cut;
    if (outcome.cut) {
        st.CutAtMs = port.NowMs();
        st.WaitingAtCut = port.Waiting() > 0;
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
    TextReception::Get().Continuing = false;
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
    TextReception::Get().Continuing = false;
    TextReception::Get().LostSeen = 0;
    TextReception::Get().LineLostSeen = 0;
}

} // namespace TextReception
