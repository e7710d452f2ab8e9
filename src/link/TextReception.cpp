#include "link/TextReception.h"

#include "link/DualComm.h"
#include "link/Link.h"
#include "link/LinkBusy.h"
#include "platform/Platform.h"
#include "platform/SerialPortControl.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace TextReception {

State& Get() {
    return Link::Current().textReception;
}

namespace {

class LinkPort : public Port {
public:
    std::optional<uint8_t> ReadByte() override {
        const QByteArray b = ReadWaiting(1);
        if (b.isEmpty()) return std::nullopt;
        return static_cast<uint8_t>(b.at(0));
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
    std::optional<int64_t> Switch(const QString& settings) override {
        // The port stays open, so that no byte goes uncounted with it: what came before the switch
        // is thrown away here, a byte at a time, and counted. A sender that never pauses stops this
        // at the port's bound.
        if (!DualComm::SetSerialRate(settings)) return std::nullopt;
        SerialPortControl& port = DualComm::MSComm1();
        int64_t dropped = 0;
        const qint64 most = std::max<qint64>(port.InBufferLimit, 64 * 1024) * 2;
        for (int waiting = Waiting(); waiting > 0 && dropped < most; waiting = Waiting()) {
            Drop(waiting);
            dropped += waiting;
        }
        return dropped;
    }
    bool IsOpen() override { return DualComm::MSComm1().PortOpen(); }
    int64_t Openings() override { return DualComm::Get().SerialOpenings; }
    int16_t Number() override {
        const SerialPortControl& port = DualComm::MSComm1();
        return port.PortOpen() ? port.CommPort : LinkState::Get().ComPort;
    }
    // The link's clock: a test's played clock where one is installed.
    int64_t NowMs() override { return DualComm::LinkClock().NowMs(); }
};

// The link's busy flag, held from a reception's start to its end.
void HoldLink(bool hold) {
    TextReception::Get().Running = hold;
    DualComm::Get().LinkBusy = hold;
}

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
    // No reception has shown the new rate right yet.
    TextReception::Get().RateShown = false;
    const bool opened = CurrentPort().Open(settings);
    TextReception::Get().OpeningsSeen = CurrentPort().Openings();
    LookedAtLosses(CurrentPort());
    return opened;
}

void AddLoss(std::vector<Loss>& losses, qsizetype at, int64_t lost, LossKind kind) {
    if (lost <= 0) return;
    if (!losses.empty() && losses.back().at == at && losses.back().kind == kind)
        losses.back().count += lost;
    else
        losses.push_back({at, lost, kind});
}

// Bytes the port dropped, or its line lost, since the receiver last looked: lost just before
// the reception's byte `at`.
void NoteLoss(Port& port, std::vector<Loss>& losses, qsizetype at) {
    State& st = TextReception::Get();
    AddLoss(losses, at, port.Lost() - st.LostSeen, LossKind::Bound);
    AddLoss(losses, at, port.LineLost() - st.LineLostSeen, LossKind::Line);
    LookedAtLosses(port);
}

} // namespace

std::optional<int64_t> Port::Switch(const QString& settings) {
    const int64_t waiting = Waiting();
    if (!Open(settings)) return std::nullopt;
    return waiting;
}

