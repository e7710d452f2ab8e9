/*
 * Answers whether the link is in use by asking each module that can hold it; any one of them
 * holding it makes the link busy.
 */
#include "link/LinkBusy.h"

#include "link/Bluetooth.h"
#include "link/ConnectSequence.h"
#include "link/DevCommands.h"
#include "link/DualComm.h"
#include "link/FirmwareUpgrade.h"

namespace LinkBusy {

bool Busy() {
    return DualComm::Get().LinkBusy || DualComm::Get().Connecting || ConnectSequence::SequenceRunning() ||
           DevCommands::CommandRunning() || Bluetooth::Receiving() || FirmwareUpgrade::Running();
}

} // namespace LinkBusy
