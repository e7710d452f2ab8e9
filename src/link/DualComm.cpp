#include "link/DualComm.h"

namespace DualComm {

int16_t Transport = 0;
int16_t ComPort = 0;
int16_t BluePort = 0;
bool TermPcFormat = false;
bool Connected = false;
bool Connecting = false;

void ResetLinkState() {
    Transport = ComPort = BluePort = 0;
    TermPcFormat = Connected = Connecting = false;
}

} // namespace DualComm
