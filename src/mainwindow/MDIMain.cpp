#include "mainwindow/MDIMain.h"

#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "core/VisualEffects.h"
#include "core/WindowStates.h"
#include "core/frmError.h"
#include "data/GridShared.h"
#include "datawindow/frmGrid.h"
#include "instrument/SettingsDialog.h"
#include "instrument/frmTextTerminal.h"
#include "link/Bluetooth.h"
#include "link/DevCommands.h"
#include "link/DualComm.h"
#include "link/MainStatus.h"
#include "link/MyUSB_Lib.h"
#include "link/frmConnect.h"
#include "mainwindow/MainTexts.h"
#include "mainwindow/ResetAll.h"
#include "mainwindow/frmConfigSoft.h"
#include "platform/Basic.h"
#include "platform/Colors.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"
#include "platform/PlainLook.h"
#include "platform/Platform.h"
#include "platform/PopupMenu.h"
#include "platform/QuitSignals.h"
#include "platform/Shape.h"
#include "platform/Twips.h"
#include "reports/Report.h"
#include "reports/frmReport.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr int ToolStripHeight = 920;
// The unit selector's left edge as drawn, just after the tool icons at the usual font.
constexpr int UnitLeft = 7200;
// The tool icons as drawn (pixels), the gap between them and their top (twips); on a main window too
// narrow for the strip they grow smaller down to SmallestIcon (half their drawn width) before the
// boxes wrap under them.
constexpr int IconWidth = 64, IconHeight = 56, IconGap = 4, SmallestIcon = 32;
constexpr int IconTop = 32;
constexpr int StatusBarHeight = 285;
constexpr int32_t LightFrame = 0xE3F5FF;
const QString PortSettings = QStringLiteral("38400,n,8,1");

QPointer<MDIMain>& current() {
    static QPointer<MDIMain> window;
    return window;
}

void place(QWidget* control, const QRect& twips) {
    ChildWindow::placeTwips(control, twips.x(), twips.y(), twips.width(), twips.height());
}

} // namespace

MDIMain::Services MDIMain::DefaultServices() {
    Services s;
    s.loadLanguage = [] { LanguageManager::LoadLanguageFile(); };
    s.loadUnits = [] { UnitManager::LoadUnitsFile(); };
    s.openSerialPort = DualComm::OpenSerialPort;
    s.openBluePort = Bluetooth::OpenPort;
    s.endSession = DevCommands::EndSession;
    s.closeUsbDevice = MyUSB_Lib::CloseDevice;
    s.findDevice = MyUSB_Lib::FindDevice;
    s.openConnectDialog = [] { frmConnect::Open(Workspace::get()); };
    s.doConnect = [] {
        if (frmConnect* dialog = Forms::find<frmConnect>()) dialog->DoConnect(Workspace::get());
    };
    s.pollBluetooth = Bluetooth::PollReception;
    s.openDataFile = [] {
        if (MDIMain* main = instance()) main->OpenDataFile();
    };
    s.saveDataFile = [] { frmGrid::SaveDataFile(Workspace::get()); };
    return s;
}

MDIMain::MDIMain(QWidget* parent) : MDIMain(DefaultServices(), parent) {}

MDIMain::MDIMain(Services services, QWidget* parent) : MdiFrame(parent), services_(std::move(services)) {
    current() = this;
    frmError::InstallPresenter();
    buildMenus();
    buildToolStrip();
    buildStatusBar();
    trmAutoConnectUSB = new QTimer(this);
    trmAutoConnectUSB->setInterval(1000);
    tmrBlue = new QTimer(this);
    tmrBlue->setInterval(500);
    tmrBlueMsg = new QTimer(this);
    tmrBlueMsg->setInterval(300);
    autoConnectResume_ = new QTimer(this);
    autoConnectResume_->setSingleShot(true);
    connect(autoConnectResume_, &QTimer::timeout, trmAutoConnectUSB, qOverload<>(&QTimer::start));
    connect(trmAutoConnectUSB, &QTimer::timeout, this, &MDIMain::trmAutoConnectUSB_Timer);
    connect(tmrBlue, &QTimer::timeout, this, &MDIMain::tmrBlue_Timer);
    connect(tmrBlueMsg, &QTimer::timeout, this, &MDIMain::tmrBlueMsg_Timer);
    connectCommands();
    connectNotices();
    connectLimits();
    frmTools::SetBluetoothProgress([this] { tmrBlueMsg->start(); });
    SettingsDialog::SetProgramSettings([] { Forms::get<frmConfigSoft>(Workspace::get()); });
    trmAutoConnectUSB->start();
}

