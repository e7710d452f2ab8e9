// The tools panel's pages and their controls, each at its place (twips inside its page). What the
// controls do comes with their tools; here they are built and wired to the handlers that exist.
#include "core/Notices.h"
#include "core/UnitManager.h"
#include "platform/Colors.h"
#include "platform/PanelWheel.h"
#include "platform/Shape.h"
#include "platform/StatChart.h"
#include "platform/Twips.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <algorithm>

namespace {
constexpr double PageLeft = 60;
constexpr double PageTop = 1570;
constexpr double PageWidth = 3735;
constexpr double PageHeight = 7500;
constexpr double Row = 315;    // height of a box, a check box or an option
constexpr double Button = 375; // height of a button

// Below each page the panel's foot.
constexpr double PageFoot = 185;
// A row of a page's controls with the gap to the next.
constexpr double ControlRow = 360;

// A page's sheet: a picture box without border, of the page's designed size, that holds the page's
// controls at their places and keeps the clicks on it (they do not drag the window).
class PageSheet : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
};

// A page: the panel's room under the tab strip, which scrolls its sheet where the room is smaller
// than the sheet (a short main window, a large desktop font), under scroll bars of its own, so the
// frame with its tabs stays in sight and every control of the page can be reached.
class ScrollingPage : public QScrollArea {
public:
    explicit ScrollingPage(QWidget* panel) : QScrollArea(panel) {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        auto* sheet = new PageSheet;
        sheet->setMinimumSize(Twips::toPx(PageWidth), Twips::toPx(PageHeight));
        setWidget(sheet);
        // An arrow of the scroll bar moves the sheet by a row of its controls (a notch of the wheel
        // by as many rows as the desktop sets).
        verticalScrollBar()->setSingleStep(Twips::toPx(ControlRow));
        PanelWheel::Scrolls(this);
    }
};

QWidget* sheetOf(QWidget* page) {
    return static_cast<QScrollArea*>(page)->widget();
}

void place(QWidget* control, double left, double top, double width, double height) {
    ChildWindow::placeTwips(control, left, top, width, height);
}

QLabel* label(QWidget* page, double left, double top, double width, double height = 255) {
    auto* l = new QLabel(page);
    l->setTextFormat(Qt::PlainText);
    place(l, left, top, width, height);
    return l;
}

// A section title across the page.
QLabel* title(QWidget* page, double top) {
    QLabel* l = label(page, 120, top, 3495);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

QPushButton* button(QWidget* page, double left, double top, double width, bool styled = true) {
    auto* b = new QPushButton(page);
    if (styled)
        // A disabled button shows its text greyed, as the platform's buttons do.
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; }"
                                        "QPushButton:disabled { color: #7a7a7a; }")
                             .arg(Colors::FromBgr(0xB3BFC6).name()));
    place(b, left, top, width, Button);
    return b;
}

Shape* frame(QWidget* page, double left, double top, double width, double height) {
    auto* s = new Shape(page);
    s->setBorderColor(Colors::FromBgr(0xD3CFC1));
    place(s, left, top, width, height);
    s->lower();
    return s;
}

Line* hline(QWidget* page, double top, const QColor& color) {
    auto* l = new Line(page);
    l->setColor(color);
    place(l, 120, top, 3495, 15);
    return l;
}

// The fixed cells (row 0 and column 0) of one of the panel's tables.
void fixedCells(QTableWidget* table) {
    const QColor fixed = Colors::FromBgr(0xD1DBE0);
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c) {
            if (r != 0 && c != 0) continue;
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(fixed);
            item->setFlags(Qt::ItemIsEnabled);
            table->setItem(r, c, item);
        }
}

QTableWidget* table(QWidget* page, int rows, int columns) {
    auto* t = new QTableWidget(rows, columns, page);
    t->verticalHeader()->hide();
    t->horizontalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedCells(t);
    return t;
}
} // namespace

void frmTools::buildPages() {
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::black);
    look.setColor(QPalette::WindowText, QColor(0xE3, 0xF5, 0xFF));
    std::array<QWidget*, ToolsShared::PageCount> made{};
    for (int k = 0; k < ToolsShared::PageCount; ++k) {
        QWidget* p = new ScrollingPage(this);
        sheetOf(p)->setPalette(look);
        sheetOf(p)->setAutoFillBackground(true);
        place(p, PageLeft, PageTop, PageWidth, PageHeight);
        p->hide();
        made[static_cast<size_t>(k)] = p;
    }
    for (int k = 0; k < 3; ++k) {
        picTab0[k] = made[static_cast<size_t>(k)];
        picTab1[k] = made[static_cast<size_t>(3 + k)];
        picTab2[k] = made[static_cast<size_t>(6 + k)];
    }
    picTab3 = {made[9], made[10]};
    const auto sheet = [this](uint8_t group, int16_t tab) {
        return sheetOf(page(*ToolsShared::PageFor(group, tab)));
    };
    buildAlarmPage(sheet(2, 0));
    buildFilterPage(sheet(2, 1));
    buildReferencePage(sheet(2, 2));
    buildStatisticsPage(sheet(3, 0));
    buildZonesPage(sheet(3, 1));
    buildFileListPage(sheet(0, 0));
    buildConfigPage(sheet(0, 1));
    buildUpgradePage(sheet(0, 2));
    buildObjectPage(sheet(1, 0));
    buildPageSetup(sheet(1, 1));
    wireLimitTools();
    wireFilterTools();
    wireAnalysisTools();
}

