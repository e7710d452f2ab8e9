#pragma once
// The fifteen facts the instrument information window lists, from the identity block and the
// instrument's description, and the window's one stored choice.
#include "link/DevScript.h"

#include <QString>
#include <array>
#include <cstdint>

namespace DevInfoRows {

constexpr int RowCount = 15;

// A date cell as "dd/mm/yy"; NoValueText for an absent cell or a value that is no date.
QString DateText(const DevScript::DevValue& value);
// Bytes as kilobytes in the locale's number form with every decimal, followed by "Kb".
QString KilobyteText(int32_t bytes);
// The values of the rows, in row order, as the linked instrument's tables hold them now; modelSep
// stands between the model and its variant.
std::array<QString, RowCount> Values(const QString& modelSep);
// The bit set of CfgS::Options with its show-on-connection bit (&H4000) set or cleared.
int32_t WithAutoInfo(int32_t bits, bool show);
constexpr int32_t AutoInfoBit = 0x4000;

} // namespace DevInfoRows
