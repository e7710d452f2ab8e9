#pragma once
// The instrument's identity block, as last decoded, and the instrument's command set. Each command
// places its parameters in the request, drives the packet exchange of DualComm with the pauses the
// instrument needs, and leaves its reply where its callers look for it.
#include "core/LinkState.h"
#include "link/DualComm.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace DevCommands {

// The identity block as last decoded is kept in core (LinkState::Values, read as LinkState::Get()),
// which the layers below the link read; so are the capability bits of Enables.
using LinkState::EnableDecimalsTag;
using LinkState::EnableLabMode;
using LinkState::EnableSigned;
using LinkState::EnableTwoWords;
using LinkState::EnableUpgrade;

// ---- Identity block: the fields and the capability bits of Enables are declared in core/LinkState.h ----

// Decodes the identity block in FromDev(0..63) into the fields above and gives the verdict in
// DevInfoBad. A block whose byte 43 is 255 ends there: the fields from Lang on keep their values.
void ParseDeviceInfo();

// Puts every identity field back to its start value (0).
void ResetDeviceInfo();

// ---- Command state ----

constexpr int16_t BlockWriteDone = 0;
constexpr int16_t BlockWriteCheckWordBad = 1;  // the closing reply's check word differs (or no reply came)
constexpr int16_t BlockWriteStatus1 = 2;       // the instrument reported status 1
constexpr int16_t BlockWriteRefusedStatus = 3; // the instrument reported status 2, or writing was not enabled
// Refused before anything was sent: a start between two 64-byte boundaries, a block longer than the
// staging buffer, or another exchange running.
constexpr int16_t BlockWriteNotSent = 4;
constexpr int16_t BlockWriteUnknownStatus = 5; // the instrument reported a status it has no meaning for

struct LiveValuesRec {
    int32_t MainRaw = 0;   // main raw value
    uint8_t UnitIndex = 0; // index into the unit table
    int16_t Status = 0;    // &H4001: a valid live value
};

// How a command ended. A command stops at the first exchange that fails, so its callers can stop
// too; a refused command sent nothing. A command started while another one runs (from a window event
// handled during a wait) is refused with the exchange status Busy and changes nothing.
struct CommandStatus {
    enum class Refusal {
        None,
        NotEnabled, // a memory or block write while writing is not enabled
        Unaligned,  // a block write whose start is not a multiple of 64
        TooLong,    // the data would pass the end of the staging buffers
    };
    DualComm::PacketStatus exchange = DualComm::PacketStatus::Done; // the exchange that failed, or Done
    Refusal refused = Refusal::None;
    bool stopped = false; // the caller stopped a long read between two packets

    bool ok() const {
        return refused == Refusal::None && exchange == DualComm::PacketStatus::Done && !stopped;
    }
};

// Told after each packet of a long read with the bytes gathered so far and the whole length; a
// false answer stops the read there.
using ReadProgress = std::function<bool(int32_t done, int32_t total)>;

// ---- Commands ----

// Asks for the identity block and decodes it.
CommandStatus GetDeviceInfo(bool flag);
// Tells the instrument the session ends (800 at a disconnect and at program exit).
CommandStatus EndSession(int32_t value);
// Ends a firmware upgrade.
CommandStatus FinishUpgrade(int32_t value, uint8_t mode);
// Reads the identity block and then the self-description script into FromDev from index 0.
CommandStatus ReadScript();
// Reads count bytes of RAM into FromDev from index 0.
CommandStatus ReadRam(int32_t addr, uint8_t count);
// Reads len bytes of non-volatile memory (24-bit address and length) into FromDev from index 0.
// A read stopped by progress ends the instrument's reply with the closing request, so the link is
// ready for the next command; what came stays in FromDev.
CommandStatus ReadEeprom(int32_t addr, int32_t len, const ReadProgress& progress = {});
// ReadEeprom that hands the bytes read over in bytes (len of them when the read succeeded, none
// when it failed or was stopped).
CommandStatus ReadEeprom(int32_t addr, int32_t len, std::vector<uint8_t>& bytes,
                         const ReadProgress& progress = {});
// Reads the instrument's clock. The two-digit year reads 00..29 as 2000..2029, 30..99 as 1930..1999.
// A failed exchange gives an invalid date.
QDateTime ReadClock(CommandStatus* status = nullptr);
// Shows up to 53 characters of text at x, y in the given font, clearing the display first when
// clear is set.
CommandStatus WriteDisplay(bool clear, uint8_t font, uint8_t x, uint8_t y, const QString& text);
// Writes ToDev(0..count - 1) to RAM at addr; at most 56 bytes, the count used is handed back.
CommandStatus WriteRam(int32_t addr, uint8_t& count);
// Writes one byte of non-volatile memory (only while writing is enabled).
CommandStatus WriteEepromByte(int32_t addr, uint8_t value);
// Writes ToDev(0..count - 1) to non-volatile memory at addr (only while writing is enabled); at
// most 56 bytes, the count used is handed back.
CommandStatus WriteEeprom(int32_t addr, uint8_t& count);
// Block write of ToDev(0..len - 1) to non-volatile memory at addr; len is rounded up to a multiple
// of 64 and handed back. addr must be a multiple of 64. The verdict is in BlockWriteResult.
CommandStatus StoreBlock(int32_t& addr, int32_t& len);
// The block write of a firmware upgrade: as StoreBlock, giving its progress as the notice
// upgradeProgress.
CommandStatus WriteFirmwareBlock(int32_t& addr, int32_t& len);
// Sets the instrument's clock to d (seconds, minutes, hours, day, month, year modulo 100, weekday).
CommandStatus WriteClock(const QDateTime& d);
CommandStatus EnableWrite();
CommandStatus DisableWrite();
// Sends the 128-byte header of a firmware image from ToDev(0..127) (only while writing is enabled).
CommandStatus WriteHeaderBlock();
// Reads the live values; the instrument is never asked while LiveSupported is 0.
void ReadLiveValues();
// The model name: the prefix of the model family (bits 8..14 of ModelCode) followed by the decimal
// digits of the model number (bits 0..7), no blanks; the name the instrument's own model text gives
// when it runs.
QString GetModelName();

// A command runs (between its packets too).
bool CommandRunning();

// Puts the identity block and the command state back to their start-up values.
void Reset();

// The module's part of the link object (link/Link.h): the installed link's, reached through Get().
struct State {
    // Writing to the instrument's memory is enabled (EnableWrite to DisableWrite). The memory writes
    // and block writes send nothing otherwise.
    bool WriteEnabled = false;
    // Verdict of the last block write.
    int16_t BlockWriteResult = 0;
    // Capability flags, set by the script parser (and by the connect sequence in boot-loader mode).
    bool UpgradeAllowed = false;
    bool ClockSupported = false;
    // Live values are read only when this is set; the script parser clears it and nothing sets it.
    bool LiveSupported = false;
    LiveValuesRec LiveValuesBlock;

    // The module's own.
    // A command is running (between its packets too).
    bool Running = false;
};
// This module's state in the installed link (Link::Current()).
State& Get();

} // namespace DevCommands
