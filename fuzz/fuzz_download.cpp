// Feeds arbitrary word streams to the logger decoder and stores what it gives in a file slot.
// The first byte picks the capability bits and whether the words are 16-bit logger words or the
// 32-bit words of a Bluetooth transfer; the rest is the stream.
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "link/DevCommands.h"
#include "link/DlogTable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

using namespace GridShared;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process and gives the 16 units varied settings: unit 4, for example, gets 4
    // decimals (4 % 5), threshold 1,000,000,000 (4 % 3 is 1), Min 0 and Max 65535.
    static const bool ready = [] {
        ResetDataModel(Workspace::get());
        for (int u = 0; u < 16; ++u) {
            auto& unit = UnitManager::Units()[u];
            unit.Decimals = static_cast<uint8_t>(u % 5);
            unit.Threshold = u % 3 == 0 ? 999 : 1'000'000'000;
            unit.Min = u % 2 == 0 ? 0 : -100000;
            unit.Max = u % 4 == 0 ? 65535 : 100'000'000;
            unit.InUse = true;
        }
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    // Mode bits 0, 1 and 2 become the capability bits 0x1, 0x100 and 0x200; mode 6, for example,
    // gives 0x300.
    LinkState::Get().Enables = (mode & 1) | ((mode & 2) ? 0x100 : 0) | ((mode & 4) ? 0x200 : 0);
    const std::span<const uint8_t> stream(data + 1, size - 1);

    DevScript::DlogDecoded file;
    std::vector<int32_t> words;
    // Bit 3 reads the stream as 32-bit words in host byte order, dropping a trailing 1 to 3 bytes,
    // so 10 bytes give 2 words; the copy is skipped when no whole word exists.
    if (mode & 8) {
        words.resize(stream.size() / 4);
        if (!words.empty()) std::memcpy(words.data(), stream.data(), words.size() * 4);
        file = DevScript::DecodeDlogWords(DevScript::DlogWordReader::FromWords(words));
    } else {
        file = DevScript::DecodeDlogWords(DevScript::DlogWordReader::FromBytes(stream));
    }

    // What every reader of a slot relies on.
    if (file.Cells.size() != static_cast<size_t>(file.Count) + 5) __builtin_trap();
    // The row table may hold at most MaxRowStart + 1 entries, with one parameter for each row
    // start.
    if (file.RowStart.size() > static_cast<size_t>(MaxRowStart) + 1) __builtin_trap();
    if (file.RowParam.size() != file.RowStart.size()) __builtin_trap();
    if (file.Scans.size() > static_cast<size_t>(MaxScans) + 1) __builtin_trap();
    if (file.LineCount != static_cast<int16_t>(file.RowStart.size()) || file.MaxLineLen < 0) __builtin_trap();
    // end is the index of the first end record, and it must lie at or before Count, inside the
    // Count + 5 cells.
    size_t end = 0;
    while (end < file.Cells.size() && !IsEndRecord(file.Cells[end])) ++end;
    if (end > static_cast<size_t>(file.Count)) __builtin_trap();
    // Each row start must point before end at a row-start cell.
    for (int32_t at : file.RowStart) {
        if (at < 0 || static_cast<size_t>(at) >= end || KindOf(file.Cells[at]) != ItemRowStart)
            __builtin_trap();
    }
    // Scan cells must index inside the scan table, and value cells must name one of the 16 units.
    for (size_t k = 0; k < end; ++k) {
        const CellRec& r = file.Cells[k];
        if (KindOf(r) == ItemScan && (r.Extra < 0 || static_cast<size_t>(r.Extra) >= file.Scans.size()))
            __builtin_trap();
        if (KindOf(r) == ItemValue && r.Unit > 15) __builtin_trap();
    }
    if (!file.Scans.empty() && file.Scans.back() != ScanEnd) __builtin_trap();

    GridShared::FileInfoRec entry;
    // Storing must record a file size of Count + 4; the slot is freed afterwards, so the next
    // input starts from an empty slot 0.
    DevScript::StoreDlogFile(file, Workspace::get().slot(0), entry);
    if (Workspace::get().slot(0).FileInfo.Size != file.Count + 4) __builtin_trap();
    FreeSlot(Workspace::get().slot(0));
    return 0;
}
