// Feeds arbitrary bytes to the firmware reader, and what passes it to the upgrade's plan.
#include "tools/FirmwareFile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const FirmwareFile::ReadResult read = FirmwareFile::Read(bytes);
    if (!read.ok()) return 0;
    if (read.firmware.fieldCount > FirmwareFormat::MaxFields) __builtin_trap();
    // A file that passed gives block writes the instrument takes: aligned starts, at most one bank,
    // inside the instrument's 24-bit memory.
    for (const uint8_t verdict : {uint8_t{10}, uint8_t{100}}) {
        const FirmwareUpgrade::Plan plan = FirmwareFile::UpgradePlan(read.firmware, verdict);
        if (plan.images.empty() || plan.images.size() > 2) __builtin_trap();
        for (const FirmwareUpgrade::Range& range : plan.images) {
            if (range.addr % 64 != 0 || range.bytes.empty() ||
                range.bytes.size() > FirmwareFormat::BankSize ||
                range.addr + static_cast<int64_t>(range.bytes.size()) >
                    int64_t{FirmwareFormat::BankCount} * FirmwareFormat::BankSize)
                __builtin_trap();
        }
    }
    return 0;
}
