#pragma once
// The reception of the text an instrument prints on the link's RS-232 port. The port belongs to the
// link: a reception starts only while the link is idle, and while it runs it holds the link's busy
// flag (DualComm::LinkBusy), so an exchange asked for meanwhile is refused as busy instead of
// reading printed bytes, and no second reception starts inside it.
//
// The instrument prints at 9600 baud (paper format) or 38400 baud (PC format). A print-out begins
// with a carriage return: any other first byte, while no reception has yet begun with one at the rate
// in use, is taken as text sent at the other rate; the port is switched to the rate opposite the one
// in use, and what that drops (that byte and every byte that came before the switch) is counted and
// told where it lies. Once a reception has begun with a carriage return, or the rate was switched,
// the rate stays: a print-out that pauses goes on at it, whatever byte follows the pause, until the
// port is opened again.
//
// A reception is taken a poll at a time (the window's tick): each poll takes what waits, without
// waiting and without handling window events, so a dialog open meanwhile never holds it up. It ends
// once a poll finds nothing waiting SilenceMs after the poll that last took bytes (so a poll held up
// ends nothing while bytes came meanwhile), and hands over what it took at MaxBytes bytes or after
// MaxMs, going on with the print-out.
//
// The port keeps a bounded number of bytes waiting and drops the oldest beyond (DualComm's
// IdleInputLimit): what it dropped is counted, and a reception tells where in its bytes that loss lies.
// Bytes the serial line or its driver lost (overruns the system counts on a real port) are told
// the same way, apart.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace TextReception {

constexpr int16_t SilenceMs = 1000;
constexpr int32_t MaxBytes = 1 << 20;
constexpr int32_t MaxMs = 300000;
constexpr uint8_t FirstByte = 13;

// The settings of the two formats.
QString FormatSettings(bool pcFormat);

// The port a reception reads: the link's RS-232 port, or a port of the tests with its own clock.
class Port {
public:
    virtual ~Port() = default;
    // The next byte waiting, without waiting; nothing when none waits or the port is closed.
    virtual std::optional<uint8_t> ReadByte() = 0;
    // Bytes waiting now (without waiting or handling events).
    virtual int Waiting() = 0;
    // Takes at most maxBytes of the bytes waiting now (no more than were waiting when it began),
    // without waiting.
    virtual QByteArray ReadWaiting(int maxBytes);
    // Throws away count waiting bytes.
    virtual void Drop(int count) = 0;
    // How many received bytes the port has dropped so far, because more came than it keeps waiting.
    // The dropped bytes are always the oldest waiting, so they lie between the bytes read before the
    // count rose and those read after.
    virtual int64_t Lost() { return 0; }
    // How many bytes, at least, the line or its driver lost so far (overruns the system counted).
    // Each loss lies between the bytes read before the count rose and those read after.
    virtual int64_t LineLost() { return 0; }
    // (Re)opens the port with the settings, with nothing waiting; false when it cannot be opened.
    virtual bool Open(const QString& settings) = 0;
    // Runs the port at the settings' rate from now on and throws away what waits then, which came
    // at the old rate: how many bytes it threw away, or nothing when the port is not open afterwards.
    // (Here: the port opened anew, what waited counted first.)
    virtual std::optional<int64_t> Switch(const QString& settings);
    // Whether the port is open now.
    virtual bool IsOpen() { return true; }
    // How many times the port was opened, by the receiver or another: an opening the receiver did
    // not make set another rate, or none.
    virtual int64_t Openings() { return 0; }
    // The number of the serial port, as the user chose it.
    virtual int16_t Number() = 0;
    // Milliseconds on a clock that never goes back.
    virtual int64_t NowMs() = 0;
};

// The port in use (the link's own unless a test installed another).
Port& CurrentPort();
// Installs a port of the tests (null: the link's port again).
void SetPort(Port* port);

// True while a reception runs.
bool Receiving();

