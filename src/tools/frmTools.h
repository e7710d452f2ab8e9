#pragma once
// The tools panel: a narrow child window with five tool groups (instrument, reports, alarms and
// filters, data analysis, plug-ins), each with up to three tabs whose pages hold the tools.
//
// The frame (title, tool bar of group icons, roll-up and close icons, tab strip) and its navigation
// live in frmTools.cpp, the pages and their controls in frmTools_pages.cpp, the start-up in
// frmTools_startup.cpp, the instrument's pages (file list, configuration view and clock) in
// frmTools_instrument.cpp, the upgrade page's buttons in frmTools_upgrade.cpp; the report group's
// object page and page set-up are panels of src/reports the panel hosts (frmTools_reportpanels.cpp).
#include "data/GridSelect.h"
#include "platform/ChildWindow.h"
#include "tools/ToolsLimits.h"

#include <array>
#include <cstdint>
#include <functional>

struct FileSlot;
class Report;
class Workspace;

class Line;
class PageSetupPanel;
class PictureBox;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class ReportObjectPanel;
class QSpinBox;
class QTabBar;
class QTableWidget;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;
class Shape;
class StatChart;
class UpDown;

class frmTools : public ChildWindow {
    Q_OBJECT
public:
    frmTools(Workspace& ws, Report& report);
    // The open files this window shows and works on.
    Workspace& ws_;
    // The report whose page set-up and objects the report group's panels show and edit.
    Report& report_;
    ~frmTools() override;

    void Load() override;
    void Unload() override;

    // Icons, title and tab strip of the group in ToolGroup.
    void LoadTabs();
    // The title and the tab captions of the group shown, in the language of the moment.
    void ShowGroupTexts();
    // Sets up group `group`, brings its page `tab` to the front, then shows ToolGroupTab(ToolGroup)
    // on the tab strip.
    void LoadTabContainer(uint8_t group, int16_t tab);
    // Takes the linked instrument into the panel; UndoFusion clears it again.
    void DoFusion();
    void UndoFusion();
    // The link to the instrument is lost: the panel shows no instrument, and its file list says so
    // rather than that the instrument holds no file.
    void InstrumentLost();
    // Recolours the panel from the configured colours.
    void Repaint();
    // Alarm-zone distribution and statistics of the whole current file (nothing while the data window
    // holds no file).
    void ErrApplied_All();
    void StatApplied_All();
    // Both analysis pages again, each over what it is set to: the whole current file, or the data
    // window's selection (a page on the selection never shows another block's figures).
    void ShowAnalyses();
    // The instrument's file list from the logger directory (disabled, with its one no-files item,
    // while the logger holds no file).
    void LoadFileList();
    // An instrument in its boot loader: the upgrade section with its identity, on the upgrade tab
    // (ToolGroup and ToolGroupTab set by the caller).
    void ShowBootLoader();
    // What a Bluetooth transfer brought: the configuration captions and the file list; the upgrade
    // section back to its advice.
    void ShowTransfer();
    // The alarm and reference boxes from the configured thresholds.
    void ShowThresholds();
    // After a change of the limits or their enables: every file's grid and graph are redone when next
    // shown, the current ones at once.
    static void ZoneRefresh(Workspace& ws);
    // The upgrade status and verdict of an earlier connection, emptied.
    void ClearUpgradeStatus();
    // Downloads directory entry `entry` into a free slot and shows it in the data window. Gives the
    // slot, or 255 when nothing was opened: no file listed, no link (but for a Bluetooth transfer's
    // files), the link busy, a download running, the entry invalid or open already, no free slot, or
    // a download that stored nothing.
    uint8_t OpenListedFile(int entry);

    // The file list: an item highlighted (by a click or the arrow keys) is remembered by its
    // position; a double click, Enter and the open button download the remembered item's entry.
    void lstFiles_ItemClick(QTreeWidgetItem* item);
    void lstFiles_DblClick();
    void xcmdOpen_Click();
    // Sets the instrument's clock to the computer's time.
    void xcmdSetClock_Click();

    // The upgrade page's buttons: choose and check a firmware file, write it into the instrument,
    // open the maker's web page.
    void xcmdUpgLocal_Click();
    void xcmdBeginUpg_Click();
    void xcmdUpgNet_Click();

