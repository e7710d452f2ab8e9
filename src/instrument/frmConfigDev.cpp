/*
 * Builds the instrument settings dialog and fills it from the linked instrument. The constructor
 * makes the four tab pages and wires the steppers, the tab strip and the buttons. Load hides every
 * gain row and restores the last tab. Only when an instrument is connected does loadFromInstrument
 * copy owner data, languages, thresholds, counters, date format and gains from the instrument's
 * tables into the controls. Every stepper goes through stepBox: boxes 0 to 2 step a threshold in
 * the display unit and store it in the program's configuration, while boxes 3 and 4 step a local
 * counter that CounterKnown, set during loading, may lock.
 */
#include "instrument/frmConfigDev.h"

#include "core/ConfigManager.h"
#include "core/Instrument.h"
#include "core/LanguageManager.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "instrument/SettingsRules.h"
#include "instrument/frmConfigLab.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "platform/Colors.h"
#include "platform/Forms.h"
#include "platform/Shape.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {
// The boxes' texts until an instrument fills them.
const QString DesignValue = QStringLiteral("123.00");
const QString DesignCounter = QStringLiteral("255");
// Shown in the reference box when the reference cell's type is 255, instead of a converted value.
const QString NoReference = QStringLiteral("----");
// Indices into txtUsrDevSet and its steppers: boxes 0 to 2 hold the low alarm, high alarm and
// reference, 3 the auto-off minutes and 4 the keyboard percentage. The constructor and stepBox
// split thresholds from counters at BoxAutoOff.
constexpr int BoxAutoOff = 3;
constexpr int BoxKeyboard = 4;

// The label shows its caption as plain text, so markup in a caption is not interpreted.
QLabel* plainLabel(const QString& text = QString()) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A narrow fixed-width button, used beside each stepped box on the first two tabs.
QPushButton* stepButton(const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setFixedWidth(28);
    return button;
}
} // namespace

frmConfigDev::frmConfigDev(Workspace& ws) : SettingsDialog(ws) {
    const auto& t = LanguageManager::LangText();
    // The four page captions come from the language table at these indices, in tab order. picMyTab
    // keeps the pages that the build methods lay out.
    for (int k = 0; k < 4; ++k) picMyTab[k] = addPage(t[std::array{421, 436, 438, 446}[k]]);
    buildSettingsTab();
    buildGainsTab();
    buildOwnerTab();
    buildWarningsTab();
    xcmdOk->setText(QStringLiteral("OK"));
    xcmdCancel->setText(QStringLiteral("Cancel"));
    // Each tab change reaches atabConfig_Click, which remembers the tab for the next Load.
    connect(atabConfig, &QTabWidget::currentChanged, this, &frmConfigDev::atabConfig_Click);
    connect(xcmdOk, &QPushButton::clicked, this, &frmConfigDev::xcmdOk_Click);
    connect(xcmdCancel, &QPushButton::clicked, this, &frmConfigDev::xcmdCancel_Click);
}

