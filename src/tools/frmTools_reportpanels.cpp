// The report's panels the tools panel hosts: the object page (src/reports/ReportObjectPanel) and the
// page set-up (src/reports/PageSetupPanel), built on their pages of the report group, given the
// language's texts and their start state. What they set is the report's; the report editor hears of
// it through the notices.
#include "reports/PageSetupPanel.h"
#include "reports/ReportObjectPanel.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

void frmTools::buildObjectPage(QWidget* page) {
    reportObject = new ReportObjectPanel(ws_, report_, page);
    connect(reportObject, &ReportObjectPanel::frontWanted, this, &frmTools::bringObjectPageForward);
}

void frmTools::buildPageSetup(QWidget* page) {
    pageSetup = new PageSetupPanel(report_, page);
}

void frmTools::LoadRptTool(int16_t SelObject, int16_t SelIndex) {
    reportObject->LoadRptTool(SelObject, SelIndex);
}

void frmTools::bringObjectPageForward() {
    // The statistics stay in front while they are.
    using ToolsShared::ToolGroup;
    using ToolsShared::ToolGroupTab;
    if (ToolGroup() == ToolsShared::GroupAnalysis &&
        ToolGroupTab()[ToolsShared::GroupAnalysis] == ToolsShared::TabStatistics)
        return;
    ToolGroup() = ToolsShared::GroupReports;
    ToolGroupTab()[ToolsShared::GroupReports] = ToolsShared::TabObject;
    LoadTabContainer(ToolGroup(), ToolGroupTab()[ToolsShared::GroupReports]);
}

void frmTools::ApplyReportPanelTexts() {
    reportObject->ApplyTexts();
    pageSetup->ApplyTexts();
}

void frmTools::RetextReportObject() {
    reportObject->RetextRptTool();
}

void frmTools::startReportControls() {
    reportObject->ShowStartState();
    // The object the editor has selected, when it is open.
    reportObject->ReloadRptTool();
}

void frmTools::HidePageUnitChoice() {
    pageSetup->HideUnitChoice();
}
