#pragma once
// The Bluetooth link. An instrument paired over Bluetooth pushes text on its own, in bursts, over a
// serial port at "38400,n,8,1"; the program only listens and never sends a byte. The windows hear
// of the reception through the notices (core/Notices.h): the poll switched on and off, a reception
// running, the status, the file list, the thresholds, a transfer done, printed text. A burst whose first
// token is the greeting "BLUE2KTV!" hands over the instrument's description and its stored files
// (a transfer, parsed by ParseTransfer into the same tables a USB or RS-232 connection fills); any
// other burst is printed text for the text receiver window.
//
// A transfer is read as tokens (NextToken): blank-separated unless the caller names another
// separator ("&" inside value lists); a token ends at its separator, a line feed or "=", and an "="
// that ends a token stays in it, so ROW=12 reads as ROW= and 12.
#include <QString>
#include <array>
#include <cstdint>

class SerialPortControl;

namespace Bluetooth {

constexpr int BlueWordCount = 32801; // BlueWords 0..32800
constexpr int16_t PollIntervalMs = 500;
constexpr int16_t ProgressIntervalMs = 300;
constexpr int16_t FirstByteWaitMs = 30;
constexpr int16_t SilenceMs = 800; // a burst ends at the first silence this long
// A sender that never pauses must not keep the program inside one reception: a burst is cut after
// this many bytes or this long (a full transfer at 38400 baud takes about two minutes).
constexpr int32_t MaxBurstBytes = 1 << 20;
constexpr int32_t MaxBurstMs = 300000;
constexpr int DevConfigRows = 13;   // rows 0..12 of the tools panel's instrument configuration
constexpr int MaxFileHeaders = 101; // DeviceDir 0..100

// The Bluetooth port control of the main window.
SerialPortControl& MSComm2();
// Installs the port of a test or fuzz target in the place of MSComm2 (null: the program's own
// again); it stays through Reset.
void SetPort(SerialPortControl* port);

// Opens the Bluetooth port BluePort with the settings and switches the poll on: true when open (or
// when BluePort is 0 and nothing was opened), false when opening failed.
bool OpenPort(const QString& settings);
// One byte from the Bluetooth port, or 0 (BlueTimedOut tells a zero byte from a time-out; a
// closed port gives 0 at once and leaves BlueTimedOut as it was).
uint8_t ReadByte(int16_t timeoutMs);
// The body of the poll timer: a first byte starts a reception of one burst, which is then handed
// to the transfer parser or to the text receiver.
void PollReception();
// True while a burst is received and handled.
bool Receiving();
// The next token of BlueText from BluePos; an empty separator stands for a blank.
QString NextToken(const QString& separator = QString());

// Parses BlueText as a transfer: device tags, units, lists, thresholds, configuration captions, and
// every stored file as a DeviceDir entry whose words go to BlueWords.
void ParseTransfer();
// The date text of a file header's date (dd/mm/yy) and time (h:mm): the text a logger directory entry
// of the same date and time gets; a header in another form keeps its two texts.
QString HeaderDateText(const QString& date, const QString& time);
// The date word and the time word of the instrument's packed date-time from the transfer's texts
// dd/mm/yy and h:mm or hh:mm.
int32_t PackDate(const QString& text);
int32_t PackTime(const QString& text);

// For tests: other bounds of a reception (a burst cut after maxBytes or maxMs).
void SetReceptionLimits(int32_t maxBytes, int32_t maxMs);

// Start-up state: port closed with its properties back, texts and words empty, limits at their
// defaults.
void Reset();

// The module's part of the link object (link/Link.h): the installed link's, reached through Get().
struct State {
    // The last ReadByte ended without a byte (false: it got one).
    bool BlueTimedOut = false;
    // The last burst, one character per received byte (Windows-1252); kept until the next one begins.
    QString BlueText;
    // 1-based read position of NextToken in BlueText.
    int32_t BluePos = 1;
    // Bit 15 (&H8000): the greeting was seen in the current burst (the status bar shows it).
    int32_t BlueFlags = 0;
    // The data words of the files of the last transfer, in the logger's word format; a DeviceDir entry
    // of the transfer gives its first word (Start) and its number of words (Size).
    std::array<int32_t, BlueWordCount> BlueWords{};
    // Where the next file of a transfer begins in BlueWords.
    int32_t BlueNextWord = 0;
    // The captions a transfer gives the tools panel's instrument configuration: lblDevConfig(0..12)
    // and lblDevConfigTag(7..12). The tools panel shows them when it takes the instrument over.
    std::array<QString, DevConfigRows> DevConfigCaption;
    std::array<QString, DevConfigRows> DevConfigTagCaption;

    // The module's own.
    bool InReception = false;
    int32_t BurstBytesLimit = MaxBurstBytes;
    int32_t BurstMsLimit = MaxBurstMs;
    SerialPortControl* InstalledPort = nullptr;
};
// This module's state in the installed link (Link::Current()).
State& Get();

} // namespace Bluetooth