void frmTools::placePages() {
    // Every page from under the tab strip down to the panel's foot; a page that scrolls its sheet
    // up and down takes its scroll bar beside the sheet, where the panel has room for it.
    const int left = Twips::toPx(PageLeft);
    const int top = Twips::toPx(PageTop);
    const int room = std::max(0, height() - top - Twips::toPx(PageFoot));
    for (int k = 0; k < ToolsShared::PageCount; ++k) {
        auto* p = static_cast<QScrollArea*>(page(k));
        const QSize sheet = p->widget()->minimumSize();
        const int bar = sheet.height() > room ? p->verticalScrollBar()->sizeHint().width() : 0;
        p->setGeometry(left, top, std::max(0, std::min(sheet.width() + bar, width() - left)), room);
    }
}

namespace {
// One limit: its title, the colour mark, the step buttons round the box; the check box before it
// (the reference has none).
struct LimitRow {
    QLabel*& title;
    QLabel*& mark;
    QPushButton*& down;
    QLineEdit*& box;
    QPushButton*& up;
};

void buildLimit(QWidget* page, const LimitRow& row, double top) {
    row.title = label(page, 480, top + 30, 1650);
    row.mark = label(page, 2160, top, 255, Row);
    row.mark->setText(QStringLiteral("\u25A0"));
    row.mark->setAlignment(Qt::AlignCenter);
    row.down = button(page, 2415, top - 30, 255);
    row.down->setText(QStringLiteral("-"));
    row.box = new QLineEdit(page);
    row.box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(row.box, 2670, top, 720, Row);
    row.up = button(page, 3390, top - 30, 255);
    row.up->setText(QStringLiteral("+"));
}
} // namespace

void frmTools::buildAlarmPage(QWidget* p) {
    shpFrameAlarm[0] = frame(p, 60, 60, 3615, 1560);
    lblAlarmFrame[0] = title(p, 120);
    shpFrameAlarm[1] = frame(p, 60, 1740, 3615, 1620);
    lblAlarmFrame[1] = title(p, 1800);
    // High limits above low ones, the normal zone's bar between the two alarms.
    static constexpr int order[4] = {1, 0, 3, 2};
    static constexpr double top[4] = {480, 1080, 2160, 2760};
    for (int i = 0; i < 4; ++i) {
        const int k = order[i];
        achkAlarm[k] = new QCheckBox(p);
        place(achkAlarm[k], 180, top[i], 255, Row);
        buildLimit(p, {lblAlarms[k], lblColorMark[k], xcmdAlarmDn[k], txtAlarm[k], xcmdAlarmUp[k]}, top[i]);
    }
    lblNormal = label(p, 2160, 870, 1485, 90);
    shpFrameAlarm[2] = frame(p, 60, 3480, 3615, 1020);
    xcmdGetDevAlarms = button(p, 180, 3570, 3375);
    xcmdSendDevAlarms = button(p, 180, 4020, 3375);
}

void frmTools::buildReferencePage(QWidget* p) {
    shpFrameAlarm[3] = frame(p, 60, 60, 3615, 2220);
    lblMiscFrame[0] = title(p, 120);
    buildLimit(p, {lblAlarms[4], lblColorMark[4], xcmdAlarmDn[4], txtAlarm[4], xcmdAlarmUp[4]}, 480);
    xcmdGetDevDiff = button(p, 180, 960, 3375);
    xcmdSendDevDiff = button(p, 180, 1380, 3375);
    // The apply button keeps its own look.
    xcmdDiffApplied = button(p, 180, 1800, 3375, false);
    shpFrameAlarm[4] = frame(p, 60, 2400, 3615, 1740);
    lblMiscFrame[1] = title(p, 2460);
    for (int k = 0; k < 2; ++k) {
        aoptMeasMode[k] = new QRadioButton(p);
        place(aoptMeasMode[k], 240, 2820 + 360 * k, 3300, Row);
    }
    // Normal (absolute) mode until the user chooses.
    aoptMeasMode[0]->setChecked(true);
    xcmdGetDevMeasMode = button(p, 180, 3600, 3375);
}

