#pragma once
// The one way the modules tell the windows that something changed. Each notice is a signal of the
// one Notices object; the windows connect to it in their constructors, with direct connections,
// so the windows hear the notices in the order the modules give them. What a window does with a
// notice (which window opens, which tab comes to the front) is decided on the window side.
#include <QObject>
#include <QString>
#include <cstdint>

class Notices : public QObject {
    Q_OBJECT
public:
    // The program's notices object.
    static Notices& get();

signals:
    // The link, the instrument or the Bluetooth state changed: the status bar is rewritten.
    void statusChanged();
    // The link's RS-232 port was (re)opened, or an opening of it failed: the text receiver shows
    // the port it receives on as it is now.
    void serialPortOpened();
    // A good instrument was linked: its description, units and logger directory are read.
    void instrumentTakenOver();
    // An instrument in its boot loader was linked: only its identity is known; it waits for a
    // firmware upgrade.
    void bootLoaderTakenOver();
    // The link to the instrument dropped by itself (it did not answer in time, its USB device failed,
    // or the device of its serial port vanished): the status bar and the file list show no instrument.
    void instrumentLost();
    // A connection begins: an earlier upgrade status and verdict no longer apply.
    void upgradeStatusCleared();
    // The connect dialog opened on a cable link: the firmware file chosen before no longer applies.
    void upgradeFileCleared();
    // The USB device was closed: it is not looked for again for ms milliseconds while it settles.
    void autoConnectPaused(int ms);

    // The Bluetooth port listens for a first byte (on), or a reception holds it (off).
    void bluetoothPolling(bool on);
    // A Bluetooth burst is received and handled (on), or it is over (off).
    void receptionRunning(bool on);
    // The instrument's file list is gone: a Bluetooth transfer that replaces it begins, or a
    // connection failed or was refused.
    void fileListCleared();
    // A transfer set the alarm and reference thresholds.
    void thresholdsChanged();
    // A transfer with files was read: the instrument's description, configuration captions and
    // file list are new.
    void transferDone();
    // The instrument printed text over Bluetooth.
    void printedTextReceived(const QString& text);

    // The firmware upgrade's block write advanced (0..100).
    void upgradeProgress(int level);
    // The firmware upgrade's status text (empty when the upgrade ended).
    void upgradeStatusShown(const QString& text);
    // The USB auto-connect is held off while a firmware upgrade writes or a Bluetooth transfer's file
    // is taken (on), and runs again (off).
    void autoConnectHeld(bool held);
    // The new firmware is in and the instrument restarts: the link is about to be given up; the
    // panels keep the instrument's last values.
    void upgradeFinished();

    // A long logger file begins to download: the tools panel steps behind the other windows while
    // the wait notice shows.
    void longDownloadStarted();

    // The language texts were read anew: every open window writes its texts again.
    void languageChanged();

    // The report's grids are to be emptied (contents and layout); the records stay.
    void reportGridsCleared();
    // A report was read into the tables: the editor shows its first page.
    void reportLoaded();
    // The report asks the data window for the settings history of its current cell
    // (the workspace's HistoryPairs); nothing changes while no data window shows a file.
    void cellHistoryAsked();

    // The report editor shows another page, lost its selected object or was closed: an open tools
    // panel shows the selection anew on its report page (none once the editor is closed).
    void reportSelectionChanged();
    // An object of the report was made or picked for editing: the tools panel shows its properties
    // (the main window opens a closed panel for them).
    void reportObjectPicked(int kind, int index);
    // The report's page set-up (format, margins, grid) was set anew: an open tools panel shows it.
    void reportPageSetupChanged();
    // The tools panel's report pages changed an object's record on a page: the editor, while it
    // shows that page, draws the object again (reportObjectChanged) or writes its text again
    // (reportObjectTextChanged, a text or an information block); the panel shows an object's
    // properties: the editor's object menu shows its keep mark (reportObjectLoaded).
    void reportObjectChanged(int page, int kind, int index);
    void reportObjectTextChanged(int page, int kind, int index);
    void reportObjectLoaded(int page, int kind, int index);
    // The page format was chosen: the editor draws its page and margins again, the page set-up its
    // small page. The margins were set: the editor draws its margin frame again.
    void reportPageFormatChanged();
    void reportMarginsChanged();
    // The data window's report button: a new report is made from what was just copied, the graph
    // (graph) or the selected cells (cells); with neither the new report stays empty.
    void reportFromDataAsked(bool graph, bool cells);

    // Another file of the data window came to the front: an open tools panel works its whole-file
    // analyses again.
    void fileAnalysesStale();
    // The units of the data window's cells were converted: the tools panel works its whole-file
    // analyses again, the errors (errors) and the statistics (statistics); the main window opens a
    // closed panel for them.
    void fileAnalysesAsked(bool errors, bool statistics);
    // The statistics of the data window's selection in slot were worked out: the open tools panel
    // shows the figures (values) and the zones (zones).
    void selectionFiguresReady(int slot, bool values, bool zones);
};