// Opens the port at the rate of a format; false when it cannot be opened. Nothing is done while the
// link is busy with something else (false, and failed is not set); failed tells a port that could
// not be opened.
bool OpenFormat(bool pcFormat, bool* failed = nullptr);
// Whether the receiver has opened the port and not closed it: bytes the port drops meanwhile are the
// receiver's to mark in its text.
bool HoldsPort();
// Whether the port was opened by another since the receiver last opened it (its rate is then not the
// one the receiver set).
bool OpenedElsewhere();
// The port another opened (the link opens it at its rate, the PC format's) is taken as it runs: the
// receiver goes on at that rate, which no reception has shown right yet, and nothing waiting is lost.
void TakeAsItRuns();
// Whether the receiver runs the port at the PC format's rate (38400 baud); nothing while it has not
// opened the port.
std::optional<bool> PcRateInUse();
// Throws away what waits on the port now (what comes meanwhile is kept); not while the link is busy.
void Drain();

struct Events {
    // The first byte was not a carriage return: the port was switched to the rate of this format.
    std::function<void(bool pcFormat, bool opened)> switched;
    // A reception begins (after the first-byte rule).
    std::function<void()> started;
};

// Why bytes are missing where a Loss lies.
enum class LossKind : uint8_t {
    Bound, // more came than the port keeps waiting
    Line,  // the line or its driver lost them (at least count)
    Rate,  // they came at another rate than the port's, and went when it was switched to the other
};

// Bytes the port dropped: `count` of them were lost just before bytes[at] (at the end when at is
// the size).
struct Loss {
    qsizetype at = 0;
    int64_t count = 0;
    LossKind kind = LossKind::Bound;
};

struct Outcome {
    bool received = false;    // a reception handed over what it took
    QByteArray bytes;         // what it took
    bool continues = false;   // it goes on with what the same reception handed over before
    bool cut = false;         // a bound handed it over while the reception goes on
    std::vector<Loss> losses; // where bytes were lost among `bytes`, in order
    bool switched = false;    // the first-byte rule re-opened the port at the other rate
    bool openFailed = false;  // and it could not be opened
};

// One poll (the window's tick). Without a reception running: nothing while the link is busy or no
// byte waits, else a reception begins with what waits. With one running: what waits is taken. The
// outcome hands over what the reception took when it ends or reaches a bound.
Outcome Receive(bool savedPcFormat, const Events& events = {});
// Hands over what the running reception took so far, as a bound does (it goes on); nothing when
// none runs.
Outcome TakeSoFar();
// Ends a running reception: what it took and did not hand over is not kept.
void Cancel();
// The window closes: a running reception ends, and a port the receiver left at another rate is
// opened at the link's "38400,n,8,1" again.
void Close();

// For tests: other bounds of a reception.
void SetLimits(int32_t maxBytes, int32_t maxMs);

// No reception, no rate set, the link's port, the bounds at their defaults.
void Reset();

// The module's part of the link object (link/Link.h): the installed link's, reached through Get().
struct State {
    // The module's own.
    Port* Installed = nullptr;
    bool Running = false;
    bool Polling = false; // inside Receive
    // The settings the receiver last opened the port with; empty when it has not opened it.
    QString RateSet;
    // A reception began with a carriage return, or the first-byte rule switched the rate, since the
    // port was last opened: its rate is the one to keep.
    bool RateShown = false;
    // The port's count of openings after the receiver last opened it (Port::Openings).
    int64_t OpeningsSeen = 0;
    int32_t BytesLimit = MaxBytes;
    int32_t MsLimit = MaxMs;
    // The running reception: what it took and has not handed over, where it lost bytes, whether it
    // handed over some before, when that part began and when a poll last took bytes (Port::NowMs).
    QByteArray Taken;
    std::vector<Loss> Losses;
    bool HandedOver = false;
    int64_t PartStartMs = 0;
    int64_t LastBytesMs = 0;
    // The port's count of dropped bytes when the receiver last looked (Port::Lost).
    int64_t LostSeen = 0;
    // The same for the bytes the line lost (Port::LineLost).
    int64_t LineLostSeen = 0;
};
// This module's state in the installed link (Link::Current()).
State& Get();

} // namespace TextReception
