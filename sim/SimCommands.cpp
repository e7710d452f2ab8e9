/*
 * Plays the instrument's command set on top of SimInstrument. The constructor registers a handler
 * for each command word; each handler reads fields at fixed packet offsets and reads or changes
 * RAM, memory, clock, display, header or upgrade state kept under mutex_. Read commands hand their
 * data to setPending and echo the command word. Block and header writes call expectDataPackets, so
 * the packets that follow go to blockData or the header handler. Test hooks shape the replies.
 * restart, run by the finish command, decides from the upgrade mark and the firmware record
 * whether the instrument comes back in its boot loader.
 */
#include "SimCommands.h"

#include "link/LinkConstants.h"

#include <algorithm>

namespace {

using Packet = SimInstrument::Packet;

// Big-endian: the byte at at is the most significant, so bytes 01 02 03 read with width 3 give
// 0x010203.
uint32_t Field(const Packet& p, int at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | p[at + i];
    return value;
}

// The inverse of Field: the low byte goes to at+width-1, and bits above width*8 are dropped.
void PutField(Packet& p, int at, uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i, value >>= 8) p[at + i] = static_cast<uint8_t>(value & 0xFF);
}

// Two decimal digits in one byte, so 47 becomes 0x47; only 0 to 99 fit.
uint8_t ToBcd(int value) {
    return static_cast<uint8_t>((value / 10) << 4 | (value % 10));
}
// 0x59 gives 59; the nibbles are not checked to be decimal digits.
int FromBcd(uint8_t bcd) {
    return (bcd >> 4) * 10 + (bcd & 0x0F);
}

// count bytes of a memory area from addr on; addresses wrap at the end of the area.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& area, uint32_t addr, int count) {
    std::vector<uint8_t> bytes;
    // In a 16-byte area, addr 14 with count 4 reads indices 14, 15, 0 and 1.
    for (int i = 0; i < count; ++i) bytes.push_back(area[(addr + i) % area.size()]);
    return bytes;
}

void Store(std::vector<uint8_t>& area, uint32_t addr, const std::vector<uint8_t>& bytes) {
    // Writes wrap the same way as Slice, so a write running past the end continues at index 0.
    for (size_t i = 0; i < bytes.size(); ++i) area[(addr + i) % area.size()] = bytes[i];
}

// Acknowledges a read request: the command word comes back; the data follow on &HFF01/&HFF02.
Packet Acknowledge(const Packet& request) {
    // The bytes after the echoed command word stay zero.
    Packet reply{};
    reply[0] = request[0];
    reply[1] = request[1];
    return reply;
}

} // namespace

