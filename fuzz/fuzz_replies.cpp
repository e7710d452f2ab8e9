// Feeds arbitrary replies to the clock read and to the block write. Input: one byte picks the
// command; for a block write two more give the block's length (at most 255 bytes, so at most four
// data packets) and its first bytes; the rest are the replies (see FuzzLink.h).
#include "FuzzLink.h"
#include "link/DevCommands.h"
#include "link/LinkConstants.h"

#include <QDateTime>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

void Clock(std::span<const uint8_t> replies) {
    FuzzLink::Attach().serve(replies);
    DevCommands::CommandStatus status;
    const QDateTime when = DevCommands::ReadClock(&status);
    // A failed read gives no date; any reply of the instrument gives one, between 1930 and 2030.
    if (status.ok() != when.isValid()) __builtin_trap();
    if (when.isValid() && (when.date().year() < 1929 || when.date().year() > 2040)) __builtin_trap();
}

void BlockWrite(std::span<const uint8_t> head, std::span<const uint8_t> replies) {
    FuzzLink::ScriptedHid& hid = FuzzLink::Attach();
    hid.serve(replies);
    DevCommands::Get().WriteEnabled = true;
    int32_t len = head[0];
    int32_t addr = (head[1] & 0x0F) * 64;
    uint32_t sum = LinkConstants::BlockWriteSeed;
    for (int32_t i = 0; i < 256; ++i) {
        DualComm::Get().ToDev[i] = static_cast<uint8_t>(i * 31 + head[1]);
        if (i < ((len + 63) & ~63)) sum += DualComm::Get().ToDev[i];
    }
    const DevCommands::CommandStatus status = DevCommands::StoreBlock(addr, len);
    const int16_t result = DevCommands::Get().BlockWriteResult;
    if (result < DevCommands::BlockWriteDone || result > DevCommands::BlockWriteUnknownStatus)
        __builtin_trap();
    if (len % 64 != 0 || len > 256) __builtin_trap();
    // Done only when the closing reply carries the check word of what was sent and status 0.
    if (result == DevCommands::BlockWriteDone) {
        if (!status.ok()) __builtin_trap();
        const auto& b = DualComm::Get().FromDev;
        if ((b[0] << 8 | b[1]) != static_cast<int>(sum & 0xFFFF) || b[2] != 0) __builtin_trap();
        // The request, the data packets and the closing request went out.
        if (hid.requests.size() != static_cast<size_t>(len / 64 + 2)) __builtin_trap();
    }
    if (!status.ok() && result == DevCommands::BlockWriteDone) __builtin_trap();
    DevCommands::Get().WriteEnabled = false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    // A fresh link for each input; the scripted device and the clock are installed into it.
    const LinkScope link;
    if (data[0] & 1)
        BlockWrite(std::span<const uint8_t>(data + 1, 2), std::span<const uint8_t>(data + 3, size - 3));
    else
        Clock(std::span<const uint8_t>(data + 1, size - 1));
    if (DualComm::Get().LinkBusy || DevCommands::CommandRunning()) __builtin_trap();
    return 0;
}
