// Feeds arbitrary bytes to the settings reader.
#include "core/ConfigManager.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ConfigManager::Reset();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ConfigManager::ApplyConfigBytes(bytes);
    // What was read must write out as one line of exactly the known fields.
    const QByteArray written = ConfigManager::ConfigBytes();
    if (written.count('|') != ConfigManager::FieldCount) __builtin_trap();
    return 0;
}
