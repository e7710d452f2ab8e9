#pragma once
// A pseudo-terminal pair in raw mode for the simulator's serial sides: the program opens the
// terminal's path like a serial port, the simulator reads and writes the master side.
#include <QString>

// Opens the pair: raw bytes both ways (no echo by the terminal itself, no line editing, no character
// mapping), 38400 baud, the master side non-blocking. The slave side stays open so the terminal
// lives on while the program closes and reopens it. On failure everything is closed and error says
// which step failed.
bool OpenRawPty(int& master, int& slave, QString& path, QString* error);
// Closes both sides (either may be -1) and sets them to -1.
void CloseRawPty(int& master, int& slave);
