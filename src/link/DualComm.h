#pragma once
// The state of the link to the instrument.
#include <QString>
#include <cstdint>

namespace DualComm {

extern int16_t Transport; // 0 USB, 1 RS-232, 2 Bluetooth
extern int16_t ComPort;   // RS-232 port number, 0 none
extern int16_t BluePort;  // Bluetooth serial port number
extern bool TermPcFormat; // text receiver in the PC format (38400 baud)
extern bool Connected;
extern bool Connecting;

// Opens the RS-232 port ComPort with settings such as "38400,n,8,1": -1 when the port is open
// (or no port is configured), 0 when it failed.
int16_t OpenSerialPort(const QString& settings);

void ResetLinkState();

} // namespace DualComm
