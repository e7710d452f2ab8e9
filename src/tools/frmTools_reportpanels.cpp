// The report's panels the tools panel hosts: the page set-up (src/reports/PageSetupPanel), built on
// its page of the report group, given the language's texts and its start state. What it sets is the
// report's; the report editor hears of it through the notices.
#include "reports/PageSetupPanel.h"
#include "tools/frmTools.h"

void frmTools::buildPageSetup(QWidget* page) {
    pageSetup = new PageSetupPanel(report_, page);
}

void frmTools::ApplyPageSetupTexts() {
    pageSetup->ApplyTexts();
}

void frmTools::HidePageUnitChoice() {
    pageSetup->HideUnitChoice();
}
