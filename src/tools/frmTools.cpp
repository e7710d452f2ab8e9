// The tools panel's frame: title, tool bar of group icons, roll-up and close icons, tab strip and the
// pages behind it; switching groups and tabs, moving, rolling up and closing, and the configured
// colours.
#include "tools/frmTools.h"

#include "core/ConfigManager.h"
#include "core/ImageLists.h"
#include "core/Instrument.h"
#include "core/LanguageManager.h"
#include "core/Notices.h"
#include "core/SavedRects.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/VisualEffects.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "data/ShownStatistics.h"
#include "data/Workspace.h"
#include "instrument/frmDebug.h"
#include "link/DualComm.h"
#include "link/frmConnect.h"
#include "platform/Colors.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"
#include "platform/Platform.h"
#include "platform/StatChart.h"
#include "platform/Twips.h"
#include "tools/ToolsEvents.h"
#include "tools/ToolsShared.h"
#include "tools/ToolsTexts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace {
constexpr double PanelWidth = 4000;
constexpr double OpenHeight = 9255;
constexpr double RolledHeight = 1650;
// The least height of the open panel: its frame down to its pages, a few rows of the page in front
// (which scrolls the rest) and the foot. Where the main window's area is shorter than the panel, the
// panel takes the area's height and its pages scroll, the tabs staying in sight.
constexpr double LeastOpenHeight = 1570 + 1500 + 185;
constexpr int RectElement = CfgR::ToolsLeft; // and the three after it

// Pictures of the frame icons (imLstControls).
enum FramePicture {
    Close = 1,
    RollUp = 2,
    Unroll = 3,
    ClosePressed = 4,
    UnrollPressed = 5,
    RollUpPressed = 6
};

// The zone rows 1..6 of the alarm-zone table and the series 1..6 of its chart: normal, warning,
// normal and warning, high alarm, low alarm, high and low alarm.
constexpr int ZoneColor[6] = {15, 16, 17, 1, 0, 18};

QPixmap framePicture(int n) {
    return ImageLists::ToolsFrameImage(n);
}

void setTextColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

void setBackColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
} // namespace

frmTools::frmTools(Workspace& ws, Report& report) : ws_(ws), report_(report) {
    buildFrame();
    buildPages();
    placeTwips(this, 0, 0, PanelWidth, OpenHeight);
    setContentSizeTwips(PanelWidth, LeastOpenHeight);
    setMaximumWidth(Twips::toPx(PanelWidth));
}

frmTools::~frmTools() {
    // The controls' event handlers go first: a box that loses its focus while the window is taken
    // down must not reach a half-destroyed panel.
    qDeleteAll(findChildren<ControlEvent*>());
    SavedRects::Forget(RectElement);
}