void frmTools::buildFilterPage(QWidget* p) {
    lblDelCell = title(p, 120);
    for (int k = 0; k < 5; ++k) {
        achkDelCell[k] = new QCheckBox(p);
        place(achkDelCell[k], 240, 450 + 330 * k, 3375, Row);
    }
    lblTimeFilter = title(p, 2280);
    for (int k = 0; k < 3; ++k) {
        achkDelDate[k] = new QCheckBox(p);
        place(achkDelDate[k], 240, 2610 + 330 * k, 3375, Row);
    }
    lblFrom = label(p, 240, 3720, 600);
    lblTo = label(p, 240, 4110, 600);
    DTPickDateFrom = new QDateEdit(p);
    DTPickDateTo = new QDateEdit(p);
    DTPickTimeFrom = new QTimeEdit(p);
    DTPickTimeTo = new QTimeEdit(p);
    place(DTPickDateFrom, 840, 3690, 1500, Row);
    place(DTPickTimeFrom, 2400, 3690, 1215, Row);
    place(DTPickDateTo, 840, 4080, 1500, Row);
    place(DTPickTimeTo, 2400, 4080, 1215, Row);
    for (QTimeEdit* t : {DTPickTimeFrom, DTPickTimeTo}) t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    lblApplyFilter = title(p, 4560);
    for (int k = 0; k < 2; ++k) {
        aoptFilterApplied[k] = new QRadioButton(p);
        place(aoptFilterApplied[k], 240, 4890 + 330 * k, 3375, Row);
    }
    xcmdDoFilter = button(p, 180, 5700, 1620);
    xcmdUndoFilter = button(p, 1935, 5700, 1620);
    // A line under each check box and between the sections.
    static constexpr double lines[14] = {765,  1095, 1425, 1755, 2085, 2190, 2925,
                                         3255, 3585, 4035, 4425, 4500, 5565, 6195};
    for (int k = 0; k < 14; ++k) lneFilterSep[k] = hline(p, lines[k], Colors::FromBgr(0xD3CFC1));
}

