/*
 * Shows and edits the program's own settings on four tabs: colours, link with language, step and
 * CSV, grid marks, and graph options. The constructor builds the pages. Load fills the widgets
 * from the settings arrays and the instrument state, and the colour labels keep their chosen
 * colour in a "bgr" property until OK. OK runs storeOptions, then storeLanguage, then writes the
 * option bits and CSV settings, repaints the open windows, runs openLink and then checkSerialPort,
 * marks every data slot for refresh and unloads. Cancel unloads without storing. Only the
 * remembered tab and any language file already copied into the program folder outlast a cancel.
 */
#include "mainwindow/frmConfigSoft.h"

#include "core/ConfigManager.h"
#include "core/Instrument.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "graphs/GraphShared.h"
#include "instrument/frmConfigDev.h"
#include "instrument/frmConfigLab.h"
#include "instrument/frmLabMode.h"
#include "instrument/frmTextTerminal.h"
#include "link/Bluetooth.h"
#include "link/DualComm.h"
#include "mainwindow/ConfigSoftRules.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow/MainStartup.h"
#include "mainwindow/MainTexts.h"
#include "platform/Colors.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "platform/SerialPortControl.h"
#include "platform/Twips.h"
#include "tools/frmTools.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ConfigManager;

namespace {
// Colour of the frame borders, in the same BGR order as the stored colours, so it goes through
// colorName.
constexpr int32_t FrameColor = 0xD3CFC1;
// Settings string handed to both openBluePort and openSerialPort.
const QString PortSettings = QStringLiteral("38400,n,8,1");
// The one glyph a colour label shows, in the colour of its setting.
const QString ColorGlyph = QString(QChar(0x25A0));
// Texts of the add-language command that the user is told.
constexpr int TextAddLanguageTitle = Txt::SetAddLanguageFile;
constexpr int TextLanguageFileName = Txt::SetLanguageFileName;
constexpr int TextNoLanguageSlot = Txt::SetNoLanguageSlot;

// Turns a BGR integer into a colour name that style sheets accept.
QString colorName(int32_t bgr) {
    return Colors::FromBgr(bgr).name();
}

// The colour lives in the label's "bgr" property, which LabelColor reads back and storeOptions
// stores. The style sheet only shows the colour.
void setLabelColor(QLabel* label, int32_t bgr) {
    label->setProperty("bgr", bgr);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colorName(bgr)));
}

// A framed part of a page: its caption label on top, its controls below.
QFrame* framed(QLabel*& caption, QGridLayout*& grid) {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("frame"));
    frame->setStyleSheet(QStringLiteral("QFrame#frame { border: 1px solid %1; }").arg(colorName(FrameColor)));
    grid = new QGridLayout(frame);
    caption = new QLabel;
    caption->setTextFormat(Qt::PlainText);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    // The caption takes row 0 across four columns, so callers put their controls from row 1 down.
    grid->addWidget(caption, 0, 0, 1, 4);
    return frame;
}

QLabel* plainLabel() {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Checks the option whose index is `index` (none for an index outside the group).
template <std::size_t N> void checkOption(const std::array<QRadioButton*, N>& group, int index) {
    // A stored value outside the group, for example 5 for three options, leaves the group's checks
    // as they are.
    if (index >= 0 && index < static_cast<int>(N)) group[index]->setChecked(true);
}

// The index of the checked option of a group, or the value kept when none is checked.
template <std::size_t N> int16_t checkedOption(const std::array<QRadioButton*, N>& group, int16_t kept) {
    // With no option checked, for example after a stored value that checkOption could not show,
    // the setting keeps that value instead of becoming 0.
    for (std::size_t k = 0; k < N; ++k)
        if (group[k]->isChecked()) return static_cast<int16_t>(k);
    return kept;
}

// Returns a position that starts at 1. No selection (index -1) gives 0.
int16_t position(const QComboBox* list) {
    return static_cast<int16_t>(list->currentIndex() + 1);
}

void selectPosition(QComboBox* list, int pos) {
    // Example: position 3 selects the third entry. A position of 0, or one past the end of the
    // list, clears the selection, which position() then reads back as 0.
    list->setCurrentIndex(pos >= 1 && pos <= list->count() ? pos - 1 : -1);
}

// Falls back to DefaultServices when there is no main window.
MDIMain::Services mainServices() {
    MDIMain* main = MDIMain::instance();
    return main ? main->services() : MDIMain::DefaultServices();
}
} // namespace

