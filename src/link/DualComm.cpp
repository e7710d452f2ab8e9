#include "link/DualComm.h"

#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "link/Link.h"
#include "link/LinkConstants.h"
#include "link/MyUSB_Lib.h"
#include "link/TextReception.h"
#include "platform/Platform.h"
#include "platform/QuitSignals.h"
#include "platform/SerialPortControl.h"
#include "platform/ZeroMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <deque>

namespace DualComm {

State& Get() {
    return Link::Current().dualComm;
}

namespace {

// The system's monotonic clock, waits sleeping in the event loop.
class SystemClock : public Clock {
public:
    SystemClock() { started_.start(); }
    int64_t NowMs() override { return started_.elapsed(); }
    void Delay(int32_t ms) override {
        // A monotonic clock with nanoseconds: it never wraps, and the wait ends close to its time.
        QElapsedTimer clock;
        clock.start();
        const qint64 target = static_cast<qint64>(ms) * 1000000;
        for (;;) {
            DoEvents();
            const qint64 left = target - clock.nsecsElapsed();
            if (left <= 0 || QuitSignals::CancelWaits()) return;
            if (left > 2000000) {
                // Sleep in the event loop until about a millisecond before the end...
                WaitPumping(static_cast<int>(left / 1000000) - 1);
            } else {
                // ...and finish in short sleeps, handling events between them.
                QThread::usleep(static_cast<unsigned long>(std::min<qint64>(left / 1000 + 1, 250)));
            }
        }
    }

private:
    QElapsedTimer started_;
};

class BusyScope {
public:
    BusyScope() { DualComm::Get().LinkBusy = true; }
    ~BusyScope() { DualComm::Get().LinkBusy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// How long each reply byte and the answer to the wake-up are awaited.
constexpr int ReplyByteWaitMs = 20;
constexpr int AnswerWaitMs = 100;
// How long owed echoes are awaited before the instrument counts as silent: what the 64 reply bytes
// of a silent instrument cost anyway.
constexpr int SilenceMs = PacketSize * ReplyByteWaitMs;

// Whether count bytes from index stay inside a packet buffer.
bool FitsBuffer(int32_t index, int count) {
    return index >= 0 && index <= BufferSize - count;
}

// Takes one waiting byte as the echo of the oldest byte owed one, and compares the two.
void TakeEcho(SerialPortControl& port) {
    const int keep = port.InputLen;
    port.InputLen = 1;
    const QByteArray echo = port.Input();
    port.InputLen = keep;
    if (DualComm::Get().EchoesOwed.empty()) return;
    if (echo.size() != 1 || static_cast<uint8_t>(echo.at(0)) != DualComm::Get().EchoesOwed.front())
        DualComm::Get().EchoGarbled = true;
    DualComm::Get().EchoesOwed.pop_front();
}

// A fresh start for the echoes of the bytes about to be sent.
void ForgetEchoes() {
    DualComm::Get().EchoesOwed.clear();
    DualComm::Get().EchoGarbled = false;
    DualComm::Get().EchoStalled = false;
}

void TellGarbled() {
    if (DualComm::Get().GarbledTold) return;
    DualComm::Get().GarbledTold = true;
    General::ShowNotice(General::MessageKind::Error, LanguageManager::LangText()[Txt::SerialLink],
                        LanguageManager::LangText()[Txt::EchoGarbled]);
}

// Swallows the echoes still owed before a reply is read: every byte sent comes back before the reply,
// so an echo taken for a reply byte would shift the whole reply. An instrument held up (on a busy
// machine, the simulator's thread) sends the echoes it owes when it runs again, so each is awaited
// as long as silenceMs, while window events are handled; false when none came in that time: the
// instrument is silent.
bool DrainEchoes(int silenceMs) {
    SerialPortControl& port = MSComm1();
    bool heard = true;
    while (!DualComm::Get().EchoesOwed.empty() && port.PortOpen()) {
        if (!port.WaitForInput(silenceMs, true)) {
            heard = false;
            break;
        }
        TakeEcho(port);
    }
    DualComm::Get().EchoesOwed.clear();
    return heard && port.PortOpen();
}

// The request goes out as one output report; the reply comes back as one input report.
PacketStatus UsbExchange(int payloadStart, uint8_t high, uint8_t low, int16_t waitMs) {
    auto& out = MyUSB_Lib::Get().OutReport;
    if (payloadStart == 2) {
        out[0] = high;
        out[1] = low;
    }
    if (DualComm::Get().TxLeft != 0) {
        for (int k = payloadStart; k < PacketSize; ++k) {
            out[k] = DualComm::Get().ToDev[DualComm::Get().TxIndex];
            ++DualComm::Get().TxIndex;
            --DualComm::Get().TxLeft;
        }
    }
    // Not written: no device open, or one without usable output reports.
    PacketStatus status =
        MyUSB_Lib::Get().DeviceDetected ? PacketStatus::DeviceError : PacketStatus::PortClosed;
    if (MyUSB_Lib::WriteReport()) {
        Delay(waitMs);
        switch (MyUSB_Lib::ReadReport(500)) {
        case MyUSB_Lib::ReportStatus::Done:
            status = PacketStatus::Done;
            break;
        case MyUSB_Lib::ReportStatus::TimedOut:
            status = PacketStatus::TimedOut;
            break;
        case MyUSB_Lib::ReportStatus::Failed:
            status = PacketStatus::DeviceError;
            break;
        case MyUSB_Lib::ReportStatus::NotOpen:
            status = PacketStatus::PortClosed;
            break;
        }
    }
    // A failed exchange yields zeros, never the previous reply.
    if (status != PacketStatus::Done)
        std::fill(MyUSB_Lib::Get().InReport.begin(), MyUSB_Lib::Get().InReport.end(), 0);
    if (DualComm::Get().RxLeft != 0) {
        for (int k = 0; k < PacketSize; ++k) {
            DualComm::Get().FromDev[DualComm::Get().RxIndex] = MyUSB_Lib::Get().InReport[k];
            ++DualComm::Get().RxIndex;
            --DualComm::Get().RxLeft;
        }
    }
    return status;
}

// The request goes out byte by byte, each echoed by the instrument; then the reply is read.
PacketStatus SerialExchange(int payloadStart, uint8_t high, uint8_t low, int16_t waitMs) {
    // What an earlier exchange left unread (a reply that came after its time-out) would be taken for
    // this request's echoes and reply.
    MSComm1().DiscardInput();
    ForgetEchoes();
    if (payloadStart == 2) {
        SendByte(high);
        SendByte(low);
    }
    const bool fromToDev = DualComm::Get().TxLeft != 0;
    for (int k = payloadStart; k < PacketSize; ++k) {
        if (fromToDev) {
            SendByte(DualComm::Get().ToDev[DualComm::Get().TxIndex]);
            ++DualComm::Get().TxIndex;
            --DualComm::Get().TxLeft;
        } else {
            SendByte(MyUSB_Lib::Get().OutReport[k]);
        }
    }
    Delay(waitMs);
    const bool echoed = DrainEchoes(SilenceMs) && !DualComm::Get().EchoGarbled;
    bool missing = !echoed;
    const bool toFromDev = DualComm::Get().RxLeft != 0;
    uint8_t* const reply = toFromDev ? DualComm::Get().FromDev.data() + DualComm::Get().RxIndex
                                     : MyUSB_Lib::Get().InReport.data();
    for (int k = 0; k < PacketSize; ++k) {
        uint8_t b = 0;
        if (echoed) {
            b = ReadByte(ReplyByteWaitMs);
        } else {
            DualComm::Get().SerialStatus = -1;
        }
        if (DualComm::Get().SerialStatus != 0) missing = true;
        if (toFromDev) {
            DualComm::Get().FromDev[DualComm::Get().RxIndex] = b;
            ++DualComm::Get().RxIndex;
            --DualComm::Get().RxLeft;
        } else {
            MyUSB_Lib::Get().InReport[k] = b;
        }
    }
    if (DualComm::Get().EchoGarbled) {
        // What came over a line that changes bytes is not taken for a reply.
        TellGarbled();
        return PacketStatus::Garbled;
    }
    if (!missing) {
        DualComm::Get().GarbledTold = false;
        return PacketStatus::Done;
    }
    // A reply cut short is not taken in part: the bytes that came are shifted by those that did not.
    std::fill(reply, reply + PacketSize, 0);
    return MSComm1().PortOpen() ? PacketStatus::TimedOut : PacketStatus::PortClosed;
}

} // namespace

PacketStatus TransferPacket(int32_t cmd, bool restart, bool fullPacket, int16_t waitMs) {
    if (DualComm::Get().LinkBusy) return PacketStatus::Busy;
    // The program is asked to end: the command that waits gives up here, as its Cancel would.
    if (QuitSignals::CancelWaits()) {
        DualComm::Get().LastPacketStatus = PacketStatus::Stopped;
        return DualComm::Get().LastPacketStatus;
    }
    const int payloadStart = cmd != 0 ? 2 : 0;
    const int32_t txIndex = restart ? 0 : DualComm::Get().TxIndex;
    const int32_t rxIndex = restart ? 0 : DualComm::Get().RxIndex;
    const int32_t txLeft = fullPacket ? PacketSize : DualComm::Get().TxLeft;
    const int32_t rxLeft = fullPacket ? PacketSize : DualComm::Get().RxLeft;
    // Refused before anything changes: a cursor never runs past the end of its buffer.
    if ((txLeft != 0 && !FitsBuffer(txIndex, PacketSize - payloadStart)) ||
        (rxLeft != 0 && !FitsBuffer(rxIndex, PacketSize))) {
        DualComm::Get().LastPacketStatus = PacketStatus::BufferFull;
        return DualComm::Get().LastPacketStatus;
    }
    BusyScope busy;
    DualComm::Get().TxIndex = txIndex;
    DualComm::Get().RxIndex = rxIndex;
    DualComm::Get().TxLeft = txLeft;
    DualComm::Get().RxLeft = rxLeft;
    const auto high = static_cast<uint8_t>((cmd >> 8) & 0xFF);
    const auto low = static_cast<uint8_t>(cmd & 0xFF);
    const PacketStatus status = LinkState::Get().Transport == LinkType::Usb
                                    ? UsbExchange(payloadStart, high, low, waitMs)
                                    : SerialExchange(payloadStart, high, low, waitMs);
    DualComm::Get().TxLeft = std::max(DualComm::Get().TxLeft, 0);
    DualComm::Get().RxLeft = std::max(DualComm::Get().RxLeft, 0);
    DualComm::Get().LastPacketStatus = status;
    return status;
}

void SendByte(uint8_t b) {
    SerialPortControl& port = MSComm1();
    if (!port.PortOpen() || !port.Output(QByteArray(1, static_cast<char>(b)))) {
        DualComm::Get().SerialStatus = -1;
        return;
    }
    DualComm::Get().EchoesOwed.push_back(b);
    DiscardEcho();
    DualComm::Get().SerialStatus = 0;
}

void DiscardEcho() {
    SerialPortControl& port = MSComm1();
    if (!port.PortOpen()) return;
    // The echo is awaited on a clock, without handling window events; once one has failed to come,
    // only what is already there is taken.
    const bool waiting =
        DualComm::Get().EchoStalled ? port.InBufferCount() > 0 : port.WaitForInput(EchoWaitMs, false);
    if (!waiting) {
        DualComm::Get().EchoStalled = true;
        return;
    }
    // Echoes that came late for earlier bytes are swallowed too: the instrument sends nothing else
    // while it takes a request in.
    const int owed = static_cast<int>(DualComm::Get().EchoesOwed.size());
    const int count = std::max(1, std::min(owed, port.InBufferCount()));
    for (int i = 0; i < count; ++i) TakeEcho(port);
    DualComm::Get().EchoStalled = false;
}

uint8_t ReadByte(int16_t timeoutMs) {
    const SerialPortControl::ByteRead read = MSComm1().ReadByte(timeoutMs);
    DualComm::Get().SerialStatus = read.status == SerialPortControl::ReadStatus::Received ? 0 : -1;
    return read.value;
}

void Delay(int32_t ms) {
    // A pause of a sequence serves nobody once the program is asked to end.
    if (QuitSignals::CancelWaits()) return;
    LinkClock().Delay(ms);
}

Clock& LinkClock() {
    // The system's clock holds no state of the link: one serves every link.
    static SystemClock realClock;
    return DualComm::Get().InstalledClock ? *DualComm::Get().InstalledClock : realClock;
}

void SetClock(Clock* clock) {
    DualComm::Get().InstalledClock = clock;
}

bool OpenSerialPort(const QString& settings) {
    if (LinkState::Get().ComPort == 0) return true;
    SerialPortControl& port = MSComm1();
    if (port.PortOpen()) port.SetPortOpen(false);
    port.Settings = settings;
    port.CommPort = LinkState::Get().ComPort;
    port.InputLen = 1;
    port.NullDiscard = false;
    port.RTSEnable = true;
    port.DTREnable = true;
    port.InBufferLimit = IdleInputLimit;
    DualComm::Get().DroppedTold = false;
    DualComm::Get().DeviceGone = false;
    const bool opened = port.SetPortOpen(true);
    ++DualComm::Get().SerialOpenings;
    emit Notices::get().serialPortOpened();
    return opened;
}

bool SetSerialRate(const QString& settings) {
    SerialPortControl& port = MSComm1();
    if (LinkState::Get().ComPort == 0 || !port.PortOpen() || port.CommPort != LinkState::Get().ComPort)
        return OpenSerialPort(settings);
    port.Settings = settings;
    return port.ApplySettings();
}

bool OpenLink() {
    if (LinkState::Get().Connected) return true;
    if (DualComm::Get().LinkBusy || QuitSignals::CancelWaits()) return false;
    if (LinkState::Get().Transport == LinkType::Usb) {
        const bool found = MyUSB_Lib::FindDevice();
        DualComm::Get().AutoConnectArmed = false;
        return found;
    }
    if (!OpenSerialPort("38400,n,8,1")) return false;
    BusyScope busy;
    MSComm1().DiscardInput();
    ForgetEchoes();
    for (int i = 0; i < 26; ++i) {
        SendByte(LinkConstants::WakeUpCode);
        Delay(3);
    }
    SendByte(LinkConstants::ClosingCode);
    Delay(3);
    if (!DrainEchoes(SilenceMs) || DualComm::Get().EchoGarbled) {
        DualComm::Get().SerialStatus = -1;
        if (DualComm::Get().EchoGarbled) TellGarbled();
        return false;
    }
    const uint8_t answer = ReadByte(AnswerWaitMs);
    const bool linked = DualComm::Get().SerialStatus == 0 && answer == LinkConstants::AnswerCode;
    if (linked) DualComm::Get().GarbledTold = false;
    return linked;
}

namespace {

// What the link does when its port's device vanishes or chatters while nothing reads it.
void Watch(SerialPortControl& port) {
    // A vanished device closed the port: the instrument is no longer linked, exchanges end as on
    // a closed port, and the next connection opens the port afresh.
    port.OnDeviceGone = [] {
        DualComm::Get().DeviceGone = true;
        LinkState::Get().Connected = false;
        emit Notices::get().instrumentLost();
    };
    // A device that chatters on the line while nothing reads it: what is beyond the bound is
    // dropped, and the user hears of it once.
    port.OnBytesDropped = [](qint64 count) {
        DualComm::Get().BytesDropped += count;
        // The text receiver, which has the port, marks the loss in its text and tells it itself.
        if (DualComm::Get().DroppedTold || TextReception::HoldsPort()) return;
        DualComm::Get().DroppedTold = true;
        General::ShowNotice(General::MessageKind::Warning, LanguageManager::LangText()[Txt::SerialLink],
                            LanguageManager::LangText()[Txt::SerialBytesDropped]);
    };
    port.OnLineLoss = [](qint64 count) { DualComm::Get().LineLost += count; };
}

} // namespace

void SetPort(SerialPortControl* port) {
    DualComm::Get().InstalledPort = port;
    if (port) Watch(*port);
}

SerialPortControl& MSComm1() {
    if (DualComm::Get().InstalledPort) return *DualComm::Get().InstalledPort;
    static SerialPortControl control;
    static const bool closesWithApplication = [] {
        // The port object must go while the application still exists.
        qAddPostRoutine([] { control.SetPortOpen(false); });
        Watch(control);
        return true;
    }();
    Q_UNUSED(closesWithApplication);
    return control;
}

void Reset() {
    LinkState::Get().Transport = LinkState::Get().ComPort = LinkState::Get().BluePort = 0;
    LinkState::Get().TermPcFormat = LinkState::Get().Connected = DualComm::Get().Connecting = false;
    DualComm::Get().AutoConnectArmed = true;
    DualComm::Get().SerialStatus = 0;
    DualComm::Get().DroppedTold = false;
    DualComm::Get().BytesDropped = 0;
    DualComm::Get().LineLost = 0;
    DualComm::Get().GarbledTold = false;
    ForgetEchoes();
    DualComm::Get().BlueState = 0;
    DualComm::Get().BlueLost = false;
    LinkState::Get().FileDevLoaded = false;
    DualComm::Get().UsbKnown = false;
    // Buffers no exchange wrote keep their pages untouched.
    ZeroMemory::Clear(DualComm::Get().ToDev.data(), sizeof DualComm::Get().ToDev);
    ZeroMemory::Clear(DualComm::Get().FromDev.data(), sizeof DualComm::Get().FromDev);
    DualComm::Get().TxIndex = DualComm::Get().RxIndex = DualComm::Get().TxLeft = DualComm::Get().RxLeft = 0;
    DualComm::Get().LinkBusy = false;
    DualComm::Get().LastPacketStatus = PacketStatus::Done;
    MSComm1().Reset();
}

} // namespace DualComm
