#pragma once
// Temporary definitions of shared state that the link and Bluetooth modules own, so that the main
// window's start-up can set it before those modules are complete. Each keeps the owner's name and type;
// remove an entry here when its owner has it.
#include <cstdint>

namespace DualComm {
extern bool AutoConnectArmed; // the USB auto-connect may start a connection at its next tick
extern int16_t BlueState;     // Bluetooth reception: 1 listening, 2 receiving
extern bool UsbKnown;         // the USB search found the instrument and it has not been closed since
} // namespace DualComm

namespace Bluetooth {
extern int32_t BlueFlags; // bit 15: the greeting was seen in the current burst
} // namespace Bluetooth
