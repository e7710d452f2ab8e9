#pragma once
// The instrument's command set on top of the packet engine: its memory (RAM with 16-bit addresses,
// non-volatile memory with 24-bit addresses), the clock in packed BCD, the self-description script,
// memory writes, block writes with their closing check word and status, the firmware header, the
// write enable and the end of a session. Attach one to an instrument and it answers every command:
//
//   SimInstrument instrument;
//   SimCommands commands(instrument);
//
// Everything is encoded and decoded here, independently of the program's own code.
#include "SimInstrument.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class SimCommands {
public:
    static constexpr uint16_t CmdEndSession = 0x2011;
    static constexpr uint16_t CmdFinishUpgrade = 0x2014;
    static constexpr uint16_t CmdReadScript = 0x2020;
    static constexpr uint16_t CmdReadRam = 0x2021;
    static constexpr uint16_t CmdReadMemory = 0x2022;
    static constexpr uint16_t CmdReadClock = 0x2023;
    static constexpr uint16_t CmdWriteDisplay = 0x2030;
    static constexpr uint16_t CmdWriteRam = 0x2031;
    static constexpr uint16_t CmdWriteMemory = 0x2032;
    static constexpr uint16_t CmdBlockWrite = 0x2033;
    static constexpr uint16_t CmdWriteClock = 0x2034;
    static constexpr uint16_t CmdEnableWrite = 0x2040;
    static constexpr uint16_t CmdDisableWrite = 0x2041;
    static constexpr uint16_t CmdWriteHeader = 0x2042;

    static constexpr int RamSize = 1 << 16;
    static constexpr int MemorySize = 1 << 24;
    static constexpr int MaxTransfer = 1 << 16; // the longest read or block the instrument serves
    static constexpr int MaxMemoryWrite = 56;
    static constexpr int MaxDisplayText = 53;

    // How the identity block goes out.
    enum class IdentityKind {
        Good,
        BadCheckWord, // the check word is one off
        EndsAt43,     // byte 43 is 255: the block ends there
    };

    // The clock as the instrument keeps it: two-digit year, weekday Sunday 0 to Saturday 6.
    struct Clock {
        int second = 0;
        int minute = 0;
        int hour = 12;
        int day = 1;
        int month = 1;
        int year = 26;
        int weekday = 4;
        bool operator==(const Clock&) const = default;
    };

    // What the display was last told.
    struct DisplayText {
        bool clear = false;
        uint8_t font = 0;
        uint8_t x = 0;
        uint8_t y = 0;
        std::vector<uint8_t> text; // code-page bytes
    };

    explicit SimCommands(SimInstrument& instrument);
    SimCommands(const SimCommands&) = delete;
    SimCommands& operator=(const SimCommands&) = delete;

    // The identity block as the commands send it: the instrument's block with the script length.
    SimInstrument::Packet identity() const;
    void setIdentityKind(IdentityKind kind);
    void setScript(std::vector<uint8_t> script);

    std::vector<uint8_t> ram(uint32_t addr, int count) const;
    void setRam(uint32_t addr, const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> memory(uint32_t addr, int count) const;
    void setMemory(uint32_t addr, const std::vector<uint8_t>& bytes);

    Clock clock() const;
    void setClock(const Clock& clock);

    // The status byte of the coming block writes' closing replies (0 stores the block; 2 is also
    // what a block write gets while writing is not enabled).
    void setBlockStatus(uint8_t status);
    // Added to the closing check word, to play a block that arrived damaged.
    void setCheckWordError(uint16_t offset);

    // Faults of a firmware upgrade (the block statuses and the check word have their own switches).
    enum class UpgradeFault {
        None,
        SilentAfterFirstBlock, // answers the first block write's closing packet, then nothing more
        SilentAtFinish,        // the finish command and everything after it go unanswered
    };
    void setUpgradeFault(UpgradeFault fault);
    // Restarts the instrument as its firmware does after the finish command: into its boot loader
    // when the upgrade mark holds 128, else into its firmware. With a firmware record (the
    // fixture's firmware_record), the boot loader first checks the firmware there: a whole one
    // runs and reports the versions it carries; one that fails its check (written in part, or not
    // at all) is not started, and the instrument stays in its boot loader. A command under way is
    // forgotten.
    void restart();

    // The firmware's record, at the start of its image: the version words (high byte major),
    // the image's length from the record on (24 bits) and the check word over the image.
    static constexpr int FirmwareRecordSize = 9;
    static constexpr uint16_t FirmwareCheckSeed = 0x7A3C;
    // A firmware image as its maker builds it: the record for these versions, then body.
    static std::vector<uint8_t> FirmwareImage(uint16_t version, uint16_t versionAux,
                                              const std::vector<uint8_t>& body);

    bool writeEnabled() const;
    std::array<uint8_t, 128> header() const;
    DisplayText display() const;
    int32_t endSessionValue() const;    // -1 before any
    int32_t finishUpgradeValue() const; // -1 before any
    int32_t finishUpgradeMode() const;  // -1 before any

private:
    using Packet = SimInstrument::Packet;

    Packet readInto(const Packet& request, std::vector<uint8_t> bytes);
    // The versions of the firmware at the fixture's record when the image there checks; the
    // mutex held.
    std::optional<std::pair<uint16_t, uint16_t>> checkedFirmware() const;
    Packet blockData(const Packet& packet);

    SimInstrument& instrument_;
    mutable std::mutex mutex_;
    IdentityKind identityKind_ = IdentityKind::Good;
    std::vector<uint8_t> script_;
    std::vector<uint8_t> ram_;
    std::vector<uint8_t> memory_;
    Clock clock_;
    uint8_t blockStatus_ = 0;
    uint16_t checkWordError_ = 0;
    UpgradeFault upgradeFault_ = UpgradeFault::None;
    int blocksClosed_ = 0;
    bool writeEnabled_ = false;
    std::array<uint8_t, 128> header_{};
    int headerPackets_ = 0;
    DisplayText display_;
    int32_t endSession_ = -1;
    int32_t finishValue_ = -1;
    int32_t finishMode_ = -1;

    // The block write under way: where its next byte goes, how many data bytes are still to come,
    // and the sum so far.
    uint32_t blockAddr_ = 0;
    int blockLeft_ = 0;
    uint32_t blockSum_ = 0;
    std::vector<uint8_t> blockData_;
};
