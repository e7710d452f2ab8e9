/*
 * Keeps the tools panel's state in one function-local static PanelState that lives for the whole
 * run; each accessor returns a reference to one of its fields, so every caller reads and writes
 * the same object. The lookup tables map a group (0..4) and a tab (0..2) to a page number, a tab
 * count and language-text numbers, and each lookup checks its indices first, giving nullopt or 0
 * outside them. Reset puts a fresh PanelState in place and sets every header field to "0".
 */
#include "tools/ToolsShared.h"

#include "core/TextNumbers.h"
#include "tools/FirmwareFile.h"

namespace ToolsShared {

// These defaulted members are defined here, where FirmwareFile::Firmware is complete, because the
// unique_ptr member needs the complete type to destroy it and the header only declares it.
PanelState::PanelState() = default;
PanelState::~PanelState() = default;
PanelState& PanelState::operator=(PanelState&&) noexcept = default;

PanelState& Panel() {
    // Created on the first call and kept until the program ends; the language makes its
    // initialization happen once, even across threads.
    static PanelState panel;
    return panel;
}
ToolGroupId& ToolGroup() {
    return Panel().ToolGroup;
}
std::array<int16_t, 9>& ToolGroupTab() {
    return Panel().ToolGroupTab;
}
float& NormMu() {
    return Panel().NormMu;
}
float& NormSigma() {
    return Panel().NormSigma;
}
uint8_t& UpgVerdict() {
    return Panel().UpgVerdict;
}
QString& UpgFileName() {
    return Panel().UpgFileName;
}
std::array<QString, 16>& UpgHeader() {
    return Panel().UpgHeader;
}
bool& UpgNewFormat() {
    return Panel().UpgNewFormat;
}
std::unique_ptr<FirmwareFile::Firmware>& UpgFirmware() {
    return Panel().UpgFirmware;
}
int16_t& DeviceFileSel() {
    return Panel().DeviceFileSel;
}

namespace {
// Page number (0..10) of each group's tabs, -1 where the group has no such tab.
constexpr int Pages[5][3] = {
    {2, 5, 8},   // instrument: file list, configuration, firmware upgrade
    {9, 10, -1}, // reports: object properties, page set-up
    {0, 3, 6},   // alarms and filters: limits, filters, differential reference
    {1, 4, -1},  // data analysis: statistics, alarm zones
    {-1, -1, -1} // plug-ins
};
constexpr int Titles[5] = {Txt::MenuInstrument, Txt::MenuReports, Txt::MenuFilter, Txt::MenuDataAnalysis,
                           Txt::MenuPlugIns};
constexpr int Captions[5][3] = {
    {Txt::ToolsInstrumentFilesPage, Txt::MenuSettings, Txt::ToolsFirmwareUpgradePage},
    {Txt::PropObjectProperties, Txt::PropPage, 0},
    {Txt::ToolsAlarmLimitsPage, Txt::ToolsFilters, Txt::ToolsDifferentialReference},
    {Txt::ToolsStatistics, Txt::ToolsAlarmZones, 0},
    {0, 0, 0}};
// Each count equals the number of non-negative entries in the group's row of Pages.
constexpr int Counts[5] = {3, 2, 3, 2, 0};

bool validGroup(int group) {
    return group >= 0 && group <= 4;
}
} // namespace

std::optional<int> PageFor(int group, int tab) {
    // For example, group 2 tab 1 gives Pages[2][1] = 3, while group 1 tab 2 finds -1 and gives
    // nothing.
    if (!validGroup(group) || tab < 0 || tab > 2 || Pages[group][tab] < 0) return std::nullopt;
    return Pages[group][tab];
}

int TabCount(int group) {
    return validGroup(group) ? Counts[group] : 0;
}

int GroupTitleText(int group) {
    return validGroup(group) ? Titles[group] : 0;
}

int TabCaptionText(int group, int tab) {
    return validGroup(group) && tab >= 0 && tab <= 2 ? Captions[group][tab] : 0;
}

void Reset() {
    PanelState& panel = Panel();
    // Assigning a fresh state releases any held Firmware and restores every default, but the
    // header's default is empty strings, so the next line fills in "0".
    panel = PanelState();
    panel.UpgHeader.fill(QStringLiteral("0"));
}

} // namespace ToolsShared
