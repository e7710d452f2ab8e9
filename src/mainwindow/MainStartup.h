#pragma once
// The computing parts of the main window's start-up: alarm box layout and enabling, and the
// dialog that follows a failed RS-232 opening.
#include "core/MessageRequest.h"

#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace MainStartup {

// The four controls of alarm box k (0..3), in twips on the tool strip.
struct AlarmBoxLayout {
    QRect text;  // txtAlarm
    QRect label; // lblAlarm
    QRect frame; // shpAlarm
    QRect mark;  // lblColorAlarm
};
// A caption wider than the designed 1125 twips (captionTwips, the widest of the four captions) widens
// every caption leftwards and moves the boxes right and apart, so each caption shows whole beside the
// last box and the first caption still starts at its designed left. On a strip narrower than that
// row, each of the gaps before and between the boxes gives up `squeeze` twips (no more than
// AlarmGapSqueeze), the boxes moving left by it.
AlarmBoxLayout AlarmBox(int k, int captionTwips = 0, int squeeze = 0);
inline constexpr int AlarmGapSqueeze = 200;
// The squeeze of the gaps that fits boxes whose last frame ends at lastRight (unsqueezed, in twips,
// with `margin` after it) into a strip `room` twips wide: none when it fits, at most AlarmGapSqueeze.
int AlarmGapSqueezeFor(int lastRight, int margin, int room);

// Box k is editable when its bit of the enable set is on (&H8000 box 0 ... &H1000 box 3).
bool AlarmBoxEnabled(int32_t enableBits, int k);

// The status panels: label k and the separator after it, in twips on the status bar, for panel
// texts that need textWidth[k] twips. A panel keeps its designed width or grows to show its whole
// text; the panels after it move along.
struct StatusBarLayout {
    std::array<QRect, 5> panel;
    std::array<int, 5> separatorX{};
};
// In a bar narrower than the five designed panels (room, in twips) the panels share it, each still as
// wide as its text: a panel with room to spare gives it up to a wider text, so the panels pass the room
// only where their texts do.
StatusBarLayout StatusPanels(const std::array<int, 5>& textWidth, int room = 5 * 2450);

// Opens the RS-232 port DualComm::ComPort with the settings: true when open.
using PortOpener = std::function<bool(const QString& settings)>;
using Messenger = std::function<uint8_t(const General::MessageRequest&)>;

// The port the settings keep for the next try when port `chosen` did not open: the port itself, or
// port 1 for a number the settings dialog's list does not offer (1 to 4).
int16_t KeptSerialPort(int16_t chosen);

// Looks for the instrument on serial ports 1 to 4 after the chosen port (ComPort) failed to open.
// A port that opens is this run's link port (the caller says whether the settings take it). None:
// the USB link, in this run and in the settings, with the chosen port kept (KeptSerialPort) for
// the next try. The message says which, and names the chosen port when another one serves.
struct SerialSearch {
    bool found = false;
    General::MessageRequest message;
};
SerialSearch SearchSerialPorts(const PortOpener& openPort);

// After the configured RS-232 port failed to open: asks whether to run on USB this time (extra
// button) or to look for the instrument on ports 1 to 4 (close button), and settles Transport,
// ComPort and the configuration accordingly.
void Rs232FailureDialog(const PortOpener& openPort, const Messenger& show = General::ShowMessage);

// A link type the settings name that the program does not know (a damaged or foreign file): the
// USB link, in the settings too, and the user is told. False when the link was known.
bool UnknownLinkFallBack(const Messenger& show = General::ShowMessage);

} // namespace MainStartup
