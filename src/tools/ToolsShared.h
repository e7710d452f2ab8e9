#pragma once
// State the tools panel keeps between its openings.
#include "core/WindowStates.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace FirmwareFile {
struct Firmware;
}

namespace ToolsShared {

// The panel's groups, in the order of their icons.
enum ToolGroupId : uint8_t { GroupInstrument, GroupReports, GroupAlarms, GroupAnalysis, GroupPlugIns };
// The tabs of the groups, in the order of their tab strips.
enum InstrumentTab : int16_t { TabFileList, TabConfiguration, TabFirmware };
enum ReportsTab : int16_t { TabObject, TabPageSetup };
enum AnalysisTab : int16_t { TabStatistics, TabZones };
// Bits of the area word (CfgS::WholeFile): the page works over the whole file, not the selection.
inline constexpr int32_t WholeFileStatistics = 0x4000;
inline constexpr int32_t WholeFileZones = 0x2000;
// What the tools panel keeps between its openings, as one object: the main window picks the group
// and tab before it opens the panel, and the panel finds its last chart curve and chosen firmware
// file again.
struct PanelState {
    // The group shown and the remembered tab of each group.
    ToolGroupId ToolGroup = GroupInstrument;
    std::array<int16_t, 9> ToolGroupTab{};
    // Mean and sigma of the drawn normal curve, in histogram bins.
    float NormMu = 0.0f;
    float NormSigma = 1.0f;
    // The firmware-upgrade advice: 0 none, 100 the instrument is in its boot loader and the chosen
    // file fits its model.
    uint8_t UpgVerdict = 0;
    // The chosen firmware file: its full path, its header fields ("0" where it has none), its format
    // (more than 12 fields) and what it held, checked when it was chosen (null when no file passed).
    QString UpgFileName;
    std::array<QString, 16> UpgHeader;
    bool UpgNewFormat = false;
    std::unique_ptr<FirmwareFile::Firmware> UpgFirmware;
    // The position (from 0) in the instrument's file list of the item clicked last.
    int16_t DeviceFileSel = 0;

    PanelState();
    ~PanelState();
    PanelState& operator=(PanelState&&) noexcept;
};
// The panel's state, for its whole run: module state, see tools/README.md.
PanelState& Panel();
ToolGroupId& ToolGroup();
std::array<int16_t, 9>& ToolGroupTab();
float& NormMu();
float& NormSigma();
uint8_t& UpgVerdict();
QString& UpgFileName();
std::array<QString, 16>& UpgHeader();
bool& UpgNewFormat();
std::unique_ptr<FirmwareFile::Firmware>& UpgFirmware();
int16_t& DeviceFileSel();

// The panel's pages, in the order of their page numbers: picTab0(0..2), picTab1(0..2),
// picTab2(0..2), picTab3(0..1).
constexpr int PageCount = 11;
// The page that shows tab `tab` of group `group`; none for a pair without a page (group 4, the third
// tab of groups 1 and 3, a tab above 2).
std::optional<int> PageFor(int group, int tab);
// Number of tabs of a group's tab strip; 0 for the plug-ins, which keep the strip as it was.
int TabCount(int group);
// The language-text numbers of a group's title and of its tab captions (0 where it has none).
int GroupTitleText(int group);
int TabCaptionText(int group, int tab);

void Reset();

} // namespace ToolsShared
