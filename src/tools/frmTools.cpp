#include "tools/frmTools.h"

#include "core/ConfigManager.h"
#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/SavedRects.h"
#include "core/UnitManager.h"
#include "core/VisualEffects.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "link/Bluetooth.h"
#include "link/ConnectSequence.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "link/FirmwareUpgrade.h"
#include "link/LinkBusy.h"
#include "mainwindow/MDIMain.h"
#include "platform/Basic.h"
#include "platform/Colors.h"
#include "platform/CommonDialog.h"
#include "platform/PictureBox.h"
#include "platform/Platform.h"
#include "platform/Shell.h"
#include "platform/StatChart.h"
#include "platform/Twips.h"
#include "tools/FirmwareFile.h"
#include "tools/ToolsShared.h"
#include "tools/ToolsTexts.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr double PanelWidth = 4000;
constexpr double OpenHeight = 9255;
constexpr double RolledHeight = 1650;
constexpr int RectElement = 0; // CfgWinRect(0..3)

// Tool-bar picture of each group's icon (the tool-bar pictures of the main window).
constexpr int GroupPicture[5] = {7, 6, 5, 2, 8};

QLabel* plainLabel(QWidget* parent, const QString& text = QString()) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString colorName(int32_t bgr) {
    return Colors::FromBgr(bgr).name();
}

