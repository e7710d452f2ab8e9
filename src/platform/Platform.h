#pragma once
// Services of the operating system that the program relies on: its folder, the tick counter and
// waits that keep the window events flowing.
#include <QString>
#include <cstdint>

#include <functional>

class QEventLoop;
class QObject;

// The program folder: TARNOVISTA_HOME when set, else the folder of the executable. No trailing "/".
QString ProgramFolder();

// Milliseconds since an arbitrary start, wrapping at 2^32 like the system tick counter.
uint32_t TickCount();

// Handles pending window events once.
void DoEvents();

// Waits about ms milliseconds inside the event loop: timers and clicks are handled meanwhile and the
// CPU sleeps. Without an application object it simply sleeps.
void WaitPumping(int ms);

// Counts, for as long as it lives, one nested event loop of the program's own: a wait, a pumping of
// events, a modal box or dialog. Inside one, any click or timer may run, the closing of the window
// whose handler waits included.
class WaitScope {
public:
    WaitScope();
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;
};

// True while a handler is inside a nested event loop (a WaitScope lives).
bool InsideWait();

// Ends at once every timed wait running in WaitPumping or in a port's wait for input (they return
// as if their time had passed): the program is asked to end, and each waiting handler then sees
// QuitSignals::CancelWaits() and gives up as its Cancel would.
void EndTimedWaits();

// Registers a nested event loop of a timed wait with EndTimedWaits for as long as it lives.
class EndableWait {
public:
    explicit EndableWait(QEventLoop& loop);
    ~EndableWait();
    EndableWait(const EndableWait&) = delete;
    EndableWait& operator=(const EndableWait&) = delete;

private:
    QEventLoop* loop_;
};

// A window closed inside a wait would be destroyed under the handler that waits. When a wait runs,
// this keeps action (closing owner, or the owner's own close command) for later and returns true:
// the action runs once the outermost wait has ended and control is back in the event loop that ran
// the handler, provided owner still lives; one action an owner. False when no wait runs: act now.
bool DeferWhileWaiting(QObject* owner, std::function<void()> action);

// Qt spreads a long fill over the shared thread pool, up to a thread a core: a wide scroll bar's
// painting alone starts them all. The first paint of the program needs none of them, so until it
// is over the pool keeps to one thread; then it gets its size back (it starts threads as later
// fills ask for them). Called once the application object exists.
void OneFillThreadUntilFirstPaint();
