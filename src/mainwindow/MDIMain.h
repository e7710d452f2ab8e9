#pragma once
// The program's main window: menus, the tool strip with the tool-bar icons, the unit selector and
// the four alarm boxes, the child-window area and the status bar. Its Load is the program's
// start-up and its QueryUnload the shut-down.
#include "mainwindow/MainStartup.h"
#include "platform/MdiFrame.h"

#include <QPixmap>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class Line;
class PictureBox;
class Shape;

class MDIMain : public MdiFrame {
    Q_OBJECT
public:
    // The program's edges that start-up, shut-down, the commands and the timers reach: the language
    // and units files, the ports, the USB device, the connect sequence with its dialog and the data
    // files; replaceable for tests. The windows themselves hear the modules through the notices.
    struct Services {
        std::function<void()> loadLanguage;
        std::function<void()> loadUnits;
        MainStartup::PortOpener openSerialPort;
        std::function<bool(const QString& settings)> openBluePort;
        std::function<void(int16_t value)> endSession;
        std::function<void()> closeUsbDevice;
        // Whether the instrument is on the USB (and opened).
        std::function<bool()> findDevice;
        // The connect dialog: open it (modeless) and let it paint; run the connection sequence.
        std::function<void()> openConnectDialog;
        std::function<void()> doConnect;
        // One poll of the Bluetooth reception.
        std::function<void()> pollBluetooth;
        // The data-file commands: open a data file, save the current file.
        std::function<void()> openDataFile;
        std::function<void()> saveDataFile;
        // Shows a pop-up menu at the pointer and returns when it is closed.
        std::function<void(QMenu* menu)> popupMenu;
    };
    static Services DefaultServices();
    // The edges this window was made with; the settings dialog opens the ports through them.
    const Services& services() const { return services_; }

    explicit MDIMain(QWidget* parent = nullptr);
    explicit MDIMain(Services services, QWidget* parent = nullptr);
    ~MDIMain() override;

    // The main window of the running program (null before it exists).
    static MDIMain* instance();

    // Start-up: shared state, configuration, texts, look, link; shows the window maximised.
    void Load();
    // Shut-down: true when the close is refused and the program goes on.
    bool QueryUnload();

    // Before open files are dropped (MDIMain_unsaved.cpp): each file among `files` (their slots) that changed
    // since it was read or saved is brought to the front and the user is asked to save it, discard
    // its changes or cancel; Save runs the save command on it. True when the files may go: each one
    // unchanged, saved as a data file or discarded. Cancel, or a save that did not write the data
    // file (cancelled, failed, or a CSV export), gives false and every file stays as it was.
    bool ConfirmCloseFiles(const std::vector<uint8_t>& files);
    // The slots of the open files, in the order of their tabs.
    static std::vector<uint8_t> OpenFileSlots();

    // Shows one of the hidden pop-up menus at the mouse pointer; returns after the user chose an
    // entry or dismissed it.
    void PopupMenu(QMenu* menu);

    // Frames of the alarm boxes in their colour.
    void Repaint();
    // Rewrites the link, instrument and Bluetooth panels.
    void UpdateStatusBar();
    // Refills the unit selector from the instrument's units and selects the instrument's unit.
    void DoFusion();

