// The alarms page (the four limits, their enables and colours, the normal colour, the instrument's
// alarms read and sent) and the reference page (the reference box, the instrument's reference and
// measuring mode, applying the mode to the current file).
#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/Instrument.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "graphs/GraphShared.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/LinkBusy.h"
#include "platform/Basic.h"
#include "tools/ToolsEvents.h"
#include "tools/ToolsLimits.h"
#include "tools/frmTools.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <optional>
#include <vector>

namespace {
constexpr int TextAlarmLimits = Txt::ToolsAlarmLimitsPage;
constexpr int TextReadFailed = Txt::ToolsAlarmsReadFailed;
constexpr int TextSendFailed = Txt::ToolsAlarmsSendFailed;
constexpr int TextLimitsCrossed = Txt::LimitsCrossed;
constexpr int TextLimitNoNumber = Txt::LimitNoNumber;
// The instrument's low alarm, high alarm and reference: raw numbers of its unit OneUnit.
constexpr uint8_t LimitGroup = 1;
constexpr uint8_t LowAlarmTag = 18;
constexpr uint8_t HighAlarmTag = 17;
constexpr uint8_t ReferenceTag = 19;
constexpr int NormalColor = 20;
// The boxes of the instrument's two alarms and their cells.
struct AlarmCell {
    int k;
    uint8_t tag;
};
constexpr AlarmCell AlarmCells[] = {{0, LowAlarmTag}, {1, HighAlarmTag}};

// The display unit's record, null when it indexes none.
const UnitManager::UnitDef* displayUnit() {
    return UnitManager::UnitAt(UnitManager::CurUnit());
}

// The display unit as a conversion target from the instrument's unit: null while they are the same.
const UnitManager::UnitDef* otherDisplayUnit(const Instrument& linked) {
    return UnitManager::CurUnit() == linked.state.OneUnit ? nullptr : displayUnit();
}

// A cell of the instrument's description that holds a number it can read and write.
bool holdsNumber(const Instrument& linked, uint8_t tag) {
    const uint8_t type = linked.tables.DevVar[LimitGroup][tag].Type;
    return (type >= 10 && type <= 12) || (type >= 19 && type <= 21);
}

bool inFarMemory(const Instrument& linked, uint8_t tag) {
    const uint8_t type = linked.tables.DevVar[LimitGroup][tag].Type;
    return type >= 19 && type <= 22;
}

void tellFailure(int text) {
    General::ShowNotice(General::MessageKind::Error, LanguageManager::LangText()[TextAlarmLimits],
                        LanguageManager::LangText()[text]);
}

// Whether an edit of limit k may be stored; a refused one is told and the box shows the limit again.
bool editAccepted(const AlarmLimits& limits, int k, const ToolsLimits::LimitEdit& edit) {
    const int text = edit.refused ? TextLimitNoNumber : limits.crosses(k, edit.value) ? TextLimitsCrossed : 0;
    if (text == 0) return true;
    General::ShowNotice(General::MessageKind::Refused, LanguageManager::LangText()[TextAlarmLimits],
                        LanguageManager::LangText()[text]);
    return false;
}

bool leftClick(QEvent* event, QWidget* on) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && on->rect().contains(mouse->position().toPoint());
}
} // namespace

void frmTools::wireLimitTools() {
    // The boxes and ticks show the limits model, whoever changed it.
    AlarmLimits& limits = ws_.alarms();
    connect(&limits, &AlarmLimits::limitChanged, this, [this](int k) {
        if (k >= 0 && k < 5) txtAlarm[k]->setText(ws_.alarms().text(k));
    });
    connect(&limits, &AlarmLimits::enablesChanged, this, &frmTools::showEnables);
    for (int k = 0; k < 5; ++k) {
        new ControlEvent(txtAlarm[k], QEvent::FocusOut, [this, k](QEvent*) { txtAlarm_LostFocus(k); });
        new ControlEvent(lblColorMark[k], QEvent::MouseButtonRelease, [this, k](QEvent* e) {
            if (leftClick(e, lblColorMark[k])) lblColorMark_Click(k);
        });
        connect(xcmdAlarmUp[k], &QPushButton::clicked, this, [this, k] { xcmdAlarmUp_Click(k); });
        connect(xcmdAlarmDn[k], &QPushButton::clicked, this, [this, k] { xcmdAlarmDn_Click(k); });
    }
    for (int k = 0; k < 4; ++k)
        connect(achkAlarm[k], &QCheckBox::clicked, this, [this, k] { achkAlarm_Click(k); });
    new ControlEvent(lblNormal, QEvent::MouseButtonRelease, [this](QEvent* e) {
        if (leftClick(e, lblNormal)) lblNormal_Click();
    });
    connect(xcmdGetDevAlarms, &QPushButton::clicked, this, &frmTools::xcmdGetDevAlarms_Click);
    connect(xcmdSendDevAlarms, &QPushButton::clicked, this, &frmTools::xcmdSendDevAlarms_Click);
    connect(xcmdDiffApplied, &QPushButton::clicked, this, &frmTools::xcmdDiffApplied_Click);
    connect(xcmdGetDevDiff, &QPushButton::clicked, this, &frmTools::xcmdGetDevDiff_Click);
    connect(xcmdGetDevMeasMode, &QPushButton::clicked, this, &frmTools::xcmdGetDevMeasMode_Click);
}

