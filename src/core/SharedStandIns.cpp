#include "core/SharedStandIns.h"

namespace DualComm {
bool AutoConnectArmed = true;
int16_t BlueState = 0;
bool UsbKnown = false;
} // namespace DualComm

namespace Bluetooth {
int32_t BlueFlags = 0;
} // namespace Bluetooth
