#pragma once
// A temporary definition of shared state that the Bluetooth reception owns, so that the main
// window's start-up can set it before that module is complete. It keeps the owner's name and type;
// remove it here when the owner has it.
#include <cstdint>

namespace Bluetooth {
extern int32_t BlueFlags; // bit 15: the greeting was seen in the current burst
} // namespace Bluetooth
