#pragma once
// The values of the link that are ours to choose and that the instrument's firmware (and anything
// standing in for it) uses too. Nothing else is shared between the program and such a stand-in.
#include <cstdint>

namespace LinkConstants {

// Serial wake-up: the program sends the wake-up code 26 times and the closing code once; the
// instrument answers with the answer code.
constexpr uint8_t WakeUpCode = 0xA7;
constexpr uint8_t ClosingCode = 0x3C;
constexpr uint8_t AnswerCode = 0xC5;

// Seed of the identity block's check word (seed + byte sum of bytes 0..61, unreduced). Small
// enough that every block can pass: 62 * 255 + seed stays below 65536.
constexpr uint16_t IdentitySeed = 0x2B17;
// Seed of the block-write check word ((seed + byte sum) modulo 65536).
constexpr uint16_t BlockWriteSeed = 0x51D3;

static_assert(IdentitySeed <= 65535 - 62 * 255);

// The model name: the prefix of the model family (bits 8..14 of the model code) followed by the
// decimal digits of the model number (bits 0..7), no blanks. Families 1 to 4 have a prefix each,
// every other family the last one. An instrument in its boot loader tells only its model code, and
// the firmware names its model with the same name (family 1's model 5 is TV-105), so that one
// firmware file serves the instrument in its boot loader and when it runs.
inline constexpr const char* ModelFamilyPrefixes[5] = {"TV-10", "TV-20", "TV-30", "TV-40", "TV-0"};

} // namespace LinkConstants