void frmTools::showEnables() {
    for (int k = 0; k < 4; ++k) {
        const bool on = ws_.alarms().enabled(k);
        const QSignalBlocker quiet(achkAlarm[k]);
        achkAlarm[k]->setChecked(on);
        txtAlarm[k]->setEnabled(on);
    }
}

void frmTools::ZoneRefresh(Workspace& ws) {
    using namespace GridShared;
    for (int s = 0; s < SlotCount; ++s) {
        ws.slot(s).FileInfo.NeedsRefresh = true;
        ws.slot(s).GraphInfo.NeedsRedraw = true;
    }
    if (ws.OpenGridCount == 0) return;
    const uint8_t slot = ws.CurGridSlot;
    if (ws.shownGrids()) {
        emit ws.shownCellsChanged();
        if (slot < SlotCount) ws.slot(slot).FileInfo.NeedsRefresh = false;
    }
    GraphShared::RecolorGraph(ws.slot(slot));
    if (slot < SlotCount) ws.slot(slot).GraphInfo.NeedsRedraw = false;
}

void frmTools::storeLimit(int k, const ToolsLimits::LimitEdit& edit) {
    if (!editAccepted(ws_.alarms(), k, edit)) {
        txtAlarm[k]->setText(ws_.alarms().text(k));
        return;
    }
    ws_.alarms().set(k, edit.value);
    // The box keeps the text as normalised (a stepped value may show fewer digits than it holds).
    if (edit.value != AlarmLimits::NotSet(k)) txtAlarm[k]->setText(edit.shown);
    if (k <= 3) ZoneRefresh(ws_);
}

void frmTools::achkAlarm_Click(int k) {
    if (k < 0 || k > 3) return;
    ws_.alarms().setEnabled(k, achkAlarm[k]->isChecked());
    ZoneRefresh(ws_);
}

void frmTools::lblColorMark_Click(int k) {
    // The reference's mark shows no zone.
    if (k < 0 || k > 3) return;
    const auto color = ToolsPages::PickColor(ConfigManager::CfgColor()[k]);
    if (!color) return;
    ConfigManager::CfgColor()[k] = *color;
    Repaint();
    ZoneRefresh(ws_);
}

void frmTools::lblNormal_Click() {
    const auto color = ToolsPages::PickColor(ConfigManager::CfgColor()[NormalColor]);
    if (!color) return;
    // Grid and graph take the colour when they are next drawn.
    ConfigManager::CfgColor()[NormalColor] = *color;
    Repaint();
}

void frmTools::txtAlarm_LostFocus(int k) {
    if (k < 0 || k > 4) return;
    // Only a value the user typed changes a limit: passing through a box leaves it as it is.
    if (!txtAlarm[k]->isModified()) return;
    storeLimit(k, ToolsLimits::EditLimit(k, txtAlarm[k]->text(), displayUnit()));
}

void frmTools::xcmdAlarmUp_Click(int k) {
    if (k < 0 || k > 4) return;
    storeLimit(k, ToolsLimits::StepLimit(k, txtAlarm[k]->text(), true,
                                         ConfigManager::CfgInt()[CfgI::StepIndex], displayUnit()));
}