void frmConfigDev::buildSettingsTab() {
    auto* grid = new QGridLayout(picMyTab[0]);
    static const char* captions[7] = {
        "Low alarm", "High alarm", "Differential reference", "Switch off after", "Keyboard sensitivity",
        "minutes",   "%"};
    // Captions 0 to 4 label the five boxes; 5 and 6 are the unit labels placed beside the auto-off
    // and keyboard rows.
    for (int k = 0; k < 7; ++k) lblUsrDevSet[k] = plainLabel(QString::fromLatin1(captions[k]));
    grid->addWidget(plainLabel(QStringLiteral("Language")), 0, 0);
    scmbLanguage = new QComboBox;
    grid->addWidget(scmbLanguage, 0, 1, 1, 3);
    for (int k = 0; k < 5; ++k) {
        // Boxes 0 to 2 start with the threshold sample text and 3 and 4 with the counter sample,
        // until loadFromInstrument replaces them.
        txtUsrDevSet[k] = new QLineEdit(k < BoxAutoOff ? DesignValue : DesignCounter);
        txtUsrDevSet[k]->setFixedWidth(110);
        xcmdUsrDevDn[k] = stepButton(QStringLiteral("-"));
        xcmdUsrDevUp[k] = stepButton(QStringLiteral("+"));
        // Each lambda captures its box index, so one handler serves all five rows.
        connect(xcmdUsrDevDn[k], &QPushButton::clicked, this, [this, k] { xcmdUsrDevDn_Click(k); });
        connect(xcmdUsrDevUp[k], &QPushButton::clicked, this, [this, k] { xcmdUsrDevUp_Click(k); });
        // The thresholds first, then auto-off and keyboard.
        const int row = k < BoxAutoOff ? k + 3 : k - 2;
        grid->addWidget(lblUsrDevSet[k], row, 0);
        grid->addWidget(xcmdUsrDevDn[k], row, 1);
        grid->addWidget(txtUsrDevSet[k], row, 2);
        grid->addWidget(xcmdUsrDevUp[k], row, 3);
    }
    // The unit labels sit in column 4 of rows 1 and 2, right of the auto-off and keyboard
    // steppers.
    grid->addWidget(lblUsrDevSet[5], 1, 4);
    grid->addWidget(lblUsrDevSet[6], 2, 4);
    aoptUsrDevSetDMA = new QRadioButton(QStringLiteral("Day/Month/Year"));
    aoptUsrDevSetMDA = new QRadioButton(QStringLiteral("Month/Day/Year"));
    // Only the date group is kept as a member, because loadFromInstrument and
    // aoptUsrDevSetDate_Click switch its exclusivity. The hours group gets no handler.
    dateOptions = new QButtonGroup(this);
    dateOptions->addButton(aoptUsrDevSetDMA);
    dateOptions->addButton(aoptUsrDevSetMDA);
    connect(dateOptions, &QButtonGroup::buttonClicked, this, &frmConfigDev::aoptUsrDevSetDate_Click);
    aoptUsrDevSet12H = new QRadioButton(QStringLiteral("12 hours"));
    aoptUsrDevSet24H = new QRadioButton(QStringLiteral("24 hours"));
    auto* hours = new QButtonGroup(this);
    hours->addButton(aoptUsrDevSet12H);
    hours->addButton(aoptUsrDevSet24H);
    grid->addWidget(aoptUsrDevSetDMA, 6, 0);
    grid->addWidget(aoptUsrDevSetMDA, 7, 0);
    grid->addWidget(aoptUsrDevSet12H, 6, 2, 1, 2);
    grid->addWidget(aoptUsrDevSet24H, 7, 2, 1, 2);
    // Stretch in row 8 and column 5 keeps the controls packed at the top left.
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(5, 1);
}

void frmConfigDev::buildGainsTab() {
    auto* grid = new QGridLayout(picMyTab[1]);
    // Nine rows are built in advance, one per possible gain. Load hides them all, and
    // loadFromInstrument shows only the rows the instrument addresses.
    for (int k = 0; k < 9; ++k) {
        lblDevTitle[k] = plainLabel();
        txtDevSet[k] = new QLineEdit;
        txtDevSet[k]->setFixedWidth(110);
        lblDevUnit[k] = plainLabel();
        shpDevSet[k] = new Shape;
        shpDevSet[k]->setBorderColor(Colors::FromBgr(0xD3CFC1));
        xcmdDevUp[k] = stepButton(QStringLiteral("+"));
        xcmdDevDn[k] = stepButton(QStringLiteral("-"));
        scmbDevSet[k] = new QComboBox;
        // The shape spans all six columns of its row and frames the row's controls, which share
        // its cells.
        grid->addWidget(shpDevSet[k], k, 0, 1, 6);
        grid->addWidget(lblDevTitle[k], k, 0);
        grid->addWidget(xcmdDevDn[k], k, 1);
        grid->addWidget(txtDevSet[k], k, 2);
        grid->addWidget(xcmdDevUp[k], k, 3);
        grid->addWidget(lblDevUnit[k], k, 4);
        grid->addWidget(scmbDevSet[k], k, 5);
    }
    grid->setRowStretch(9, 1);
}