// All four pages exist before the build functions run, because they lay out on picMyTab[0] to
// picMyTab[3] by index. A tab change records the tab for the next Load.
frmConfigSoft::frmConfigSoft(Workspace& ws) : SettingsDialog(ws) {
    for (QWidget*& page : picMyTab) page = addPage(QString());
    buildColourTab();
    buildLinkTab();
    buildGridTab();
    buildGraphTab();
    connect(atabConfig, &QTabWidget::currentChanged, this, &frmConfigSoft::atabConfig_Click);

    connect(xcmdOk, &QPushButton::clicked, this, &frmConfigSoft::xcmdOk_Click);
    connect(xcmdCancel, &QPushButton::clicked, this, &frmConfigSoft::xcmdCancel_Click);
}

// Builds two frames of four colour rows each. Every colour label filters its mouse events through
// this dialog, which opens the colour chooser on a left click.
void frmConfigSoft::buildColourTab() {
    auto* page = new QHBoxLayout(picMyTab[0]);
    QGridLayout* grid = nullptr;
    // The lambda uses grid by reference, so each framed call must set grid before the lambda adds
    // rows to it.
    const auto colourRows = [&](std::array<QLabel*, 4>& titles, std::array<QLabel*, 4>& colours) {
        for (int k = 0; k < 4; ++k) {
            titles[k] = plainLabel();
            colours[k] = plainLabel();
            colours[k]->setText(ColorGlyph);
            QFont big = colours[k]->font();
            big.setPointSizeF(big.pointSizeF() * 2);
            colours[k]->setFont(big);
            colours[k]->setCursor(Qt::PointingHandCursor);
            colours[k]->installEventFilter(this);
            grid->addWidget(titles[k], k + 1, 0);
            grid->addWidget(colours[k], k + 1, 1);
        }
        // The stretch in row 5 pushes the four rows up. The second frame's reset button goes in
        // row 6.
        grid->setRowStretch(5, 1);
    };
    shpSoftConfig[0] = framed(lblSoftConfig[0], grid);
    colourRows(lblAlarmColorTitle, lblAlarmColor);
    page->addWidget(shpSoftConfig[0]);
    shpSoftConfig[1] = framed(lblSoftConfig[1], grid);
    colourRows(lblMiscColorTitle, lblMiscColor);
    xcmdOriginalColor = new QPushButton;
    grid->addWidget(xcmdOriginalColor, 6, 0, 1, 2);
    connect(xcmdOriginalColor, &QPushButton::clicked, this, &frmConfigSoft::xcmdOriginalColor_Click);
    page->addWidget(shpSoftConfig[1]);
    // Two captions no routine writes; they stay empty.
    for (int k : {2, 3}) {
        lblSoftConfig[k] = plainLabel();
        lblSoftConfig[k]->hide();
        page->addWidget(lblSoftConfig[k]);
    }
}

