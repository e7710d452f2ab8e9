// Feeds arbitrary bursts to the Bluetooth reception, in process on a clock that moves on only as far
// as the program waits: the poll takes the first byte, receives the burst and hands it to the
// transfer parser or to the text receiver.
// Input: one byte for the burst's byte bound (in 16 bytes), then the bytes the instrument pushes.
// The time bound is short, so every burst ends by it.
#include "FuzzSerial.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "data/GridShared.h"
#include "link/Bluetooth.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "platform/CodePage.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {
constexpr int Port = 8;
constexpr size_t MaxPush = 4096;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSerial::Clock clock;
    static FuzzSerial::Port port(clock);
    static const bool ready = [] {
        General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{1}; });
        GridShared::ResetDataModel(Workspace::get());
        return true;
    }();
    (void)ready;
    if (size < 2) return 0;
    const int32_t maxBytes = 16 * (data[0] + 1);
    const size_t pushed = std::min(size - 1, MaxPush);

    // A fresh link for each input, with the played clock and port installed into it.
    const LinkScope link;
    DualComm::SetClock(&clock);
    Bluetooth::SetPort(&port);
    LinkState::Get().Enables = 0;
    LinkState::Get().BluePort = Port;
    if (!Bluetooth::OpenPort(QStringLiteral("38400,n,8,1"))) __builtin_trap();
    Bluetooth::MSComm2().DiscardInput();
    DualComm::Get().BlueState = 1;
    Bluetooth::SetReceptionLimits(maxBytes, 40);
    for (size_t i = 0; i < pushed; ++i) port.Arrive(data[1 + i]);

    QString printed;
    QObject context;
    QObject::connect(&Notices::get(), &Notices::printedTextReceived, &context,
                     [&printed](const QString& text) { printed = text; });
    Bluetooth::PollReception();

    if (Bluetooth::Receiving() || DualComm::Get().BlueState != 1) __builtin_trap();
    if (data[1] != 0) {
        // The burst is what came after the first byte, up to the bound.
        const QByteArray burst(reinterpret_cast<const char*>(data + 2),
                               static_cast<qsizetype>(std::min<size_t>(pushed - 1, maxBytes)));
        if (!CodePage::ToUnicode(burst).startsWith(Bluetooth::Get().BlueText)) __builtin_trap();
        if (Bluetooth::Get().BlueText.size() > maxBytes) __builtin_trap();
        if (Bluetooth::Get().BlueFlags & 0x8000) {
            if (!printed.isEmpty()) __builtin_trap();
            if (LoggerDirectory::Get().DeviceFileCount < 0 ||
                LoggerDirectory::Get().DeviceFileCount > DevScript::DirCount)
                __builtin_trap();
        } else if (printed != Bluetooth::Get().BlueText) {
            __builtin_trap();
        }
    }
    // The played port outlives the link: it closes, as the program closes its port.
    Bluetooth::MSComm2().SetPortOpen(false);
    return 0;
}