void frmTools::xcmdAlarmDn_Click(int k) {
    if (k < 0 || k > 4) return;
    storeLimit(k, ToolsLimits::StepLimit(k, txtAlarm[k]->text(), false,
                                         ConfigManager::CfgInt()[CfgI::StepIndex], displayUnit()));
}

void frmTools::xcmdGetDevAlarms_Click() {
    if (!ws_.instrument().state.Connected || LinkBusy::Busy()) return;
    const UnitManager::UnitDef* one = UnitManager::UnitAt(ws_.instrument().state.OneUnit);
    if (!one) return;
    // Both are read before either limit changes: a failed read changes none.
    for (const AlarmCell& cell : AlarmCells) {
        if (holdsNumber(ws_.instrument(), cell.tag) && !DevScript::RefreshParValue(LimitGroup, cell.tag)) {
            tellFailure(TextReadFailed);
            return;
        }
    }
    for (const AlarmCell& limit : AlarmCells) {
        // A limit the instrument does not describe keeps its value.
        if (!holdsNumber(ws_.instrument(), limit.tag)) continue;
        const auto raw = DevScript::ValueNumber(ws_.instrument().tables.DevVar[LimitGroup][limit.tag].Value);
        if (!raw) continue;
        ws_.alarms().set(limit.k,
                         ToolsLimits::InstrumentValue(*raw, *one, otherDisplayUnit(ws_.instrument())));
    }
    ZoneRefresh(ws_);
}

void frmTools::xcmdSendDevAlarms_Click() {
    if (!ws_.instrument().state.Connected || LinkBusy::Busy()) return;
    const UnitManager::UnitDef* one = UnitManager::UnitAt(ws_.instrument().state.OneUnit);
    if (!one) return;
    std::vector<uint8_t> sent;
    const auto before = ws_.instrument().tables.DevVar[LimitGroup];
    for (const AlarmCell& limit : AlarmCells) {
        if (!holdsNumber(ws_.instrument(), limit.tag)) continue;
        // A box without a number sends nothing.
        const auto raw =
            ToolsLimits::RawToSend(txtAlarm[limit.k]->text(), *one, otherDisplayUnit(ws_.instrument()));
        if (!raw) continue;
        ws_.instrument().tables.DevVar[LimitGroup][limit.tag].Value = *raw;
        sent.push_back(limit.tag);
    }
    if (sent.empty()) return;
    // The instrument keeps its alarms in non-volatile memory, which takes writes only while writing
    // is enabled.
    bool far = false;
    for (const uint8_t tag : sent) far = far || inFarMemory(ws_.instrument(), tag);
    bool ok = !far || DevCommands::EnableWrite().ok();
    for (const uint8_t tag : sent) ok = ok && DevScript::WriteParValue(LimitGroup, tag);
    if (far && !DevCommands::DisableWrite().ok()) ok = false;
    if (ok) return;
    // The table keeps what the instrument holds.
    ws_.instrument().tables.DevVar[LimitGroup] = before;
    tellFailure(TextSendFailed);
}

void frmTools::xcmdDiffApplied_Click() {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (!ws_.shownGrids() || ws_.OpenGridCount == 0 || slot >= SlotCount) return;
    // A reference that is no number applies as 0.
    ws_.slot(slot).GridDiffRef =
        aoptMeasMode[0]->isChecked()
            ? 0.0f
            : static_cast<float>(Basic::LocaleTextToNumber(txtAlarm[4]->text().trimmed()).value_or(0));
    emit ws_.diffReferenceChanged(slot);
}

void frmTools::xcmdGetDevDiff_Click() {
    const UnitManager::UnitDef* one = UnitManager::UnitAt(ws_.instrument().state.OneUnit);
    // The value read at connection; an instrument that describes no reference leaves the box alone.
    if (!one || !holdsNumber(ws_.instrument(), ReferenceTag)) return;
    const auto raw = DevScript::ValueNumber(ws_.instrument().tables.DevVar[LimitGroup][ReferenceTag].Value);
    if (!raw) return;
    ws_.alarms().set(AlarmLimits::Reference,
                     ToolsLimits::InstrumentValue(*raw, *one, otherDisplayUnit(ws_.instrument())));
}

void frmTools::xcmdGetDevMeasMode_Click() {
    const bool normal = (ws_.instrument().state.Sets4 & 0x80) != 0;
    aoptMeasMode[normal ? 0 : 1]->setChecked(true);
}
