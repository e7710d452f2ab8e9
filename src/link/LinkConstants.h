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

} // namespace LinkConstants
