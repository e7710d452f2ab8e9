// Feeds arbitrary replies to the identity request: the reply goes through the USB exchange, is
// decoded into the identity fields and shown as the information window's rows. Input: the replies
// (see FuzzLink.h); the first is the identity block.
#include "FuzzLink.h"
#include "instrument/DevInfoRows.h"
#include "link/DevCommands.h"
#include "link/LinkConstants.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const LinkScope link;
    FuzzLink::ScriptedHid& hid = FuzzLink::Attach();
    hid.serve(std::span<const uint8_t>(data, size));
    // Fields a block ending at byte 43 leaves alone keep these.
    LinkState::Get().Lang = 7;
    LinkState::Get().KeysY = 9;

    const DevCommands::CommandStatus status = DevCommands::GetDeviceInfo(true);
    const auto& b = DualComm::Get().FromDev;
    if (status.ok()) {
        if (b[43] == 255) {
            if (!LinkState::Get().DevInfoBad || LinkState::Get().Lang != 7 || LinkState::Get().KeysY != 9)
                __builtin_trap();
        } else {
            uint32_t sum = LinkConstants::IdentitySeed;
            for (int i = 0; i < 62; ++i) sum += b[i];
            if (LinkState::Get().DevInfoBad != (sum != static_cast<uint32_t>(b[62] << 8 | b[63])))
                __builtin_trap();
            if (LinkState::Get().Lang != static_cast<uint8_t>(b[43] + 1)) __builtin_trap();
        }
    } else if (!LinkState::Get().DevInfoBad && status.exchange != DualComm::PacketStatus::Done) {
        // A failed exchange decodes zeros, which never pass the check word.
        __builtin_trap();
    }
    if (LinkState::Get().ScriptSize < 0 || LinkState::Get().ScriptSize > 0xFFFF) __builtin_trap();
    if (LinkState::Get().DlogLast < 0 || LinkState::Get().DlogLast > 0xFFFFFF) __builtin_trap();
    if (DevCommands::GetModelName().size() < 4) __builtin_trap();
    for (const QString& row : DevInfoRows::Values(QStringLiteral(" / "))) (void)row.size();
    if (DualComm::Get().LinkBusy || DevCommands::CommandRunning()) __builtin_trap();
    return 0;
}