SimCommands::SimCommands(SimInstrument& instrument)
    : instrument_(instrument), ram_(RamSize, 0), memory_(MemorySize, 0xFF) {
    using Self = SimInstrument;
    // Wraps a handler that takes only the request into the two-argument form setHandler expects;
    // the instrument argument is ignored because each handler captures this.
    const auto on = [this](uint16_t command, auto handler) {
        instrument_.setHandler(command, [handler](Self&, const Packet& request) { return handler(request); });
    };

    on(SimInstrument::CmdIdentity, [this](const Packet&) { return identity(); });
    // The script is copied under the lock and queued as the long reply; the identity block that
    // answers the command carries the script's length in its first two bytes.
    on(CmdReadScript, [this](const Packet&) {
        std::vector<uint8_t> script;
        {
            std::lock_guard lock(mutex_);
            script = script_;
        }
        instrument_.setPending(std::move(script));
        return identity();
    });
    on(CmdEndSession, [this](const Packet& request) {
        std::lock_guard lock(mutex_);
        endSession_ = static_cast<int32_t>(Field(request, 2, 2));
        return Packet{};
    });
    // SilentAtFinish silences the instrument and skips both the recording and the restart. restart
    // is called outside the lock because it locks mutex_ itself, and std::mutex cannot be locked
    // twice by one thread.
    on(CmdFinishUpgrade, [this](const Packet& request) {
        {
            std::lock_guard lock(mutex_);
            if (upgradeFault_ == UpgradeFault::SilentAtFinish) {
                instrument_.switches.silent = true;
                return Packet{};
            }
            finishValue_ = static_cast<int32_t>(Field(request, 2, 2));
            finishMode_ = request[4];
        }
        restart();
        return Packet{};
    });
    on(CmdReadRam,
       [this](const Packet& request) { return readInto(request, ram(Field(request, 2, 2), request[4])); });
    on(CmdReadMemory, [this](const Packet& request) {
        // 24-bit address at bytes 3-5 and 24-bit length at bytes 7-9, with the length capped at
        // MaxTransfer.
        const int length = static_cast<int>(std::min<uint32_t>(Field(request, 7, 3), MaxTransfer));
        return readInto(request, memory(Field(request, 3, 3), length));
    });
    on(CmdReadClock, [this](const Packet& request) {
        const Clock c = clock();
        // BCD bytes in the order second, minute, hour, day, month, year.
        return readInto(request, {ToBcd(c.second), ToBcd(c.minute), ToBcd(c.hour), ToBcd(c.day),
                                  ToBcd(c.month), ToBcd(c.year)});
    });
    on(CmdWriteDisplay, [this](const Packet& request) {
        std::lock_guard lock(mutex_);
        // The text length comes from byte 5, capped at MaxDisplayText, and the text itself starts
        // at byte 10.
        const int n = std::min<int>(request[5], MaxDisplayText);
        display_ = {request[2] != 0, request[6], request[3], request[4],
                    std::vector<uint8_t>(request.begin() + 10, request.begin() + 10 + n)};
        return Packet{};
    });
    on(CmdWriteRam, [this](const Packet& request) {
        // RAM takes writes without write enable: the address is at bytes 2-3, the count at byte 4
        // (capped), and the data from byte 7.
        const int count = std::min<int>(request[4], MaxMemoryWrite);
        setRam(Field(request, 2, 2), std::vector<uint8_t>(request.begin() + 7, request.begin() + 7 + count));
        return Packet{};
    });
    on(CmdWriteMemory, [this](const Packet& request) {
        // The count comes from byte 6. While writing is disabled the data are dropped, yet the
        // reply is the same.
        const int count = std::min<int>(request[6], MaxMemoryWrite);
        if (writeEnabled())
            setMemory(Field(request, 3, 3),
                      std::vector<uint8_t>(request.begin() + 7, request.begin() + 7 + count));
        return Packet{};
    });
    on(CmdBlockWrite, [this](const Packet& request) {
        // Each block write restarts the running sum at the seed and forgets any earlier block's
        // data.
        const uint32_t length = std::min<uint32_t>(Field(request, 7, 3), MaxTransfer);
        {
            std::lock_guard lock(mutex_);
            blockAddr_ = Field(request, 3, 3);
            blockLeft_ = static_cast<int>(length);
            blockSum_ = LinkConstants::BlockWriteSeed;
            blockData_.clear();
        }
        // The data packets, then the closing packet.
        const int packets = static_cast<int>((length + 63) / 64) + 1;
        instrument_.expectDataPackets(packets,
                                      [this](Self&, const Packet& packet) { return blockData(packet); });
        return Packet{};
    });
    on(CmdWriteClock, [this](const Packet& request) {
        setClock({FromBcd(request[2]), FromBcd(request[3]), FromBcd(request[4]), FromBcd(request[5]),
                  FromBcd(request[6]), FromBcd(request[7]), FromBcd(request[8])});
        return Packet{};
    });
    on(CmdEnableWrite, [this](const Packet&) {
        std::lock_guard lock(mutex_);
        writeEnabled_ = true;
        return Packet{};
    });
    on(CmdDisableWrite, [this](const Packet&) {
        std::lock_guard lock(mutex_);
        writeEnabled_ = false;
        return Packet{};
    });
    on(CmdWriteHeader, [this](const Packet&) {
        {
            std::lock_guard lock(mutex_);
            headerPackets_ = 0;
        }
        // The header's 128 bytes come in the two data packets that follow.
        instrument_.expectDataPackets(2, [this](Self&, const Packet& packet) {
            std::lock_guard lock(mutex_);
            // Packets that arrive while writing is disabled are ignored but still counted, so they
            // still take their 64-byte slot.
            if (writeEnabled_ && headerPackets_ < 2)
                std::copy(packet.begin(), packet.end(), header_.begin() + 64 * headerPackets_);
            ++headerPackets_;
            return Packet{};
        });
        return Packet{};
    });

    // The data logger's directory and files, as the fixture describes them.
    const SimFixture& fixture = instrument_.fixture();
    // The running firmware's record: an image of the record alone, whose versions are the fixture's.
    if (fixture.firmwareRecord != 0)
        Store(memory_, fixture.firmwareRecord, FirmwareImage(fixture.version, fixture.versionAux, {}));
    // The logger's image is stored through setMemory, so it uses the same wrapping and the same
    // lock as command writes.
    SimLogger::install(SimLogger::build(fixture.logger, fixture.enables),
                       [this](uint32_t addr, const std::vector<uint8_t>& bytes) { setMemory(addr, bytes); });
}