// Lays out the link frame over two rows on the left, the language and step frames on the right,
// and the CSV frame across the bottom.
void frmConfigSoft::buildLinkTab() {
    auto* page = new QGridLayout(picMyTab[1]);
    QGridLayout* grid = nullptr;
    // The link.
    shpSoftConfig[2] = framed(lblSoftConfig[4], grid);
    aoptComGroup = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
        aoptCom[k] = new QRadioButton;
        // The button ids are the Transport values the dialog stores and reads: 0 for USB, 1 for
        // the serial list and 2 for the Bluetooth port box.
        aoptComGroup->addButton(aoptCom[k], k);
        grid->addWidget(aoptCom[k], k + 1, 0);
    }
    connect(aoptComGroup, &QButtonGroup::idClicked, this, &frmConfigSoft::aoptCom_Click);
    scmbCom = new QComboBox;
    grid->addWidget(scmbCom, 2, 1);
    txtBluecom = new QLineEdit;
    txtBluecom->setFixedWidth(Twips::toPx(600));
    connect(txtBluecom, &QLineEdit::textChanged, this, &frmConfigSoft::txtBluecom_Change);
    // A plain container of the two arrow buttons. Enabling or disabling it covers both, and each
    // arrow steps the number by 1 or -1.
    udBluecom = new QWidget;
    auto* upDown = new QVBoxLayout(udBluecom);
    upDown->setContentsMargins(0, 0, 0, 0);
    upDown->setSpacing(0);
    udBluecomUp = new QToolButton;
    udBluecomUp->setArrowType(Qt::UpArrow);
    udBluecomDown = new QToolButton;
    udBluecomDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {udBluecomUp, udBluecomDown}) {
        b->setFixedSize(Twips::toPx(300), Twips::toPx(180));
        upDown->addWidget(b);
    }
    connect(udBluecomUp, &QToolButton::clicked, this, [this] { udBluecom_Change(1); });
    connect(udBluecomDown, &QToolButton::clicked, this, [this] { udBluecom_Change(-1); });
    auto* blue = new QHBoxLayout;
    blue->addWidget(txtBluecom);
    blue->addWidget(udBluecom);
    blue->addStretch(1);
    grid->addLayout(blue, 3, 1);
    achkAutoCheck = new QCheckBox;
    achkSmartCheck = new QCheckBox;
    achkStoScript = new QCheckBox;
    grid->addWidget(achkAutoCheck, 4, 0, 1, 2);
    grid->addWidget(achkSmartCheck, 5, 0, 1, 2);
    grid->addWidget(achkStoScript, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);
    page->addWidget(shpSoftConfig[2], 0, 0, 2, 1);
    // The language.
    shpSoftConfig[3] = framed(lblSoftConfig[5], grid);
    lblLangSel = plainLabel();
    scmbLang = new QComboBox;
    xcmdChgLang = new QPushButton;
    achkDevLang = new QCheckBox;
    grid->addWidget(lblLangSel, 1, 0);
    grid->addWidget(scmbLang, 1, 1);
    grid->addWidget(xcmdChgLang, 2, 1);
    grid->addWidget(achkDevLang, 3, 0, 1, 2);
    connect(xcmdChgLang, &QPushButton::clicked, this, &frmConfigSoft::xcmdChgLang_Click);
    page->addWidget(shpSoftConfig[3], 0, 1);
    // The step of the number boxes.
    shpSoftConfig[4] = framed(lblSoftConfig[6], grid);
    lblStepSel = plainLabel();
    scmbEditStep = new QComboBox;
    grid->addWidget(lblStepSel, 1, 0);
    grid->addWidget(scmbEditStep, 1, 1);
    page->addWidget(shpSoftConfig[4], 1, 1);
    // CSV export.
    shpSoftConfig[5] = framed(lblSoftConfig[7], grid);
    lblCsvSep = plainLabel();
    scmbCsvSep = new QComboBox;
    achkCsvTitle = new QCheckBox;
    achkCsvScans = new QCheckBox;
    grid->addWidget(lblCsvSep, 1, 0);
    grid->addWidget(scmbCsvSep, 1, 1);
    grid->addWidget(achkCsvTitle, 2, 0, 1, 2);
    grid->addWidget(achkCsvScans, 3, 0, 1, 2);
    page->addWidget(shpSoftConfig[5], 2, 0, 1, 2);
}

void frmConfigSoft::buildGridTab() {
    auto* page = new QGridLayout(picMyTab[2]);
    QGridLayout* grid = nullptr;
    // Each group of options in its frame: column labels, row labels, comment and picture marks,
    // alarm colouring.
    const auto options = [&](auto& group, int frame, int row, int column) {
        shpGridConfig[frame] = framed(lblGridConfig[frame], grid);
        auto* buttons = new QButtonGroup(this);
        for (std::size_t k = 0; k < group.size(); ++k) {
            group[k] = new QRadioButton;
            buttons->addButton(group[k], static_cast<int>(k));
            grid->addWidget(group[k], static_cast<int>(k) + 1, 0);
        }
        grid->setRowStretch(static_cast<int>(group.size()) + 1, 1);
        page->addWidget(shpGridConfig[frame], row, column);
    };
    options(aoptColAxis, 0, 0, 0);
    options(aoptRowAxis, 1, 0, 1);
    options(aoptCellComment, 2, 1, 0);
    options(aoptCellImage, 3, 1, 1);
    options(aoptCellAlarmColor, 4, 2, 0);
    achkCellEditEnable = new QCheckBox;
    page->addWidget(achkCellEditEnable, 2, 1, Qt::AlignTop);
}

void frmConfigSoft::buildGraphTab() {
    auto* page = new QGridLayout(picMyTab[3]);
    QGridLayout* grid = nullptr;
    shpGraphCellConfig[0] = framed(lblGraphCellConfig[0], grid);
    auto* buttons = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
        aoptCellShowCols[k] = new QRadioButton;
        buttons->addButton(aoptCellShowCols[k], k);
        grid->addWidget(aoptCellShowCols[k], k + 1, 0);
    }
    page->addWidget(shpGraphCellConfig[0], 0, 0);
    shpGraphCellConfig[1] = framed(lblGraphCellConfig[1], grid);
    achkCellSplitBatch = new QCheckBox;
    achkCellSplitID = new QCheckBox;
    grid->addWidget(achkCellSplitBatch, 1, 0);
    grid->addWidget(achkCellSplitID, 2, 0);
    page->addWidget(shpGraphCellConfig[1], 0, 1);
    page->setRowStretch(1, 1);
}