    // Frame events.
    void imgTools_Click(int index);
    void imgResize_Click();
    void imgClose_Click();
    void atabTools_Click();
    // The hidden test buttons: the connect dialog with the Bluetooth progress, the debug console.
    void Command1_Click();
    void Command2_Click();
    // What the panel asks of the main window: the Bluetooth progress advanced while the connect
    // dialog shows it. The main window gives it when it is made; without it nothing advances.
    static void SetBluetoothProgress(std::function<void()> start);

    // The report object page (a panel of src/reports) shows the object the editor picked, and comes
    // to the front unless the statistics are in front.
    void LoadRptTool(int16_t SelObject, int16_t SelIndex);
    // The upgrade and alarm-zone tables' columns widened to their texts (after a language change).
    void FitTableColumns();
    // The report panels' texts in the current language; after the panel's own, the object page names
    // its object again, with the lists and captions of its kind.
    void ApplyReportPanelTexts();
    void RetextReportObject();

    // The page in front (0..10 as ToolsShared::PageFor numbers them), -1 before any.
    int currentPage() const { return frontPage_; }
    // The group whose title and tabs the panel shows.
    uint8_t shownGroup() const { return shownGroup_; }
    // The date window of the filter, as the filter tab's pickers set it.
    const GridShared::FilterWindow& filterWindow() const { return filterWindow_; }

    // Frame.
    PictureBox* picMyToolbar = nullptr;
    std::array<QLabel*, 5> imgTools{};
    QTabBar* atabTools = nullptr;
    // The pages: picTab0(0..2), picTab1(0..2), picTab2(0..2), picTab3(0..1).
    std::array<QWidget*, 3> picTab0{};
    std::array<QWidget*, 3> picTab1{};
    std::array<QWidget*, 3> picTab2{};
    std::array<QWidget*, 2> picTab3{};
    // The page of a page number (as ToolsShared::PageFor gives it).
    QWidget* page(int number) const;

    // Alarm limits (picTab0(0)): low alarm, high alarm, low warning, high warning; box 4, the
    // differential reference, is on the reference page.
    std::array<QLineEdit*, 5> txtAlarm{};
    std::array<QCheckBox*, 4> achkAlarm{};
    std::array<QLabel*, 5> lblColorMark{};
    std::array<QPushButton*, 5> xcmdAlarmDn{};
    std::array<QPushButton*, 5> xcmdAlarmUp{};
    std::array<QLabel*, 5> lblAlarms{};
    std::array<QLabel*, 2> lblAlarmFrame{};
    std::array<Shape*, 5> shpFrameAlarm{};
    QLabel* lblNormal = nullptr;
    QPushButton* xcmdGetDevAlarms = nullptr;
    QPushButton* xcmdSendDevAlarms = nullptr;

    // Filters (picTab1(0)).
    QLabel* lblDelCell = nullptr;
    QLabel* lblTimeFilter = nullptr;
    QLabel* lblApplyFilter = nullptr;
    QLabel* lblFrom = nullptr;
    QLabel* lblTo = nullptr;
    std::array<QCheckBox*, 5> achkDelCell{};
    std::array<QCheckBox*, 3> achkDelDate{};
    QDateEdit* DTPickDateFrom = nullptr;
    QDateEdit* DTPickDateTo = nullptr;
    QTimeEdit* DTPickTimeFrom = nullptr;
    QTimeEdit* DTPickTimeTo = nullptr;
    std::array<QRadioButton*, 2> aoptFilterApplied{};
    QPushButton* xcmdDoFilter = nullptr;
    QPushButton* xcmdUndoFilter = nullptr;
    std::array<Line*, 14> lneFilterSep{};

    // Differential reference and measuring mode (picTab2(0)).
    std::array<QLabel*, 2> lblMiscFrame{};
    std::array<QRadioButton*, 2> aoptMeasMode{};
    QPushButton* xcmdGetDevDiff = nullptr;
    QPushButton* xcmdSendDevDiff = nullptr;
    QPushButton* xcmdGetDevMeasMode = nullptr;
    QPushButton* xcmdDiffApplied = nullptr;

