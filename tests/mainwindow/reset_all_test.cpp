// One call puts every module back to its start state, whatever a run left in it.
#include "core/DevTables.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/WindowStates.h"
#include "core/frmError.h"
#include "data/Workspace.h"
#include "link/ConnectSequence.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/MyUSB_Lib.h"
#include "mainwindow_fixture.h"
#include "platform/SerialPortControl.h"
#include "reports/Report.h"
#include "reports/ReportEdit.h"

#include <functional>

using namespace MainWindowTest;

namespace {

// One module's entry: the name is streamed into the failure message, dirty moves some of its state
// away from the start, and atStart reports whether that state came back.
struct ModuleCase {
    const char* module;
    std::function<void()> dirty;
    std::function<bool()> atStart;
};

// The tools panel's rectangle as the configuration writer would store it.
QString ToolsPanelLeft() {
    // Takes field 69 of the configuration bytes split on '|'. The configuration check compares it
    // with "0" to tell whether a live rectangle source still feeds the writer.
    return QString::fromLatin1(ConfigManager::ConfigBytes()).split(QLatin1Char('|')).at(69);
}

// Every case is dirtied before the single reset, so a module that the one call leaves alone shows
// up as a failing case named after it.
TEST(ResetAllTest, EveryModuleIsBackAtItsStartState) {
    const ModuleCase cases[] = {
        {"configuration",
         [] {
             // Language 7 is only a value away from the start; atStart expects 0 after the reset.
             ConfigManager::CfgInt()[CfgI::Language] = 7;
             // Index 0 gets a source that returns a rectangle with a left of 10. After the reset,
             // the field must read "0" instead, which shows that the source was dropped and not
             // merely left unused.
             ConfigManager::SetLiveRectSource(0, [] { return QRectF(10, 20, 30, 40); });
         },
         [] {
             ToolsWinState() = WinState::RolledUp; // an open tools panel would hand in its rectangle
             const bool noSource = ToolsPanelLeft() == QStringLiteral("0");
             // Setting the state back before returning keeps the check from leaving the tools
             // panel rolled up for the cases checked after it.
             ToolsWinState() = WinState::NotLoaded;
             // Both conditions must hold. Language alone would pass even if the rectangle source
             // survived the reset.
             return ConfigManager::CfgInt()[CfgI::Language] == 0 && noSource;
         }},
        {"texts", [] { LanguageManager::LangText()[Txt::MenuConnectInstrument] = "x"; },
         [] { return LanguageManager::LangText()[Txt::MenuConnectInstrument].isEmpty(); }},
        {"units", [] { UnitManager::CurUnit() = 3; }, [] { return UnitManager::CurUnit() == 0; }},
        {"message fields", [] { General::Channel().ErrorTitle = "x"; },
         [] { return General::Channel().ErrorTitle.isEmpty(); }},
        {"message window queue",
         [] {
             // One request shown, a second one held back.
             frmError::InstallPresenter();
             // Neither request waits for an answer, so the calls return at once and the test goes
             // on. With the presenter installed, the first is on screen and the second stays in
             // the queue.
             General::ShowMessage({2, "first", "shown", {}, {}, false, {}, 0});
             // The check expects a queue count of zero, so the reset must drop the held request as
             // well.
             General::ShowMessage({2, "second", "waits", {}, {}, false, {}, 0});
         },
         [] { return frmError::QueuedCount() == 0; }},
        {"window states", [] { GridWinState() = WinState::Open; },
         [] { return GridWinState() == WinState::NotLoaded; }},
        {"link", [] { DualComm::Get().TxIndex = 9; }, [] { return DualComm::Get().TxIndex == 0; }},
        // Large tables are cleared without touching pages nothing wrote: a value at either end of
        // one, and a record with only one field set, must still go.
        {"link buffers",
         [] {
             DualComm::Get().ToDev.front() = 1;
             DualComm::Get().FromDev.back() = 2;
         },
         [] { return DualComm::Get().ToDev.front() == 0 && DualComm::Get().FromDev.back() == 0; }},
        {"Bluetooth words",
         [] {
             Bluetooth::Get().BlueWords.front() = 3;
             Bluetooth::Get().BlueWords.back() = 4;
         },
         [] { return Bluetooth::Get().BlueWords.front() == 0 && Bluetooth::Get().BlueWords.back() == 0; }},
        {"device variables",
         [] {
             // The entries are spread across different groups and indices, so a reset that clears
             // only part of the table fails at least one of the three checks.
             DevTables::Get().DevVar[DevGroup::Identity][0].NearAddr = 5;
             DevTables::Get().DevVar[DevGroup::Lab][17].Value = QStringLiteral("x");
             DevTables::Get().DevVar[5][255].Len = 6;
         },
         [] {
             // Value is tested with index() instead of by its contents: after the reset it must
             // hold the variant's first alternative again.
             return DevTables::Get().DevVar[DevGroup::Identity][0].NearAddr == 0 &&
                    DevTables::Get().DevVar[DevGroup::Lab][17].Value.index() == 0 &&
                    DevTables::Get().DevVar[5][255].Len == 0;
         }},
        {"report clipboard",
         [] {
             Report::get().Clip.info[0][0] = 1;
             Report::get().Clip.points[1][1000] = 2;
         },
         [] { return Report::get().Clip.info[0][0] == 0 && Report::get().Clip.points[1][1000] == 0; }},
        {"RS-232 port control", [] { DualComm::MSComm1().InputLen = 5; },
         [] { return DualComm::MSComm1().InputLen == 0; }},
        {"USB", [] { MyUSB_Lib::Get().OutReport[3] = 1; }, [] { return MyUSB_Lib::Get().OutReport[3] == 0; }},
        {"Bluetooth", [] { Bluetooth::Get().BluePos = 40; }, [] { return Bluetooth::Get().BluePos == 1; }},
        {"Bluetooth port control", [] { Bluetooth::MSComm2().Settings = "1200,n,8,1"; },
         [] { return Bluetooth::MSComm2().Settings == SerialPortControl().Settings; }},
        {"connect sequence", [] { ConnectSequence::Get().LastFailure = ConnectSequence::Failure::NoLink; },
         [] { return ConnectSequence::Get().LastFailure == ConnectSequence::Failure::None; }},
        {"identity", [] { LinkState::Get().ModelCode = 0x105; },
         [] { return LinkState::Get().ModelCode == 0; }},
        {"commands", [] { DevCommands::Get().WriteEnabled = true; },
         [] { return !DevCommands::Get().WriteEnabled; }},
        {"script", [] { DevTables::Get().LevelNames[1] = "x"; },
         [] { return DevTables::Get().LevelNames[1].isEmpty(); }},
        {"logger directory", [] { LoggerDirectory::Get().DeviceFileCount = 4; },
         [] { return LoggerDirectory::Get().DeviceFileCount == 0; }},
        {"data slots", [] { Workspace::get().slot(2).FileInfo.Name = "x"; },
         [] { return Workspace::get().slot(2).FileInfo.Name.isEmpty(); }},
        {"data window", [] { Workspace::get().OpenGridCount = 2; },
         [] { return Workspace::get().OpenGridCount == 0; }},
        {"graphs", [] { Workspace::get().slot(1).GraphInfo.Present = true; },
         [] { return !Workspace::get().slot(1).GraphInfo.Present; }},
        {"tools panel", [] { ToolsShared::ToolGroup() = ToolsShared::GroupAnalysis; },
         [] { return ToolsShared::ToolGroup() == 0; }},
        {"reports", [] { Report::get().RptSaved = false; }, [] { return Report::get().RptSaved; }},
        {"status bar", [] { MainStatus::Get().ModelNameSep = "-"; },
         [] { return MainStatus::Get().ModelNameSep.isEmpty(); }},
    };
    // All modules are dirtied first, so one module's state can sit beside another's when the reset
    // runs.
    for (const ModuleCase& c : cases) c.dirty();
    // This is the only reset in the test. Any state that comes back has to come back from this one
    // call.
    ResetAll();
    // Every case is checked even after a failure, and the module name is streamed so the report
    // names each module that stayed dirty.
    for (const ModuleCase& c : cases) EXPECT_TRUE(c.atStart()) << c.module;
    // The message window case installed a presenter. Clearing the presenter and closer here keeps
    // later tests in the same process from routing their messages through them.
    General::SetMessagePresenter({});
    General::SetMessageCloser({});
}

} // namespace
