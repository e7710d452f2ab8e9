#include "link/DevCommands.h"

#include "core/General.h"
#include "core/Notices.h"
#include "core/UnitManager.h"
#include "link/Link.h"
#include "link/LinkConstants.h"
#include "link/MyUSB_Lib.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"
#include "platform/Platform.h"

#include <algorithm>

namespace DevCommands {

State& Get() {
    return Link::Current().devCommands;
}

namespace {

using DualComm::PacketStatus;

constexpr int32_t CmdDeviceInfo = 0x2010;
constexpr int32_t CmdEndSession = 0x2011;
constexpr int32_t CmdFinishUpgrade = 0x2014;
constexpr int32_t CmdReadScript = 0x2020;
constexpr int32_t CmdReadRam = 0x2021;
constexpr int32_t CmdReadEeprom = 0x2022;
constexpr int32_t CmdReadClock = 0x2023;
constexpr int32_t CmdWriteDisplay = 0x2030;
constexpr int32_t CmdWriteRam = 0x2031;
constexpr int32_t CmdWriteEeprom = 0x2032;
constexpr int32_t CmdBlockWrite = 0x2033;
constexpr int32_t CmdWriteClock = 0x2034;
constexpr int32_t CmdEnableWrite = 0x2040;
constexpr int32_t CmdDisableWrite = 0x2041;
constexpr int32_t CmdWriteHeader = 0x2042;
constexpr int32_t CmdContinue = 0xFF01;
constexpr int32_t CmdLast = 0xFF02;

constexpr int16_t RequestWaitMs = 5;
constexpr int MaxMemoryWrite = 56; // data bytes that fit behind a memory-write header
constexpr int MaxDisplayText = 53;
constexpr int BlockSize = 64;

// Marks a command as running. A command started meanwhile, from a window event handled during one
// of the waits, is refused before it touches the buffers, cursors or flags of the running one.
class Exclusive {
public:
    Exclusive() : refused_(DevCommands::Get().Running || DualComm::Get().LinkBusy) {
        if (!refused_) DevCommands::Get().Running = true;
    }
    ~Exclusive() {
        if (!refused_) DevCommands::Get().Running = false;
    }
    Exclusive(const Exclusive&) = delete;
    Exclusive& operator=(const Exclusive&) = delete;
    bool refused() const { return refused_; }

private:
    bool refused_;
};

void SetProgress(int level) {
    emit Notices::get().upgradeProgress(level);
}

// Byte n (0 = lowest) of a number, as the instrument takes it.
uint8_t ByteOf(int32_t value, int n) {
    return static_cast<uint8_t>((value >> (8 * n)) & 0xFF);
}

// Puts the low `width` bytes of value at buffer[at..], high byte first.
template <typename Buffer> void PutNumber(Buffer& buffer, int at, int32_t value, int width) {
    for (int i = 0; i < width; ++i) buffer[at + i] = ByteOf(value, width - 1 - i);
}

uint32_t Number(int at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | DualComm::Get().FromDev[at + i];
    return value;
}

CommandStatus Failed(PacketStatus status) {
    return {status, CommandStatus::Refusal::None};
}
CommandStatus Refused(CommandStatus::Refusal why) {
    return {PacketStatus::Done, why};
}

// One request with restart and full packet: payload ToDev(0..61), reply in FromDev(0..63).
CommandStatus SelfContained(int32_t cmd) {
    return Failed(DualComm::TransferPacket(cmd, true, true, RequestWaitMs));
}

// One request whose payload is OutReport as built by the caller; the reply stays where RxLeft sends it.
CommandStatus FromOutReport(int32_t cmd, int16_t waitMs = RequestWaitMs) {
    DualComm::Get().TxLeft = 0;
    return Failed(DualComm::TransferPacket(cmd, true, false, waitMs));
}

// Gathers length bytes of the pending reply into FromDev from index 0: &HFF01 while more than 63
// bytes are missing, then one &HFF02. A stop asked by progress between two packets sends the &HFF02
// at once: the instrument then drops the rest of its reply and waits for a new command.
CommandStatus LongRead(int32_t length, const ReadProgress& progress = {}) {
    if (length > DualComm::BufferSize) return Refused(CommandStatus::Refusal::TooLong);
    DualComm::Get().TxIndex = 0;
    DualComm::Get().RxIndex = 0;
    DualComm::Get().RxLeft = length;
    while (DualComm::Get().RxLeft > 63) {
        const PacketStatus status = DualComm::TransferPacket(CmdContinue, false, false, RequestWaitMs);
        if (status != PacketStatus::Done) return Failed(status);
        if (progress && !progress(DualComm::Get().RxIndex, length)) {
            CommandStatus stopped = Failed(DualComm::TransferPacket(CmdLast, false, false, RequestWaitMs));
            stopped.stopped = true;
            return stopped;
        }
    }
    return Failed(DualComm::TransferPacket(CmdLast, false, false, RequestWaitMs));
}

int32_t RoundUpToBlock(int32_t value) {
    return (value & (BlockSize - 1)) != 0 ? (value & 0xFFFFC0) + BlockSize : value;
}

// The block write shared by StoreBlock and WriteFirmwareBlock. Data go only to their own
// addresses: a start between two 64-byte boundaries is refused rather than moved.
CommandStatus BlockWrite(int32_t& addr, int32_t& len, bool firmware) {
    const Exclusive exclusive;
    if (exclusive.refused()) {
        DevCommands::Get().BlockWriteResult = BlockWriteNotSent;
        return Failed(PacketStatus::Busy);
    }
    if (!DevCommands::Get().WriteEnabled) {
        DevCommands::Get().BlockWriteResult = BlockWriteRefusedStatus;
        return Refused(CommandStatus::Refusal::NotEnabled);
    }
    if ((addr & (BlockSize - 1)) != 0) {
        DevCommands::Get().BlockWriteResult = BlockWriteNotSent;
        return Refused(CommandStatus::Refusal::Unaligned);
    }
    if (len < 0 || RoundUpToBlock(len) > DualComm::BufferSize) {
        DevCommands::Get().BlockWriteResult = BlockWriteNotSent;
        return Refused(CommandStatus::Refusal::TooLong);
    }
    len = RoundUpToBlock(len);

    auto& out = MyUSB_Lib::Get().OutReport;
    out[2] = 0;
    PutNumber(out, 3, addr, 3);
    out[6] = 0;
    PutNumber(out, 7, len, 3);
    // Until the closing reply says otherwise, the block counts as not confirmed.
    DevCommands::Get().BlockWriteResult = BlockWriteCheckWordBad;
    CommandStatus status = FromOutReport(CmdBlockWrite);
    if (!status.ok()) return status;

    DualComm::Get().TxIndex = 0;
    DualComm::Get().RxIndex = 0;
    DualComm::Get().TxLeft = len;
    DualComm::Get().RxLeft = len;
    uint32_t sum = LinkConstants::BlockWriteSeed;
    for (int32_t i = 0; i < len; ++i) sum += DualComm::Get().ToDev[i];
    const uint16_t checkWord = static_cast<uint16_t>(sum & 0xFFFF);

    // The progress moves by 6 every `step` packets (about once per KiB) and stops at 96.
    const int step = std::max(1, static_cast<int>(Basic::RoundHalfEven(len / 1024.0)));
    int level = 0;
    int packet = 0;
    if (firmware) SetProgress(0);
    while (DualComm::Get().TxLeft > 0) {
        status = Failed(DualComm::TransferPacket(0, false, false, RequestWaitMs));
        if (!status.ok()) return status;
        DualComm::Delay(12);
        if (firmware) {
            if (packet % step == 0) {
                level += 6;
                if (level > 100) level = 96;
                SetProgress(level);
                DoEvents();
            }
            ++packet;
        }
    }

    status = SelfContained(0);
    if (!status.ok()) return status;
    if (Number(0, 2) != checkWord) {
        DevCommands::Get().BlockWriteResult = BlockWriteCheckWordBad;
    } else {
        switch (DualComm::Get().FromDev[2]) {
        case 0:
            DevCommands::Get().BlockWriteResult = BlockWriteDone;
            break;
        case 1:
            DevCommands::Get().BlockWriteResult = BlockWriteStatus1;
            break;
        case 2:
            DevCommands::Get().BlockWriteResult = BlockWriteRefusedStatus;
            break;
        default:
            DevCommands::Get().BlockWriteResult = BlockWriteUnknownStatus;
            break;
        }
    }
    return status;
}

} // namespace

void ParseDeviceInfo() {
    const auto& b = DualComm::Get().FromDev;
    LinkState::Get().ScriptSize = static_cast<int32_t>(Number(0, 2));
    LinkState::Get().ModelCode = static_cast<int32_t>(Number(2, 2));
    LinkState::Get().VersionBuild = static_cast<int32_t>(Number(4, 2));
    LinkState::Get().VersionAux = static_cast<int32_t>(Number(6, 2));
    LinkState::Get().AppBegin = static_cast<int32_t>(Number(7, 3));
    LinkState::Get().AppSize = static_cast<int32_t>(Number(13, 3));
    LinkState::Get().DlogBegin = static_cast<int32_t>(Number(17, 3));
    LinkState::Get().DlogLast = static_cast<int32_t>(Number(21, 3));
    LinkState::Get().DlogSize = static_cast<int32_t>(Number(25, 3));
    LinkState::Get().DlogTable = static_cast<int32_t>(Number(28, 2));
    LinkState::Get().DlogTableSize = b[30];
    LinkState::Get().Sets1 = b[31];
    LinkState::Get().Sets2 = b[32];
    LinkState::Get().Sets3 = b[33];
    LinkState::Get().Sets4 = b[34];
    LinkState::Get().AppFlags = b[35];
    LinkState::Get().HardCfg = b[36];
    LinkState::Get().BootLoaderFlags = b[37];
    LinkState::Get().Enables = static_cast<int32_t>(Number(38, 2));
    LinkState::Get().BattLevel = b[40];
    LinkState::Get().OneUnit = b[41];
    LinkState::Get().TwoUnit = b[42];
    // The display takes the instrument's unit when the unit selector is filled from its description
    // (MDIMain::DoFusion), with the limits converted into it.
    if (b[43] == 255) {
        LinkState::Get().DevInfoBad = true;
        return;
    }
    LinkState::Get().Lang = static_cast<uint8_t>(b[43] + 1);
    LinkState::Get().What = b[44];
    LinkState::Get().How = b[45];
    LinkState::Get().Display = b[46];
    LinkState::Get().KeysX = b[47];
    LinkState::Get().KeysY = b[48];
    // Not reduced to 16 bits: a block whose sum passes 65535 cannot match its check word.
    uint32_t sum = LinkConstants::IdentitySeed;
    for (int i = 0; i < 62; ++i) sum += b[i];
    LinkState::Get().DevInfoBad = sum != Number(62, 2);
}

namespace {

// Sends a command whose reply is the identity block and decodes it.
CommandStatus ReceiveIdentity(int32_t cmd) {
    const CommandStatus status = SelfContained(cmd);
    // A request that never went out leaves an older reply behind: nothing to decode.
    if (status.exchange == PacketStatus::Busy || status.exchange == PacketStatus::BufferFull) {
        LinkState::Get().DevInfoBad = true;
        return status;
    }
    // A failed exchange leaves zeros, which decode as an unusable block.
    ParseDeviceInfo();
    return status;
}

} // namespace

void ResetDeviceInfo() {
    LinkState::Get().ScriptSize = LinkState::Get().ModelCode = LinkState::Get().VersionBuild =
        LinkState::Get().VersionAux = LinkState::Get().AppBegin = LinkState::Get().AppSize = 0;
    LinkState::Get().DlogBegin = LinkState::Get().DlogLast = LinkState::Get().DlogSize =
        LinkState::Get().DlogTable = 0;
    LinkState::Get().DlogTableSize = LinkState::Get().Sets1 = LinkState::Get().Sets2 =
        LinkState::Get().Sets3 = LinkState::Get().Sets4 = LinkState::Get().AppFlags =
            LinkState::Get().HardCfg = LinkState::Get().BootLoaderFlags = 0;
    LinkState::Get().Enables = 0;
    LinkState::Get().BattLevel = LinkState::Get().OneUnit = LinkState::Get().TwoUnit = LinkState::Get().Lang =
        LinkState::Get().What = LinkState::Get().How = LinkState::Get().Display = LinkState::Get().KeysX =
            LinkState::Get().KeysY = 0;
    LinkState::Get().DevInfoBad = false;
}

CommandStatus GetDeviceInfo(bool flag) {
    const Exclusive exclusive;
    if (exclusive.refused()) return Failed(PacketStatus::Busy);
    DualComm::Get().ToDev[0] = flag ? 1 : 0;
    return ReceiveIdentity(CmdDeviceInfo);
}

CommandStatus EndSession(int32_t value) {
    const Exclusive exclusive;
    if (exclusive.refused()) return Failed(PacketStatus::Busy);
    PutNumber(DualComm::Get().ToDev, 0, value, 2);
    return SelfContained(CmdEndSession);
}

CommandStatus FinishUpgrade(int32_t value, uint8_t mode) {
    const Exclusive exclusive;
    if (exclusive.refused()) return Failed(PacketStatus::Busy);
    PutNumber(DualComm::Get().ToDev, 0, value, 2);
    DualComm::Get().ToDev[2] = mode;
    return SelfContained(CmdFinishUpgrade);
}

CommandStatus ReadScript() {
    const Exclusive exclusive;
    if (exclusive.refused()) return Failed(PacketStatus::Busy);
    const CommandStatus status = ReceiveIdentity(CmdReadScript);
    if (!status.ok()) return status;
    std::fill_n(DualComm::Get().FromDev.begin(), 8193, 255);
    return LongRead(LinkState::Get().ScriptSize);
}

CommandStatus ReadRam(int32_t addr, uint8_t count) {
    const Exclusive exclusive;
    if (exclusive.refused()) return Failed(PacketStatus::Busy);
    PutNumber(DualComm::Get().ToDev, 0, addr, 2);
    DualComm::Get().ToDev[2] = count;
    const CommandStatus status = SelfContained(CmdReadRam);
    if (!status.ok()) return status;
    return LongRead(count);
}

CommandStatus ReadEeprom(int32_t addr, int32_t len, const ReadProgress& progress) {
    const Exclusive exclusive;
    if (exclusive.refused()) return Failed(PacketStatus::Busy);
    const int32_t length = len & 0xFFFFFF;
    if (length > DualComm::BufferSize) return Refused(CommandStatus::Refusal::TooLong);
    DualComm::Get().ToDev[0] = 0;
    PutNumber(DualComm::Get().ToDev, 1, addr, 3);
    DualComm::Get().ToDev[4] = 0;
    PutNumber(DualComm::Get().ToDev, 5, len, 3);
    const CommandStatus status = SelfContained(CmdReadEeprom);
    if (!status.ok()) return status;
    return LongRead(length, progress);
}

CommandStatus ReadEeprom(int32_t addr, int32_t len, std::vector<uint8_t>& bytes,
                         const ReadProgress& progress) {
    bytes.clear();
    const CommandStatus status = ReadEeprom(addr, len, progress);
    if (status.ok()) {
        const auto n = static_cast<size_t>(std::clamp(len & 0xFFFFFF, 0, DualComm::BufferSize));
        bytes.assign(DualComm::Get().FromDev.begin(),
                     DualComm::Get().FromDev.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return status;
}

QDateTime ReadClock(CommandStatus* status) {
    const Exclusive exclusive;
    CommandStatus result = exclusive.refused() ? Failed(PacketStatus::Busy) : SelfContained(CmdReadClock);
    if (result.ok()) result = SelfContained(CmdLast);
    if (status) *status = result;
    if (!result.ok()) return {};
    const auto& b = DualComm::Get().FromDev;
    const int seconds = General::BcdToDec(b[0]);
    const int minutes = General::BcdToDec(b[1]);
    const int hours = General::BcdToDec(b[2]);
    const int day = General::BcdToDec(b[3]);
    const int month = General::BcdToDec(b[4]);
    const int twoDigitYear = General::BcdToDec(b[5]);
    const int year = twoDigitYear < 30 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
    // Fields past their ranges carry over (month 13 is January of the next year, day 0 the last day
    // of the month before), so whatever the instrument holds gives a date.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return QDateTime(date, QTime(0, 0), Qt::UTC).addSecs(hours * 3600 + minutes * 60 + seconds);
}

CommandStatus WriteDisplay(bool clear, uint8_t font, uint8_t x, uint8_t y, const QString& text) {
    const Exclusive exclusive;
    if (exclusive.refused()) return Failed(PacketStatus::Busy);
    const QByteArray bytes = CodePage::FromUnicode(text.left(MaxDisplayText));
    const int n = static_cast<int>(std::min<qsizetype>(bytes.size(), MaxDisplayText));
    auto& t = DualComm::Get().ToDev;
    t[0] = clear ? 1 : 0;
    t[1] = x;
    t[2] = y;
    t[3] = static_cast<uint8_t>(n);
    t[4] = font;
    for (int i = 0; i < n; ++i) t[8 + i] = static_cast<uint8_t>(bytes[i]);
    return SelfContained(CmdWriteDisplay);
}

CommandStatus WriteRam(int32_t addr, uint8_t& count) {
    const Exclusive exclusive;
    if (exclusive.refused()) return Failed(PacketStatus::Busy);
    count = std::min<uint8_t>(count, MaxMemoryWrite);
    auto& out = MyUSB_Lib::Get().OutReport;
    PutNumber(out, 2, addr, 2);
    out[4] = count;
    std::copy_n(DualComm::Get().ToDev.begin(), count, out.begin() + 7);
    return FromOutReport(CmdWriteRam);
}

CommandStatus WriteEepromByte(int32_t addr, uint8_t value) {
    const Exclusive exclusive;
    if (exclusive.refused()) return Failed(PacketStatus::Busy);
    if (!DevCommands::Get().WriteEnabled) return Refused(CommandStatus::Refusal::NotEnabled);
    auto& t = DualComm::Get().ToDev;
    t[0] = 0;
    PutNumber(t, 1, addr, 3);
    t[4] = 1;
    t[5] = value;
    const CommandStatus status = SelfContained(CmdWriteEeprom);
    if (status.ok()) DualComm::Delay(8);
    return status;
}

CommandStatus WriteEeprom(int32_t addr, uint8_t& count) {
    const Exclusive exclusive;
    if (exclusive.refused()) return Failed(PacketStatus::Busy);
    if (!DevCommands::Get().WriteEnabled) return Refused(CommandStatus::Refusal::NotEnabled);
    count = std::min<uint8_t>(count, MaxMemoryWrite);
    auto& out = MyUSB_Lib::Get().OutReport;
    out[2] = 0;
    PutNumber(out, 3, addr, 3);
    out[6] = count;
    std::copy_n(DualComm::Get().ToDev.begin(), count, out.begin() + 7);
    const CommandStatus status = FromOutReport(CmdWriteEeprom);
    if (status.ok()) DualComm::Delay(8 * count);
    return status;
}

CommandStatus StoreBlock(int32_t& addr, int32_t& len) {
    return BlockWrite(addr, len, false);
}

CommandStatus WriteFirmwareBlock(int32_t& addr, int32_t& len) {
    const CommandStatus status = BlockWrite(addr, len, true);
    SetProgress(100);
    return status;
}

CommandStatus WriteClock(const QDateTime& d) {
    const Exclusive exclusive;
    if (exclusive.refused()) return Failed(PacketStatus::Busy);
    const QDate date = d.date();
    const QTime time = d.time();
    auto& t = DualComm::Get().ToDev;
    t[0] = General::DecToBcd(static_cast<uint8_t>(time.second()));
    t[1] = General::DecToBcd(static_cast<uint8_t>(time.minute()));
    t[2] = General::DecToBcd(static_cast<uint8_t>(time.hour()));
    t[3] = General::DecToBcd(static_cast<uint8_t>(date.day()));
    t[4] = General::DecToBcd(static_cast<uint8_t>(date.month()));
    t[5] = General::DecToBcd(static_cast<uint8_t>(((date.year() % 100) + 100) % 100));
    t[6] = General::DecToBcd(static_cast<uint8_t>(date.dayOfWeek() % 7)); // Sunday 0 .. Saturday 6
    return SelfContained(CmdWriteClock);
}

CommandStatus EnableWrite() {
    const Exclusive exclusive;
    if (exclusive.refused()) return Failed(PacketStatus::Busy);
    DualComm::Get().TxLeft = 0;
    DualComm::Get().RxLeft = 0;
    DevCommands::Get().WriteEnabled = true;
    return FromOutReport(CmdEnableWrite);
}

CommandStatus DisableWrite() {
    const Exclusive exclusive;
    if (exclusive.refused()) return Failed(PacketStatus::Busy);
    DevCommands::Get().WriteEnabled = false;
    DualComm::Get().TxLeft = 0;
    DualComm::Get().RxLeft = 0;
    return FromOutReport(CmdDisableWrite);
}

CommandStatus WriteHeaderBlock() {
    const Exclusive exclusive;
    if (exclusive.refused()) return Failed(PacketStatus::Busy);
    if (!DevCommands::Get().WriteEnabled) return Refused(CommandStatus::Refusal::NotEnabled);
    DualComm::Get().RxLeft = 0;
    DualComm::Get().TxLeft = 64;
    PacketStatus status = DualComm::TransferPacket(CmdWriteHeader, true, false, RequestWaitMs);
    if (status != PacketStatus::Done) return Failed(status);
    DualComm::Get().TxLeft = 128;
    status = DualComm::TransferPacket(0, true, false, 8);
    if (status != PacketStatus::Done) return Failed(status);
    DualComm::Delay(24);
    status = DualComm::TransferPacket(0, false, false, 8);
    if (status != PacketStatus::Done) return Failed(status);
    DualComm::Delay(24);
    return {};
}

void ReadLiveValues() {
    // Nothing sets LiveSupported, so the instrument is never asked and LiveValuesBlock stays 0.
}

QString GetModelName() {
    // The prefixes of model families 1 to 4, and the one of every other family. An instrument in its
    // boot loader tells only its model code; its firmware names the model with the same name (family
    // 1's model 5 is TV-105), so one firmware file serves the instrument in its boot loader and when
    // it runs.
    static constexpr const char* FamilyPrefixes[5] = {"TV-10", "TV-20", "TV-30", "TV-40", "TV-0"};
    const int32_t family = (LinkState::Get().ModelCode & 0x7F00) >> 8;
    const char* prefix = FamilyPrefixes[family >= 1 && family <= 4 ? family - 1 : 4];
    return QLatin1String(prefix) + QString::number(LinkState::Get().ModelCode & 0xFF);
}

bool CommandRunning() {
    return DevCommands::Get().Running;
}

void Reset() {
    ResetDeviceInfo();
    DevCommands::Get().WriteEnabled = false;
    DevCommands::Get().BlockWriteResult = 0;
    DevCommands::Get().UpgradeAllowed = DevCommands::Get().ClockSupported = DevCommands::Get().LiveSupported =
        false;
    DevCommands::Get().LiveValuesBlock = {};
}

} // namespace DevCommands
