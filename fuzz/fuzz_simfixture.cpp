// Feeds arbitrary texts to the simulator's fixture reader: a fixture is refused with a reason, or its
// logger lays out inside the instrument's memory with one start and one list of readings per file.
#include "SimFixture.h"
#include "SimLogger.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const auto fixture = SimFixture::parse(text, &error);
    if (!fixture) {
        if (error.isEmpty()) __builtin_trap();
        return 0;
    }
    const SimLogger::Built built = SimLogger::build(fixture->logger, fixture->enables);
    if (!built.error.isEmpty()) __builtin_trap(); // an accepted fixture always lays out
    if (built.starts.size() != built.readings.size()) __builtin_trap();
    for (const SimLogger::Block& block : built.memory) {
        if (static_cast<uint64_t>(block.addr) + block.bytes.size() > 0x1000000) __builtin_trap();
    }
    return 0;
}
