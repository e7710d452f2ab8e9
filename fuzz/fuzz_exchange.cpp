// Plays arbitrary instruments to the RS-232 packet exchange after the wake-up, in process on a clock
// that moves on only as far as the program waits: each request goes out byte by byte, each byte is
// echoed (or not), and the reply is gathered into the report or the buffer.
// Input: up to four packets. Each packet: a head byte (bit 0 a command, whose two bytes follow;
// bit 1 restart; bit 2 full packet; bit 3 new send cursor and count, two bytes; bit 4 new receive
// count, one byte; bits 5-7 the pause before the reply in 4 ms); then, as the program sends, one
// action for each byte (low three bits: 0-3 echo, 4 silence, 5 a changed echo, 6 an echo after
// (action >> 3) ms, 7 an echo and one more byte; 0xFF drops the line); once the 64 request bytes
// are in, a reply byte (below 0x80: a whole reply of 64 bytes, otherwise its low six bits) and a
// pause byte (a pause of its low six bits in ms before the byte at (pause >> 6) * 16), then the reply.
#include "FuzzSerial.h"
#include "core/LinkState.h"
#include "core/MessageRequest.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "link/MyUSB_Lib.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr int Port = 6;
constexpr int Packets = 4;
// A pause this short keeps the reply well inside the link's wait for each byte.
constexpr int InTimeMs = 10;

using FuzzSerial::TheClock;
using FuzzSerial::ThePort;

// What the instrument did in one exchange.
struct Played {
    int received = 0;       // request bytes it took in
    bool clean = true;      // every byte echoed unchanged, nothing added, the line kept
    bool dropped = false;   // it dropped the line
    bool fullReply = false; // all 64 reply bytes sent, each in time
    QByteArray stream;      // everything it sent, in order
};

void Send(Played& played, uint8_t b, int64_t ms = 0) {
    played.stream += static_cast<char>(b);
    ThePort().Arrive(b, ms);
}

void SendReply(FuzzSerial::Input& in, Played& played) {
    const uint8_t kind = in.Next();
    const uint8_t pause = in.Next();
    const int count = kind < 0x80 ? DualComm::PacketSize : (kind & 0x3F);
    const int pauseAt = (pause >> 6) * 16;
    const int pauseMs = pause & 0x3F;
    for (int k = 0; k < count; ++k) {
        Send(played, in.Next(), k == pauseAt ? pauseMs : 0);
    }
    played.fullReply = count == DualComm::PacketSize && (pauseMs <= InTimeMs || pauseAt >= count);
}

// Answers one byte the program sent, as the next action says.
void Answer(FuzzSerial::Input& in, Played& played, uint8_t b) {
    const uint8_t action = in.Next();
    ++played.received;
    if (action == 0xFF) {
        played.clean = false;
        played.dropped = true;
        ThePort().Drop();
        return;
    }
    switch (action & 7) {
    case 4:
        played.clean = false;
        break;
    case 5:
        played.clean = false;
        Send(played, static_cast<uint8_t>(b ^ action));
        break;
    case 6:
        Send(played, b, action >> 3);
        break;
    case 7:
        played.clean = false;
        Send(played, b);
        Send(played, static_cast<uint8_t>(action >> 3));
        break;
    default:
        Send(played, b);
        break;
    }
    if (played.received == DualComm::PacketSize) SendReply(in, played);
}