void frmTools::buildFrame() {
    setBackColor(this, Qt::black);
    lblFormTitle = new QLabel(this);
    lblFormTitle->setTextFormat(Qt::PlainText);
    QFont title(QStringLiteral("Verdana"));
    title.setPointSizeF(8.25);
    title.setBold(true);
    lblFormTitle->setFont(title);
    setTextColor(lblFormTitle, Colors::FromBgr(0x89C6FD));
    placeTwips(lblFormTitle, 120, 45, 2895, 255);
    lblFormTitle->installEventFilter(this);

    imgClose = new QLabel(this);
    imgResize = new QLabel(this);
    for (QLabel* icon : {imgClose, imgResize}) {
        icon->setFrameShape(QFrame::Box);
        icon->setAlignment(Qt::AlignCenter);
        icon->installEventFilter(this);
    }
    placeTwips(imgClose, PanelWidth - 375 - 120, 30, 375, 270);
    placeTwips(imgResize, PanelWidth - 375 - 120 - 375 - 20, 30, 375, 270);
    imgClose->setPixmap(framePicture(Close));
    imgResize->setPixmap(framePicture(RollUp));

    picMyToolbar = new PictureBox(this);
    placeTwips(picMyToolbar, 0, 330, 4100, 855);
    picMyToolbar->setMouseTracking(true);
    picMyToolbar->installEventFilter(this);
    connect(picMyToolbar, &PictureBox::resized, this, [this] {
        VisualEffects::DrawGradient(
            picMyToolbar->surface(), static_cast<int32_t>(Twips::fromPx(picMyToolbar->width())),
            static_cast<int32_t>(Twips::fromPx(picMyToolbar->height())), 0x635B49, 0x000000, 1);
        picMyToolbar->update();
    });
    for (int k = 0; k < 5; ++k) {
        imgTools[k] = new QLabel(picMyToolbar);
        imgTools[k]->setAlignment(Qt::AlignCenter);
        placeTwips(imgTools[k], 180 + 720 * k, 60, 680, 680);
        imgTools[k]->installEventFilter(this);
    }

    // The strip reaches down the whole window; the pages lie over its lower part.
    atabTools = new QTabBar(this);
    atabTools->setExpanding(false);
    atabTools->setDrawBase(false);
    // Every tab stays in view: long captions are shortened rather than scrolled away.
    atabTools->setUsesScrollButtons(false);
    atabTools->setElideMode(Qt::ElideRight);
    for (int k = 0; k < 3; ++k) atabTools->addTab(QString());
    placeTwips(atabTools, 0, 1180, PanelWidth - 120, OpenHeight);
    atabTools->installEventFilter(this);
    // Only a click of the user switches the tab: the panel sets the strip's tab with the signal held.
    connect(atabTools, &QTabBar::currentChanged, this, [this] { atabTools_Click(); });
    // A long download sends the panel behind the other windows while the wait notice shows.
    const Notices* notices = &ws_.notices();
    connect(notices, &Notices::longDownloadStarted, this, [this] { outer()->lower(); });
    connect(notices, &Notices::languageChanged, this, [this] {
        if (isLoaded()) ToolsTexts::ApplyToolsTexts(*this);
    });
    // The data window tells an open panel what to show again.
    connect(notices, &Notices::fileAnalysesStale, this, &frmTools::ShowAnalyses);
    // A connection that ends without an instrument leaves no files on their way.
    connect(notices, &Notices::statusChanged, this, [this] {
        if (filesAwaited_ && !DualComm::Get().Connecting && !ws_.instrument().state.Connected)
            showFileListLine(Txt::NoInstrumentConnected);
    });
    connect(notices, &Notices::selectionFiguresReady, this, [this](int slot, bool values, bool zones) {
        if (values) ShowStatistics(ws_.slot(slot));
        if (zones) ShowZones(ws_.slot(slot));
    });
}

QWidget* frmTools::page(int number) const {
    if (number < 0 || number >= ToolsShared::PageCount) return nullptr;
    if (number < 3) return picTab0[static_cast<size_t>(number)];
    if (number < 6) return picTab1[static_cast<size_t>(number - 3)];
    if (number < 9) return picTab2[static_cast<size_t>(number - 6)];
    return picTab3[static_cast<size_t>(number - 9)];
}

void frmTools::setFrontPage(int number) {
    QWidget* front = page(number);
    if (!front) return;
    // Only the page in front is shown: the others would otherwise take the focus and clicks.
    for (int k = 0; k < ToolsShared::PageCount; ++k)
        if (QWidget* p = page(k)) p->setVisible(p == front);
    front->raise();
    frontPage_ = number;
}

void frmTools::Unload() {
    ToolsWinState() = WinState::NotLoaded;
    SavedRects::Forget(RectElement);
}

