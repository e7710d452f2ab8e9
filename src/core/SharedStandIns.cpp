#include "core/SharedStandIns.h"

namespace Bluetooth {
int32_t BlueFlags = 0;
} // namespace Bluetooth
