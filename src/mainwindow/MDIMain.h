#pragma once
// The program's main window: menus, the tool strip with the tool-bar icons, the unit selector and
// the four alarm boxes, the child-window area and the status bar. Its Load is the program's
// start-up and its QueryUnload the shut-down.
#include "mainwindow/MainStartup.h"
#include "platform/MdiFrame.h"
#include "platform/PlainLook.h"

#include <QPixmap>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class Line;
class PictureBox;
class Shape;
namespace ToolsShared {
enum ToolGroupId : uint8_t;
}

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

    // Frames of the alarm boxes in their colour.
    void Repaint();
    // Rewrites the link, instrument and Bluetooth panels.
    void UpdateStatusBar();
    // Refills the unit selector from the instrument's units and selects the instrument's unit.
    void DoFusion();

    // Menu commands.
    void mnuFileDataOpen_Click();
    // The data-file command behind the service openDataFile: open a data file into a free slot.
    void OpenDataFile();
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

    // Tool strip.
    PictureBox* picMyMenu;
    std::array<QLabel*, 7> imgMainTools{};
    std::array<QPixmap, 9> imLstIcons; // pictures 1..8 (0 unused)
    QLabel* lblUnit;
    PlainLook::BoxedList* scmbUnit;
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

    // Places the alarm boxes for their captions' widths (after the texts change too).
    void layoutAlarmBoxes();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Ends every question of the message window as its close button; none is asked after it.
    void EndQuestions();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolStrip();
    void buildStatusBar();
    void paintToolStrip();
    void paintStatusBar();
    // Places the status panels and their separators for the texts they show.
    void layoutStatusBar();
    void connectCommands();
    void openToolsGroup(ToolsShared::ToolGroupId group);
    void notice(const QString& title, int text);
    void pauseAutoConnect(int32_t ms);

    // The answers to the modules' notices (MDIMain_notices.cpp), for this window and for the
    // windows a notice opens.
    void connectNotices();
    void takeOverInstrument();
    void takeOverBootLoader();
    void showReception(bool running);
    void showThresholds();
    void takeTransfer();
    void newReportFromData(bool graph, bool cells);
    // The alarm boxes follow the limits model (MDIMain_units.cpp).
    void connectLimits();

    Services services_;
    bool started_ = false; // start-up has finished
    // The start-up's port question waits: the link it settles is not there yet, so a click of the
    // connect icon meanwhile is held, and carried out on the link the answer leaves.
    bool portQuestion_ = false;
    bool connectHeld_ = false;
    QTimer* autoConnectResume_ = nullptr;
};