void frmTools::buildStatisticsPage(QWidget* p) {
    lblGeneralStats = title(p, 120);
    for (int k = 0; k < 6; ++k) {
        lblStatTitle[k] = label(p, 120, 450 + 330 * k, 1935, 285);
        lblStatData[k] = label(p, 2100, 450 + 330 * k, 1515, 285);
        lblStatData[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette dark = lblStatData[k]->palette();
        dark.setColor(QPalette::WindowText, Qt::black);
        lblStatData[k]->setPalette(dark);
    }
    lblNormDistrib = title(p, 2520);
    MSChartDistrib = new StatChart(p);
    MSChartDistrib->setRowCount(12);
    MSChartDistrib->setColumnCount(2);
    place(MSChartDistrib, 60, 2820, 3615, 2700);
    txtMu = new QLineEdit(p);
    txtSigma = new QLineEdit(p);
    UpDnMu = new QSpinBox(p);
    UpDnSigma = new QSpinBox(p);
    // The curve's symbols left of their boxes.
    lblMu = label(p, 120, 5640, 300, Row);
    lblSigma = label(p, 1980, 5640, 300, Row);
    place(txtMu, 420, 5640, 780, Row);
    place(UpDnMu, 1200, 5640, 495, Row);
    place(txtSigma, 2280, 5640, 780, Row);
    place(UpDnSigma, 3060, 5640, 495, Row);
    for (QLineEdit* box : {txtMu, txtSigma}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (QSpinBox* spin : {UpDnMu, UpDnSigma}) {
        spin->setRange(-1000, 1000);
        spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }
    for (int k = 0; k < 2; ++k) {
        aoptStatApplied[k] = new QRadioButton(p);
        place(aoptStatApplied[k], 240, 6120 + 330 * k, 3375, Row);
    }
}

void frmTools::buildZonesPage(QWidget* p) {
    lblValueDistrib = title(p, 120);
    MSHGridErrors = table(p, 8, 3);
    place(MSHGridErrors, 60, 420, 3615, 2395);
    lblGraphView = title(p, 2940);
    MSChartErrors = new StatChart(p);
    MSChartErrors->setRowCount(1);
    MSChartErrors->setColumnCount(6);
    place(MSChartErrors, 60, 3240, 3615, 2700);
    for (int k = 0; k < 2; ++k) {
        aoptErrApplied[k] = new QRadioButton(p);
        place(aoptErrApplied[k], 240, 6060 + 330 * k, 3375, Row);
    }
}

void frmTools::buildFileListPage(QWidget* p) {
    lblFiles = title(p, 120);
    for (int k = 0; k < 2; ++k) {
        lblFileLstHead[k] = label(p, k == 0 ? 60 : 1395, 420, k == 0 ? 1335 : 2175);
        lblFileLstHead[k]->setAutoFillBackground(true);
        QPalette head = lblFileLstHead[k]->palette();
        head.setColor(QPalette::Window, Colors::FromBgr(0xD1DBE0));
        head.setColor(QPalette::WindowText, Qt::black);
        lblFileLstHead[k]->setPalette(head);
        lblFileLstHead[k]->setAlignment(Qt::AlignCenter);
    }
    lstFiles = new QTreeWidget(p);
    lstFiles->setColumnCount(2);
    lstFiles->setHeaderHidden(true);
    lstFiles->setRootIsDecorated(false);
    place(lstFiles, 60, 675, 3510, 5400);
    connect(lstFiles, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lstFiles_ItemClick(item); });
    // The highlighted item is the one Open and Enter act on, whether a click or the arrow keys
    // highlighted it.
    connect(lstFiles, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { lstFiles_ItemClick(item); });
    connect(lstFiles, &QTreeWidget::itemDoubleClicked, this, [this] { lstFiles_DblClick(); });
    lstFiles->installEventFilter(this);
    xcmdOpen = button(p, 60, 6240, 1140);
    xcmdRename = button(p, 1245, 6240, 1140);
    xcmdDelete = button(p, 2430, 6240, 1140);
    connect(xcmdOpen, &QPushButton::clicked, this, &frmTools::xcmdOpen_Click);
}

void frmTools::buildConfigPage(QWidget* p) {
    lblConfig[0] = title(p, 120);
    lblConfig[1] = title(p, 2880);
    // Rows 0..6 the instrument's settings, rows 7..13 its own values, a line between two rows.
    int line = 0;
    for (int k = 0; k < 14; ++k) {
        const double top = k < 7 ? 420 + 345 * k : 3210 + 345 * (k - 7);
        lblDevConfigTag[k] = label(p, 120, top, 1845);
        lblDevConfig[k] = label(p, 1980, top, 1635);
        if (k != 6 && k != 13)
            LneDevConfig[static_cast<size_t>(line++)] = hline(p, top + 315, Colors::FromBgr(0xCBEEFA));
    }
    xcmdSetClock = button(p, 60, 5700, 3615);
    xcmdRestoreConfig = button(p, 60, 6120, 3615);
    xcmdEditConfig = button(p, 60, 6540, 3615);
    xcmdSaveConfig = button(p, 60, 6960, 3615);
    connect(xcmdSetClock, &QPushButton::clicked, this, &frmTools::xcmdSetClock_Click);
    // Two test buttons, never shown.
    Command1 = new QPushButton(QStringLiteral("Command1"), p);
    Command2 = new QPushButton(QStringLiteral("Command2"), p);
    place(Command1, 60, 6960, 1785, Button);
    place(Command2, 1890, 6960, 1785, Button);
    for (QPushButton* b : {Command1, Command2}) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    connect(Command1, &QPushButton::clicked, this, &frmTools::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmTools::Command2_Click);
}

void frmTools::buildUpgradePage(QWidget* p) {
    shpFrameUpgrade = frame(p, 60, 60, 3615, 1740);
    lblUpgrade[0] = title(p, 120);
    txtUpgFile = new QLineEdit(p);
    txtUpgFile->setReadOnly(true);
    place(txtUpgFile, 180, 450, 3375, Row);
    xcmdUpgLocal = button(p, 180, 870, 3375);
    xcmdUpgNet = button(p, 180, 1290, 3375);
    MSHGridUpg = table(p, 5, 3);
    place(MSHGridUpg, 60, 1920, 3615, 1794);
    lblUpgHelp = label(p, 120, 3840, 3495, 1050);
    lblUpgHelp->setWordWrap(true);
    lblUpgHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    xcmdBeginUpg = button(p, 180, 4980, 3375);
    lblUpgrade[1] = title(p, 5520);
    apbarUpg = new QProgressBar(p);
    apbarUpg->setRange(0, 100);
    apbarUpg->setValue(0);
    place(apbarUpg, 180, 5820, 3375, 255);
    lblUpgStatus = label(p, 120, 6180, 3495);
    connect(xcmdUpgLocal, &QPushButton::clicked, this, &frmTools::xcmdUpgLocal_Click);
    connect(xcmdBeginUpg, &QPushButton::clicked, this, &frmTools::xcmdBeginUpg_Click);
    connect(xcmdUpgNet, &QPushButton::clicked, this, &frmTools::xcmdUpgNet_Click);
    const Notices* notices = &ws_.notices();
    connect(notices, &Notices::upgradeProgress, apbarUpg, &QProgressBar::setValue);
    connect(notices, &Notices::upgradeStatusShown, lblUpgStatus, &QLabel::setText);
    connect(notices, &Notices::upgradeFinished, this, &frmTools::DoFusion);
}
