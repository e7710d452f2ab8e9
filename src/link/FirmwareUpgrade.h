#pragma once
// Writing new firmware into the linked instrument: after the user's confirmation, writing is
// enabled, the upgrade mark set, the header block and the image ranges sent as block writes, the
// mark cleared, writing disabled and the instrument told to finish; then the link is given up so
// that the USB auto-connect takes the restarted instrument over.
//
// The windows hear the sequence through the notices: the status text (upgradeStatusShown), the
// block writes' progress (upgradeProgress), the auto-connect held and released (autoConnectHeld),
// the link given up after success (upgradeFinished, then statusChanged). What the upgrade brought is
// known only when the restarted instrument is linked again: the connection that links it tells the
// user (InstrumentBack) the new firmware running, another version, or the boot loader waiting.
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace FirmwareUpgrade {

// Language texts of the sequence.
constexpr int TextQuestionTitle = Txt::UpgradeQuestionTitle;
constexpr int TextQuestion = Txt::UpgradeQuestion;
constexpr int TextStartButton = Txt::ToolsStartUpgradeButton;
constexpr int TextCancelButton = Txt::Cancel;
constexpr int TextPreparing = Txt::ToolsPreparingUpgrade;
constexpr int TextWriting = Txt::ToolsWritingFirmware;
constexpr int TextRestarting = Txt::ToolsRestartingInstrument;
constexpr int TextDoneTitle = Txt::UpgradeDoneTitle;
constexpr int TextConnectAgain = Txt::UpgradeConnectAgain;
constexpr int TextRunsNew = Txt::UpgradeRunsNewFirmware;
constexpr int TextRunsOther = Txt::UpgradeRunsOtherVersion;
constexpr int TextBootLoaderWaits = Txt::UpgradeBootLoaderWaits;
constexpr int TextFailedTitle = Txt::UpgradeFailedTitle;
constexpr int TextFailed1 = Txt::UpgradeNotFinished;
constexpr int TextFailed2 = Txt::UpgradeRepeat;

// The value and the mode bytes of the finish command.
constexpr int32_t FinishValue = 1000;
constexpr uint8_t FinishNormal = 0;
constexpr uint8_t FinishBootLoader = 128;
// The mark's values: set while the images are written, cleared once they are.
constexpr uint8_t MarkRunning = 128;
constexpr uint8_t MarkClear = 0;

// One block write: bytes for the instrument's non-volatile memory from addr on. addr is on a
// 64-byte boundary; at most 65,536 bytes.
struct Range {
    int32_t addr = 0;
    std::vector<uint8_t> bytes;
};

struct Plan {
    int32_t markAddr = 0;        // the upgrade mark's address
    std::vector<uint8_t> header; // the header block (its first 128 bytes are sent); empty: none
    std::vector<Range> images;   // written in this order
    uint8_t finishMode = FinishNormal;
    QString note; // added to the question: how much of the announced ranges the file fills
    // The versions the file holds, as the instrument reports versions (major part in the high byte):
    // what a restarted instrument running the new firmware reports.
    int32_t versionBuild = 0;
    int32_t versionAux = 0;
};

enum class Outcome {
    Busy,     // the link is in use (another upgrade too): nothing happened
    Declined, // the user did not confirm: nothing was sent
    Done,     // the instrument confirmed every step, the finish included; the link is given up and
              // the instrument's return awaited
    Failed,   // a step failed: the user was told, writing disabled, the mark left set
};

// The question asked before an upgrade: the text with the plan's note added (a question that waits
// for its answer; Start answers 2).
General::MessageRequest Question(const QString& note);

// Asks the user, then writes the plan. Waits pump events.
Outcome Run(const Plan& plan);

// An upgrade runs (its question included).
bool Running();

// The instrument was linked again, in its boot loader or running. After an upgrade that gave the
// link up, the user learns what came back: the new firmware running, another version running, or the
// boot loader waiting for whole firmware and what to do. Any other connection tells nothing.
void InstrumentBack(bool bootLoader);

void Reset();

// The module's part of the link object (link/Link.h): the installed link's, reached through Get().
struct State {
    // The module's own.
    bool Active = false;
    // An upgrade gave the link up, and the restarted instrument has not been linked since: the
    // versions its file holds.
    bool AwaitingReturn = false;
    int32_t ExpectedBuild = 0;
    int32_t ExpectedAux = 0;
};
// This module's state in the installed link (Link::Current()).
State& Get();

} // namespace FirmwareUpgrade