QPixmap groupIcon(int group, bool current) {
    QPixmap icon = ImageLists::Overlay(ImageLists::ToolImage(1), ImageLists::ToolImage(GroupPicture[group]));
    if (current) {
        // The current group's icon carries a light frame.
        QPainter painter(&icon);
        painter.setPen(QPen(QColor(0xFD, 0xC6, 0x89), 2));
        painter.drawRect(icon.rect().adjusted(1, 1, -2, -2));
    }
    return icon.scaled(Twips::toPx(680), Twips::toPx(680), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
} // namespace

frmTools::frmTools() {
    buildStandardChrome(QString());
    setStyleSheet(QStringLiteral("frmTools { background: black; }"));
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* picMyToolbar = new PictureBox;
    picMyToolbar->setFixedHeight(Twips::toPx(855));
    for (int k = 0; k < 5; ++k) {
        imgTools[k] = new QLabel(picMyToolbar);
        ChildWindow::placeTwips(imgTools[k], 180 + 720 * k, 60, 680, 680);
        imgTools[k]->installEventFilter(this);
    }
    connect(picMyToolbar, &PictureBox::resized, this, [picMyToolbar] {
        VisualEffects::DrawGradient(
            picMyToolbar->surface(), static_cast<int32_t>(Twips::fromPx(picMyToolbar->width())),
            static_cast<int32_t>(Twips::fromPx(picMyToolbar->height())), 0x635B49, 0x000000, 1);
        picMyToolbar->update();
    });
    layout->addWidget(picMyToolbar);

    atabTools = new QTabBar;
    atabTools->setExpanding(false);
    layout->addWidget(atabTools);
    pages = new QStackedWidget;
    layout->addWidget(pages, 1);
    buildPages();
    connect(atabTools, &QTabBar::currentChanged, this, &frmTools::tabChanged);
}

frmTools::~frmTools() {
    SavedRects::Forget(RectElement);
}

void frmTools::buildPages() {
    std::array<QWidget*, ToolsShared::PageCount> page{};
    for (auto& p : page) {
        p = new QWidget;
        p->setStyleSheet(QStringLiteral("QLabel { color: #E3F5FF; }"));
        pages->addWidget(p);
    }
    const QString button = QStringLiteral("QPushButton { background-color: %1; }").arg(colorName(0xB3BFC6));

    // Alarm limits (group 2, tab 0).
    {
        auto* grid = new QGridLayout(page[*ToolsShared::PageFor(2, 0)]);
        for (int k = 0; k < 5; ++k) {
            txtAlarm[k] = new QLineEdit;
            txtAlarm[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (k < 4) {
                achkAlarm[k] = new QCheckBox;
                grid->addWidget(achkAlarm[k], k, 0);
            }
            grid->addWidget(txtAlarm[k], k, 1);
        }
        grid->setRowStretch(5, 1);
    }
    // Statistics (group 3, tab 0) and alarm zones (group 3, tab 1).
    {
        auto* grid = new QGridLayout(page[*ToolsShared::PageFor(3, 0)]);
        for (int k = 0; k < 6; ++k) {
            lblStatTitle[k] = plainLabel(nullptr);
            lblStatData[k] = plainLabel(nullptr);
            lblStatData[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lblStatData[k]->setAutoFillBackground(true);
            grid->addWidget(lblStatTitle[k], k, 0);
            grid->addWidget(lblStatData[k], k, 1);
        }
        MSChartDistrib = new StatChart;
        MSChartDistrib->setRowCount(12);
        MSChartDistrib->setColumnCount(2);
        MSChartDistrib->setMinimumHeight(Twips::toPx(2500));
        grid->addWidget(MSChartDistrib, 6, 0, 1, 2);
        txtMu = new QLineEdit;
        txtSigma = new QLineEdit;
        for (QLineEdit* box : {txtMu, txtSigma}) {
            box->setReadOnly(true);
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        grid->addWidget(txtMu, 7, 0);
        grid->addWidget(txtSigma, 7, 1);
        grid->setRowStretch(8, 1);
        auto* zones = new QVBoxLayout(page[*ToolsShared::PageFor(3, 1)]);
        MSHGridErrors = new QTableWidget(8, 3);
        MSHGridErrors->verticalHeader()->hide();
        MSHGridErrors->horizontalHeader()->hide();
        for (int r = 1; r <= 7; ++r)
            for (int c = 1; c <= 2; ++c) {
                auto* item = new QTableWidgetItem(UnitManager::NoValueText);
                item->setTextAlignment(Qt::AlignCenter);
                MSHGridErrors->setItem(r, c, item);
            }
        zones->addWidget(MSHGridErrors);
        MSChartErrors = new StatChart;
        MSChartErrors->setRowCount(1);
        MSChartErrors->setColumnCount(6);
        MSChartErrors->setMinimumHeight(Twips::toPx(2500));
        zones->addWidget(MSChartErrors);
        zones->addStretch(1);
    }
    // Instrument file list (group 0, tab 0) and configuration view (group 0, tab 1).
    {
        auto* list = new QVBoxLayout(page[*ToolsShared::PageFor(0, 0)]);
        lstFiles = new QTreeWidget;
        lstFiles->setColumnCount(2);
        lstFiles->setHeaderHidden(true);
        lstFiles->setRootIsDecorated(false);
        list->addWidget(lstFiles);
        connect(lstFiles, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
            const QString key = item->data(0, Qt::UserRole).toString();
            if (key.startsWith('#')) OpenListedFile(key.mid(1).toInt());
        });
        auto* config = new QGridLayout(page[*ToolsShared::PageFor(0, 1)]);
        for (int k = 0; k < 13; ++k) {
            lblDevConfig[k] = plainLabel(nullptr);
            config->addWidget(lblDevConfig[k], k, 1);
        }
        xcmdSetClock = new QPushButton;
        xcmdSetClock->setStyleSheet(button);
        config->addWidget(xcmdSetClock, 13, 1);
        config->setRowStretch(14, 1);
    }
    // Firmware upgrade (group 0, tab 2).
    {
        auto* upg = new QVBoxLayout(page[*ToolsShared::PageFor(0, 2)]);
        MSHGridUpg = new QTableWidget(5, 3);
        MSHGridUpg->verticalHeader()->hide();
        MSHGridUpg->horizontalHeader()->hide();
        txtUpgFile = new QLineEdit;
        txtUpgFile->setReadOnly(true);
        xcmdUpgLocal = new QPushButton;
        xcmdUpgNet = new QPushButton;
        xcmdBeginUpg = new QPushButton;
        for (QPushButton* b : {xcmdUpgLocal, xcmdUpgNet, xcmdBeginUpg}) b->setStyleSheet(button);
        apbarUpg = new QProgressBar;
        apbarUpg->setRange(0, 100);
        apbarUpg->setValue(0);
        lblUpgStatus = plainLabel(nullptr);
        lblUpgHelp = plainLabel(nullptr);
        lblUpgHelp->setWordWrap(true);
        for (QWidget* w : std::initializer_list<QWidget*>{MSHGridUpg, txtUpgFile, xcmdUpgLocal, xcmdUpgNet,
                                                          xcmdBeginUpg, apbarUpg, lblUpgStatus, lblUpgHelp})
            upg->addWidget(w);
        upg->addStretch(1);
        connect(xcmdUpgLocal, &QPushButton::clicked, this, &frmTools::xcmdUpgLocal_Click);
        connect(xcmdBeginUpg, &QPushButton::clicked, this, &frmTools::xcmdBeginUpg_Click);
        connect(xcmdUpgNet, &QPushButton::clicked, this, &frmTools::xcmdUpgNet_Click);
        const Notices* notices = &Notices::get();
        connect(notices, &Notices::upgradeProgress, apbarUpg, &QProgressBar::setValue);
        connect(notices, &Notices::upgradeStatusShown, lblUpgStatus, &QLabel::setText);
        connect(notices, &Notices::upgradeFinished, this, &frmTools::DoFusion);
    }
    buildPageSetup(page[*ToolsShared::PageFor(1, 1)]);
}

void frmTools::Load() {
    using namespace ConfigManager;
    setRectTwips(QRectF(CfgWinRect[0], CfgWinRect[1], PanelWidth, OpenHeight));
    // The designed width: the window's own differs from it only by the rounding to whole pixels.
    CfgWinRect[2] = static_cast<int32_t>(PanelWidth);
    ToolsWinState = 2;
    for (int k = 0; k < 5; ++k) txtAlarm[k]->setText(Basic::LocaleNumberText(CfgSingle[k]));
    txtMu->setText(Basic::LocaleNumberText(ToolsShared::NormMu));
    txtSigma->setText(Basic::LocaleNumberText(ToolsShared::NormSigma));
    const int32_t enables = CfgBits(7);
    MDIMain* main = MDIMain::instance();
    for (int k = 0; k < 4; ++k) {
        const bool on = (enables & (0x8000 >> k)) != 0;
        achkAlarm[k]->setChecked(on);
        txtAlarm[k]->setEnabled(on);
        if (main) main->txtAlarm[k]->setEnabled(on);
    }
    Repaint();
    LanguageManager::ApplyToolsTexts(*this);
    if (DualComm::Connected)
        DoFusion();
    else
        UndoFusion();
    LoadTabContainer(ToolsShared::ToolGroup, ToolsShared::ToolGroupTab[ToolsShared::ToolGroup]);
    // The plug-ins have no tools yet.
    imgTools[4]->setEnabled(false);
    imgTools[4]->hide();
    SavedRects::KeepLive(*this, RectElement);
}

void frmTools::Unload() {
    ToolsWinState = 0;
    SavedRects::Forget(RectElement);
}

void frmTools::RollChanged(bool rolledUp) {
    if (rolledUp) {
        setRectTwips(QRectF(rectTwips().topLeft(), QSizeF(PanelWidth, RolledHeight)));
        ToolsWinState = 1;
    } else {
        // An unrolled panel always comes back at the top left of the main window's area.
        setRectTwips(QRectF(0, 0, PanelWidth, OpenHeight));
        ToolsWinState = 2;
    }
}

void frmTools::LoadTabs() {
    const uint8_t group = ToolsShared::ToolGroup;
    if (group > 4) return;
    for (int k = 0; k < 5; ++k) imgTools[k]->setPixmap(groupIcon(k, k == group));
    lblFormTitle->setText(LanguageManager::LangText[ToolsShared::GroupTitleText(group)]);
    shownGroup_ = group;
    const int count = ToolsShared::TabCount(group);
    if (count > 0) {
        const QSignalBlocker quiet(atabTools);
        while (atabTools->count() > count) atabTools->removeTab(atabTools->count() - 1);
        while (atabTools->count() < count) atabTools->addTab(QString());
        for (int tab = 0; tab < count; ++tab)
            atabTools->setTabText(tab, LanguageManager::LangText[ToolsShared::TabCaptionText(group, tab)]);
    }
    if (group == 3) {
        ErrApplied_All();
        StatApplied_All();
    }
}

void frmTools::LoadTabContainer(uint8_t group, int16_t tab) {
    LoadTabs();
    if (const auto page = ToolsShared::PageFor(group, tab)) pages->setCurrentIndex(*page);
    const int16_t active = ToolsShared::ToolGroupTab[std::min<uint8_t>(ToolsShared::ToolGroup, 8)];
    if (active >= 0 && active < atabTools->count()) {
        const QSignalBlocker quiet(atabTools);
        atabTools->setCurrentIndex(active);
    }
}

int frmTools::currentPage() const {
    return pages->currentIndex();
}

void frmTools::tabChanged(int index) {
    const uint8_t group = std::min<uint8_t>(ToolsShared::ToolGroup, 8);
    ToolsShared::ToolGroupTab[group] = static_cast<int16_t>(index);
    LoadTabContainer(ToolsShared::ToolGroup, ToolsShared::ToolGroupTab[group]);
}

void frmTools::groupClicked(int group) {
    ToolsShared::ToolGroup = static_cast<uint8_t>(group);
    LoadTabContainer(ToolsShared::ToolGroup, ToolsShared::ToolGroupTab[ToolsShared::ToolGroup]);
}

void frmTools::DoFusion() {
    using namespace DevCommands;
    const auto& units = UnitManager::Units;
    lblDevConfig[0]->setText(OneUnit < units.size() && units[OneUnit].InUse ? units[OneUnit].Name
                                                                            : UnitManager::NoValueText);
    xcmdSetClock->setEnabled(ClockSupported);
    LoadFileList();
    const bool bootLoader = (BootLoaderFlags & 0x80) != 0;
    for (QPushButton* b : {xcmdUpgLocal, xcmdUpgNet}) b->setEnabled(UpgradeAllowed || bootLoader);
    xcmdBeginUpg->setEnabled(false);
    auto cell = [this](int row, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        MSHGridUpg->setItem(row, 1, item);
    };
    cell(1, GetModelName());
    cell(3, QString::number(VersionBuild));
    cell(4, QString::number(VersionAux));
}

void frmTools::ShowBootLoader() {
    txtUpgFile->setEnabled(true);
    xcmdUpgLocal->setEnabled(true);
    xcmdUpgNet->setEnabled(true);
    xcmdBeginUpg->setEnabled(false);
    lblUpgHelp->setText(LanguageManager::LangText[ConnectSequence::TextUpgradeHelp]);
    lblUpgHelp->setStyleSheet(QStringLiteral("color: #00ff00;"));
    apbarUpg->setValue(0);
    const auto& cells = DevScript::DevVar[0];
    const auto cell = [this](int row, int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        MSHGridUpg->setItem(row, column, item);
    };
    cell(1, 1, DevScript::ValueText(cells[16].Value));
    cell(2, 1, DevScript::ValueText(cells[18].Value));
    cell(3, 1, ConnectSequence::VersionText(DevCommands::VersionBuild));
    cell(4, 1, ConnectSequence::VersionText(DevCommands::VersionAux));
    for (int row = 1; row <= 4; ++row) cell(row, 2, ConnectSequence::NoVariantText);
    LoadTabContainer(ToolsShared::ToolGroup, ToolsShared::ToolGroupTab[ToolsShared::ToolGroup]);
}

void frmTools::ShowTransfer() {
    for (int k = 0; k < Bluetooth::DevConfigRows; ++k) {
        if (!lblDevConfig[k]) continue;
        lblDevConfig[k]->setTextFormat(Qt::PlainText);
        lblDevConfig[k]->setText(Bluetooth::DevConfigCaption[k]);
    }
    LoadFileList();
    lblUpgHelp->setText(LanguageManager::LangText[349]);
    lblUpgHelp->setStyleSheet(QStringLiteral("color: black;"));
    txtUpgFile->clear();
}

void frmTools::ShowThresholds() {
    for (int k = 0; k < 5; ++k) txtAlarm[k]->setText(Basic::LocaleNumberText(ConfigManager::CfgSingle[k]));
}

void frmTools::ClearUpgradeStatus() {
    ToolsShared::UpgVerdict = 0;
    lblUpgStatus->clear();
}

void frmTools::UndoFusion() {
    for (QLabel* label : lblDevConfig) label->clear();
    xcmdSetClock->setEnabled(false);
    for (QPushButton* b : {xcmdUpgLocal, xcmdUpgNet, xcmdBeginUpg}) b->setEnabled(false);
    for (int row = 1; row <= 4; ++row) MSHGridUpg->setItem(row, 1, nullptr);
    LoadFileList();
}

void frmTools::LoadFileList() {
    lstFiles->clear();
    if (DevScript::DeviceFileCount == 0) {
        lstFiles->setEnabled(false);
        auto* none = new QTreeWidgetItem(lstFiles);
        none->setText(0, LanguageManager::LangText[52]);
        return;
    }
    lstFiles->setEnabled(true);
    for (int i = 0; i < DevScript::DirCount; ++i) {
        const GridShared::FileInfoRec& entry = DevScript::DeviceDir[i];
        if (!entry.InUse) continue;
        auto* item = new QTreeWidgetItem(lstFiles);
        item->setData(0, Qt::UserRole, QStringLiteral("#%1").arg(i)); // the key names the entry
        item->setText(0, entry.Name);
        item->setText(1, entry.DateText);
        item->setTextAlignment(1, Qt::AlignCenter);
    }
}

uint8_t frmTools::OpenListedFile(int entry) {
    using namespace GridShared;
    // A download is an exchange: none starts while the link is in use (a double click handled
    // inside a wait of the connect sequence, of a command or of a Bluetooth reception), nor from a
    // list whose instrument is no longer linked.
    if (!DevScript::ListedFilesReachable()) return NoSlot;
    if (entry < 0 || entry >= static_cast<int>(DevScript::DeviceDir.size())) return NoSlot;
    const FileInfoRec& listed = DevScript::DeviceDir[entry];
    if (!listed.InUse || listed.Downloaded) return NoSlot;
    return OpenInFreeSlot(
        [entry](uint8_t slot) { return DevScript::DownloadDlogFile(static_cast<int16_t>(entry), slot); });
}

void frmTools::showUpgradeAdvice(int text, int32_t color, bool startEnabled) {
    lblUpgHelp->setText(LanguageManager::LangText[text]);
    lblUpgHelp->setStyleSheet(QStringLiteral("color: %1;").arg(colorName(color)));
    xcmdBeginUpg->setEnabled(startEnabled);
}

void frmTools::xcmdUpgLocal_Click() {
    using namespace ToolsShared;
    const auto& t = LanguageManager::LangText;
    lblUpgStatus->clear();
    CommonDialog::Request request;
    request.kind = CommonDialog::Kind::Open;
    request.title = t[309];
    request.filter = t[310] + QStringLiteral(";;") + t[43];
    request.initDir = ConfigManager::CfgText[0];
    const CommonDialog::Result chosen = CommonDialog::Show(request);
    if (!chosen.accepted || chosen.fileName.isEmpty()) return;

    UpgFileName = chosen.fileName;
    txtUpgFile->setText(QFileInfo(UpgFileName).fileName());
    // Nothing of an earlier file stands while this one is read.
    UpgHeader.fill(QStringLiteral("0"));
    UpgFirmware.reset();
    UpgVerdict = 0;
    showUpgradeAdvice(517, 0x000000, false);
    DoEvents();

    FirmwareFile::ReadResult read = FirmwareFile::ReadFile(UpgFileName);
    const auto cell = [this](int row, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        MSHGridUpg->setItem(row, 2, item);
    };
    if (!read.ok()) {
        for (int row = 1; row <= 4; ++row) MSHGridUpg->setItem(row, 2, nullptr);
        showUpgradeAdvice(FirmwareFile::AdviceFor(0).text, FirmwareFile::AdviceFor(0).color, false);
        General::MessageRequest damaged;
        damaged.kind = General::MessageKind::Error;
        damaged.title = t[473];
        damaged.text = t[475];
        General::ShowMessage(damaged);
        return;
    }
    using namespace FirmwareFile;
    UpgHeader = read.firmware.header;
    UpgNewFormat = read.firmware.newFormat;
    UpgFirmware = std::make_unique<Firmware>(std::move(read.firmware));
    cell(1, UpgHeader[FieldModel]);
    cell(2, UpgHeader[FieldVariant]);
    cell(3, VersionText(UpgHeader[FieldMajor], UpgHeader[FieldMinor]));
    cell(4, VersionText(UpgHeader[FieldMajor2], UpgHeader[FieldMinor2]));
    UpgVerdict = Verdict(UpgHeader,
                         {DevScript::ValueText(DevScript::DevVar[0][16].Value), DevCommands::GetModelName(),
                          DevCommands::VersionBuild, DevCommands::VersionAux, DevCommands::BootLoaderFlags});
    const Advice advice = AdviceFor(UpgVerdict);
    showUpgradeAdvice(advice.text, advice.color, advice.startEnabled);
}

void frmTools::xcmdBeginUpg_Click() {
    using namespace ToolsShared;
    // One upgrade at a time, of a checked file, into a linked instrument.
    if (UpgVerdict < 10 || !DualComm::Connected || !UpgFirmware || LinkBusy::Busy()) return;
    const uint8_t verdict = UpgVerdict;
    const FirmwareUpgrade::Outcome outcome =
        FirmwareUpgrade::Run(FirmwareFile::UpgradePlan(*UpgFirmware, verdict));
    // An instrument brought out of its boot loader is compared afresh when it is linked again.
    if (outcome == FirmwareUpgrade::Outcome::Done && verdict == 100) UpgVerdict = 0;
}

void frmTools::xcmdUpgNet_Click() {
    lblUpgStatus->clear();
    Shell::OpenWebPage(QString::fromLatin1(ToolsShared::MakerWebAddress));
}

void frmTools::Repaint() {
    using ConfigManager::CfgColor;
    for (QLabel* box : lblStatData)
        box->setStyleSheet(
            QStringLiteral("background-color: %1; color: black;").arg(colorName(CfgColor[11])));
    static constexpr int zoneColor[6] = {15, 16, 17, 1, 0, 18};
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 2; ++col)
            if (QTableWidgetItem* item = MSHGridErrors->item(row, col))
                item->setBackground(Colors::FromBgr(CfgColor[zoneColor[row - 1]]));
    for (int column = 1; column <= 6; ++column)
        MSChartErrors->setColumnColor(column, Colors::FromBgr(CfgColor[zoneColor[column - 1]]));
}

void frmTools::ErrApplied_All() {
    if (GridWinState == 0 || GridShared::OpenGridCount == 0) return;
    // The whole-file alarm-zone distribution is computed by the data analysis, which fills
    // MSHGridErrors; the panel keeps its last table until then.
}

void frmTools::StatApplied_All() {
    if (GridWinState == 0 || GridShared::OpenGridCount == 0) return;
    // The whole-file statistics, histogram and normal curve are computed by the data analysis,
    // which fills lblStatData.
}

bool frmTools::eventFilter(QObject* watched, QEvent* event) {
    for (int k = 0; k < 5; ++k) {
        if (watched != imgTools[k]) continue;
        if (event->type() == QEvent::MouseButtonPress) {
            imgTools[k]->setFrameShape(QFrame::Box);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            imgTools[k]->setFrameShape(QFrame::NoFrame);
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                imgTools[k]->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                groupClicked(k);
        }
        return false;
    }
    return ChildWindow::eventFilter(watched, event);
}
