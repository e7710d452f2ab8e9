#pragma once
// Gives the Bluetooth reception its windows: the main window's poll and progress timers, its status
// bar and alarm boxes, and the text receiver for printed text.
class MDIMain;

namespace BluetoothWindows {
// Connects the main window's tmrBlue to the reception and installs the reception's hooks.
void Install(MDIMain& main);
} // namespace BluetoothWindows