    // Menu commands.
    void mnuFileDataOpen_Click();
    void mnuGridFilePopUpSave_Click();
    void mnuGridFilePopUpSaveOrg_Click();
    void mnuGridFilePopUpOpenOrg_Click();
    void mnuGridFilePopUpClose_Click();
    // The data-file commands behind the services openDataFile and saveDataFile (MDIMain_datafile.cpp):
    // open a data file into a free slot, save the current slot as a data file or CSV.
    void OpenDataFile();
    void SaveDataFile();
    // The grid-cell pop-up's graph entries: a new graph of the current scan cell or of the grid
    // selection, and the selection added to the current range graph as further traces. Opening the
    // pop-up leaves the second one disabled.
    void mnuGridCellPopUpGraph_Click();
    void mnuGridCellPopUpGraphCont_Click();
    // The grid-cell pop-up (MDIMain_gridcell.cpp): its opening, and the commands on the current cell
    // (strike out or restore, cell history, comment, picture) and on the selection (change of unit,
    // copy for the clipboard and the report editor).
    void mnuGridCellPopUp_Click();
    void mnuGridCellPopUpUnit_Click();
    void mnuGridCellPopUpDel_Click();
    void mnuGridCellPopUpHistory_Click();
    void mnuGridCellPopUpAddText_Click();
    void mnuGridCellPopUpAddImage_Click();
    void mnuGridCellPopUpCopy_Click();
    // The graph pop-up's and the side table's commands on the current slot's graph
    // (MDIMain_graphs.cpp): zoom, the look toggles (their direction from their check marks), the
    // exclusive types, the instrument's look, use as default, close; the graph copy and the side-table
    // copy into the report copy buffer (a scan's rows also on the clipboard).
    void mnuGraphPopUpZoomIn_Click();
    void mnuGraphPopUpZoomOut_Click();
    void mnuGraphPopUpZoom100_Click();
    void mnuGraphPopUpColorAlarm_Click();
    void mnuGraphPopUpDivisionVer_Click();
    void mnuGraphPopUpDivisionHor_Click();
    void mnuGraphPopUpMean_Click();
    void mnuGraphPopUpAlarms_Click();
    void mnuGraphPopUp3D_Click();
    void mnuGraphPopUpNoSplit_Click();
    void mnuGraphPopUpFlipX_Click();
    void mnuGraphPopUpFlipY_Click();
    void mnuGraphPopUpTypeBars_Click();
    void mnuGraphPopUpTypeLine_Click();
    void mnuGraphPopUpTypeArea_Click();
    void mnuGraphPopUpTypeStairArea_Click();
    void mnuGraphPopUpByDev_Click();
    void mnuGraphPopUpSetDefault_Click();
    void mnuGraphPopUpClose_Click();
    void mnuGraphPopUpCopy_Click();
    void mnuGraphGridPopUpCopy_Click();
    // The report editor's object and page menus (MDIMain_report.cpp), acting on the selected object
    // of the current page; paste data is also the data window's report button's paste.
    void mnuReportPopUpDel_Click();
    void mnuReportPopUpDup_Click();
    void mnuReportPopUpCopy_Click();
    void mnuReportPopUpPaste_Click();
    void mnuReportPopUpPasteData_Click();
    void mnuReportPopUpFront_Click();
    void mnuReportPopUpBack_Click();
    void mnuReportPopUpInNext_Click();
    void mnuReportPopUpOnPagePaste_Click();
    void mnuToolsFilter_Click();
    void mnuToolsDataAnalisis_Click();
    void mnuToolsDev_Click();
    void mnuToolsReport_Click();
    void mnuToolsPlugIn_Click();
    void mnuWinLab_Click();
    void mnuWinReport_Click();
    void mnuWinTerminal_Click();
    void mnuConfigSoft_Click();
    void mnuConfigDev_Click();
    void mnuConfigLab_Click();
    void mnuHelpAboutSoft_Click();
    void mnuHelpDevInfo_Click();
    void mnuHelpOpenManual_Click();
    // Tool-bar icon `index` (0..6) clicked.
    void imgMainTools_Click(int index);

    // Timer bodies.
    void trmAutoConnectUSB_Timer();
    void tmrBlue_Timer();
    void tmrBlueMsg_Timer();

    // Alarm box k left: stores the typed threshold.
    void txtAlarm_LostFocus(int k);
    // The user chose entry `entry` (1-based) of the unit selector.
    void scmbUnit_Click(int entry);

    // Menus.
    QMenu* mnuFile;
    QAction *mnuFileDataOpen, *mnuFileDataSave, *mnuFileDataSaveAs, *mnuSep0, *mnuFileExit;
    QMenu* mnuTools;
    QAction *mnuToolsFilter, *mnuToolsDataAnalisis, *mnuToolsDev, *mnuToolsReport, *mnuToolsPlugIn;
    QMenu* mnuWin;
    QAction *mnuWinLab, *mnuWinReport, *mnuWinTerminal;
    QMenu* mnuConfig;
    QAction *mnuConfigSoft, *mnuConfigDev, *mnuConfigLab;
    QMenu* mnuHelp;
    QAction *mnuHelpAboutSoft, *mnuHelpDevInfo, *mnuHelpOpenManual;

