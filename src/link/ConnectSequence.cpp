#include "link/ConnectSequence.h"

#include "core/General.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "data/GridShared.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "link/FirmwareUpgrade.h"
#include "link/Link.h"
#include "link/LinkBusy.h"
#include "link/MyUSB_Lib.h"

#include <array>

namespace ConnectSequence {

State& Get() {
    return Link::Current().connectSequence;
}

namespace {

// The bar and its percentage.
void Bar(Display& display, int value) {
    display.ShowBar(value);
}

// The link as the sequence left it after a failed step: closed, with no description of an
// instrument that was never taken over, and no file list that would lead to one.
void Abandon(Failure why, bool tablesTouched) {
    LinkState::Get().Connected = false;
    if (LinkState::Get().Transport == LinkType::Usb && MyUSB_Lib::Get().DeviceDetected)
        MyUSB_Lib::CloseDevice();
    if (tablesTouched) DevScript::ClearScript();
    // A Bluetooth link tried nothing: the files of its last transfer stay.
    if (why == Failure::Bluetooth) return;
    DevScript::ClearDlogTable();
    emit Notices::get().fileListCleared();
}

// A USB read time-out drops the link in the middle of a command; the command's status may still
// read as done for the packets before it.
bool LinkUp() {
    return LinkState::Get().Connected;
}

Outcome Cancelled(Display& display) {
    display.ShowStatus(TextCancelled);
    DualComm::Delay(1200);
    return Outcome::Cancelled;
}

// The message after a failed connection: the dialog goes with the sequence, and an instrument that
// cannot be linked (cut off, or left half-upgraded) would otherwise fail again and again without a
// word. It gives the reason the dialog showed, and what the user can do.
void TellFailure(Failure why) {
    if (why == Failure::None || why == Failure::Bluetooth) return;
    const auto& t = LanguageManager::LangText();
    General::ShowNotice(General::MessageKind::Error, t[TextFailed],
                        t[static_cast<size_t>(ReasonText(why))] + QStringLiteral("\r\n") + t[TextTryAgain]);
}

Outcome Failed(Display& display, Failure why, bool tablesTouched) {
    // A step cut short because the instrument's device vanished under it (unplugged, its terminal
    // closed) failed for that reason, not for what the step was reading: the user is told that the
    // link was lost.
    if (why != Failure::NoLink && why != Failure::Bluetooth && DualComm::Get().DeviceGone)
        why = Failure::LinkLost;
    ConnectSequence::Get().LastFailure = why;
    Abandon(why, tablesTouched);
    display.ShowStatus(TextFailed);
    display.ShowReason(ReasonText(why));
    Bar(display, 100);
    bool cancelled = false;
    for (int i = 0; i < 120 && !cancelled; ++i) {
        DualComm::Delay(20);
        cancelled = display.CloseClicked();
    }
    return cancelled ? Cancelled(display) : Outcome::Failed;
}

Outcome Disconnect(Display& display) {
    display.ShowStatus(TextDisconnecting);
    for (int v = 0; v <= 100; v += 2) {
        DualComm::Delay(20);
        Bar(display, v);
        if (v == 60) {
            if (!(LinkState::Get().BootLoaderFlags & 0x80)) DevCommands::EndSession(EndSessionValue);
            MyUSB_Lib::CloseDevice();
        }
        if (display.CloseClicked()) break;
    }
    LinkState::Get().Connected = false;
    DualComm::Delay(500);
    return Outcome::Disconnected;
}

// The link is open and the identity block is fresh: the instrument runs its boot loader.
Outcome BootLoaderBranch(Display& display) {
    // The boot loader describes nothing of the instrument's data: the open files keep the
    // description they are shown and saved with (their extension, scan label, graph and grid layout).
    constexpr std::array<int, 4> FileDescription = {DataTag::FileExtension, DataTag::ScanLabel,
                                                    DataTag::GraphBits, DataTag::GridBits};
    auto& data = DevTables::Get().DevVar[DevGroup::Data];
    std::array<DevTables::DevVarRec, FileDescription.size()> kept;
    for (size_t k = 0; k < kept.size(); ++k) kept[k] = data[FileDescription[k]];
    DevScript::ClearScript();
    for (size_t k = 0; k < kept.size(); ++k) data[FileDescription[k]] = kept[k];
    DevScript::ClearDlogTable();
    DevCommands::Get().UpgradeAllowed = true;
    // Only the values: both cells keep the "absent" type the clearing gave them.
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value = DevCommands::GetModelName();
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Value = NoVariantText;
    if (!DevCommands::GetDeviceInfo(false).ok() || !LinkUp()) return Failed(display, Failure::Identity, true);
    display.ShowStatus(TextBootLoader);
    Bar(display, 100);
    DualComm::Delay(750);
    emit Notices::get().bootLoaderTakenOver();
    return Outcome::BootLoader;
}

Outcome NormalBranch(Workspace& ws, Display& display) {
    display.ShowStatus(TextReading);
    DualComm::Delay(75);
    DevScript::ClearScript();
    DevScript::ClearDlogTable();
    Bar(display, 40);
    DualComm::Delay(40);
    if (!DevCommands::ReadScript().ok() || !LinkUp()) return Failed(display, Failure::ScriptRead, true);
    // The script read asks for the identity block again.
    if (LinkState::Get().DevInfoBad) return Failed(display, Failure::BadCheckWord, true);
    if (LinkState::Get().ScriptSize < MinScriptSize) return Failed(display, Failure::ShortScript, true);
    Bar(display, 50);
    // The parser takes the script as the instrument sends it; only a value it could not read at all
    // leaves the instrument undescribed.
    const DevScript::ParseResult parsed = DevScript::ParseScript();
    if (!LinkUp()) return Failed(display, Failure::LinkLost, true);
    if (parsed == DevScript::ParseResult::ReadFailed) return Failed(display, Failure::ScriptParse, true);
    GetLevelStr();
    Bar(display, 60);
    DualComm::Delay(40);
    display.ShowStatus(TextDirectory);
    Bar(display, 90);
    if (!DevScript::ReadDlogTable() || !LinkUp()) return Failed(display, Failure::Directory, true);
    display.ShowStatus(TextConnected);
    Bar(display, 100);
    DualComm::Delay(500);
    if (!LinkUp()) return Failed(display, Failure::LinkLost, true);

    ws.OpenFileExt = DevScript::FileExtension().trimmed().toUpper();
    emit Notices::get().instrumentTakenOver();
    return Outcome::Connected;
}

Outcome Connect(Workspace& ws, Display& display) {
    display.ShowStatus(TextLooking);
    emit Notices::get().upgradeStatusCleared();
    for (int v = 0; v <= 19; ++v) {
        DualComm::Delay(15);
        Bar(display, v);
        if (display.CloseClicked()) return Cancelled(display);
    }
    display.EnableClose(false);

    // The Bluetooth link only receives what the instrument pushes; its port is not the RS-232 port
    // that the packet exchange drives, so there is nothing to connect.
    if (LinkState::Get().Transport == LinkType::Bluetooth) return Failed(display, Failure::Bluetooth, false);
    DualComm::Get().DeviceGone = false;
    LinkState::Get().Connected = DualComm::OpenLink();
    if (!LinkState::Get().Connected) return Failed(display, Failure::NoLink, false);
    if (LinkState::Get().Transport == LinkType::Usb && MyUSB_Lib::Get().HidCaps.OutputReportByteLength == 0)
        return Failed(display, Failure::NoReports, false);
    // Every link asks afresh, so the boot-loader test below never sees an earlier instrument's block.
    if (!DevCommands::GetDeviceInfo(true).ok() || !LinkUp()) return Failed(display, Failure::Identity, false);
    if (LinkState::Get().DevInfoBad) return Failed(display, Failure::BadCheckWord, false);
    if (LinkState::Get().ScriptSize < MinScriptSize) return Failed(display, Failure::ShortScript, false);

    return LinkState::Get().BootLoaderFlags & 0x80 ? BootLoaderBranch(display) : NormalBranch(ws, display);
}

} // namespace

int ReasonText(Failure why) {
    switch (why) {
    case Failure::None:
        break;
    case Failure::Bluetooth:
        return TextWhyBluetooth;
    case Failure::NoLink:
        return TextWhyNoLink;
    case Failure::NoReports:
        return TextWhyNoReports;
    case Failure::Identity:
        return TextWhyIdentity;
    case Failure::BadCheckWord:
        return TextWhyBadCheckWord;
    case Failure::ShortScript:
        return TextWhyShortScript;
    case Failure::ScriptRead:
        return TextWhyScriptRead;
    case Failure::ScriptParse:
        return TextWhyScriptParse;
    case Failure::Directory:
        return TextWhyDirectory;
    case Failure::LinkLost:
        return TextWhyLinkLost;
    }
    return TextFailed;
}

bool SequenceRunning() {
    return ConnectSequence::Get().Running;
}

Outcome DoConnect(Workspace& ws, Display& display) {
    if (LinkBusy::Busy()) return Outcome::Cancelled;
    ConnectSequence::Get().Running = true;
    ConnectSequence::Get().LastFailure = Failure::None;
    Outcome outcome;
    if (LinkState::Get().Connected) {
        outcome = Disconnect(display);
    } else {
        DualComm::Get().Connecting = true;
        outcome = Connect(ws, display);
    }
    DualComm::Get().Connecting = false;
    ConnectSequence::Get().Running = false;
    emit Notices::get().statusChanged();
    if (outcome == Outcome::Failed) TellFailure(ConnectSequence::Get().LastFailure);
    // An instrument restarted by an upgrade is back: the user learns what it runs.
    if (outcome == Outcome::Connected || outcome == Outcome::BootLoader)
        FirmwareUpgrade::InstrumentBack(outcome == Outcome::BootLoader);
    return outcome;
}

void GetLevelStr() {
    using namespace DevScript;
    DevVarRec& variant = DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant];
    if (variant.Type != 255) return;
    variant.Value = QStringLiteral("?");
    const DevVarRec& level = DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Level];
    if (level.Type == 255) return;
    const std::optional<int32_t> code = ValueNumber(level.Value);
    if (!code) return;
    QString text = DevTables::Get().LevelNames[static_cast<size_t>(*code & 15)];
    if (*code & 0x80) text += QStringLiteral(" (S)");
    variant.Type = 4;
    variant.Value = text.isEmpty() ? QStringLiteral("?") : text;
}

QString PercentText(int value) {
    return QString::number(value) + QLatin1Char('%');
}

QString VersionText(int32_t word) {
    return General::VersionByteText(static_cast<uint8_t>((word >> 8) & 0xFF), true) + QLatin1Char('.') +
           General::VersionByteText(static_cast<uint8_t>(word & 0xFF), false);
}

void Reset() {
    ConnectSequence::Get().Running = false;
    ConnectSequence::Get().LastFailure = Failure::None;
}

} // namespace ConnectSequence