MDIMain::~MDIMain() {
    // The boxes lose their focus while the window goes: nothing may be stored or opened then, and
    // no notice reaches the half-destroyed window.
    for (QLineEdit* box : txtAlarm) box->removeEventFilter(this);
    disconnect(&Notices::get(), nullptr, this, nullptr);
    if (current() == this) {
        current().clear();
        // The message window lives in this window's area: a later request gets the plain box.
        frmError::RemovePresenter();
        frmTools::SetBluetoothProgress({});
        SettingsDialog::SetProgramSettings({});
    }
}

MDIMain* MDIMain::instance() {
    return current().data();
}

void MDIMain::buildMenus() {
    QMenuBar* bar = menuBar();
    auto menu = [&](QMenu*& m) {
        m = bar->addMenu(QString());
        PlainLook::StyleWhenShown(m, PopupMenu::Style());
    };
    auto entry = [](QMenu* m, QAction*& a) { a = m->addAction(QString()); };
    menu(mnuFile);
    entry(mnuFile, mnuFileDataOpen);
    entry(mnuFile, mnuFileDataSave);
    entry(mnuFile, mnuFileDataSaveAs);
    mnuSep0 = mnuFile->addSeparator();
    entry(mnuFile, mnuFileExit);
    menu(mnuTools);
    entry(mnuTools, mnuToolsFilter);
    entry(mnuTools, mnuToolsDataAnalisis);
    entry(mnuTools, mnuToolsDev);
    entry(mnuTools, mnuToolsReport);
    entry(mnuTools, mnuToolsPlugIn);
    menu(mnuWin);
    entry(mnuWin, mnuWinLab);
    entry(mnuWin, mnuWinReport);
    entry(mnuWin, mnuWinTerminal);
    menu(mnuConfig);
    entry(mnuConfig, mnuConfigSoft);
    entry(mnuConfig, mnuConfigDev);
    entry(mnuConfig, mnuConfigLab);
    menu(mnuHelp);
    entry(mnuHelp, mnuHelpAboutSoft);
    entry(mnuHelp, mnuHelpDevInfo);
    entry(mnuHelp, mnuHelpOpenManual);
    // Saving stays off for the whole run.
    mnuFileDataSave->setEnabled(false);
    mnuFileDataSaveAs->setEnabled(false);
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);
}

