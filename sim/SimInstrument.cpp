/*
 * Holds the simulated instrument's dispatch. answer logs each request and shows it to the
 * observer, then routes it by the state that handlers left behind: an armed silence, a count of
 * expected data packets, the pending stream for &HFF01 and &HFF02, or the command table. The
 * identity block is built from the fixture plus the versions and boot-loader byte, which a restart
 * may change, with the logger layout computed once in the constructor. The recursive mutex lets
 * handlers, which run under it, call setPending, expectDataPackets and the other locked setters.
 */
#include "SimInstrument.h"

#include "link/LinkConstants.h"

namespace {

// High byte first: value 0x0105 at 2 puts 0x01 in byte 2 and 0x05 in byte 3; bits above 16 are
// dropped.
void Put16(SimInstrument::Packet& p, int at, uint32_t value) {
    p[at] = static_cast<uint8_t>(value >> 8);
    p[at + 1] = static_cast<uint8_t>(value);
}

} // namespace

SimInstrument::SimInstrument(const SimFixture& fixture)
    : fixture_(fixture), loggerLayout_(SimLogger::build(fixture.logger, fixture.enables).layout),
      bootLoader_(fixture.bootLoader), version_(fixture.version), versionAux_(fixture.versionAux) {
    setHandler(CmdIdentity, [](SimInstrument& self, const Packet&) { return self.identityBlock(); });
}

SimInstrument::Packet SimInstrument::identityBlock() const {
    Packet block{};
    const SimFixture& f = fixture_;
    Put16(block, 0, 0); // no self-description script yet
    Put16(block, 2, f.model);
    Put16(block, 4, version_);
    Put16(block, 6, versionAux_);
    block[31] = f.sets1;
    block[36] = f.hardCfg;
    block[37] = bootLoader_;
    Put16(block, 38, f.enables);
    block[40] = f.battery;
    block[41] = f.unit;
    block[43] = f.language;
    SimLogger::putLayout(block, loggerLayout_);
    // The check word is the low 16 bits of the seed plus bytes 0 to 61, and it is stored in bytes
    // 62 and 63.
    uint32_t sum = LinkConstants::IdentitySeed;
    for (int i = 0; i < 62; ++i) sum += block[i];
    Put16(block, 62, sum & 0xFFFF);
    return block;
}

SimInstrument::Packet SimInstrument::answer(const Packet& request) {
    std::lock_guard lock(mutex_);
    // The log is for tests; a long-running simulator keeps only the recent part.
    if (requests_.size() >= 100000) requests_.erase(requests_.begin(), requests_.begin() + 50000);
    requests_.push_back(request);
    if (observer_) observer_(request);
    // The request that arms it gets an all-zero packet, and every later one meets switches.silent,
    // which the front ends check.
    if (silenceArmed_) {
        silenceArmed_ = false;
        switches.silent = true;
        return Packet{};
    }
    // Data packets are counted off before the command word is read, so their first bytes are never
    // taken for a command, even when they spell &HFF01.
    if (dataPackets_ > 0) {
        --dataPackets_;
        // Copied before the call, so a handler that calls expectDataPackets again replaces the
        // stored function without destroying the one that is running.
        Handler handler = dataHandler_;
        return handler ? handler(*this, request) : Packet{};
    }
    const uint16_t command = static_cast<uint16_t>(request[0] << 8 | request[1]);
    if (command == CmdContinue) return nextPending(false);
    if (command == CmdLast) return nextPending(true);
    const auto found = handlers_.find(command);
    if (found == handlers_.end()) return Packet{}; // an unknown command gets zeros
    Handler handler = found->second;
    return handler(*this, request);
}

void SimInstrument::setObserver(Observer observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

SimInstrument::Packet SimInstrument::nextPending(bool last) {
    Packet reply{};
    // Copies up to 64 bytes from the read position; a short tail leaves the rest zero, and an
    // exhausted stream gives all zeros. After &HFF02 the stream is emptied, so later continues
    // also get zeros.
    for (size_t i = 0; i < reply.size() && pendingPos_ < pending_.size(); ++i)
        reply[i] = pending_[pendingPos_++];
    if (last) setPending({});
    return reply;
}

uint8_t SimInstrument::bootLoader() const {
    return bootLoader_;
}

void SimInstrument::setBootLoader(uint8_t flags) {
    bootLoader_ = flags;
}

uint16_t SimInstrument::version() const {
    return version_;
}

uint16_t SimInstrument::versionAux() const {
    return versionAux_;
}

void SimInstrument::setVersions(uint16_t version, uint16_t versionAux) {
    version_ = version;
    versionAux_ = versionAux;
}

void SimInstrument::fallSilentAfterReply() {
    std::lock_guard lock(mutex_);
    silenceArmed_ = true;
}

void SimInstrument::setHandler(uint16_t command, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[command] = std::move(handler);
}

void SimInstrument::setPending(std::vector<uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    pending_ = std::move(bytes);
    pendingPos_ = 0;
}

void SimInstrument::expectDataPackets(int count, Handler handler) {
    std::lock_guard lock(mutex_);
    dataPackets_ = count;
    dataHandler_ = std::move(handler);
}

std::vector<SimInstrument::Packet> SimInstrument::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void SimInstrument::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}
