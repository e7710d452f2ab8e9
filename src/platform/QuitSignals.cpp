#include "platform/QuitSignals.h"

#include "platform/Platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace {
bool closing = false;
bool requested = false;
} // namespace

bool QuitSignals::Closing() {
    return closing;
}

bool QuitSignals::Requested() {
    return requested;
}

bool QuitSignals::CancelWaits() {
    return requested && !closing;
}

void QuitSignals::EndDialogs() {
    // The innermost first: a question a dialog asks over itself, then the dialog. Each one hides
    // at once, and its wait ends once the event loop gets back to it.
    for (int k = 0; k < 64; ++k) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (modal->isVisible()) modal->hide();
    }
}

namespace {
// Notes whether a close event reached the window it watches.
class CloseSeen : public QObject {
public:
    explicit CloseSeen(QWidget* window) : window_(window) { window->installEventFilter(this); }
    ~CloseSeen() override {
        if (window_) window_->removeEventFilter(this);
    }
    CloseSeen(const CloseSeen&) = delete;
    CloseSeen& operator=(const CloseSeen&) = delete;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Close) seen = true;
        return false;
    }
    bool seen = false;

private:
    QPointer<QWidget> window_;
};
} // namespace

void QuitSignals::CloseAsSignal(QWidget* window) {
    if (!window) return;
    const bool before = closing;
    closing = true;
    const QPointer<QWidget> target = window;
    const CloseSeen close(window);
    window->close();
    // A window whose own close is running (File > Exit waiting for the answer to its question) gets
    // no second close event from close(): the signal's close event is handed to it directly, so it
    // ends the questions of the close that runs and closes as the signal asks once that close is over.
    if (!close.seen && target) {
        QCloseEvent event;
        QCoreApplication::sendEvent(target, &event);
    }
    closing = before;
}

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT};

int pipeFds[2] = {-1, -1};
struct sigaction previous[2];
bool held = false;
QPointer<QWidget> target;
std::unique_ptr<QSocketNotifier> notifier;

// Runs in the signal handler: only async-signal-safe calls. The write end never blocks; a full pipe
// already holds a close request.
void onSignal(int signal) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
    errno = savedErrno;
}

void restorePrevious() {
    for (int k = 0; k < 2; ++k) sigaction(Signals[k], &previous[k], nullptr);
}

// In the event loop, after a signal.
void onRequest() {
    char bytes[16];
    while (::read(pipeFds[0], bytes, sizeof bytes) > 0) {
    }
    restorePrevious();
    requested = true;
    QuitSignals::EndDialogs();
    // A timed wait in progress ends now rather than when its time has passed.
    EndTimedWaits();
    if (target)
        QuitSignals::CloseAsSignal(target);
    else
        QCoreApplication::quit();
}

} // namespace

QuitSignals::QuitSignals(QWidget* window) {
    if (held || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    target = window;
    notifier = std::make_unique<QSocketNotifier>(pipeFds[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [] { onRequest(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int k = 0; k < 2; ++k) sigaction(Signals[k], &action, &previous[k]);
    held = installed_ = true;
}

QuitSignals::~QuitSignals() {
    if (!installed_) return;
    restorePrevious();
    notifier.reset();
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
    target = nullptr;
    held = false;
    requested = false;
}

#else

QuitSignals::QuitSignals(QWidget*) {}
QuitSignals::~QuitSignals() = default;

#endif
