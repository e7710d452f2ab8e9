// Feeds arbitrary bytes to the units-file reader.
#include "core/UnitManager.h"

#include <QByteArray>
#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const UnitManager::UnitsParse parse = UnitManager::ParseUnitsBytes(bytes);
    // Every coefficient lies inside the table and is a finite number.
    for (const auto& c : parse.coefficients) {
        if (c.from < 0 || c.from >= UnitManager::ConvIds || c.to < 0 || c.to >= UnitManager::ConvIds ||
            c.k < 0 || c.k > 3 || !std::isfinite(c.value)) {
            __builtin_trap();
        }
        UnitManager::UnitConvTable()[c.from][c.to][c.k] = c.value;
    }
    if (parse.ok == (parse.errorNumber != 0)) __builtin_trap();
    return 0;
}
