#include "link/DualComm.h"

namespace DualComm {

int16_t Transport = 0;
int16_t ComPort = 0;
int16_t BluePort = 0;
bool TermPcFormat = false;
bool Connected = false;
bool Connecting = false;

int16_t OpenSerialPort(const QString& settings) {
    Q_UNUSED(settings);
    // The serial transport is not linked in yet: only "no port" succeeds.
    return ComPort == 0 ? -1 : 0;
}

void ResetLinkState() {
    Transport = ComPort = BluePort = 0;
    TermPcFormat = Connected = Connecting = false;
}

} // namespace DualComm