void frmConfigSoft::Load() {
    const auto& t = LanguageManager::LangText();
    // The shared frame at the shared position; the texts; the last tab shown.
    placeFrame(1);
    MainTexts::ApplyConfigSoftTexts(*this);
    // Opens at the tab that atabConfig_Click last recorded.
    showTab(CfgDlgTab()[0]);
    // Lists.
    scmbCom->clear();
    for (int port = 1; port <= 4; ++port) scmbCom->addItem(t[Txt::Port] + QStringLiteral(" %1").arg(port));
    scmbEditStep->clear();
    // StepIndex is a position in this list starting at 1. For example, 3 selects "1".
    for (const char* step : {"0,01", "0,1", "1", "10", "100", "1000"})
        scmbEditStep->addItem(QString::fromLatin1(step));
    // Colours.
    for (int k = 0; k < 4; ++k) {
        // Colour elements 0 to 3 go to the alarm labels and 4 to 7 to the other labels.
        // storeOptions and xcmdOriginalColor_Click use the same mapping.
        setLabelColor(lblAlarmColor[k], CfgColor()[ConfigSoftRules::ColorElements[k]]);
        setLabelColor(lblMiscColor[k], CfgColor()[ConfigSoftRules::ColorElements[4 + k]]);
    }
    // The languages of the slots, the one in use selected; the step.
    scmbLang->clear();
    for (const ConfigSoftRules::LanguageEntry& entry : ConfigSoftRules::LanguageList(CfgLangList()))
        scmbLang->addItem(entry.name, entry.number);
    // When the language in use is not listed, findData gives -1 and nothing is selected.
    // storeLanguage then sets language 0 on OK.
    scmbLang->setCurrentIndex(scmbLang->findData(LanguageManager::CurLanguage()));
    selectPosition(scmbEditStep, CfgInt()[CfgI::StepIndex]);
    // The link. A port above 5 is no RS-232 port this dialog offers: the dialog shows USB.
    int16_t shownLink = ws_.instrument().state.Transport;
    if (ws_.instrument().state.ComPort <= 5) {
        // The list shows a port it offers: a number it has no entry for shows the first port.
        selectPosition(scmbCom, MainStartup::KeptSerialPort(ws_.instrument().state.ComPort));
    } else {
        shownLink = 0;
        selectPosition(scmbCom, 1);
        // The serial option stays disabled, and aoptCom_Click turns any click back to USB.
        aoptCom[1]->setEnabled(false);
    }
    txtBluecom->setText(QString::number(ws_.instrument().state.BluePort));
    // A Transport outside 0 to 2 checks no option and enables neither box. storeOptions then keeps
    // the Transport, because checkedId returns -1.
    if (shownLink >= 0 && shownLink <= 2) {
        aoptCom[shownLink]->setChecked(true);
        setLinkEnables(shownLink);
    }
    // Graph, grid and CSV options.
    checkOption(aoptCellShowCols, CfgInt()[CfgI::PlotDirection]);
    // Bit 1 is the batch split and bit 2 the ID split. For example, a value of 3 checks both
    // boxes.
    achkCellSplitBatch->setChecked(CfgInt()[CfgI::DataSeparation] & 1);
    achkCellSplitID->setChecked(CfgInt()[CfgI::DataSeparation] & 2);
    checkOption(aoptColAxis, CfgInt()[CfgI::ColumnLabels]);
    checkOption(aoptRowAxis, CfgInt()[CfgI::RowLabels]);
    checkOption(aoptCellComment, CfgInt()[CfgI::CommentMark]);
    checkOption(aoptCellImage, CfgInt()[CfgI::PictureMark]);
    // Any nonzero value shows the second option. A stored 2 therefore shows as 1 and is saved as 1
    // on OK.
    aoptCellAlarmColor[CfgInt()[CfgI::OutOfRangeMark] != 0 ? 1 : 0]->setChecked(true);
    achkCellEditEnable->setChecked(CfgInt()[CfgI::GridEditing] == 1);
    scmbCsvSep->clear();
    scmbCsvSep->addItem(QStringLiteral("; - ") + t[Txt::Spreadsheets]);
    scmbCsvSep->addItem(QStringLiteral(", - ") + t[Txt::Standard]);
    selectPosition(scmbCsvSep, CfgInt()[CfgI::CsvSeparator]);
    achkCsvTitle->setChecked(CfgInt()[CfgI::CsvTitleLine] == 1);
    achkCsvScans->setChecked(CfgInt()[CfgI::CsvScans] == 1);
    // Two bits of Options drive two check boxes. xcmdOk_Click writes back only these two bits.
    const int32_t options = CfgBits(CfgS::Options);
    achkStoScript->setChecked(options & 0x2000);
    achkDevLang->setChecked(options & 0x8000);
    // Bit 1 is the auto check and bit 2 the smart check. storeOptions replaces only these two
    // bits.
    achkSmartCheck->setChecked(CfgInt()[CfgI::ConnectOptions] & 2);
    achkAutoCheck->setChecked(CfgInt()[CfgI::ConnectOptions] & 1);
    // Only the program's own settings are offered: not the other settings dialogs, nor the
    // instrument's language (its bit passes through OK unchanged).
    for (int k : {1, 2, 3, 4}) {
        imgTools[k]->setEnabled(false);
        imgTools[k]->hide();
    }
    achkDevLang->setEnabled(false);
    achkDevLang->hide();
}