void frmConfigDev::buildOwnerTab() {
    auto* grid = new QGridLayout(picMyTab[2]);
    // Only the first four captions get labels; the fifth box is the part after the @ on the e-mail
    // row.
    static const char* captions[5] = {"Password", "Owner", "Telephone", "E-mail", ""};
    for (int k = 0; k < 5; ++k) {
        txtRegister[k] = new QLineEdit;
        if (k < 4) grid->addWidget(plainLabel(QString::fromLatin1(captions[k])), k, 0);
    }
    // The password box hides what is typed; loadFromInstrument fills only boxes 1 to 4, never this
    // one.
    txtRegister[0]->setEchoMode(QLineEdit::Password);
    xcmdEnterPass = new QPushButton(QStringLiteral("Enter"));
    grid->addWidget(txtRegister[0], 0, 1);
    grid->addWidget(xcmdEnterPass, 0, 2);
    grid->addWidget(txtRegister[1], 1, 1, 1, 3);
    grid->addWidget(txtRegister[2], 2, 1, 1, 3);
    lblAt = plainLabel(QStringLiteral("@"));
    grid->addWidget(txtRegister[3], 3, 1);
    grid->addWidget(lblAt, 3, 2);
    grid->addWidget(txtRegister[4], 3, 3);
    achkRegIntro = new QCheckBox(QStringLiteral("Show the owner when the instrument is switched on"));
    grid->addWidget(achkRegIntro, 4, 0, 1, 4);
    grid->setRowStretch(5, 1);
}

void frmConfigDev::buildWarningsTab() {
    auto* grid = new QGridLayout(picMyTab[3]);
    // Only elements 2 and 3 are made here; elements 0 and 1 of this dialog's array stay null.
    achkLabAlarm[2] = new QCheckBox(QStringLiteral("Colour the screen with the alarm colour"));
    achkLabAlarm[3] = new QCheckBox(QStringLiteral("Sound an alert on values out of range"));
    grid->addWidget(achkLabAlarm[2], 0, 0);
    grid->addWidget(achkLabAlarm[3], 1, 0);
    grid->setRowStretch(2, 1);
}

void frmConfigDev::Load() {
    placeFrame(3);
    // Reopens the tab last chosen, which atabConfig_Click keeps in slot 2 of the shared tab table;
    // frmConfigLab uses slot 1.
    showTab(CfgDlgTab()[2]);
    const QString boxColour = Colors::FromBgr(ConfigManager::CfgColor()[CfgC::LabValueBoxes]).name();
    // All five owner boxes take the configured colour for value boxes.
    for (QLineEdit* box : txtRegister) box->setStyleSheet(QStringLiteral("background: %1;").arg(boxColour));
    // No gain row until the instrument's description names one.
    for (int k = 0; k < 9; ++k) {
        // The combo boxes are hidden here, and loadFromInstrument does not show them again, so
        // they stay hidden after loading.
        for (QWidget* control : std::initializer_list<QWidget*>{scmbDevSet[k], lblDevTitle[k], txtDevSet[k],
                                                                lblDevUnit[k], xcmdDevUp[k], xcmdDevDn[k]}) {
            control->setEnabled(false);
            control->hide();
        }
        shpDevSet[k]->hide();
    }
    // Without a connection the boxes keep their previous texts and every gain row stays hidden.
    if (ws_.instrument().state.Connected) loadFromInstrument();
}

