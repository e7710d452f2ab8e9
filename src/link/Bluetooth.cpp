// The listening half of the Bluetooth link: the port, the reception of one burst and the token
// reader.
#include "link/Bluetooth.h"

#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"
#include "platform/Platform.h"
#include "platform/QuitSignals.h"
#include "platform/SerialPortControl.h"
#include "platform/ZeroMemory.h"

#include <algorithm>

namespace Bluetooth {

State& Get() {
    return Link::Current().bluetooth;
}

namespace {

const char* const Greeting = "BLUE2KTV!";
// A reception cut at its size or time bound is told under this title with this text.
constexpr int TextCutTitle = Txt::Bluetooth;
constexpr int TextCut = Txt::ReceiverTooMuchAtOnce;

// Collects one burst after its first byte: until a silence of SilenceMs, the port closing, or the
// size or time bound. Gives the bytes; cut is set when a bound ended it.
QByteArray ReceiveBurst(bool& cut) {
    SerialPortControl& port = MSComm2();
    QByteArray bytes;
    cut = false;
    DualComm::Clock& clock = DualComm::LinkClock();
    const int64_t start = clock.NowMs();
    const int keep = port.InputLen;
    port.InputLen = 0;
    for (;;) {
        DoEvents();
        if (!port.PortOpen() || QuitSignals::CancelWaits()) break;
        const int64_t elapsed = clock.NowMs() - start;
        if (elapsed >= Bluetooth::Get().BurstMsLimit) {
            cut = true;
            break;
        }
        const qint64 left = std::min<qint64>(SilenceMs, Bluetooth::Get().BurstMsLimit - elapsed);
        if (!port.WaitForInput(static_cast<int>(std::max<qint64>(left, 1)), true)) {
            if (left >= SilenceMs || !port.PortOpen()) break; // the silence that ends the burst
            continue;                                         // the time bound is reached above
        }
        const QByteArray part = port.Input();
        const qsizetype room = Bluetooth::Get().BurstBytesLimit - bytes.size();
        bytes += part.left(room);
        if (part.size() > room) {
            cut = true;
            break;
        }
    }
    if (cut && port.PortOpen()) {
        // What is waiting belongs to the part that was cut off; a sender that goes on starts a new
        // burst at the next poll.
        port.Input();
    }
    if (port.PortOpen()) port.InputLen = keep;
    return bytes;
}

} // namespace

namespace {

void Watch(SerialPortControl& port) {
    // A vanished device closed the port: nothing listens any more until the port is opened
    // again.
    port.OnDeviceGone = [] {
        DualComm::Get().BlueState = 0;
        DualComm::Get().BlueLost = true;
        Notices& notices = Notices::get();
        emit notices.bluetoothPolling(false);
        emit notices.statusChanged();
    };
}

} // namespace

SerialPortControl& MSComm2() {
    if (Bluetooth::Get().InstalledPort) return *Bluetooth::Get().InstalledPort;
    static SerialPortControl port;
    static const bool watched = [] {
        Watch(port);
        return true;
    }();
    Q_UNUSED(watched);
    return port;
}

void SetPort(SerialPortControl* port) {
    Bluetooth::Get().InstalledPort = port;
    if (port) Watch(*port);
}

bool OpenPort(const QString& settings) {
    if (LinkState::Get().BluePort == 0) return true;
    SerialPortControl& port = MSComm2();
    if (port.PortOpen()) port.SetPortOpen(false);
    // Between two polls the port keeps at most what one reception takes.
    port.InBufferLimit = MaxBurstBytes;
    port.Settings = settings;
    port.CommPort = LinkState::Get().BluePort;
    port.InputLen = 1;
    port.NullDiscard = false;
    port.RTSEnable = true;
    port.DTREnable = true;
    if (!port.SetPortOpen(true)) return false;
    DualComm::Get().BlueLost = false;
    emit Notices::get().bluetoothPolling(true);
    return true;
}

uint8_t ReadByte(int16_t timeoutMs) {
    SerialPortControl& port = MSComm2();
    // A port closed before the read leaves BlueTimedOut as it was; one closed during it clears it.
    if (!port.PortOpen()) return 0;
    const SerialPortControl::ByteRead read = port.ReadByte(timeoutMs);
    Bluetooth::Get().BlueTimedOut = read.status == SerialPortControl::ReadStatus::TimedOut;
    return read.value;
}

bool Receiving() {
    return Bluetooth::Get().InReception;
}

void PollReception() {
    // The poll timer is off during a reception; a port reopened meanwhile must not start a second.
    if (Bluetooth::Get().InReception) return;
    if (ReadByte(FirstByteWaitMs) == 0) return; // the first byte only starts the reception
    Bluetooth::Get().InReception = true;
    Notices& notices = Notices::get();
    emit notices.bluetoothPolling(false);
    emit notices.receptionRunning(true);
    DualComm::Get().BlueState = 2;
    emit notices.statusChanged();

    Bluetooth::Get().BlueText.clear();
    Bluetooth::Get().BlueFlags = 0;
    bool cut = false;
    Bluetooth::Get().BlueText = CodePage::ToUnicode(ReceiveBurst(cut));
    // The program asked to end during the burst takes nothing half-received.
    const bool cancelled = QuitSignals::CancelWaits();
    if (cancelled) {
        Bluetooth::Get().BlueText.clear();
        cut = false;
    }

    Bluetooth::Get().BluePos = 1;
    QString first;
    while (first.isEmpty() && Bluetooth::Get().BluePos < Bluetooth::Get().BlueText.size())
        first = NextToken(QStringLiteral(" "));
    if (cancelled) {
        // Nothing to take or show.
    } else if (first.compare(QLatin1String(Greeting), Qt::CaseInsensitive) == 0) {
        Bluetooth::Get().BlueFlags |= 0x8000;
        emit notices.fileListCleared();
        DevScript::ClearScript();
        DevScript::ClearDlogTable();
        ParseTransfer();
    } else {
        emit notices.printedTextReceived(Bluetooth::Get().BlueText);
    }

    // Listening again, unless the device vanished during the burst.
    DualComm::Get().BlueState = MSComm2().PortOpen() ? 1 : 0;
    emit notices.statusChanged();
    if (cut) {
        General::ShowNotice(General::MessageKind::Notice, LanguageManager::LangText()[TextCutTitle],
                            LanguageManager::LangText()[TextCut]);
    }
    DualComm::Delay(500);
    if (MSComm2().PortOpen()) emit notices.bluetoothPolling(true);
    emit notices.receptionRunning(false);
    Bluetooth::Get().InReception = false;
}

QString NextToken(const QString& separator) {
    const QChar sep = separator.isEmpty() ? QLatin1Char(' ') : separator.at(0);
    const int32_t length =
        static_cast<int32_t>(std::min<qsizetype>(Bluetooth::Get().BlueText.size(), INT32_MAX - 1));
    if (Bluetooth::Get().BluePos < 1) Bluetooth::Get().BluePos = 1;
    if (Bluetooth::Get().BluePos >= length) return QString();
    QString token;
    QChar c;
    // Reading stops at the end of the text, so the position never passes it.
    const auto take = [&] {
        c = Bluetooth::Get().BluePos <= length ? Bluetooth::Get().BlueText.at(Bluetooth::Get().BluePos - 1)
                                               : QChar();
        ++Bluetooth::Get().BluePos;
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != sep) token += c;
    };
    // Separators before the token.
    do {
        take();
    } while (
        !(Bluetooth::Get().BluePos >= length || c == QLatin1Char('\n') || c != sep || c == QLatin1Char('=')));
    // The token itself, at least one more character.
    do {
        take();
    } while (
        !(c == QLatin1Char('\n') || c == sep || c == QLatin1Char('=') || Bluetooth::Get().BluePos >= length));
    return Basic::TrimBlanks(token);
}

void SetReceptionLimits(int32_t maxBytes, int32_t maxMs) {
    Bluetooth::Get().BurstBytesLimit = std::max(maxBytes, 1);
    Bluetooth::Get().BurstMsLimit = std::max(maxMs, 1);
}

void Reset() {
    MSComm2().Reset();
    Bluetooth::Get().BlueTimedOut = false;
    Bluetooth::Get().BlueText.clear();
    Bluetooth::Get().BluePos = 1;
    Bluetooth::Get().BlueFlags = 0;
    // A table no transfer wrote keeps its pages untouched.
    ZeroMemory::Clear(Bluetooth::Get().BlueWords.data(), sizeof Bluetooth::Get().BlueWords);
    Bluetooth::Get().BlueNextWord = 0;
    Bluetooth::Get().DevConfigCaption.fill(QString());
    Bluetooth::Get().DevConfigTagCaption.fill(QString());
    Bluetooth::Get().InReception = false;
    Bluetooth::Get().BurstBytesLimit = MaxBurstBytes;
    Bluetooth::Get().BurstMsLimit = MaxBurstMs;
}

} // namespace Bluetooth
