/*
 * Gives the program waits that keep handling events, a millisecond tick and the program folder,
 * all sharing one count of nested waits. Each WaitScope raises that count for its life, and
 * DoEvents and WaitPumping hold one while they pump events. Actions handed to DeferWhileWaiting
 * during a wait are queued and run once from the event loop after the outermost wait ends,
 * skipping any whose owner was destroyed. EndableWait registers a timed wait's loop so that
 * EndTimedWaits can end every such wait early.
 */
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

namespace {
int waitDepth = 0;
// True while a queued runDeferred is pending, so several waits ending before it runs post it only
// once.
bool retryPosted = false;

struct Deferred {
    // Guarded pointer: an owner destroyed before the run turns to null and its action is skipped.
    QPointer<QObject> owner;
    std::function<void()> action;
};

// The loops of the timed waits now running, innermost last.
std::vector<QEventLoop*>& timedWaits() {
    static std::vector<QEventLoop*> loops;
    return loops;
}

std::vector<Deferred>& deferred() {
    static std::vector<Deferred> actions;
    return actions;
}

// Runs from the event loop after the outermost wait ended. Between two waits of one handler no
// event is handled (a box or dialog in between is a wait too), so when this runs outside every
// wait, the handler has returned.
void runDeferred() {
    retryPosted = false;
    if (waitDepth > 0) return; // the end of this wait posts it again
    // Swapped out before running, so an action that defers again adds to a fresh list, not to the
    // one being walked.
    const std::vector<Deferred> actions = std::exchange(deferred(), {});
    for (const Deferred& d : actions)
        if (d.owner) d.action();
}
} // namespace

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("TARNOVISTA_HOME");
    // A set, non-empty environment variable wins over the executable's folder; the loop below
    // trims trailing separators except a lone one, so "/opt/x//" gives "/opt/x" and "/" stays.
    QString folder = home;
    if (folder.isEmpty()) {
        folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    }
    while (folder.size() > 1 && (folder.endsWith('/') || folder.endsWith('\\'))) folder.chop(1);
    return folder;
}

uint32_t TickCount() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Milliseconds since the first call, cut to 32 bits, so it wraps after about 49.7 days.
    return static_cast<uint32_t>(clock.elapsed());
}

void DoEvents() {
    if (!QCoreApplication::instance()) return;
    const WaitScope wait;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitPumping(int ms) {
    if (ms < 0) ms = 0;
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    const WaitScope wait;
    QEventLoop loop;
    const EndableWait endable(loop);
    // The loop may also be quit earlier by EndTimedWaits.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

EndableWait::EndableWait(QEventLoop& loop) : loop_(&loop) {
    timedWaits().push_back(loop_);
}

EndableWait::~EndableWait() {
    auto& loops = timedWaits();
    loops.erase(std::remove(loops.begin(), loops.end(), loop_), loops.end());
}

void EndTimedWaits() {
    for (QEventLoop* loop : timedWaits()) loop->quit();
}

WaitScope::WaitScope() {
    ++waitDepth;
}

WaitScope::~WaitScope() {
    // Only the end of the outermost scope posts the run, and only when actions are queued, none is
    // posted yet and an application exists.
    if (--waitDepth > 0 || deferred().empty() || retryPosted || !QCoreApplication::instance()) return;
    retryPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &runDeferred, Qt::QueuedConnection);
}

bool InsideWait() {
    return waitDepth > 0;
}

bool DeferWhileWaiting(QObject* owner, std::function<void()> action) {
    if (waitDepth == 0 || !owner) return false;
    auto& actions = deferred();
    // An owner already queued keeps its first action; a later one is dropped, yet true is still
    // returned.
    const bool kept =
        std::any_of(actions.begin(), actions.end(), [owner](const Deferred& d) { return d.owner == owner; });
    if (!kept) actions.push_back({owner, std::move(action)});
    return true;
}

// The global pool is held to one thread now and given back its former count from the event loop
// after the first paint event anywhere in the application; the filter then deletes itself.
void OneFillThreadUntilFirstPaint() {
    class FirstPaint : public QObject {
    public:
        explicit FirstPaint(int threads) : threads_(threads) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            // Once the paint pass that this paint belongs to is over, from the event loop.
            if (event->type() == QEvent::Paint && !restoring_) {
                // Set at once, so further paints before the restore runs do not post it again.
                restoring_ = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        QThreadPool::globalInstance()->setMaxThreadCount(threads_);
                        deleteLater();
                    },
                    Qt::QueuedConnection);
            }
            return QObject::eventFilter(watched, event);
        }

    private:
        int threads_;
        bool restoring_ = false;
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QThreadPool* pool = QThreadPool::globalInstance();
    auto* watch = new FirstPaint(pool->maxThreadCount());
    watch->setParent(app);
    app->installEventFilter(watch);
    pool->setMaxThreadCount(1);
}
