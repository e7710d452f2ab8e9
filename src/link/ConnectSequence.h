#pragma once
// The connection sequence behind the connect dialog: open the link, ask the instrument who it is,
// read and parse its self-description, name its variant, read its logger directory and hand it to
// the windows; an instrument in its boot loader goes to the firmware upgrade instead. With an
// instrument linked, the same call disconnects it.
//
// The sequence drives its own dialog through ConnectSequence::Display and tells the other windows
// what it did through the notices (core/Notices.h): a connection begins, a good instrument or one
// in its boot loader was taken over, the status changed. Which windows open on it, and on which tab,
// the windows decide. A step that fails ends in the Failed display with the link closed and no
// instrument taken over.
#include "core/TextNumbers.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>

class Workspace;

namespace ConnectSequence {

// Texts of the dialog (numbers of the language table).
constexpr int TextClose = Txt::Close;
constexpr int TextUpgradeHelp = Txt::ToolsUpgradeWaiting;
constexpr int TextUsb = Txt::ConnectingUsb;
constexpr int TextSerial = Txt::ConnectingSerial;
constexpr int TextLooking = Txt::ConnectLooking;
constexpr int TextReading = Txt::ConnectReading;
constexpr int TextDirectory = Txt::ConnectReadingDirectory;
constexpr int TextConnected = Txt::ConnectDone;
constexpr int TextBootLoader = Txt::ConnectBootLoader;
constexpr int TextFailed = Txt::ConnectFailed;
constexpr int TextCancelled = Txt::ConnectCancelled;
constexpr int TextDisconnecting = Txt::Disconnecting;
constexpr int TextBluetooth = Txt::WaitingBluetooth;
// Why a connection failed, one text for each Failure (under the dialog's bar and in the message
// after it), and the message's second line: what the user can do.
constexpr int TextTryAgain = Txt::ConnectTryAgain;
constexpr int TextWhyBluetooth = Txt::ConnectWhyBluetooth;
constexpr int TextWhyNoLink = Txt::ConnectWhyNoLink;
constexpr int TextWhyNoReports = Txt::ConnectWhyNoReports;
constexpr int TextWhyIdentity = Txt::ConnectWhyIdentity;
constexpr int TextWhyBadCheckWord = Txt::ConnectWhyBadCheckWord;
constexpr int TextWhyShortScript = Txt::ConnectWhyShortScript;
constexpr int TextWhyScriptRead = Txt::ConnectWhyScriptRead;
constexpr int TextWhyScriptParse = Txt::ConnectWhyScriptParse;
constexpr int TextWhyDirectory = Txt::ConnectWhyDirectory;
constexpr int TextWhyLinkLost = Txt::ConnectWhyLinkLost;

// A script shorter than this cannot describe an instrument.
constexpr int32_t MinScriptSize = 50;
// The value of the closing command at a disconnect.
constexpr int32_t EndSessionValue = 800;
// The variant text of an instrument in its boot loader (no script to name it).
inline const QString NoVariantText = QStringLiteral("-----");

enum class Outcome {
    Connected,    // the instrument was taken over
    BootLoader,   // linked in its boot loader; the upgrade tab is open
    Failed,       // a step failed: link closed, nothing taken over
    Cancelled,    // Close pressed before the link was opened
    Disconnected, // the instrument was linked and is not any more
};

// Why a connection failed: the dialog names it under its failure text; a message then tells it too.
enum class Failure {
    None,
    Bluetooth,    // the configured link only receives; it cannot be connected
    NoLink,       // the link did not open (no device, no handshake answer)
    NoReports,    // the USB device offers no usable output report
    Identity,     // the identity request failed
    BadCheckWord, // the identity block failed its check word
    ShortScript,  // the script is shorter than MinScriptSize
    ScriptRead,   // the script read failed (time-out, port closed)
    ScriptParse,  // a memory read of the parse got no reply
    Directory,    // the logger directory read failed
    LinkLost,     // the link dropped during the sequence (a USB time-out)
};

// The text (number of the language table) that tells the user why a connection failed.
int ReasonText(Failure why);

// What the sequence shows and asks of its dialog.
class Display {
public:
    virtual ~Display() = default;
    virtual void ShowStatus(int text) = 0; // a text of the language table
    virtual void ShowBar(int value) = 0;   // progress 0..100, with its percentage
    virtual void EnableClose(bool enabled) = 0;
    virtual bool CloseClicked() const = 0;
    // Why the connection failed (a text of the language table), shown with the failure.
    virtual void ShowReason(int text) { Q_UNUSED(text); }
};

// The connect or disconnect sequence, as the dialog shows it: a connection begins with the notice
// upgradeStatusCleared and ends, when it takes an instrument over, with instrumentTakenOver or
// bootLoaderTakenOver; every sequence that ran ends with statusChanged. Connecting is set while it
// connects; a call while the link is busy (a sequence runs, from an event handled during one of its waits, or
// a command, an exchange or a Bluetooth reception) does nothing and gives Cancelled. An instrument
// taken over locks the data-file extension of the workspace to its own.
Outcome DoConnect(Workspace& ws, Display& display);
// A connect or disconnect sequence runs.
bool SequenceRunning();

// The model-variant text in DevVar(0,18), from the level code DevVar(0,17) and LevelNames when the
// script gave no text of its own.
void GetLevelStr();

// The percentage beside the progress bar: "40%".
QString PercentText(int value);
// A 16-bit version word as text: the high byte as major, the low byte as minor.
QString VersionText(int32_t word);

// No sequence running, LastFailure None.
void Reset();

// The module's part of the link object (link/Link.h): the installed link's, reached through Get().
struct State {
    Failure LastFailure = Failure::None;

    // The module's own.
    bool Running = false;
};
// This module's state in the installed link (Link::Current()).
State& Get();

} // namespace ConnectSequence
