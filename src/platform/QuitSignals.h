#pragma once
// SIGTERM and SIGINT close the program as its close command does, as a desktop program does when the
// desktop session ends: the window's own close runs (settings saved, the instrument's session ended)
// and may be refused. The signal handler only writes a byte to a pipe; the event loop reads it and
// closes the window. Once a signal has asked for the close, the signals take back the actions they
// had before, so a second one ends a program whose close was refused or does not finish.
class QWidget;

class QuitSignals {
public:
    // Installs the handlers (after the application object exists); the signals close window.
    explicit QuitSignals(QWidget* window);
    // Gives the signals back the actions they had before.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the handlers could not be installed (or another QuitSignals holds them).
    bool installed() const { return installed_; }
    // True while the window closes because a signal asked for it: the close may not wait for a user
    // who may be gone.
    static bool Closing();
    // Closes the window as a signal does (Closing() true meanwhile): for a signal's close carried out
    // later, once a wait has ended. A window whose own close is running (its question waits for an
    // answer) still gets the signal's close event.
    static void CloseAsSignal(QWidget* window);
    // True once a signal has asked the program to end: a platform box or dialog asked for after it
    // answers as its cancel at once, as the user who would answer may be gone.
    static bool Requested();
    // True once a signal has asked the program to end, except while its close runs: every wait in
    // progress then gives up as its Cancel would (an exchange or a pause of the link, a reception,
    // a connection), so the handler returns and the close that waits for it follows at once. The
    // close itself still ends the instrument's session.
    static bool CancelWaits();
    // Ends every dialog and box on screen as its cancel does (a file dialog and the question it
    // asks over itself included), so no wait for an answer outlives the signal.
    static void EndDialogs();

private:
    bool installed_ = false;
};
