#include "link/FirmwareUpgrade.h"

#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "link/ConnectSequence.h"
#include "link/DevCommands.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "link/LinkBusy.h"
#include "link/MyUSB_Lib.h"
#include "platform/Platform.h"

#include <algorithm>

namespace FirmwareUpgrade {

State& Get() {
    return Link::Current().firmwareUpgrade;
}

namespace {

// Marks the upgrade as running for as long as it lives.
class RunningScope {
public:
    RunningScope() { FirmwareUpgrade::Get().Active = true; }
    ~RunningScope() { FirmwareUpgrade::Get().Active = false; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

void Status(const QString& text) {
    emit Notices::get().upgradeStatusShown(text);
}

QString Text(int n) {
    return LanguageManager::LangText()[n];
}

// A step counts only when its exchanges went through and the link is still up: a USB read time-out
// drops the link in the middle of a command whose earlier packets read as done.
bool Confirmed(const DevCommands::CommandStatus& status) {
    return status.ok() && LinkState::Get().Connected;
}

} // namespace

General::MessageRequest Question(const QString& note) {
    General::MessageRequest question;
    question.kind = General::MessageKind::Warning | General::MessageKind::ExtraButton;
    question.title = Text(TextQuestionTitle);
    question.text = note.isEmpty() ? Text(TextQuestion) : Text(TextQuestion) + QStringLiteral("\r\n") + note;
    question.extraCaption = Text(TextStartButton);
    question.closeCaption = Text(TextCancelButton);
    question.wait = true;
    question.destructive = true;
    return question;
}

namespace {

bool Confirm(const QString& note) {
    return General::ShowMessage(Question(note)) == 2;
}

bool WriteRange(const Range& range) {
    if (range.bytes.size() > DualComm::Get().ToDev.size()) return false;
    DualComm::Get().ToDev.fill(0xFF);
    std::copy(range.bytes.begin(), range.bytes.end(), DualComm::Get().ToDev.begin());
    int32_t addr = range.addr;
    int32_t len = static_cast<int32_t>(range.bytes.size());
    return Confirmed(DevCommands::WriteFirmwareBlock(addr, len)) &&
           DevCommands::Get().BlockWriteResult == DevCommands::BlockWriteDone;
}

// Everything up to the instrument's answer to the finish command.
bool WritePlan(const Plan& plan) {
    using namespace DevCommands;
    if (!Confirmed(EnableWrite())) return false;
    if (!Confirmed(WriteEepromByte(plan.markAddr, MarkRunning))) return false;
    Status(Text(TextWriting));
    if (!plan.header.empty()) {
        const size_t n = std::min(plan.header.size(), DualComm::Get().ToDev.size());
        std::copy_n(plan.header.begin(), n, DualComm::Get().ToDev.begin());
        if (!Confirmed(WriteHeaderBlock())) return false;
    }
    for (size_t k = 0; k < plan.images.size(); ++k) {
        if (k > 0) Status(Text(TextWriting) + QStringLiteral(" (%1)").arg(k + 1));
        if (!WriteRange(plan.images[k])) return false;
    }
    if (!Confirmed(WriteEepromByte(plan.markAddr, MarkClear))) return false;
    DualComm::Delay(50);
    if (!Confirmed(DisableWrite())) return false;
    Status(Text(TextRestarting));
    DualComm::Delay(700);
    return Confirmed(FinishUpgrade(FinishValue, plan.finishMode));
}

void Succeeded(const Plan& plan) {
    // Whether the new firmware runs is known only once the restarted instrument is linked again
    // (a firmware cut short leaves it in its boot loader): until then the status says so, and the
    // connection that links it tells the user.
    State& state = FirmwareUpgrade::Get();
    state.AwaitingReturn = true;
    state.ExpectedBuild = plan.versionBuild;
    state.ExpectedAux = plan.versionAux;
    // The instrument restarts: the link is given up, and the auto-connect finds it again.
    MyUSB_Lib::CloseDevice();
    // The panels take their last look at the instrument while it still counts as linked.
    emit Notices::get().upgradeFinished();
    LinkState::Get().Connected = false;
    // The link was given up, not refused by the user: the auto-connect may take the restarted
    // instrument over as soon as it finds it, whether or not it saw it gone meanwhile.
    DualComm::Get().AutoConnectArmed = true;
    emit Notices::get().statusChanged();
    // Only the USB auto-connect links the instrument again by itself: on any other link the user
    // connects it.
    const bool returnsByItself = LinkState::Get().Transport == LinkType::Usb &&
                                 (ConfigManager::CfgInt()[CfgI::ConnectOptions] & 1) != 0;
    if (!returnsByItself)
        General::ShowNotice(General::MessageKind::Notice, Text(TextFailedTitle), Text(TextConnectAgain));
}

void Failed() {
    // Writing ends here, on the instrument too while it still answers; the mark stays set, so the
    // instrument restarts in its boot loader and waits for the next try.
    if (LinkState::Get().Connected) DevCommands::DisableWrite();
    DevCommands::Get().WriteEnabled = false;
    General::ShowNotice(General::MessageKind::Error, Text(TextFailedTitle),
                        Text(TextFailed1) + QStringLiteral("\r\n") + Text(TextFailed2));
}

} // namespace

Outcome Run(const Plan& plan) {
    if (LinkBusy::Busy()) return Outcome::Busy;
    const RunningScope running;
    Outcome outcome = Outcome::Declined;
    if (Confirm(plan.note)) {
        Status(Text(TextPreparing));
        DoEvents();
        // No connection may start in the middle of the upgrade.
        emit Notices::get().autoConnectHeld(true);
        if (WritePlan(plan)) {
            Succeeded(plan);
            outcome = Outcome::Done;
        } else {
            Failed();
            outcome = Outcome::Failed;
        }
        emit Notices::get().autoConnectHeld(false);
    }
    // After the finish the instrument restarts until it is linked again (a connection clears the
    // status).
    Status(outcome == Outcome::Done ? Text(TextRestarting) : QString());
    return outcome;
}

void InstrumentBack(bool bootLoader) {
    State& state = FirmwareUpgrade::Get();
    if (!state.AwaitingReturn) return;
    state.AwaitingReturn = false;
    if (bootLoader) {
        General::ShowNotice(General::MessageKind::Error, Text(TextFailedTitle), Text(TextBootLoaderWaits));
        return;
    }
    const LinkState::Values& link = LinkState::Get();
    const QString build = ConnectSequence::VersionText(link.VersionBuild);
    const QString aux = ConnectSequence::VersionText(link.VersionAux);
    if (link.VersionBuild == state.ExpectedBuild && link.VersionAux == state.ExpectedAux) {
        General::ShowNotice(General::MessageKind::Success, Text(TextDoneTitle),
                            LanguageManager::TextWith(TextRunsNew, {build, aux}));
        return;
    }
    General::ShowNotice(General::MessageKind::Warning, Text(TextFailedTitle),
                        LanguageManager::TextWith(
                            TextRunsOther, {build, aux, ConnectSequence::VersionText(state.ExpectedBuild),
                                            ConnectSequence::VersionText(state.ExpectedAux)}));
}

bool Running() {
    return FirmwareUpgrade::Get().Active;
}

void Reset() {
    FirmwareUpgrade::Get() = State();
}

} // namespace FirmwareUpgrade
