#pragma once
// Reception of the instrument's Bluetooth text pushes.
#include <QString>
#include <array>
#include <cstdint>

namespace Bluetooth {
constexpr int BlueWordCount = 32801; // BlueWords 0..32800
// The data words of the files of the last Bluetooth transfer, in the logger's word format; a
// DeviceDir entry of the transfer gives its first word (Start) and its number of words (Size).
extern std::array<int32_t, BlueWordCount> BlueWords;
// Opens the Bluetooth port BluePort with the settings: -1 when open (or no port is set), 0 on failure.
int16_t OpenPort(const QString& settings);
} // namespace Bluetooth