    // Hidden pop-up menus: the file tab, the grid cell, the graph pane and the graph's side table.
    QMenu* mnuGridFilePopUp;
    QAction *mnuGridFilePopUpSave, *mnuGridFilePopUpSaveOrg, *mnuGridFilePopUpOpenOrg, *mnuGridFilePopUpClose,
        *mnuGridFilePopUpReport;
    QMenu* mnuGridCellPopUp;
    QAction *mnuGridCellPopUpGraph, *mnuGridCellPopUpGraphCont, *mnuGridCellPopUpUnit, *mnuGridCellPopUpDel,
        *mnuGridCellPopUpHistory, *mnuGridCellPopUpAddText, *mnuGridCellPopUpAddImage, *mnuGridCellPopUpCopy;
    QMenu* mnuGraphPopUp;
    QAction *mnuGraphPopUpZoomIn, *mnuGraphPopUpZoomOut, *mnuGraphPopUpZoom100, *mnuGraphPopUpColorAlarm,
        *mnuGraphPopUpDivisionVer, *mnuGraphPopUpDivisionHor, *mnuGraphPopUpMean, *mnuGraphPopUpAlarms,
        *mnuGraphPopUp3D, *mnuGraphPopUpNoSplit, *mnuGraphPopUpFlipX, *mnuGraphPopUpFlipY,
        *mnuGraphPopUpOpenType, *mnuGraphPopUpByDev, *mnuGraphPopUpSetDefault, *mnuGraphPopUpCopy,
        *mnuGraphPopUpClose;
    QMenu* mnuGraphPopUpType;
    QAction *mnuGraphPopUpTypeBars, *mnuGraphPopUpTypeLine, *mnuGraphPopUpTypeArea,
        *mnuGraphPopUpTypeStairArea;
    QMenu* mnuGraphGridPopUp;
    QAction* mnuGraphGridPopUpCopy;
    // The report editor's object and page pop-up menus.
    QMenu* mnuReportPopUp;
    QAction *mnuReportPopUpDel, *mnuReportPopUpDup, *mnuReportPopUpCopy, *mnuReportPopUpPaste,
        *mnuReportPopUpPasteData, *mnuReportPopUpSep1, *mnuReportPopUpFront, *mnuReportPopUpBack,
        *mnuReportPopUpSep2, *mnuReportPopUpInNext;
    QMenu* mnuReportPopUpOnPage;
    QAction* mnuReportPopUpOnPagePaste;

    // Tool strip.
    PictureBox* picMyMenu;
    std::array<QLabel*, 7> imgMainTools{};
    std::array<QPixmap, 9> imLstIcons; // pictures 1..8 (0 unused)
    QLabel* lblUnit;
    QComboBox* scmbUnit;
    std::array<QLineEdit*, 4> txtAlarm{};
    std::array<QLabel*, 4> lblAlarm{};
    std::array<Shape*, 4> shpAlarm{};
    std::array<Shape*, 4> lblColorAlarm{};

    // Status bar.
    PictureBox* picMySbar;
    std::array<QLabel*, 5> lblPanel{};
    std::array<Line*, 5> lnePanel{};

    QTimer* trmAutoConnectUSB;
    QTimer* tmrBlue;
    QTimer* tmrBlueMsg;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Ends every question of the message window as its close button; none is asked after it.
    void EndQuestions();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildPopupMenus();
    void connectReportCommands();
    void connectGridCellCommands();
    void buildToolStrip();
    void buildStatusBar();
    void paintToolStrip();
    void paintStatusBar();
    // Places the status panels and their separators for the texts they show.
    void layoutStatusBar();
    void connectCommands();
    void openToolsGroup(uint8_t group);
    void notice(const QString& title, int text);
    void pauseAutoConnect(int32_t ms);

    // The answers to the modules' notices (MDIMain_notices.cpp), for this window and for the
    // windows a notice opens.
    void connectNotices();
    void takeOverInstrument();
    void takeOverBootLoader();
    void showReception(bool running);
    // The graph pop-up menu's type and flip check marks as the graphs last set them.
    void showGraphChecks();
    // The graph pop-up's and the side table's entries to their commands (MDIMain_graphs.cpp).
    void connectGraphCommands();
    // A look toggle of the graph pop-up (a GraphShared::LookOption) on the current slot's graph.
    void graphLookCommand(int option);
    void showThresholds();
    void takeTransfer();
    // The alarm boxes follow the limits model (MDIMain_units.cpp).
    void connectLimits();

    Services services_;
    bool started_ = false; // start-up has finished
    QTimer* autoConnectResume_ = nullptr;
    bool askingFiles_ = false; // ConfirmCloseFiles waits for the user
};
