#pragma once
// Whether the link to the instrument is busy. The program waits with events handled (transfers,
// the steps of the connect sequence, a Bluetooth burst), so a timer tick or a click may come while
// the link is in use; every timer tick and every command that may start an exchange asks here
// first and does nothing while the link is busy.
namespace LinkBusy {

// A packet exchange or the wake-up handshake, a connect or disconnect sequence (also between its
// steps), an instrument command (also between its packets), a Bluetooth reception, a reception of
// printed text on the RS-232 port or a firmware upgrade (also while it asks the user and between its
// commands) runs.
bool Busy();

} // namespace LinkBusy
