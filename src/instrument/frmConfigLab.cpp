/*
 * Builds the lab-mode settings dialog as three tabs of framed option groups and check boxes. Load
 * fills them from the program configuration, and only OK writes them back. Each option set is an
 * array of radio buttons in one exclusive group whose button ids are the stored indices, so
 * selectOption and selectedOption translate between a stored number and the buttons. SettingsRules
 * keeps the two grouping boxes and the group number consistent on every click and edit. The two
 * alarm check boxes map onto two bits of the lab options.
 */
#include "instrument/frmConfigLab.h"

#include "core/ConfigManager.h"
#include "core/SettingNames.h"
#include "core/WindowStates.h"
#include "instrument/SettingsRules.h"
#include "instrument/frmConfigDev.h"
#include "platform/Colors.h"
#include "platform/Forms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ConfigManager::CfgInt;

namespace {
// Border colour that frameStyle gives every group box on the three tabs.
constexpr int32_t FrameColor = 0xD3CFC1;

// The title is placed in the top margin, so it sits on the border line rather than inside the
// frame.
QString frameStyle() {
    return QStringLiteral("QGroupBox { border: 1px solid %1; margin-top: 1.2em; padding: 6px; }"
                          "QGroupBox::title { subcontrol-origin: margin; left: 6px; }")
        .arg(Colors::FromBgr(FrameColor).name());
}

// A framed group of options: the buttons are made, captioned and exclusive within the frame.
template <std::size_t N>
QGroupBox* optionFrame(const QString& title, std::array<QRadioButton*, N>& options,
                       const std::array<const char*, N>& captions, QObject* owner) {
    // The frame owns its layout and buttons. The button group is owned by the dialog passed in, so
    // it lives as long as the dialog.
    auto* frame = new QGroupBox(title);
    frame->setStyleSheet(frameStyle());
    auto* layout = new QVBoxLayout(frame);
    auto* group = new QButtonGroup(owner);
    for (std::size_t k = 0; k < N; ++k) {
        options[k] = new QRadioButton(QString::fromLatin1(captions[k]));
        // Button id k equals the option's index, which is the value the configuration stores.
        group->addButton(options[k], static_cast<int>(k));
        layout->addWidget(options[k]);
    }
    return frame;
}

// Selects the option of the stored index only (none for an index the group does not have).
template <std::size_t N> void selectOption(const std::array<QRadioButton*, N>& options, int index) {
    // All options share the group that optionFrame made, reached through the first button.
    QButtonGroup* group = options[0]->group();
    group->setExclusive(false);
    // Worked: index 1 checks only option 1, and index 5 in a three-option set checks none, which
    // is why exclusivity is lifted first.
    for (std::size_t k = 0; k < N; ++k) options[k]->setChecked(static_cast<int>(k) == index);
    group->setExclusive(true);
}

// The lowest selected option's index, or the stored value when none is selected.
template <std::size_t N> int16_t selectedOption(const std::array<QRadioButton*, N>& options, int16_t kept) {
    // Worked: if Load met a stored value of 7 for a three-option set, nothing is checked, and OK
    // writes 7 back unchanged.
    for (std::size_t k = 0; k < N; ++k)
        if (options[k]->isChecked()) return static_cast<int16_t>(k);
    return kept;
}
} // namespace

frmConfigLab::frmConfigLab(Workspace& ws) : SettingsDialog(ws) {
    static const char* captions[3] = {"Grillas (Datos)", "Graficas", "Generales"};
    for (int k = 0; k < 3; ++k) picMyTab[k] = addPage(QString::fromLatin1(captions[k]));

    // Tab 0 holds the storing and cursor-movement options and the grouping of data.
    auto* grids = new QGridLayout(picMyTab[0]);
    grids->addWidget(optionFrame(QStringLiteral("Storing values"), aoptLabStore,
                                 {"Do not store", "Store by hand", "Store automatically"}, this),
                     0, 0);
    grids->addWidget(optionFrame(QStringLiteral("After storing, go to"), aoptLabInc,
                                 {"As the instrument indicates", "The next row", "The next column"}, this),
                     0, 1);
    auto* grouping = new QGroupBox(QStringLiteral("Grouping of data"));
    auto* groupLayout = new QGridLayout(grouping);
    achkLabGroup[0] = new QCheckBox(QStringLiteral("As the instrument indicates"));
    achkLabGroup[1] = new QCheckBox(QStringLiteral("In groups of"));
    txtLabGroup = new QLineEdit;
    txtLabGroup->setFixedWidth(60);
    groupLayout->addWidget(achkLabGroup[0], 0, 0, 1, 2);
    groupLayout->addWidget(achkLabGroup[1], 1, 0);
    groupLayout->addWidget(txtLabGroup, 1, 1);
    grids->addWidget(grouping, 1, 0, 1, 2);
    grids->setRowStretch(2, 1);
    // Both grouping boxes run the same handler, which normalises the number and settles the two
    // boxes.
    for (int k = 0; k < 2; ++k)
        connect(achkLabGroup[k], &QCheckBox::clicked, this, [this, k] { achkLabGroup_Click(k); });
    connect(txtLabGroup, &QLineEdit::textChanged, this, &frmConfigLab::txtLabGroup_Change);

    auto* graphs = new QGridLayout(picMyTab[1]);
    graphs->addWidget(optionFrame(QStringLiteral("Graph"), aoptLabGraph,
                                  {"Main value", "Secondary value", "Both values",
                                   "Main value coloured by the secondary", "As vectors"},
                                  this),
                      0, 0);
    graphs->addWidget(
        optionFrame(QStringLiteral("Trace"), aoptLabTrace,
                    {"As the instrument indicates", "Scrolling the picture", "Erasing and restarting"}, this),
        0, 1);
    graphs->setRowStretch(1, 1);

    auto* general = new QGridLayout(picMyTab[2]);
    auto* warnings = new QGroupBox(QStringLiteral("Values out of range"));
    auto* warningLayout = new QVBoxLayout(warnings);
    achkLabAlarm[0] = new QCheckBox(QStringLiteral("Colour the display with the alarm colour"));
    achkLabAlarm[1] = new QCheckBox(QStringLiteral("Sound an alert"));
    warningLayout->addWidget(achkLabAlarm[0]);
    warningLayout->addWidget(achkLabAlarm[1]);
    general->addWidget(warnings, 0, 0);
    general->setRowStretch(1, 1);
    // The option frames were styled in optionFrame; these two frames are built by hand and styled
    // here.
    for (QGroupBox* frame : {grouping, warnings}) frame->setStyleSheet(frameStyle());

    xcmdOk->setText(QStringLiteral("OK"));
    xcmdCancel->setText(QStringLiteral("Cancel"));
    connect(atabConfig, &QTabWidget::currentChanged, this, &frmConfigLab::atabConfig_Click);
    connect(xcmdOk, &QPushButton::clicked, this, &frmConfigLab::xcmdOk_Click);
    connect(xcmdCancel, &QPushButton::clicked, this, &frmConfigLab::xcmdCancel_Click);
}