void MDIMain::buildToolStrip() {
    picMyMenu = new PictureBox;
    picMyMenu->setFixedHeight(Twips::toPx(ToolStripHeight));
    for (int k = 0; k < 7; ++k) {
        imgMainTools[k] = new QLabel(picMyMenu);
        imgMainTools[k]->setGeometry(IconGap + (IconWidth + IconGap) * k, 0, IconWidth, IconHeight);
        imgMainTools[k]->setScaledContents(true);
    }
    lblUnit = new QLabel(picMyMenu);
    lblUnit->setTextFormat(Qt::PlainText);
    scmbUnit = new PlainLook::BoxedList(picMyMenu);
    for (int k = 0; k < 4; ++k) {
        shpAlarm[k] = new Shape(picMyMenu);
        lblAlarm[k] = new QLabel(picMyMenu);
        lblAlarm[k]->setTextFormat(Qt::PlainText);
        lblAlarm[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont captionFont = lblAlarm[k]->font();
        captionFont.setPointSizeF(8.25);
        lblAlarm[k]->setFont(captionFont);
        txtAlarm[k] = new QLineEdit(picMyMenu);
        txtAlarm[k]->setFrame(false);
        txtAlarm[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont font = txtAlarm[k]->font();
        font.setBold(true);
        font.setPointSizeF(9.75);
        txtAlarm[k]->setFont(font);
        lblColorAlarm[k] = new Shape(picMyMenu);
        lblColorAlarm[k]->setBorderVisible(false);
    }
    setTopBar(picMyMenu);
    connect(picMyMenu, &PictureBox::resized, this, &MDIMain::paintToolStrip);
    connect(picMyMenu, &PictureBox::clicked, this, &MDIMain::paintToolStrip);
}

void MDIMain::buildStatusBar() {
    picMySbar = new PictureBox;
    picMySbar->setFixedHeight(Twips::toPx(StatusBarHeight));
    for (int k = 0; k < 5; ++k) {
        lblPanel[k] = new QLabel(picMySbar);
        lblPanel[k]->setTextFormat(Qt::PlainText);
        lblPanel[k]->setAlignment(Qt::AlignCenter);
        lnePanel[k] = new Line(picMySbar);
        lnePanel[k]->setColor(Colors::FromBgr(0xE0E0E0));
    }
    setBottomBar(picMySbar);
    connect(picMySbar, &PictureBox::resized, this, &MDIMain::paintStatusBar);
}

void MDIMain::paintToolStrip() {
    picMyMenu->clear();
    VisualEffects::DrawGradient(
        picMyMenu->surface(), std::max(widthTwips(), static_cast<int>(Twips::fromPx(picMyMenu->width()))),
        static_cast<int32_t>(Twips::fromPx(picMyMenu->height())), 0x635B49, 0x000000, 1);
    picMyMenu->update();
}

void MDIMain::paintStatusBar() {
    picMySbar->clear();
    VisualEffects::DrawGradient(
        picMySbar->surface(), std::max(widthTwips(), static_cast<int>(Twips::fromPx(picMySbar->width()))),
        static_cast<int32_t>(Twips::fromPx(picMySbar->height())), 0x1A2123, 0x635B49, 1);
    picMySbar->update();
}

void MDIMain::Load() {
    using ConfigManager::CfgInt;
    const auto& t = LanguageManager::LangText();
    // Every module starts from its start state: the tools panel on its first group and tabs, free
    // file slots, no graph. No data file has told its instrument or locked an extension yet.
    ResetAll();
    Workspace::get().FileDevInfo[9] = QVariant::fromValue<int16_t>(0);
    Workspace::get().OpenFileExt = QStringLiteral("*");
    // Each loader reports its own failures and start-up goes on.
    ConfigManager::LoadConfig();
    if (services_.loadLanguage) services_.loadLanguage();
    if (services_.loadUnits) services_.loadUnits();
    MainStartup::UnknownLinkFallBack();
    // What the loaders fell back to is the program's doing, not the user's: a settings file that
    // did not read stays as it is at the exit unless the user changes a setting after this.
    ConfigManager::TakeStartUpSettings();
    MainTexts::ApplyMainTexts(*this);
    // The entries the program keeps out of reach are hidden, and the tool bar has its pictures, from
    // the window's first showing: the RS-232 question below waits with the window open to the user.
    for (QAction* hidden : {mnuToolsPlugIn, mnuConfigDev, mnuConfigLab, mnuHelpDevInfo}) {
        hidden->setEnabled(false);
        hidden->setVisible(false);
    }
    for (int n = 1; n <= 8; ++n) imLstIcons[n] = ImageLists::ToolImage(n);
    for (int k = 0; k < 7; ++k)
        imgMainTools[k]->setPixmap(ImageLists::Overlay(imLstIcons[1], imLstIcons[k + 2]));
    // The separator of the status bar's model text, the title, and the window shown maximised.
    MainStatus::Get().ModelNameSep = QStringLiteral("-");
    setWindowTitle(QStringLiteral("  Klv Tarnovista"));
    setWindowIcon(ImageLists::ProgramIcon());
    // The screen's size first, for desktops without a window manager to maximise the window.
    if (QScreen* display = screen()) setGeometry(display->availableGeometry());
    showMaximized();
    // A white menu bar, and the gradients of the tool strip and the status bar.
    VisualEffects::SetMenuBarColor(*this, 0xFFFFFF, false);
    paintToolStrip();
    paintStatusBar();
    // The unit selector: a light caption over a white-on-black box.
    PlainLook::SetTextColour(lblUnit, Colors::FromBgr(LightFrame));
    scmbUnit->setColours(Qt::white, Qt::black, Qt::white);
    // The four alarm boxes with their captions, frames and colour marks.
    for (int k = 0; k < 4; ++k) {
        PlainLook::SetFilledBox(txtAlarm[k], Colors::FromBgr(0x1A2123), Qt::white, QColor(0xC0, 0xC0, 0xC0));
        PlainLook::SetTextColour(lblAlarm[k], Colors::FromBgr(LightFrame));
        shpAlarm[k]->setBorderColor(Qt::white);
        lblColorAlarm[k]->setFillColor(Colors::FromBgr(ConfigManager::CfgColor()[k]));
        lblColorAlarm[k]->raise();
    }
    layoutAlarmBoxes();
    // The frames take their light colour.
    Repaint();
    // The thresholds in the user's number format; only the boxes the settings enable can be edited.
    const int32_t enableBits = ConfigManager::CfgBits(CfgS::AlarmEnables);
    for (int k = 0; k < 4; ++k) {
        txtAlarm[k]->setText(AlarmLimits::get().text(k));
        txtAlarm[k]->setEnabled(MainStartup::AlarmBoxEnabled(enableBits, k));
    }
    // The status panels and their separators, empty until the status bar is written.
    for (int k = 0; k < 5; ++k) {
        PlainLook::SetTextColour(lblPanel[k], Colors::FromBgr(0x89C6FD));
        lblPanel[k]->clear();
    }
    layoutStatusBar();
    // The Bluetooth port of the settings, and the status bar that names the link.
    LinkState::Get().BluePort = CfgInt()[CfgI::BluetoothPort];
    UpdateStatusBar();
    // The tool-bar icons sit just below the top of the strip.
    for (QLabel* icon : imgMainTools) icon->move(icon->x(), Twips::toPx(IconTop));
    // The Bluetooth port is opened only for a Bluetooth link, and only on its own port; the poll runs
    // while it is open.
    tmrBlue->stop();
    if (LinkState::Get().Transport == LinkType::Bluetooth && services_.openBluePort &&
        services_.openBluePort(PortSettings)) {
        tmrBlue->start();
        DualComm::Get().BlueState = 1;
        // The status bar says the port listens from the start.
        UpdateStatusBar();
    }
    // An RS-232 port that does not open makes the user choose, and so does a settings file that
    // names no port (0) for it; a USB link opens nothing here, the auto-connect finds the instrument.
    if (LinkState::Get().Transport == LinkType::Serial && services_.openSerialPort &&
        (LinkState::Get().ComPort == 0 || !services_.openSerialPort(PortSettings))) {
        portQuestion_ = true;
        MainStartup::Rs232FailureDialog(services_.openSerialPort);
        portQuestion_ = false;
        // The status bar shows the link the program now runs on.
        UpdateStatusBar();
    }
    // The RS-232 question above waits with the window open to the user, so these start values come
    // after it: the texts of missing values and mixed units, free file slots, the normal curve.
    UnitManager::NoValueText() = QStringLiteral("----- ");
    UnitManager::MixedUnitsText() = t[Txt::GridMixedUnits];
    for (uint8_t slot = 0; slot < GridShared::SlotCount; ++slot)
        GridShared::FreeSlot(Workspace::get().slot(slot));
    ToolsShared::NormSigma() = 1.0f;
    ToolsShared::NormMu() = 0.0f;
    // The status bar's gradient once more, after the links were opened.
    paintStatusBar();
    // Likewise no connection runs, no USB instrument is known and no Bluetooth greeting has been
    // seen.
    DualComm::Get().Connecting = false;
    DualComm::Get().UsbKnown = false;
    Bluetooth::Get().BlueFlags = 0;
    started_ = true;
    // A connection the user asked for while the port question waited goes over the link its answer
    // left (the port the search found), once start-up is over.
    if (connectHeld_) {
        connectHeld_ = false;
        QTimer::singleShot(0, this, [this] {
            // A program asked to end connects nothing.
            if (!QuitSignals::Requested()) imgMainTools_Click(0);
        });
    }
}

bool MDIMain::QueryUnload() {
    // The configuration is written first, whatever happens next.
    ConfigManager::SaveConfig();
    // A close the signals asked for (the session ending) waits for nobody.
    if (!QuitSignals::Closing() &&
        !frmGrid::ConfirmCloseFiles(Workspace::get(), frmGrid::OpenFileSlots(Workspace::get())))
        return true;
    // The report editor keeps the program open when the user keeps it open over unsaved content.
    if (RptWinState() == WinState::Open) {
        if (const QPointer<frmReport> report = Forms::find<frmReport>()) {
            report->unload();
            if (report && report->RptCloseCancel != 0) return true;
        }
    }
    // The text receiver keeps the program open when the user keeps it open over received text.
    if (TermWinState() == WinState::Open) {
        if (frmTextTerminal* terminal = Forms::find<frmTextTerminal>(); terminal && !terminal->unload())
            return true;
    }
    if (LinkState::Get().Connected) {
        // An instrument in its boot loader gets no closing command.
        if (!(LinkState::Get().BootLoaderFlags & 0x80) && services_.endSession) services_.endSession(800);
        if (services_.closeUsbDevice) services_.closeUsbDevice();
    }
    return false;
}

void MDIMain::closeEvent(QCloseEvent* event) {
    // Closing inside a wait would end the session inside the exchange or sequence that waits, and
    // destroy the windows under their handlers: the program closes once the wait is over. A close
    // asked for by a signal first ends the questions on screen or in line (each answers as its close
    // button), so a wait for an answer nobody may give ends too, and the close then follows as a
    // signal's close.
    const bool bySignal = QuitSignals::Closing();
    if (bySignal && InsideWait()) EndQuestions();
    if (DeferWhileWaiting(this, [this, bySignal] {
            // A user's close kept for later closes as a signal's when a signal came meanwhile: the
            // program is ending and asks nobody.
            if (bySignal || QuitSignals::Requested())
                QuitSignals::CloseAsSignal(this);
            else
                close();
        })) {
        event->ignore();
        return;
    }
    if (QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends here: no later question is asked, so no wait is left for the event loop.
    EndQuestions();
}

void MDIMain::EndQuestions() {
    // The message window goes: a question it shows or holds in line answers as its close button as
    // it goes, and every later question answers so at once.
    General::EndMessages();
    if (frmError* messages = Forms::find<frmError>()) delete messages->outer();
}

void MDIMain::Repaint() {
    for (Shape* frame : shpAlarm) frame->setBorderColor(Colors::FromBgr(LightFrame));
}

void MDIMain::UpdateStatusBar() {
    const MainStatus::PanelTexts panels = MainStatus::StatusPanelTexts();
    if (panels.link) lblPanel[0]->setText(*panels.link);
    if (panels.instrument) lblPanel[1]->setText(*panels.instrument);
    if (panels.bluetooth) lblPanel[2]->setText(*panels.bluetooth);
    layoutStatusBar();
}

void MDIMain::resizeEvent(QResizeEvent* event) {
    MdiFrame::resizeEvent(event);
    layoutAlarmBoxes();
    layoutStatusBar();
}

void MDIMain::layoutAlarmBoxes() {
    // Room for the widest caption in the font it is shown in.
    int caption = 0;
    for (const QLabel* label : lblAlarm)
        caption = std::max(caption, static_cast<int>(std::ceil(Twips::fromPx(
                                        label->fontMetrics().horizontalAdvance(label->text())))));
    // On a main window narrower than the strip the gaps between the boxes narrow first. The strip
    // scrolls sideways only on a main window narrower than its wrapped rows.
    constexpr int margin = 150;
    const int room = isVisible() ? widthTwips() : std::numeric_limits<int>::max() / 2;
    const int lastRight = MainStartup::AlarmBox(3, caption).frame.right();
    // The row after the icons, its gaps narrowed as far as they go.
    const int row = lastRight - UnitLeft + margin - 4 * MainStartup::AlarmGapSqueeze;
    // The tool icons keep their drawn size while the row fits beside them, else they grow smaller down
    // to SmallestIcon; where the row does not fit beside those either, the row wraps under them. The
    // unit selector and the alarm boxes move left by the room that opens after the icons, so they are
    // seen on a screen as wide as the strip was drawn for.
    const auto iconsRightFor = [](int icon) { return IconGap + (icon + IconGap) * 7; };
    const auto fits = [&](int icon) { return Twips::fromPx(iconsRightFor(icon)) + row <= room; };
    int icon = IconWidth;
    while (icon > SmallestIcon && !fits(icon)) --icon;
    const bool wrapped = !fits(icon);
    const int iconHeight = icon * IconHeight / IconWidth;
    for (int k = 0; k < 7; ++k)
        imgMainTools[k]->setGeometry(IconGap + (icon + IconGap) * k, Twips::toPx(IconTop), icon, iconHeight);
    const int iconsRight = iconsRightFor(icon);
    const int besideIcons = std::max(0, UnitLeft - static_cast<int>(std::ceil(Twips::fromPx(iconsRight))));
    const int shift = wrapped ? UnitLeft - margin : besideIcons;
    // (the second row's captions just under the icons)
    const int down =
        wrapped ? static_cast<int>(std::ceil(Twips::fromPx(Twips::toPx(IconTop) + iconHeight))) - 200 : 0;
    const auto placeShifted = [shift, down](QWidget* control, const QRect& twips) {
        place(control, twips.translated(-shift, down));
    };
    placeShifted(lblUnit, QRect(UnitLeft, 240, 2295, 240));
    placeShifted(scmbUnit, QRect(UnitLeft, 480, 2295, 285));
    const int squeeze = MainStartup::AlarmGapSqueezeFor(lastRight - shift, margin, room);
    int right = 0;
    for (int k = 0; k < 4; ++k) {
        const MainStartup::AlarmBoxLayout box = MainStartup::AlarmBox(k, caption, squeeze);
        placeShifted(txtAlarm[k], box.text);
        placeShifted(lblAlarm[k], box.label);
        placeShifted(shpAlarm[k], box.frame);
        placeShifted(lblColorAlarm[k], box.mark);
        right = std::max(right, box.frame.right() - shift);
    }
    picMyMenu->setFixedHeight(Twips::toPx(ToolStripHeight + down));
    // A main window narrower than the strip scrolls it sideways.
    picMyMenu->setMinimumWidth(std::max(iconsRight, Twips::toPx(right + margin)));
    picMyMenu->update();
}

void MDIMain::layoutStatusBar() {
    // Each panel as wide as its text needs in the font it is shown in.
    std::array<int, 5> textWidth{};
    for (int k = 0; k < 5; ++k)
        textWidth[k] = static_cast<int>(
            Twips::fromPx(lblPanel[k]->fontMetrics().horizontalAdvance(lblPanel[k]->text())));
    const int room = isVisible() ? widthTwips() : 5 * 2450;
    const MainStartup::StatusBarLayout layout = MainStartup::StatusPanels(textWidth, room);
    for (int k = 0; k < 5; ++k) {
        place(lblPanel[k], layout.panel[k]);
        ChildWindow::placeTwips(lnePanel[k], layout.separatorX[k], 0, 15, 300);
    }
    // Texts longer than the bar scroll it sideways.
    picMySbar->setMinimumWidth(Twips::toPx(layout.separatorX[4]));
}