SimInstrument::Packet SimCommands::readInto(const Packet& request, std::vector<uint8_t> bytes) {
    instrument_.setPending(std::move(bytes));
    return Acknowledge(request);
}

// Each data packet adds up to 64 bytes to the sum and the data. A length of 130 takes 64, 64 and
// then 2 bytes, and the packet after those is handled as the closing packet.
SimInstrument::Packet SimCommands::blockData(const Packet& packet) {
    std::lock_guard lock(mutex_);
    if (blockLeft_ > 0) {
        const int take = std::min(blockLeft_, 64);
        for (int i = 0; i < take; ++i) {
            blockSum_ += packet[i];
            blockData_.push_back(packet[i]);
        }
        blockLeft_ -= take;
        return Packet{};
    }
    // The closing packet: the check word over what arrived, and the verdict.
    const uint8_t status = writeEnabled_ ? blockStatus_ : 2;
    if (status == 0) Store(memory_, blockAddr_, blockData_);
    // blocksClosed_ counts closes since the last setUpgradeFault, so SilentAfterFirstBlock lets
    // the first close reply before the instrument goes silent.
    if (++blocksClosed_ == 1 && upgradeFault_ == UpgradeFault::SilentAfterFirstBlock)
        instrument_.fallSilentAfterReply();
    Packet reply{};
    // The low 16 bits of seed plus data; checkWordError_ shifts it so tests can send a wrong check
    // word.
    PutField(reply, 0, (blockSum_ + checkWordError_) & 0xFFFF, 2);
    reply[2] = status;
    return reply;
}

// identityBlock is fetched before the lock is taken. Bytes 0-1 are overwritten with the script
// length, then the check word over bytes 0-61 goes into bytes 62-63, so the sum also covers the
// length and the EndsAt43 mark.
SimInstrument::Packet SimCommands::identity() const {
    Packet block = instrument_.identityBlock();
    std::lock_guard lock(mutex_);
    PutField(block, 0, static_cast<uint32_t>(script_.size()), 2);
    if (identityKind_ == IdentityKind::EndsAt43) block[43] = 255;
    uint32_t sum = LinkConstants::IdentitySeed;
    for (int i = 0; i < 62; ++i) sum += block[i];
    if (identityKind_ == IdentityKind::BadCheckWord) ++sum;
    PutField(block, 62, sum & 0xFFFF, 2);
    return block;
}

void SimCommands::setIdentityKind(IdentityKind kind) {
    std::lock_guard lock(mutex_);
    identityKind_ = kind;
}

void SimCommands::setScript(std::vector<uint8_t> script) {
    std::lock_guard lock(mutex_);
    // Capped at 0xFFFF bytes so that its length fits the two-byte field of the identity block.
    script.resize(std::min<size_t>(script.size(), 0xFFFF));
    script_ = std::move(script);
}

std::vector<uint8_t> SimCommands::ram(uint32_t addr, int count) const {
    std::lock_guard lock(mutex_);
    return Slice(ram_, addr, count);
}

void SimCommands::setRam(uint32_t addr, const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    Store(ram_, addr, bytes);
}

std::vector<uint8_t> SimCommands::memory(uint32_t addr, int count) const {
    std::lock_guard lock(mutex_);
    return Slice(memory_, addr, count);
}

void SimCommands::setMemory(uint32_t addr, const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    Store(memory_, addr, bytes);
}

SimCommands::Clock SimCommands::clock() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

void SimCommands::setClock(const Clock& clock) {
    std::lock_guard lock(mutex_);
    clock_ = clock;
}

void SimCommands::setBlockStatus(uint8_t status) {
    std::lock_guard lock(mutex_);
    blockStatus_ = status;
}

void SimCommands::setCheckWordError(uint16_t offset) {
    std::lock_guard lock(mutex_);
    checkWordError_ = offset;
}