// Records the tab so that the next Load opens at it.
void frmConfigSoft::atabConfig_Click(int tab) {
    CfgDlgTab()[0] = static_cast<int16_t>(tab);
}

// Option 0 (USB) enables neither the port list nor the Bluetooth box.
void frmConfigSoft::setLinkEnables(int option) {
    scmbCom->setEnabled(option == 1);
    txtBluecom->setEnabled(option == 2);
    udBluecom->setEnabled(option == 2);
}

void frmConfigSoft::aoptCom_Click(int index) {
    // With a port the dialog does not offer, only USB can be chosen.
    if (ws_.instrument().state.ComPort > 5) index = 0;
    aoptCom[index]->setChecked(true);
    setLinkEnables(index);
}

// A cancelled chooser leaves the label unchanged. An accepted colour stays only in the label until
// OK stores it.
void frmConfigSoft::lblColor_Click(QLabel* label) {
    CommonDialog::Request request;
    request.kind = CommonDialog::Kind::Color;
    request.color = LabelColor(label);
    const CommonDialog::Result chosen = CommonDialog::Show(request);
    if (chosen.accepted) setLabelColor(label, chosen.color);
}

// A label without the property gives 0.
int32_t frmConfigSoft::LabelColor(const QLabel* label) {
    return label->property("bgr").toInt();
}

void frmConfigSoft::xcmdOriginalColor_Click() {
    // The labels only: the colours are stored by OK.
    for (int k = 0; k < 4; ++k) {
        setLabelColor(lblAlarmColor[k], ConfigSoftRules::DefaultColors[k]);
        setLabelColor(lblMiscColor[k], ConfigSoftRules::DefaultColors[4 + k]);
    }
}

// Setting the text re-enters this slot through textChanged. The loop stops once the rule returns
// the text unchanged.
void frmConfigSoft::txtBluecom_Change() {
    const QString kept = ConfigSoftRules::BluetoothBoxText(txtBluecom->text());
    if (kept != txtBluecom->text()) txtBluecom->setText(kept);
}

// Steps by 1 or -1 from the arrows. The new text is then checked again by txtBluecom_Change
// through textChanged.
void frmConfigSoft::udBluecom_Change(int step) {
    txtBluecom->setText(QString::number(ConfigSoftRules::BluetoothStep(txtBluecom->text(), step)));
}

void frmConfigSoft::imgTools_Click(int index) {
    // The other settings dialogs; this dialog's own image and the spare ones do nothing.
    if (index == 1) handOver<frmConfigLab>();
    if (index == 2) handOver<frmConfigDev>();
}