    // Statistics (picTab0(1)): minimum, maximum, mean, range, standard deviation, count; the
    // histogram (12 rows: column 1 the counts, column 2 the normal curve), the curve's mean and
    // sigma in bins with their spin buttons (twice the value), and where the statistics apply.
    QLabel* lblGeneralStats = nullptr;
    QLabel* lblNormDistrib = nullptr;
    std::array<QLabel*, 6> lblStatTitle{};
    std::array<QLabel*, 6> lblStatData{};
    StatChart* MSChartDistrib = nullptr;
    QLabel* lblMu = nullptr;
    QLineEdit* txtMu = nullptr;
    QSpinBox* UpDnMu = nullptr;
    QLabel* lblSigma = nullptr;
    QLineEdit* txtSigma = nullptr;
    QSpinBox* UpDnSigma = nullptr;
    std::array<QRadioButton*, 2> aoptStatApplied{};

    // Alarm zones (picTab1(1)): the zone table and chart (one row, series 1..6 the zones).
    QLabel* lblValueDistrib = nullptr;
    QLabel* lblGraphView = nullptr;
    QTableWidget* MSHGridErrors = nullptr;
    StatChart* MSChartErrors = nullptr;
    std::array<QRadioButton*, 2> aoptErrApplied{};

    // Instrument file list (picTab0(2)).
    QLabel* lblFiles = nullptr;
    std::array<QLabel*, 2> lblFileLstHead{};
    QTreeWidget* lstFiles = nullptr;
    QPushButton* xcmdOpen = nullptr;
    // Rename and Delete, like the configuration's Restore, Edit and Save and the reference's Send,
    // are commands the program does not carry out: always unavailable, their tips saying why.
    QPushButton* xcmdRename = nullptr;
    QPushButton* xcmdDelete = nullptr;

    // Instrument configuration and clock (picTab1(2)).
    std::array<QLabel*, 2> lblConfig{};
    std::array<QLabel*, 14> lblDevConfigTag{};
    std::array<QLabel*, 14> lblDevConfig{};
    std::array<Line*, 12> LneDevConfig{};
    QPushButton* xcmdSetClock = nullptr;
    QPushButton* xcmdRestoreConfig = nullptr;
    QPushButton* xcmdEditConfig = nullptr;
    QPushButton* xcmdSaveConfig = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    // Firmware upgrade (picTab2(2)).
    std::array<QLabel*, 2> lblUpgrade{};
    Shape* shpFrameUpgrade = nullptr;
    QProgressBar* apbarUpg = nullptr;
    QLineEdit* txtUpgFile = nullptr;
    QLabel* lblUpgStatus = nullptr;
    QLabel* lblUpgHelp = nullptr;
    QPushButton* xcmdUpgLocal = nullptr;
    QPushButton* xcmdUpgNet = nullptr;
    QPushButton* xcmdBeginUpg = nullptr;
    QTableWidget* MSHGridUpg = nullptr;

    // The report object's properties (picTab3(0)), a panel of src/reports the tools panel hosts.
    ReportObjectPanel* reportObject = nullptr;
    // The report's page set-up (picTab3(1)), a panel of src/reports the tools panel hosts.
    PageSetupPanel* pageSetup = nullptr;