void SimCommands::setUpgradeFault(UpgradeFault fault) {
    std::lock_guard lock(mutex_);
    upgradeFault_ = fault;
    blocksClosed_ = 0;
}

void SimCommands::restart() {
    {
        std::lock_guard lock(mutex_);
        writeEnabled_ = false;
        blockLeft_ = 0;
        // A mark byte of 128 keeps the instrument in its boot loader. Without the mark, a
        // configured firmware record must also pass checkedFirmware, and its versions then become
        // the instrument's.
        const bool marked = memory_[instrument_.fixture().upgradeMark % memory_.size()] == 128;
        bool runs = !marked;
        if (runs && instrument_.fixture().firmwareRecord != 0) {
            const auto versions = checkedFirmware();
            if (versions) instrument_.setVersions(versions->first, versions->second);
            runs = versions.has_value();
        }
        instrument_.setBootLoader(runs ? 0 : 0x80);
    }
    // A restart forgets the command under way: the rest of a cut block write, a long reply.
    instrument_.expectDataPackets(0, {});
    instrument_.setPending({});
}

namespace {

// The check word of a firmware image: the seed plus every byte but the check word's own two.
uint16_t FirmwareCheck(const std::vector<uint8_t>& image) {
    uint32_t sum = SimCommands::FirmwareCheckSeed;
    // Bytes 7 and 8 hold the check word itself.
    for (size_t i = 0; i < image.size(); ++i)
        if (i != 7 && i != 8) sum += image[i];
    return static_cast<uint16_t>(sum & 0xFFFF);
}

} // namespace

// Layout: version at bytes 0-1, versionAux at 2-3, the total length at 4-6 and the check word at
// 7-8, all big-endian, with the body starting at FirmwareRecordSize. The length includes the
// record, so an empty body gives FirmwareRecordSize.
std::vector<uint8_t> SimCommands::FirmwareImage(uint16_t version, uint16_t versionAux,
                                                const std::vector<uint8_t>& body) {
    const auto length = static_cast<uint32_t>(FirmwareRecordSize + body.size());
    std::vector<uint8_t> image(length);
    const uint32_t fields[] = {version, versionAux, length};
    const int widths[] = {2, 2, 3};
    size_t at = 0;
    for (int k = 0; k < 3; ++k)
        for (int i = widths[k] - 1; i >= 0; --i) image[at++] = static_cast<uint8_t>(fields[k] >> (8 * i));
    std::copy(body.begin(), body.end(), image.begin() + FirmwareRecordSize);
    const uint16_t check = FirmwareCheck(image);
    image[7] = static_cast<uint8_t>(check >> 8);
    image[8] = static_cast<uint8_t>(check);
    return image;
}

std::optional<std::pair<uint16_t, uint16_t>> SimCommands::checkedFirmware() const {
    const uint32_t at = instrument_.fixture().firmwareRecord;
    const std::vector<uint8_t> record = Slice(memory_, at, FirmwareRecordSize);
    const uint32_t length = static_cast<uint32_t>(record[4]) << 16 | record[5] << 8 | record[6];
    // Unlike Slice, an image must not run past the end of memory, and a length shorter than the
    // record itself is rejected.
    if (length < FirmwareRecordSize || at + length > memory_.size()) return std::nullopt;
    const std::vector<uint8_t> image = Slice(memory_, at, static_cast<int>(length));
    if (FirmwareCheck(image) != (record[7] << 8 | record[8])) return std::nullopt;
    // Returns the pair (version, versionAux) read from the record.
    return std::make_pair(static_cast<uint16_t>(record[0] << 8 | record[1]),
                          static_cast<uint16_t>(record[2] << 8 | record[3]));
}

bool SimCommands::writeEnabled() const {
    std::lock_guard lock(mutex_);
    return writeEnabled_;
}

std::array<uint8_t, 128> SimCommands::header() const {
    std::lock_guard lock(mutex_);
    return header_;
}

SimCommands::DisplayText SimCommands::display() const {
    std::lock_guard lock(mutex_);
    return display_;
}

int32_t SimCommands::endSessionValue() const {
    std::lock_guard lock(mutex_);
    return endSession_;
}

int32_t SimCommands::finishUpgradeValue() const {
    std::lock_guard lock(mutex_);
    return finishValue_;
}

int32_t SimCommands::finishUpgradeMode() const {
    std::lock_guard lock(mutex_);
    return finishMode_;
}