// Copies a chosen language file into the program folder under its numbered name. It first checks
// that the file name gives a number and that a slot can take that number. The slots themselves are
// written only by storeLanguage on OK.
void frmConfigSoft::xcmdChgLang_Click() {
    const auto& t = LanguageManager::LangText();
    CommonDialog::Request request;
    request.kind = CommonDialog::Kind::Open;
    request.title = t[TextAddLanguageTitle];
    request.filter = t[Txt::SetLanguageFilter] + t[Txt::AllFilesFilter];
    request.initDir = CfgText()[CfgT::DataFolder];
    const CommonDialog::Result chosen = CommonDialog::Show(request);
    // A cancelled dialog or an empty name does nothing.
    if (!chosen.accepted || chosen.fileName.isEmpty()) return;
    const auto tell = [&t](int text) {
        General::MessageRequest message;
        message.kind = General::MessageKind::Notice;
        message.title = t[TextAddLanguageTitle];
        message.text = t[text];
        message.closeCaption = t[Txt::Ok];
        General::ShowMessage(message);
    };
    // The file becomes language nn only under a name that says its number.
    const std::optional<int16_t> number =
        ConfigSoftRules::LanguageNumberOfTitle(QFileInfo(chosen.fileName).fileName());
    if (!number) {
        tell(TextLanguageFileName);
        return;
    }
    // The slots as OK will find them, with the languages added since the dialog opened.
    ConfigSoftRules::LanguageSlotList held = CfgLangList();
    for (int k = 0; k < scmbLang->count(); ++k) {
        const auto pending = static_cast<int16_t>(scmbLang->itemData(k).toInt());
        const ConfigSoftRules::SlotChoice choice = ConfigSoftRules::SlotForLanguage(held, pending);
        if (choice.kind == ConfigSoftRules::SlotChoice::Free)
            held[choice.slot] = static_cast<uint8_t>(pending);
    }
    // With Free, the file is copied and listed. With NoFreeSlot, the user is told and nothing is
    // copied. With any other kind, the file is copied but no list entry is added.
    const ConfigSoftRules::SlotChoice choice = ConfigSoftRules::SlotForLanguage(held, *number);
    if (choice.kind == ConfigSoftRules::SlotChoice::NoFreeSlot) {
        tell(TextNoLanguageSlot);
        return;
    }
    QFile source;
    if (Files::OpenPlainFile(source, chosen.fileName) != Files::ReadOpen::Opened) return;
    // Reads one byte past the limit so that an oversize file shows up. Such a file, like a failed
    // open or write, ends the command without a message.
    const QByteArray bytes = source.read(LanguageManager::MaxFileBytes + 1);
    source.close();
    if (bytes.size() > LanguageManager::MaxFileBytes) return;
    const QString target = ProgramFolder() + QLatin1Char('/') + LanguageManager::LanguageFileName(*number);
    if (!Files::WriteFileAtomically(target, bytes)) return;
    if (choice.kind == ConfigSoftRules::SlotChoice::Free) {
        // The entry's name comes from the language-names texts at LanguageNames plus the number.
        // The number itself is the item data that storeLanguage reads.
        scmbLang->addItem(LanguageManager::LangText()[Txt::LanguageNames + *number], *number);
        scmbLang->showPopup();
    }
}

// Moves the widget values into the settings arrays and the instrument state. xcmdOk_Click calls it
// first.
void frmConfigSoft::storeOptions() {
    // Colours.
    for (int k = 0; k < 4; ++k) {
        CfgColor()[ConfigSoftRules::ColorElements[k]] = LabelColor(lblAlarmColor[k]);
        CfgColor()[ConfigSoftRules::ColorElements[4 + k]] = LabelColor(lblMiscColor[k]);
    }
    // Graph and grid options.
    CfgInt()[CfgI::PlotDirection] = checkedOption(aoptCellShowCols, CfgInt()[CfgI::PlotDirection]);
    CfgInt()[CfgI::DataSeparation] = static_cast<int16_t>((achkCellSplitBatch->isChecked() ? 1 : 0) +
                                                          (achkCellSplitID->isChecked() ? 2 : 0));
    CfgInt()[CfgI::ColumnLabels] = checkedOption(aoptColAxis, CfgInt()[CfgI::ColumnLabels]);
    CfgInt()[CfgI::RowLabels] = checkedOption(aoptRowAxis, CfgInt()[CfgI::RowLabels]);
    CfgInt()[CfgI::CommentMark] = checkedOption(aoptCellComment, CfgInt()[CfgI::CommentMark]);
    CfgInt()[CfgI::PictureMark] = checkedOption(aoptCellImage, CfgInt()[CfgI::PictureMark]);
    CfgInt()[CfgI::OutOfRangeMark] = checkedOption(aoptCellAlarmColor, CfgInt()[CfgI::OutOfRangeMark]);
    CfgInt()[CfgI::GridEditing] = achkCellEditEnable->isChecked() ? 1 : 0;
    // Step and ports.
    CfgInt()[CfgI::StepIndex] = position(scmbEditStep);
    // No port selected gives ComPort 0.
    ws_.instrument().state.ComPort = position(scmbCom);
    // A text the rule rejects leaves BluePort as it was.
    if (const auto port = ConfigSoftRules::BluetoothPortOf(txtBluecom->text()))
        ws_.instrument().state.BluePort = *port;
    // The link option chosen, and the connection check boxes.
    if (aoptComGroup->checkedId() >= 0)
        ws_.instrument().state.Transport = static_cast<int16_t>(aoptComGroup->checkedId());
    // Keeps the other bits and replaces the low two. Example: 6 with only auto checked gives (6 &
    // ~3) | 1 = 5.
    CfgInt()[CfgI::ConnectOptions] =
        static_cast<int16_t>((CfgInt()[CfgI::ConnectOptions] & ~3) | (achkAutoCheck->isChecked() ? 1 : 0) |
                             (achkSmartCheck->isChecked() ? 2 : 0));
}