void frmConfigDev::loadFromInstrument() {
    using DevScript::ValueText;
    // Boxes 1 to 4 take four consecutive settings cells: k 1 reads OwnerData and k 4 reads
    // OwnerData + 3. Box 0, the password, is left as it is.
    for (int k = 1; k <= 4; ++k)
        txtRegister[k]->setText(ValueText(
            ws_.instrument().tables.DevVar[DevGroup::Settings][SettingsTag::OwnerData + k - 1].Value));
    // The instrument's languages; its own one selected (the list counts from 1).
    scmbLanguage->clear();
    for (const DevScript::DevLang& language : ws_.instrument().tables.DevLangs) {
        // A language code of 0 ends the list; entries after it are not offered.
        if (language.Code == 0) break;
        scmbLanguage->addItem(language.Name);
    }
    // An index past the list, for example Lang 5 with three languages, leaves no language
    // selected.
    scmbLanguage->setCurrentIndex(
        ws_.instrument().state.Lang < scmbLanguage->count() ? ws_.instrument().state.Lang : -1);
    // The thresholds in the display unit.
    const std::optional<UnitManager::UnitDef> unit =
        SettingsRules::DisplayUnit(ws_.instrument().state.OneUnit);
    // Converts a threshold cell to display text. A missing display unit, or a value that is not a
    // number, gives the no-value text instead.
    const auto rawText = [&unit](const DevScript::DevVarRec& cell) {
        const std::optional<int32_t> number = DevScript::ValueNumber(cell.Value);
        if (!unit || !number) return UnitManager::NoValueText();
        int32_t raw = *number;
        return UnitManager::RawToText(raw, *unit, false);
    };
    txtUsrDevSet[0]->setText(
        rawText(ws_.instrument().tables.DevVar[DevGroup::Settings][SettingsTag::LowAlarm]));
    txtUsrDevSet[1]->setText(
        rawText(ws_.instrument().tables.DevVar[DevGroup::Settings][SettingsTag::HighAlarm]));
    // A reference cell of type 255 shows the dashes instead of a value.
    txtUsrDevSet[2]->setText(
        ws_.instrument().tables.DevVar[DevGroup::Settings][SettingsTag::Reference].Type == 255
            ? NoReference
            : rawText(ws_.instrument().tables.DevVar[DevGroup::Settings][SettingsTag::Reference]));
    // Auto-off minutes and keyboard percentage, with their counters.
    const std::optional<int16_t> minutes = SettingsRules::AutoOffMinutes(
        ws_.instrument().tables.DevVar[DevGroup::Settings][SettingsTag::AutoOff],
        ws_.instrument().tables.DevVar[DevGroup::Identity][IdentityTag::TickScale]);
    const std::optional<int16_t> percent =
        SettingsRules::SixteenBit(ws_.instrument().tables.DevVar[DevGroup::Settings][SettingsTag::Keyboard]);
    // CounterKnown records which counters had a number, so stepBox will not step a box that shows
    // the no-value text.
    CounterKnown = {minutes.has_value(), percent.has_value()};
    // Unknown counters are set to zero rather than left at older values.
    AutoOffCounter = minutes.value_or(0);
    KeyboardCounter = percent.value_or(0);
    txtUsrDevSet[BoxAutoOff]->setText(minutes ? QString::number(*minutes) : UnitManager::NoValueText());
    txtUsrDevSet[BoxKeyboard]->setText(percent ? QString::number(*percent) : UnitManager::NoValueText());
    // The date format.
    const SettingsRules::DateOptions date =
        SettingsRules::DateFormat(ws_.instrument().state.HardCfg, ws_.instrument().state.Sets1);
    // Exclusivity is lifted so both options can be set straight from the two flags, including
    // neither checked, which an exclusive group would not allow once one is checked.
    dateOptions->setExclusive(false);
    aoptUsrDevSetDMA->setChecked(date.dayFirst);
    aoptUsrDevSetMDA->setChecked(date.monthFirst);
    dateOptions->setExclusive(true);
    // The gains: one row for each addressed variable.
    int row = 0;
    // GainEntries yields indices into LiveVars2. row counts the shown rows from 0, so it has to
    // stay below the nine rows built.
    for (const int i : SettingsRules::GainEntries(ws_.instrument().tables.LiveVars2)) {
        const DevScript::ScriptVar& var = ws_.instrument().tables.LiveVars2[static_cast<size_t>(i)];
        txtDevSet[row]->setText(ValueText(var.Value));
        lblDevTitle[row]->setText(var.Name);
        // The unit symbol is looked up at the same index i as the variable, not at the row.
        lblDevUnit[row]->setText(UnitManager::LiveVar2Units()[static_cast<size_t>(i)].Symbol);
        for (QWidget* control :
             std::initializer_list<QWidget*>{lblDevTitle[row], txtDevSet[row], lblDevUnit[row],
                                             shpDevSet[row], xcmdDevUp[row], xcmdDevDn[row]}) {
            control->setEnabled(true);
            control->show();
        }
        ++row;
    }
}