void frmTools::LoadTabs() {
    const uint8_t group = ToolsShared::ToolGroup();
    if (group > 4) return;
    for (int k = 0; k < 5; ++k) {
        const int picture = (k == group ? 7 : 2) + k;
        imgTools[k]->setPixmap(
            ImageLists::Overlay(ImageLists::ToolsGroupImage(1), ImageLists::ToolsGroupImage(picture))
                .scaled(imgTools[k]->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    shownGroup_ = group;
    const int count = ToolsShared::TabCount(group);
    if (count > 0) {
        const QSignalBlocker quiet(atabTools);
        while (atabTools->count() > count) atabTools->removeTab(atabTools->count() - 1);
        while (atabTools->count() < count) atabTools->addTab(QString());
    }
    ShowGroupTexts();
    if (group == 3) ShowAnalyses();
}

void frmTools::ShowGroupTexts() {
    const uint8_t group = shownGroup_;
    if (group > 4) return;
    lblFormTitle->setText(LanguageManager::LangText()[ToolsShared::GroupTitleText(group)]);
    const int count = std::min(static_cast<int>(ToolsShared::TabCount(group)), atabTools->count());
    for (int tab = 0; tab < count; ++tab)
        atabTools->setTabText(tab, LanguageManager::LangText()[ToolsShared::TabCaptionText(group, tab)]);
}

void frmTools::LoadTabContainer(uint8_t group, int16_t tab) {
    LoadTabs();
    if (const auto number = ToolsShared::PageFor(group, tab)) setFrontPage(*number);
    const int16_t active = ToolsShared::ToolGroupTab()[std::min<uint8_t>(ToolsShared::ToolGroup(), 8)];
    if (active >= 0 && active < atabTools->count() && active != atabTools->currentIndex()) {
        const QSignalBlocker quiet(atabTools);
        atabTools->setCurrentIndex(active);
    }
    ws_.statistics().setZonesWanted(ToolsShared::ToolGroup() == ToolsShared::GroupAnalysis &&
                                    active == ToolsShared::TabZones);
}

void frmTools::atabTools_Click() {
    const uint8_t group = std::min<uint8_t>(ToolsShared::ToolGroup(), 8);
    ToolsShared::ToolGroupTab()[group] = static_cast<int16_t>(atabTools->currentIndex());
    LoadTabContainer(ToolsShared::ToolGroup(), ToolsShared::ToolGroupTab()[group]);
}

void frmTools::imgTools_Click(int index) {
    if (index < 0 || index > ToolsShared::GroupPlugIns) return;
    ToolsShared::ToolGroup() = static_cast<ToolsShared::ToolGroupId>(index);
    LoadTabContainer(ToolsShared::ToolGroup(), ToolsShared::ToolGroupTab()[ToolsShared::ToolGroup()]);
}

void frmTools::imgResize_Click() {
    if (ToolsWinState() == WinState::Open) {
        imgResize->setPixmap(framePicture(Unroll));
        const QRectF r = rectTwips();
        setContentSizeTwips(PanelWidth, RolledHeight);
        setRectTwips(QRectF(r.left(), r.top(), PanelWidth, RolledHeight));
        ToolsWinState() = WinState::RolledUp;
    } else if (ToolsWinState() == WinState::RolledUp) {
        imgResize->setPixmap(framePicture(RollUp));
        // An unrolled panel always comes back at the top left of the main window's area.
        setContentSizeTwips(PanelWidth, LeastOpenHeight);
        setRectTwips(QRectF(0, 0, PanelWidth, OpenHeight));
        ToolsWinState() = WinState::Open;
    }
}

void frmTools::imgClose_Click() {
    if (DeferWhileWaiting(this, [this] { imgClose_Click(); })) return;
    ToolsWinState() = WinState::NotLoaded;
    atabTools->hide();
    unload();
}

namespace {
std::function<void()>& bluetoothProgress() {
    static std::function<void()> start;
    return start;
}
} // namespace

void frmTools::SetBluetoothProgress(std::function<void()> start) {
    bluetoothProgress() = std::move(start);
}

void frmTools::Command1_Click() {
    if (bluetoothProgress()) bluetoothProgress()();
    if (frmConnect* dialog = frmConnect::Open(ws_)) dialog->update();
}

void frmTools::Command2_Click() {
    Forms::get<frmDebug>();
}

void frmTools::Repaint() {
    using ConfigManager::CfgColor;
    for (int k = 0; k < 4; ++k) setTextColor(lblColorMark[k], Colors::FromBgr(CfgColor()[k]));
    setTextColor(lblColorMark[4], Qt::black);
    setBackColor(lblNormal, Colors::FromBgr(CfgColor()[CfgC::Normal]));
    for (QLabel* box : lblStatData) setBackColor(box, Colors::FromBgr(CfgColor()[CfgC::StatisticsBoxes]));
    // The zone table cell by cell, column 1 then column 2; the total row keeps its colour.
    for (int col = 1; col <= 2; ++col)
        for (int row = 1; row <= 6; ++row) {
            QTableWidgetItem* item = MSHGridErrors->item(row, col);
            if (!item) {
                item = new QTableWidgetItem;
                MSHGridErrors->setItem(row, col, item);
            }
            item->setBackground(Colors::FromBgr(CfgColor()[ZoneColor[row - 1]]));
        }
    for (int series = 1; series <= 6; ++series)
        MSChartErrors->setColumnColor(series, Colors::FromBgr(CfgColor()[ZoneColor[series - 1]]));
}

void frmTools::dragTo(const QPointF& at, Qt::MouseButtons buttons) {
    if (outer()->isMaximized() || buttons != Qt::LeftButton) return;
    const QRectF r = rectTwips();
    moveTwips(r.left() + Twips::fromPx(at.x() - grab_.x()), r.top() + Twips::fromPx(at.y() - grab_.y()));
}

void frmTools::mousePressEvent(QMouseEvent* event) {
    // The background is a handle too, without the title's dragging flag.
    grab_ = event->position();
}

void frmTools::mouseMoveEvent(QMouseEvent* event) {
    dragTo(event->position(), event->buttons());
}

void frmTools::resizeEvent(QResizeEvent* event) {
    ChildWindow::resizeEvent(event);
    // The panel is always 4000 twips wide, whatever width anybody sets.
    const int width = Twips::toPx(PanelWidth);
    if (this->width() != width) outer()->resize(outer()->width() - this->width() + width, outer()->height());
    atabTools->resize(atabTools->width(), height());
    placePages();
}

bool frmTools::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress;
    const bool release = type == QEvent::MouseButtonRelease;
    const bool move = type == QEvent::MouseMove;
    auto* mouse = (press || release || move) ? static_cast<QMouseEvent*>(event) : nullptr;
    const auto clicked = [&](QWidget* w) {
        return release && mouse->button() == Qt::LeftButton &&
               w->rect().contains(mouse->position().toPoint());
    };

    if (watched == lstFiles && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lstFiles_DblClick();
            return true;
        }
    }
    if (watched == lblFormTitle && mouse) {
        if (press) {
            grab_ = mouse->position();
            dragging_ = true;
        } else if (move) {
            if (dragging_) dragTo(mouse->position(), mouse->buttons());
        } else {
            dragging_ = false;
        }
        return true;
    }
    for (int k = 0; k < 5; ++k) {
        if (watched != imgTools[k] || !mouse) continue;
        if (press) imgTools[k]->setFrameShape(QFrame::Box);
        if (release) {
            imgTools[k]->setFrameShape(QFrame::NoFrame);
            if (clicked(imgTools[k])) imgTools_Click(k);
        }
        return true;
    }
    if (watched == picMyToolbar && mouse) {
        if (move)
            for (QLabel* icon : imgTools) icon->setFrameShape(QFrame::NoFrame);
        // The bar is no handle of the window.
        return true;
    }
    if (watched == atabTools && press && atabTools->tabAt(mouse->position().toPoint()) < 0) return true;
    if (watched == imgResize && mouse) {
        if (press)
            imgResize->setPixmap(
                framePicture(ToolsWinState() == WinState::RolledUp ? UnrollPressed : RollUpPressed));
        if (clicked(imgResize)) imgResize_Click();
        return true;
    }
    if (watched == imgClose && mouse) {
        if (press) imgClose->setPixmap(framePicture(ClosePressed));
        if (release) {
            imgClose->setPixmap(framePicture(Close));
            if (clicked(imgClose)) imgClose_Click();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
