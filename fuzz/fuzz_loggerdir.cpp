// Feeds arbitrary directory tables to the logger directory. Input: 9 bytes of identity fields (the
// table's length, 2 bytes; the logger's begin, last address and size, 3 bytes of which the first
// two are taken for begin and size and the last for the high byte of the last address), then the
// table as the instrument gives it.
#include "core/LanguageManager.h"
#include "link/DevCommands.h"
#include "link/DlogTable.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9) return 0;
    LinkState::Get().DlogTable = data[0] << 8 | data[1];
    // A zero length stands for "no directory"; the high bit of the first byte makes it negative.
    if (data[0] & 0x80) LinkState::Get().DlogTable = -LinkState::Get().DlogTable;
    LinkState::Get().DlogBegin = data[2] << 16 | data[3] << 8 | data[4];
    LinkState::Get().DlogSize = data[5] << 8 | data[6];
    LinkState::Get().DlogLast = data[7] << 16 | data[8] << 8;
    const std::span<const uint8_t> table(data + 9, size - 9);

    DevScript::ResetDlogTable();
    DevScript::ClearDlogTable();
    DevScript::FillDlogTable(table);

    int listed = 0;
    for (int i = 0; i < DevScript::DirCount; ++i) {
        const auto& e = LoggerDirectory::Get().DeviceDir[i];
        if (!e.InUse) continue;
        ++listed;
        if (LinkState::Get().DlogTable > 0) {
            // A listed entry lies wholly inside the table that was read, and its name is its own.
            if (static_cast<size_t>(i) * DevScript::DlogEntrySize + 26 > table.size()) __builtin_trap();
            if (e.Name.size() > 14) __builtin_trap();
            if (e.Start < 0 || e.Start >= 0xFFFFF0) __builtin_trap();
        }
        if (e.DateText.isEmpty()) __builtin_trap();
    }
    if (listed != LoggerDirectory::Get().DeviceFileCount) __builtin_trap();
    if (LoggerDirectory::Get().DeviceFileCount < 0 ||
        LoggerDirectory::Get().DeviceFileCount > DevScript::DirCount)
        __builtin_trap();
    return 0;
}