// Stores the languages added in this dialog into their free slots, then switches language only if
// the selection differs from the stored one.
void frmConfigSoft::storeLanguage() {
    // Languages added while the dialog was open take their free slots.
    for (int k = 0; k < scmbLang->count(); ++k) {
        const auto number = static_cast<int16_t>(scmbLang->itemData(k).toInt());
        const ConfigSoftRules::SlotChoice choice = ConfigSoftRules::SlotForLanguage(CfgLangList(), number);
        if (choice.kind == ConfigSoftRules::SlotChoice::Free)
            CfgLangList()[choice.slot] = static_cast<uint8_t>(number);
    }
    const int entry = scmbLang->currentIndex();
    // No selection gives language 0.
    LanguageManager::CurLanguage() = entry >= 0 ? static_cast<int16_t>(scmbLang->itemData(entry).toInt()) : 0;
    // An unchanged language skips the reload and all text updates.
    if (LanguageManager::CurLanguage() == CfgInt()[CfgI::Language]) return;
    CfgInt()[CfgI::Language] = LanguageManager::CurLanguage();
    const MDIMain::Services services = mainServices();
    // The texts are loaded first, so the main window and then the windows notified by
    // languageChanged all read the new language.
    if (services.loadLanguage) services.loadLanguage();
    MainTexts::ApplyMainTexts();
    // The open windows write their texts again (the data window, the tools panel, the report editor
    // and the text receiver).
    emit ws_.notices().languageChanged();
}

// Turns the chosen Transport into the stored link settings and opens or closes the ports to match.
// A Bluetooth port that fails to open falls back to USB for this run.
void frmConfigSoft::openLink() {
    MDIMain* main = MDIMain::instance();
    const MDIMain::Services services = mainServices();
    const auto closeBluetooth = [main] {
        SerialPortControl& port = Bluetooth::MSComm2();
        if (port.PortOpen()) port.SetPortOpen(false);
        // Nothing listens any more; the status bar says so.
        DualComm::Get().BlueState = 0;
        if (main) main->tmrBlue->stop();
    };
    // Only an RS-232 link holds the RS-232 port.
    const auto closeSerial = [] {
        SerialPortControl& port = DualComm::MSComm1();
        if (port.PortOpen()) port.SetPortOpen(false);
    };
    switch (ws_.instrument().state.Transport) {
    case 0:
    case 1:
        // Cases 0 and 1 store the link type and the serial port, and close Bluetooth in both
        // cases.
        CfgInt()[CfgI::LinkType] = ws_.instrument().state.Transport;
        CfgInt()[CfgI::SerialPort] = ws_.instrument().state.ComPort;
        closeBluetooth();
        if (ws_.instrument().state.Transport == LinkType::Usb) closeSerial();
        break;
    case 2: {
        // Read before any change, because the failure path restores BluePort from it.
        const int16_t keptPort = CfgInt()[CfgI::BluetoothPort];
        closeSerial();
        // The port listening already goes on: a burst it receives is not cut off.
        const SerialPortControl& listening = Bluetooth::MSComm2();
        if (listening.PortOpen() && listening.CommPort == ws_.instrument().state.BluePort) {
            CfgInt()[CfgI::LinkType] = 2;
            CfgInt()[CfgI::BluetoothPort] = ws_.instrument().state.BluePort;
            break;
        }
        // The settings change only after the port has opened. BlueState 1 and the running timer
        // mark the port as listening.
        if (services.openBluePort && services.openBluePort(PortSettings)) {
            CfgInt()[CfgI::LinkType] = 2;
            CfgInt()[CfgI::BluetoothPort] = ws_.instrument().state.BluePort;
            DualComm::Get().BlueState = 1;
            if (main) main->tmrBlue->start();
        } else {
            MessageBox::Show(LanguageManager::LangText()[Txt::InvalidComUsbDefault], MessageBox::Exclamation,
                             LanguageManager::LangText()[Txt::ErrorWord]);
            // USB for this run; the Bluetooth port stays the one the settings name.
            ws_.instrument().state.BluePort = keptPort;
            ws_.instrument().state.Transport = LinkType::Usb;
            CfgInt()[CfgI::LinkType] = 0;
            CfgInt()[CfgI::SerialPort] = ws_.instrument().state.ComPort;
            closeBluetooth();
        }
        break;
    }
    default:
        break;
    }
}

