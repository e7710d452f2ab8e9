#pragma once
// The packet exchange with the instrument and the state of the link. Every conversation is a
// sequence of 64-byte request/reply packets, the same over USB and over the serial line; long
// requests are fed from ToDev and long replies gathered into FromDev.
#include "core/LinkState.h"

#include <QString>
#include <array>
#include <cstdint>
#include <deque>

class SerialPortControl;

namespace DualComm {

// The link chosen and whether an instrument is on it are kept in core (LinkState::Values, read as
// LinkState::Get()), which the layers below the link read.

constexpr int BufferSize = 65536;
constexpr int PacketSize = 64;
// The most bytes the RS-232 port keeps waiting: far more than an exchange or the text receiver
// ever leaves unread, so only a device chattering on an idle line reaches it.
constexpr int IdleInputLimit = 64 * 1024;

// How an exchange ended. A failed exchange still leaves its reply as zeros where a reply would go.
enum class PacketStatus {
    Done,
    TimedOut,    // the instrument did not answer (in full) in time
    PortClosed,  // serial port closed or USB device not open
    DeviceError, // the USB device failed or delivered no usable report
    BufferFull,  // the request or reply would pass the end of ToDev or FromDev: nothing was sent
    Busy,        // another exchange is running: nothing was sent
    Garbled,     // serial: an echo came back other than the byte sent, so the reply is not taken
    Stopped,     // the program is asked to end: nothing was sent
};

// One request and one reply. restart puts both cursors at 0, fullPacket makes both counters 64;
// waitMs is the pause between request and reply.
PacketStatus TransferPacket(int32_t cmd, bool restart, bool fullPacket, int16_t waitMs);

// Serial primitives on the RS-232 port control.
void SendByte(uint8_t b);
// Swallows the echo of the byte just sent, waiting for it at most EchoWaitMs.
void DiscardEcho();
// The next received byte, or 0 with SerialStatus -1 when the port is closed or nothing came in time.
uint8_t ReadByte(int16_t timeoutMs);
// Waits at least ms milliseconds while window events are handled (at least once, also for ms <= 0).
void Delay(int32_t ms);

// (Re)opens the RS-232 port control: true when open (also when ComPort is 0, without opening
// anything), false on any error. Every opening is counted (SerialOpenings) and told
// (Notices::serialPortOpened).
bool OpenSerialPort(const QString& settings);
// Runs the open RS-232 port at the rate of the settings from now on, without closing it: the bytes
// waiting stay (a closed port is opened). False when the port is not open afterwards.
bool SetSerialRate(const QString& settings);
// True when the link to the instrument is open.
bool OpenLink();

// The RS-232 port control of the link (shared with the text receiver): the program's own, or the
// one a test or fuzz target installed (null: the program's own again). An installed port stays
// through Reset.
SerialPortControl& MSComm1();
void SetPort(SerialPortControl* port);

// The clock the link's waits run on (Delay, the Bluetooth reception's bounds): the real one, or one
// a test or fuzz target installed that moves on only as far as it is waited on (null: the real one
// again). An installed clock stays through Reset.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a clock that never goes back.
    virtual int64_t NowMs() = 0;
    // Waits at least ms milliseconds while window events are handled (at least once, also for
    // ms <= 0).
    virtual void Delay(int32_t ms) = 0;
};
Clock& LinkClock();
void SetClock(Clock* clock);

// How long the echo of a sent byte is awaited.
constexpr int EchoWaitMs = 20;

// Puts the link state, the buffers and the cursors back to their start-up values; closes the
// RS-232 port control and puts its properties back.
void Reset();

// The module's part of the link object (link/Link.h): the installed link's, reached through Get().
struct State {
    bool Connecting = false;      // the connect sequence runs
    bool AutoConnectArmed = true; // the USB auto-connect may start a connection at its next tick
    int16_t SerialStatus = 0;     // last serial byte operation: 0 done, -1 port closed or time-out
    int16_t BlueState = 0;        // Bluetooth reception: 1 listening, 2 receiving, 0 the port is closed
    bool BlueLost = false;        // the Bluetooth port closed because its device vanished
    bool UsbKnown = false;        // the USB search found the instrument and it has not been closed since
    // Staging buffer of bytes to send and gathering buffer of bytes received.
    std::array<uint8_t, BufferSize> ToDev{};
    std::array<uint8_t, BufferSize> FromDev{};
    int32_t TxIndex = 0; // next ToDev byte to put into a request
    int32_t RxIndex = 0; // next FromDev byte to fill from a reply
    int32_t TxLeft = 0;  // ToDev bytes still to send; 0: the payload is OutReport as it stands
    int32_t RxLeft = 0;  // reply bytes still to gather; 0: the reply stays in InReport
    // True while a packet exchange, the wake-up handshake or a reception of printed text runs (one of
    // the states of LinkBusy::Busy, which the timers and commands ask); TransferPacket and OpenLink
    // refuse to start meanwhile.
    bool LinkBusy = false;
    // How the last exchange that ran ended.
    PacketStatus LastPacketStatus = PacketStatus::Done;

    // The module's own.
    // The sent bytes whose echoes have not come in yet. The instrument echoes every byte before it
    // answers, so their echoes are the first bytes still to come in.
    std::deque<uint8_t> EchoesOwed;
    // An echo came back other than the byte sent: the line garbles, and nothing read over it counts.
    bool EchoGarbled = false;
    // A garbled line was told; told again only after an exchange that went through.
    bool GarbledTold = false;
    // An echo failed to come in time: the instrument is silent or slow, so the following sends no
    // longer wait for theirs (a silent packet then costs its reply time-outs only).
    bool EchoStalled = false;
    // Bytes dropped by the port's bound were told (once for each opening of the port).
    bool DroppedTold = false;
    // Every byte the port's bound dropped, counted over the link's life: the text receiver marks
    // where its print-out lost them.
    int64_t BytesDropped = 0;
    // Bytes, at least, that the serial line or its driver lost (overruns the system counted), over
    // the link's life: the text receiver marks where its print-out lost them. An exchange that
    // loses bytes is told by its own end (a time-out, a garbled echo).
    int64_t LineLost = 0;
    // How many times the RS-232 port was (re)opened over the link's life: the text receiver learns
    // from it that another opened the port it had set.
    int64_t SerialOpenings = 0;
    // The instrument's device vanished under the link (unplugged, its terminal closed); cleared when
    // a connection or the serial port starts afresh.
    bool DeviceGone = false;
    Clock* InstalledClock = nullptr;
    SerialPortControl* InstalledPort = nullptr;
};
// This module's state in the installed link (Link::Current()).
State& Get();

} // namespace DualComm