void frmConfigLab::Load() {
    placeFrame(3);
    // Slot 1 of the shared tab table belongs to this dialog; atabConfig_Click writes it.
    showTab(CfgDlgTab()[1]);
    lblFormTitle->setText(QStringLiteral("Configuracion del Modo Lab"));
    selectOption(aoptLabGraph, CfgInt()[CfgI::LabGraph]);
    selectOption(aoptLabTrace, CfgInt()[CfgI::LabTrace]);
    selectOption(aoptLabStore, CfgInt()[CfgI::LabStorage]);
    selectOption(aoptLabInc, CfgInt()[CfgI::LabIncrement]);
    // The boxes before the number: the number is the last word.
    const SettingsRules::Grouping grouping = SettingsRules::GroupingShown(CfgInt()[CfgI::LabGrouping]);
    achkLabGroup[0]->setChecked(grouping.byInstrument);
    achkLabGroup[1]->setChecked(grouping.groupsOfN);
    // setText emits textChanged, so txtLabGroup_Change normalises the loaded number at once.
    txtLabGroup->setText(grouping.number);
    // Two bits of the lab options drive the alarm boxes.
    const int32_t warnings = ConfigManager::CfgBits(CfgS::LabOptions);
    achkLabAlarm[0]->setChecked(warnings & SettingsRules::AlarmColourBit);
    achkLabAlarm[1]->setChecked(warnings & SettingsRules::AlarmSoundBit);
}

void frmConfigLab::atabConfig_Click(int tab) {
    CfgDlgTab()[1] = static_cast<int16_t>(tab);
}

void frmConfigLab::imgTools_Click(int index) {
    // The other settings dialogs; this dialog's own image and the spare ones do nothing.
    if (index == 0) handOverToProgramSettings();
    if (index == 2) handOver<frmConfigDev>();
}

void frmConfigLab::achkLabGroup_Click(int) {
    const QString number = SettingsRules::GroupNumberOnClick(txtLabGroup->text());
    // Writing only when the text differs avoids another round through textChanged.
    if (number != txtLabGroup->text()) txtLabGroup->setText(number);
    // Worked: clicking "In groups of" while the first box is checked unchecks it again, so the
    // second box can stay checked only while the first is not.
    if (achkLabGroup[0]->isChecked()) achkLabGroup[1]->setChecked(false);
}

void frmConfigLab::txtLabGroup_Change() {
    const QString number = SettingsRules::GroupNumberTyped(txtLabGroup->text());
    // Without this comparison, setText would emit textChanged and call this handler again. Once
    // the text is already normalised, the loop stops.
    if (number != txtLabGroup->text()) txtLabGroup->setText(number);
}

void frmConfigLab::xcmdOk_Click() {
    // An option set with nothing checked keeps its stored value.
    CfgInt()[CfgI::LabGraph] = selectedOption(aoptLabGraph, CfgInt()[CfgI::LabGraph]);
    CfgInt()[CfgI::LabTrace] = selectedOption(aoptLabTrace, CfgInt()[CfgI::LabTrace]);
    CfgInt()[CfgI::LabStorage] = selectedOption(aoptLabStore, CfgInt()[CfgI::LabStorage]);
    CfgInt()[CfgI::LabIncrement] = selectedOption(aoptLabInc, CfgInt()[CfgI::LabIncrement]);
    CfgInt()[CfgI::LabGrouping] = SettingsRules::GroupingStored(
        achkLabGroup[0]->isChecked(), achkLabGroup[1]->isChecked(), txtLabGroup->text());
    // WithWarnings receives the current lab option bits together with the two check boxes, and its
    // result is stored back.
    ConfigManager::SetCfgBits(CfgS::LabOptions,
                              SettingsRules::WithWarnings(ConfigManager::CfgBits(CfgS::LabOptions),
                                                          achkLabAlarm[0]->isChecked(),
                                                          achkLabAlarm[1]->isChecked()));
    atabConfig->hide();
    unload();
}

void frmConfigLab::xcmdCancel_Click() {
    // Cancel stores nothing from the dialog; the next Load reads every control again from the
    // configuration.
    atabConfig->hide();
    unload();
}