// Runs after openLink and acts only on a serial link with ComPort below 5.
void frmConfigSoft::checkSerialPort() {
    if (ws_.instrument().state.Transport != LinkType::Serial || ws_.instrument().state.ComPort >= 5) return;
    // The port open already is left as it runs: a print-out it receives goes on at its rate.
    const SerialPortControl& open = DualComm::MSComm1();
    if (open.PortOpen() && open.CommPort == ws_.instrument().state.ComPort) return;
    const MDIMain::Services services = mainServices();
    // Without an openSerialPort service, or when the port opens, nothing more happens. Only a
    // failed open leads to the search.
    if (!services.openSerialPort || services.openSerialPort(PortSettings)) return;
    // A port found serves this run, the settings keep the port chosen; none found is the USB link,
    // in the settings too.
    General::ShowMessage(MainStartup::SearchSerialPorts(services.openSerialPort).message);
}

void frmConfigSoft::xcmdOk_Click() {
    // Options are stored first so that the repaints below see the new colours, and openLink and
    // checkSerialPort see the new Transport and ports.
    storeOptions();
    storeLanguage();
    // Program options, CSV.
    int32_t options = CfgBits(CfgS::Options);
    options = achkStoScript->isChecked() ? (options | 0x2000) : (options & ~0x2000);
    options = achkDevLang->isChecked() ? (options | 0x8000) : (options & ~0x8000);
    SetCfgBits(CfgS::Options, options);
    CfgInt()[CfgI::CsvSeparator] = position(scmbCsvSep);
    CfgInt()[CfgI::CsvTitleLine] = achkCsvTitle->isChecked() ? 1 : 0;
    CfgInt()[CfgI::CsvScans] = achkCsvScans->isChecked() ? 1 : 0;
    // The open windows take the colours.
    if (GridWinState() != WinState::NotLoaded) {
        if (frmGrid* grid = Forms::find<frmGrid>()) {
            grid->Repaint();
            grid->RepaintGrid();
        }
    }
    if (LabWinState() != WinState::NotLoaded) {
        if (frmLabMode* lab = Forms::find<frmLabMode>()) lab->Repaint();
    }
    if (ToolsWinState() != WinState::NotLoaded) {
        if (frmTools* tools = Forms::find<frmTools>()) tools->Repaint();
    }
    // openLink must come first: it may turn a failed Bluetooth link into USB, and checkSerialPort
    // acts only on a serial Transport.
    openLink();
    checkSerialPort();
    // An open text receiver follows the link.
    if (TermWinState() != WinState::NotLoaded) {
        if (frmTextTerminal* receiver = Forms::find<frmTextTerminal>()) receiver->ShowLinkType();
    }
    // Every file is shown again with the new settings.
    for (uint8_t slot = 0; slot < GridShared::SlotCount; ++slot) {
        Workspace::get().slot(slot).FileInfo.NeedsRefresh = true;
        Workspace::get().slot(slot).GraphInfo.NeedsRedraw = true;
    }
    if (Workspace::get().OpenGridCount > 0) {
        if (frmGrid* grid = Forms::find<frmGrid>()) grid->RefreshGridTab(false);
        const uint8_t current = Workspace::get().CurGridSlot;
        Workspace::get().slot(current).FileInfo.NeedsRefresh = false;
        GraphShared::RecolorGraph(Workspace::get().slot(current));
        Workspace::get().slot(current).GraphInfo.NeedsRedraw = false;
    }
    if (MDIMain* main = MDIMain::instance()) {
        main->Repaint();
        main->UpdateStatusBar();
    }
    atabConfig->hide();
    unload();
}

// Nothing shown in the dialog is stored: colours live only in the labels and options only in the
// widgets.
void frmConfigSoft::xcmdCancel_Click() {
    atabConfig->hide();
    unload();
}

// A left-button release on any colour label opens the colour chooser. Every event still goes on to
// the base filter.
bool frmConfigSoft::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (QLabel* label : lblAlarmColor)
            if (watched == label && mouse->button() == Qt::LeftButton) lblColor_Click(label);
        for (QLabel* label : lblMiscColor)
            if (watched == label && mouse->button() == Qt::LeftButton) lblColor_Click(label);
    }
    return SettingsDialog::eventFilter(watched, event);
}
