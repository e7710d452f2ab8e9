#pragma once
// Reception of the instrument's Bluetooth text pushes.
#include <QString>
#include <cstdint>

namespace Bluetooth {
// Opens the Bluetooth port BluePort with the settings: -1 when open (or no port is set), 0 on failure.
int16_t OpenPort(const QString& settings);
} // namespace Bluetooth