void Packet(FuzzSerial::Input& in) {
    using namespace DualComm;
    FuzzSerial::Port& port = ThePort();
    const uint8_t head = in.Next();
    int32_t cmd = 0;
    if (head & 1) cmd = in.Next() << 8 | in.Next();
    const bool restart = head & 2;
    const bool full = head & 4;
    if (head & 8) {
        DualComm::Get().TxIndex = in.Next() * 257;
        DualComm::Get().TxLeft = in.Next() * 4;
    }
    if (head & 16) DualComm::Get().RxLeft = in.Next() * 4;
    const auto waitMs = static_cast<int16_t>((head >> 5) * 4);

    // What the request must carry and where the reply must land, worked out before the exchange.
    const int payloadStart = cmd != 0 ? 2 : 0;
    const int32_t txIndex = restart ? 0 : DualComm::Get().TxIndex;
    const int32_t rxIndex = restart ? 0 : DualComm::Get().RxIndex;
    const bool fromToDev = full || DualComm::Get().TxLeft != 0;
    const bool toFromDev = full || DualComm::Get().RxLeft != 0;
    QByteArray request;
    if (payloadStart == 2) {
        request += static_cast<char>(cmd >> 8);
        request += static_cast<char>(cmd & 0xFF);
    }
    for (int k = payloadStart; k < PacketSize; ++k) {
        const int32_t at = txIndex + k - payloadStart;
        const uint8_t b =
            fromToDev ? (at < BufferSize ? DualComm::Get().ToDev[at] : 0) : MyUSB_Lib::Get().OutReport[k];
        request += static_cast<char>(b);
    }

    if (!port.PortOpen() && !OpenSerialPort(QStringLiteral("38400,n,8,1"))) __builtin_trap();
    // Whatever an earlier instrument still had on its way is in before the request (which drops it).
    port.Settle();
    Played played;
    port.written.clear();
    port.Sent = [&in, &played](uint8_t b) { Answer(in, played, b); };
    const PacketStatus status = TransferPacket(cmd, restart, full, waitMs);
    port.Sent = nullptr;

    if (DualComm::Get().LinkBusy) __builtin_trap();
    if (DualComm::Get().TxIndex < 0 || DualComm::Get().TxIndex > BufferSize || DualComm::Get().RxIndex < 0 ||
        DualComm::Get().RxIndex > BufferSize)
        __builtin_trap();
    if (status == PacketStatus::BufferFull) {
        if (!port.written.isEmpty()) __builtin_trap();
        return;
    }
    // The request went out whole and framed as worked out above.
    if (!played.dropped && port.written != request) __builtin_trap();
    const uint8_t* landed =
        toFromDev ? DualComm::Get().FromDev.data() + rxIndex : MyUSB_Lib::Get().InReport.data();
    if (status != PacketStatus::Done) {
        // Nothing of a failed reply is taken.
        if (std::any_of(landed, landed + PacketSize, [](uint8_t b) { return b != 0; })) __builtin_trap();
    }
    if (status == PacketStatus::Done) {
        // Taken only when the request's echo came back unchanged, and what followed it is the reply.
        if (played.dropped || played.stream.left(PacketSize) != request ||
            played.stream.mid(PacketSize, PacketSize) !=
                QByteArray(reinterpret_cast<const char*>(landed), PacketSize))
            __builtin_trap();
    } else if (played.clean && played.fullReply) {
        // An instrument that echoes every byte and answers in time is never refused.
        __builtin_trap();
    }
    // A line that dropped ends the link; the exchange tells the closed port unless the line
    // garbled an echo before.
    if (played.dropped && (LinkState::Get().Connected ||
                           (status != PacketStatus::PortClosed && status != PacketStatus::Garbled)))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One fresh link for the whole run, with the played clock and port installed into it: the
    // exchange only reads what goes out, and a fresh link for each input (its 128 KiB of buffers
    // made and faulted in again) costs more than the exchange: it halves the inputs run a second.
    // The buffers' indexes and the link chosen are set for each input.
    static const LinkScope link;
    static const bool ready = [] {
        General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{1}; });
        DualComm::SetClock(&TheClock());
        DualComm::SetPort(&ThePort());
        for (int i = 0; i < DualComm::BufferSize; i += 97)
            DualComm::Get().ToDev[i] = static_cast<uint8_t>(i >> 3);
        for (int k = 0; k < DualComm::PacketSize; ++k)
            MyUSB_Lib::Get().OutReport[k] = static_cast<uint8_t>(k * 7);
        return true;
    }();
    (void)ready;
    DualComm::Get().TxIndex = DualComm::Get().RxIndex = DualComm::Get().TxLeft = DualComm::Get().RxLeft = 0;
    LinkState::Get().Transport = LinkType::Serial;
    LinkState::Get().ComPort = Port;
    LinkState::Get().Connected = true;

    FuzzSerial::Input in(data, size);
    for (int p = 0; p < Packets && !in.AtEnd(); ++p) Packet(in);
    DualComm::MSComm1().SetPortOpen(false);
    LinkState::Get().Transport = LinkType::Usb;
    LinkState::Get().ComPort = 0;
    LinkState::Get().Connected = false;
    return 0;
}
