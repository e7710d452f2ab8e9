/*
 * Connects a recorder to each signal of the notices singleton and of the workspace singleton, and
 * turns each emission into one text line: the signal's name, then its arguments, with flags
 * written as on or off and integers in decimal. Lines are appended to the public vector in the
 * order the signals fire. count looks for exact matches and clear empties the log. The constructor
 * also counts the signals each meta-object declares and fails the running test when the
 * connections made differ, so a signal added to either class without a line here is caught as soon
 * as a log is built.
 */
#include "NoticeLog.h"

#include <QMetaMethod>
#include <algorithm>
#include <gtest/gtest.h>

// Each helper below connects one signal shape and increments connected, which the check after the
// connections compares with the declared signals. name is captured as a pointer to a string
// literal, which lives for the whole program.
NoticeLog::NoticeLog() {
    const Notices* n = &Notices::get();
    int connected = 0;
    const auto plain = [&](void (Notices::*signal)(), const char* name) {
        connect(n, signal, this, [this, name] { lines.emplace_back(name); });
        ++connected;
    };
    const auto onOff = [&](void (Notices::*signal)(bool), const char* name) {
        connect(n, signal, this,
                [this, name](bool on) { lines.push_back(std::string(name) + (on ? " on" : " off")); });
        ++connected;
    };
    const auto number = [&](void (Notices::*signal)(int), const char* name) {
        connect(n, signal, this, [this, name](int value) {
            lines.push_back(std::string(name) + ' ' + std::to_string(value));
        });
        ++connected;
    };
    plain(&Notices::statusChanged, "statusChanged");
    plain(&Notices::serialPortOpened, "serialPortOpened");
    plain(&Notices::instrumentTakenOver, "instrumentTakenOver");
    plain(&Notices::bootLoaderTakenOver, "bootLoaderTakenOver");
    plain(&Notices::instrumentLost, "instrumentLost");
    plain(&Notices::upgradeStatusCleared, "upgradeStatusCleared");
    plain(&Notices::upgradeFileCleared, "upgradeFileCleared");
    number(&Notices::autoConnectPaused, "autoConnectPaused");
    onOff(&Notices::bluetoothPolling, "bluetoothPolling");
    onOff(&Notices::receptionRunning, "receptionRunning");
    plain(&Notices::fileListCleared, "fileListCleared");
    plain(&Notices::thresholdsChanged, "thresholdsChanged");
    plain(&Notices::transferDone, "transferDone");
    // Only the name goes into the log. The text is kept apart and overwritten on each emission, so
    // only the last one survives.
    connect(n, &Notices::printedTextReceived, this, [this](const QString& text) {
        lines.emplace_back("printedTextReceived");
        printedText = text;
    });
    // Signals connected by hand must bump the counter too, or the check below fails.
    ++connected;
    number(&Notices::upgradeProgress, "upgradeProgress");
    connect(n, &Notices::upgradeStatusShown, this,
            [this](const QString& text) { lines.push_back("upgradeStatusShown " + text.toStdString()); });
    ++connected;
    onOff(&Notices::autoConnectHeld, "autoConnectHeld");
    plain(&Notices::upgradeFinished, "upgradeFinished");
    plain(&Notices::longDownloadStarted, "longDownloadStarted");
    plain(&Notices::languageChanged, "languageChanged");
    plain(&Notices::reportGridsCleared, "reportGridsCleared");
    plain(&Notices::reportLoaded, "reportLoaded");
    plain(&Notices::cellHistoryAsked, "cellHistoryAsked");
    plain(&Notices::reportSelectionChanged, "reportSelectionChanged");
    // For example, kind 2 and index 5 log "reportObjectPicked 2 5".
    connect(n, &Notices::reportObjectPicked, this, [this](int kind, int index) {
        lines.push_back("reportObjectPicked " + std::to_string(kind) + ' ' + std::to_string(index));
    });
    ++connected;
    plain(&Notices::reportPageSetupChanged, "reportPageSetupChanged");
    // The arguments are logged in page, kind, index order, each after a space.
    const auto objectNotice = [&](void (Notices::*signal)(int, int, int), const char* name) {
        connect(n, signal, this, [this, name](int page, int kind, int index) {
            lines.push_back(std::string(name) + ' ' + std::to_string(page) + ' ' + std::to_string(kind) +
                            ' ' + std::to_string(index));
        });
        ++connected;
    };
    objectNotice(&Notices::reportObjectChanged, "reportObjectChanged");
    objectNotice(&Notices::reportObjectTextChanged, "reportObjectTextChanged");
    objectNotice(&Notices::reportObjectLoaded, "reportObjectLoaded");
    plain(&Notices::reportPageFormatChanged, "reportPageFormatChanged");
    plain(&Notices::reportMarginsChanged, "reportMarginsChanged");
    const auto twoFlags = [&](void (Notices::*signal)(bool, bool), const char* name) {
        connect(n, signal, this, [this, name](bool a, bool b) {
            // Each flag brings its own leading space, so (true, false) logs "reportFromDataAsked
            // on off".
            lines.push_back(std::string(name) + (a ? " on" : " off") + (b ? " on" : " off"));
        });
        ++connected;
    };
    twoFlags(&Notices::reportFromDataAsked, "reportFromDataAsked");
    plain(&Notices::fileAnalysesStale, "fileAnalysesStale");
    twoFlags(&Notices::fileAnalysesAsked, "fileAnalysesAsked");
    connect(n, &Notices::selectionFiguresReady, this, [this](int slot, bool values, bool zones) {
        // For example, slot 1 with both flags set logs "selectionFiguresReady 1 on on".
        lines.push_back("selectionFiguresReady " + std::to_string(slot) + (values ? " on" : " off") +
                        (zones ? " on" : " off"));
    });
    ++connected;

    // A notice added to the object and not here would pass unseen.
    const QMetaObject& meta = Notices::staticMetaObject;
    int signalCount = 0;
    // Starting at methodOffset skips the methods inherited from base classes, so only the signals
    // Notices itself declares are counted.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        if (meta.method(i).methodType() == QMetaMethod::Signal) ++signalCount;
    // EXPECT rather than ASSERT: the mismatch is recorded against the current test, and the log
    // keeps working.
    EXPECT_EQ(connected, signalCount) << "NoticeLog does not record every notice";

    // The workspace's notices about its slots, in the same log.
    const Workspace* ws = &Workspace::get();
    // These connections are not added to connected. The workspace is checked against a literal
    // count instead.
    const auto slotNotice = [&](void (Workspace::*signal)(int), const char* name) {
        connect(ws, signal, this, [this, name](int value) {
            lines.push_back(std::string(name) + ' ' + std::to_string(value));
        });
    };
    slotNotice(&Workspace::fileSlotFilled, "fileSlotFilled");
    slotNotice(&Workspace::graphRecoloured, "graphRecoloured");
    slotNotice(&Workspace::graphDrawn, "graphDrawn");
    slotNotice(&Workspace::diffReferenceChanged, "diffReferenceChanged");
    slotNotice(&Workspace::openFileChosen, "openFileChosen");
    slotNotice(&Workspace::fileAskedAbout, "fileAskedAbout");
    connect(ws, &Workspace::shownCellsChanged, this, [this] { lines.emplace_back("shownCellsChanged"); });
    connect(ws, &Workspace::cellPictureChanged, this, [this] { lines.emplace_back("cellPictureChanged"); });
    connect(ws, &Workspace::typedTextDue, this, [this] { lines.emplace_back("typedTextDue"); });
    const QMetaObject& wsMeta = Workspace::staticMetaObject;
    int wsSignals = 0;
    for (int i = wsMeta.methodOffset(); i < wsMeta.methodCount(); ++i)
        if (wsMeta.method(i).methodType() == QMetaMethod::Signal) ++wsSignals;
    // Nine is the six slot notices plus the three plain ones above. A new workspace signal needs
    // both a connection here and a larger number.
    EXPECT_EQ(wsSignals, 9) << "NoticeLog does not record every notice of the workspace";
}

// Only whole lines match, so "autoConnectPaused" does not count "autoConnectPaused 3000". An empty
// log gives 0.
int NoticeLog::count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}
