#include "link/Bluetooth.h"

#include "link/DualComm.h"

namespace Bluetooth {
std::array<int32_t, BlueWordCount> BlueWords{};

int16_t OpenPort(const QString& settings) {
    Q_UNUSED(settings);
    // The Bluetooth reception is not linked in yet: only "no port" succeeds.
    return DualComm::BluePort == 0 ? -1 : 0;
}
} // namespace Bluetooth
