#pragma once
// Gives the Bluetooth reception its windows: the main window's poll and progress timers, its status
// bar and alarm boxes, and the text receiver for printed text.
class MDIMain;

namespace BluetoothWindows {
// Installs the reception's hooks on the main window, the connect dialog, the tools panel and the
// text receiver. (The main window's tmrBlue calls Bluetooth::PollReception through its services.)
void Install(MDIMain& main);
} // namespace BluetoothWindows