    // ---- Alarm limits, differential reference, filter and data analysis (frmTools_alarms.cpp,
    // frmTools_filter.cpp, frmTools_analysis.cpp) ----
    // Limits k = 0..3 (box 4, the reference, takes the typed and stepped values only).
    void achkAlarm_Click(int k);
    void lblColorMark_Click(int k);
    void lblNormal_Click();
    void txtAlarm_LostFocus(int k);
    void xcmdAlarmUp_Click(int k);
    void xcmdAlarmDn_Click(int k);
    // Read the instrument's low and high alarm; send them to it. Nothing without a link or while it
    // is busy; a failed exchange tells the user and changes no limit.
    void xcmdGetDevAlarms_Click();
    void xcmdSendDevAlarms_Click();
    // The reference page.
    void xcmdDiffApplied_Click();
    void xcmdGetDevDiff_Click();
    void xcmdGetDevMeasMode_Click();
    // The filter page.
    void achkDelCell_Click(int i);
    void achkDelDate_Click(int i);
    void aoptFilterApplied_Click(int i);
    void DTPickDateFrom_Change();
    void DTPickDateTo_Change();
    void DTPickTimeFrom_Change();
    void DTPickTimeTo_Change();
    void xcmdDoFilter_Click();
    void xcmdUndoFilter_Click();
    // The analysis pages.
    void StatDraw_NormalDistrib();
    void aoptStatApplied_Click(int i);
    void aoptErrApplied_Click(int i);
    void UpDnMu_Change();
    void UpDnSigma_Change();
    // A press on the zone table's cell (row, col) with `button` (1 left).
    void MSHGridErrors_MouseDown(int button, int row, int col);
    // The last results of a slot on the statistics page (labels, histogram, curve) and on the zone page.
    void ShowStatistics(FileSlot& fs);
    void ShowZones(FileSlot& fs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildFrame();
    void buildPages();
    // Each page in the panel's room under the tab strip (it scrolls what the room does not hold).
    void placePages();
    void buildAlarmPage(QWidget* page);
    void buildFilterPage(QWidget* page);
    void buildReferencePage(QWidget* page);
    void buildStatisticsPage(QWidget* page);
    void buildZonesPage(QWidget* page);
    void buildFileListPage(QWidget* page);
    void buildConfigPage(QWidget* page);
    void buildUpgradePage(QWidget* page);
    // Start-up steps that set the controls of the tool groups.
    void startTables();
    void startGroupControls();
    // The report's panels the tools panel hosts (frmTools_reportpanels.cpp): built on their page,
    // the object page brought to the front when it asks, their start state, the page unit's choice
    // hidden at the start.
    void buildObjectPage(QWidget* page);
    void buildPageSetup(QWidget* page);
    void bringObjectPageForward();
    void startReportControls();
    void HidePageUnitChoice();

    void showUpgradeAdvice(int text, int32_t color, bool startEnabled, const QString& detail = QString());
    // The advice in its colour (BGR), with a line of detail below it; black, which the dark page
    // would swallow, is drawn in the page's own text colour.
    void showAdvice(int text, int32_t color, const QString& detail = QString());
    // The file list holds a single line of text, across both its columns, instead of files.
    void showFileListLine(int text);
    // The name column wider than designed for a longer name, as far as the dates leave room; the
    // column heads follow.
    void fitFileColumns();
    // The upgrade page for the linked instrument: its identity and the file buttons when it can take
    // new firmware, dashes and the refusal otherwise.
    void showUpgradeSection(bool capable);
    // The clock button: enabled when the instrument keeps a clock; over Bluetooth its tip tells why
    // the clock cannot be set.
    void showClockButton(bool enabled);
    // The firmware file button's tip: none while it can be used; unavailable, why: Bluetooth only
    // listens, no instrument is linked, or the linked one takes no new firmware.
    void tellWhyNoFirmwareChoice();
    void setFrontPage(int number);
    // Moves the window by the pointer's offset from the grab point, while only the left button is
    // held and the window is not maximised.
    void dragTo(const QPointF& at, Qt::MouseButtons buttons);

    // Wiring of the limit, filter and analysis controls (after the pages are built).
    void wireLimitTools();
    void wireFilterTools();
    void wireAnalysisTools();
    // Stores an edit of limit k unless it is refused (told, and the box shows the limit again); a
    // stored limit 0..3 redoes the zones.
    void storeLimit(int k, const ToolsLimits::LimitEdit& edit);
    // The ticks and boxes of the limits' enables.
    void showEnables();
    // Histogram axis and curve of the current slot; with counts, the histogram's bars too.
    void drawDistribution(bool counts);
    // The figures (what: GridShared::StatValues, StatZones) of the data window's selection in the
    // current file, as its selection handler works them out; nothing while it shows no file.
    void selectionApplied(uint8_t what);

    uint8_t shownGroup_ = 0;
    GridShared::FilterWindow filterWindow_;
    int frontPage_ = -1;
    // The grab point of a drag (in the pressed control's coordinates) and whether the title holds it.
    QPointF grab_;
    bool dragging_ = false;
    // A download from the file list is running (window events are handled meanwhile).
    bool downloading_ = false;
    // The file list says the files of the instrument being linked are on their way.
    bool filesAwaited_ = false;
};