QByteArray Port::ReadWaiting(int maxBytes) {
    QByteArray bytes;
    // What waits now, and no more: a sender that never pauses would keep this going.
    const int count = std::min(maxBytes, Waiting());
    while (bytes.size() < count) {
        const std::optional<uint8_t> b = ReadByte();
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

bool OpenedElsewhere() {
    return HoldsPort() && CurrentPort().Openings() != TextReception::Get().OpeningsSeen;
}

void TakeAsItRuns() {
    State& st = TextReception::Get();
    st.RateSet = FormatSettings(true);
    st.RateShown = false;
    st.OpeningsSeen = CurrentPort().Openings();
    LookedAtLosses(CurrentPort());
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
    LookedAtLosses(port);
}

namespace {

// What the running reception took and has not handed over, handed over; the reception goes on
// unless it ends here.
Outcome HandOver(bool ends) {
    State& st = TextReception::Get();
    Outcome outcome;
    outcome.received = !st.Taken.isEmpty() || !st.Losses.empty();
    outcome.bytes = std::move(st.Taken);
    outcome.losses = std::move(st.Losses);
    outcome.continues = st.HandedOver;
    outcome.cut = !ends && outcome.received; // a bound with nothing taken hands nothing over
    st.Taken.clear();
    st.Losses.clear();
    st.HandedOver = st.HandedOver || outcome.received;
    st.PartStartMs = CurrentPort().NowMs();
    if (ends) HoldLink(false);
    return outcome;
}

// A reception begins with the byte waiting first (the first-byte rule applied to it).
void Begin(Port& port, bool savedPcFormat, const Events& events, Outcome& outcome) {
    State& st = TextReception::Get();
    const QByteArray first = port.ReadWaiting(1);
    if (first.isEmpty()) return;
    HoldLink(true);
    st.Taken.clear();
    st.Losses.clear();
    st.HandedOver = false;
    // Bytes the port dropped before this one: they belong to a print-out whose start, or whose
    // middle, was lost, so the first byte says nothing of the rate.
    NoteLoss(port, st.Losses, 0);
    if (static_cast<uint8_t>(first.at(0)) == FirstByte) {
        st.RateShown = true;
        st.Taken.append(first);
    } else if (st.RateShown || !st.Losses.empty()) {
        // A print-out at the rate shown right goes on after a pause, whatever its next byte is.
        st.Taken.append(first);
    } else {
        // Another rate: the port is switched to the rate it did not run at (the saved format's until
        // the receiver opened the port), which drops that byte and every byte that came before the
        // switch, each counted; the reception goes on with what comes next, and the place tells
        // what went. The rate switched to is kept: a pause in the print-out does not switch it back.
        const int64_t waiting = port.Waiting();
        const bool pc = !PcRateInUse().value_or(savedPcFormat);
        st.RateSet = FormatSettings(pc);
        const std::optional<int64_t> dropped = port.Switch(st.RateSet);
        const bool opened = dropped.has_value();
        st.RateShown = opened;
        st.OpeningsSeen = port.Openings();
        AddLoss(st.Losses, 0, 1 + dropped.value_or(waiting), LossKind::Rate);
        NoteLoss(port, st.Losses, 0);
        outcome.switched = true;
        outcome.openFailed = !opened;
        if (events.switched) events.switched(pc, opened);
    }
    st.PartStartMs = st.LastBytesMs = port.NowMs();
    if (events.started) events.started();
}

} // namespace

Outcome Receive(bool savedPcFormat, const Events& events) {
    State& st = TextReception::Get();
    // A poll asked for inside another (a port of the tests that handles events while it reads)
    // takes nothing.
    if (st.Polling) return {};
    const QScopedValueRollback<bool> polling(st.Polling, true);
    Port& port = CurrentPort();
    Outcome outcome;
    if (!st.Running) {
        // The first byte is taken only when it is there, and with the link free.
        if (LinkBusy::Busy() || port.Waiting() <= 0) return {};
        Begin(port, savedPcFormat, events, outcome);
        if (!st.Running) return outcome;
    }
    // What waits now is taken at once, with the losses found meanwhile placed before it.
    const qsizetype at = st.Taken.size();
    const QByteArray bytes = port.ReadWaiting(std::max<int32_t>(0, st.BytesLimit - static_cast<int32_t>(at)));
    NoteLoss(port, st.Losses, at);
    st.Taken.append(bytes);
    const int64_t now = port.NowMs();
    if (!bytes.isEmpty()) st.LastBytesMs = now;
    const bool bound = st.Taken.size() >= st.BytesLimit || now - st.PartStartMs >= st.MsLimit;
    // A silence is measured from the poll that last took bytes, and only while nothing waits: a
    // poll held up (a busy thread) finds what came meanwhile waiting, and the reception goes on.
    const bool silent = bytes.isEmpty() && port.Waiting() <= 0 && now - st.LastBytesMs >= SilenceMs;
    if (!bound && !silent) return outcome;
    Outcome handed = HandOver(silent);
    handed.switched = outcome.switched;
    handed.openFailed = outcome.openFailed;
    return handed;
}

Outcome TakeSoFar() {
    if (!TextReception::Get().Running) return {};
    return HandOver(false);
}

void Cancel() {
    State& st = TextReception::Get();
    if (!st.Running) return;
    st.Taken.clear();
    st.Losses.clear();
    HoldLink(false);
}

void Close() {
    Cancel();
    const QString link = FormatSettings(true);
    // A port another opened since runs at the rate that one chose.
    if (!TextReception::Get().RateSet.isEmpty() && TextReception::Get().RateSet != link &&
        !OpenedElsewhere() && !OtherUserBusy())
        CurrentPort().Open(link);
    TextReception::Get().RateSet.clear();
    TextReception::Get().RateShown = false;
}

void SetLimits(int32_t maxBytes, int32_t maxMs) {
    TextReception::Get().BytesLimit = maxBytes;
    TextReception::Get().MsLimit = maxMs;
}

void Reset() {
    Cancel();
    TextReception::Get() = State();
}

} // namespace TextReception
