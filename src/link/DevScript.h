#pragma once
// The instrument's self-description: the parser of the script that fills the device-variable table
// DevVar and the lists of names, units, languages and keys (the tables themselves, plain values, are
// core/DevTables.h).
//
// The script is a sequence of typed records. Byte 0 holds the group (bits 7..5) and the type
// (bits 4..0), byte 1 the tag; a tag of &H80 or more makes the record a list record, whose body is
// the 24-bit address of a table in the instrument's non-volatile memory. Value records carry their
// value in the body or point at it in RAM (16-bit addresses) or in non-volatile memory (24-bit
// addresses); every indirect value costs one memory read. All numbers are big-endian.
#include "core/DevTables.h"
#include "core/LoggerDirectory.h"
#include "core/UnitManager.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace DevScript {

// The self-description's values: kept in core (DevTables), which the layers below the link read.
using namespace DevTables;

// The unit lists the script fills live in UnitManager: LiveVarUnits, Units, Units2, LiveVar2Units,
// ParamUnits and LabParUnits.

// How the last parse ended. The parser takes the script as the instrument sends it: a record of a
// group without cells (6, 7) is passed over, a text is cut after 64 characters; neither is a fault.
enum class ParseResult {
    Complete,   // every record was read
    Damaged,    // the script ended inside a record (that record was dropped, the parse ended there),
                // or a memory read came back short (the bytes it lacked read as 0); what was read
                // still describes the instrument
    ReadFailed, // a memory read got no reply; the parse stopped there
};

// Where the parser's memory reads go: the instrument over the link, or an image in tests and tools.
class MemoryAccess {
public:
    virtual ~MemoryAccess() = default;
    // The bytes a read returned (at most count of them; fewer when the memory ends), or nothing when
    // the read failed.
    virtual std::optional<std::vector<uint8_t>> ReadRam(uint16_t addr, int count) = 0;
    virtual std::optional<std::vector<uint8_t>> ReadFar(int32_t addr, int count) = 0;
};

// The instrument over the link: DevCommands reads, their bytes taken from the start of FromDev.
MemoryAccess& LinkMemory();

// Every cell to Type 255 without a value, the lists to their cleared state (DevLangs, LabPars and
// LabParUnits keep theirs).
void ClearScript();

// Parses the script that DevCommands.ReadScript left at the start of FromDev (ScriptSize bytes),
// reading indirect values over the link, then sets the capability flags.
ParseResult ParseScript();
// The same over a script of its own and any memory.
ParseResult ParseScriptBytes(std::span<const uint8_t> script, MemoryAccess& memory);

// One list element of the given type at the given address, read over the link.
DevValue ReadTypedValue(int32_t address, uint8_t type);
// The same from any memory; failed is set when the read got no reply.
DevValue ReadTypedValue(int32_t address, uint8_t type, MemoryAccess& memory, bool* failed = nullptr);

// Reads DevVar[group][tag] again from the instrument. True when the instrument answered with the
// value; a read that failed or came short leaves the value as it was and gives false. A cell of a
// type that is read from no memory takes 0 and gives false.
bool RefreshParValue(uint8_t group, uint8_t tag);
bool RefreshParValue(uint8_t group, uint8_t tag, MemoryAccess& memory);
// Writes DevVar[group][tag].Value to the instrument (non-volatile memory only while writing is
// enabled). True when the write went out and the instrument took it; false when nothing was sent (a
// cell of another type, a far cell while writing is not enabled, a number cell without a number) or
// the exchange failed.
bool WriteParValue(uint8_t group, uint8_t tag);

// Start-up state: every cell Type 0 without a value, every list empty, the logger directory empty
// (ResetDlogTable).
void Reset();

// The module's part of the link object (link/Link.h): the installed link's, reached through Get().
struct State {
    ParseResult LastParseResult = ParseResult::Complete;

    // The module's own.
    // Whether directory entry i gives its file's end (not the open end &HFFFF): the file's stream
    // then closes there, its closing word before that end or within the two words after it.
    std::array<bool, LoggerDirectory::DirCount> EndGiven{};
};
// This module's state in the installed link (Link::Current()).
State& Get();

} // namespace DevScript
