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
AlarmBoxLayout AlarmBox(int k);

// Box k is editable when its bit of the enable set is on (&H8000 box 0 ... &H1000 box 3).
bool AlarmBoxEnabled(int32_t enableBits, int k);

// The status panels: label k and the separator after it, in twips on the status bar, for panel
// texts that need textWidth[k] twips. A panel keeps its designed width or grows to show its whole
// text; the panels after it move along.
struct StatusBarLayout {
    std::array<QRect, 5> panel;
    std::array<int, 5> separatorX{};
};
StatusBarLayout StatusPanels(const std::array<int, 5>& textWidth);

// Opens the RS-232 port DualComm::ComPort with the settings: true when open.
using PortOpener = std::function<bool(const QString& settings)>;
using Messenger = std::function<uint8_t(const General::MessageRequest&)>;

// After the configured RS-232 port failed to open: asks whether to run on USB this time (extra
// button) or to look for the instrument on ports 1 to 4 (close button), and settles Transport,
// ComPort and the configuration accordingly.
void Rs232FailureDialog(const PortOpener& openPort, const Messenger& show = General::ShowMessage);

} // namespace MainStartup