void frmConfigDev::atabConfig_Click(int tab) {
    // Slot 2 of the shared tab table belongs to this dialog, and Load reads it back.
    CfgDlgTab()[2] = static_cast<int16_t>(tab);
}

void frmConfigDev::imgTools_Click(int index) {
    // The other settings dialogs; this dialog's own image and the spare ones do nothing.
    if (index == 0) handOverToProgramSettings();
    if (index == 1) handOver<frmConfigLab>();
}

void frmConfigDev::aoptUsrDevSetDate_Click() {
    // An instrument without a clock has no date format to choose.
    if (ws_.instrument().state.HardCfg & 0x80) return;
    // Exclusivity is lifted around the unchecking, because an exclusive group keeps a checked
    // option checked.
    dateOptions->setExclusive(false);
    aoptUsrDevSetDMA->setChecked(false);
    aoptUsrDevSetMDA->setChecked(false);
    dateOptions->setExclusive(true);
}

void frmConfigDev::xcmdUsrDevDn_Click(int k) {
    stepBox(k, false);
}

void frmConfigDev::xcmdUsrDevUp_Click(int k) {
    stepBox(k, true);
}

void frmConfigDev::stepBox(int k, bool up) {
    // Boxes 0 to 2 are thresholds. StepThreshold parses the box text and steps it using the
    // configured step index and the display unit.
    if (k >= 0 && k < BoxAutoOff) {
        const std::optional<SettingsRules::Stepped> stepped = SettingsRules::StepThreshold(
            txtUsrDevSet[k]->text(), k, up, ConfigManager::CfgInt()[CfgI::StepIndex],
            SettingsRules::DisplayUnit(ws_.instrument().state.OneUnit));
        // Without a result, both the box and the stored threshold stay unchanged.
        if (!stepped) return;
        txtUsrDevSet[k]->setText(stepped->text);
        // The low and high alarms go to configuration slots 0 and 1, matching k; the reference box
        // goes to CfgS::Reference.
        ConfigManager::CfgSingle()[k == 2 ? CfgS::Reference : k] = stepped->stored;
        // Listeners on the workspace notices learn that a threshold changed.
        emit ws_.notices().thresholdsChanged();
        return;
    }
    // A counter at its bound (or beyond it, as loaded) leaves its box as it is.
    const auto step = [&](int16_t& counter, int16_t highest) {
        const int16_t stepped = SettingsRules::StepCounter(counter, up, highest);
        if (stepped == counter) return;
        counter = stepped;
        txtUsrDevSet[k]->setText(QString::number(counter));
    };
    // A counter whose loaded value was not a number never steps, so its box keeps the no-value
    // text.
    if (k == BoxAutoOff && CounterKnown[0]) step(AutoOffCounter, SettingsRules::AutoOffHighest);
    if (k == BoxKeyboard && CounterKnown[1]) step(KeyboardCounter, SettingsRules::KeyboardHighest);
}

void frmConfigDev::xcmdOk_Click() {
    // OK calls only unload here; each threshold step was already stored when it happened.
    unload();
}

void frmConfigDev::xcmdCancel_Click() {
    // Cancel hides the tab strip before unloading, as frmConfigLab's buttons do.
    atabConfig->hide();
    unload();
}
