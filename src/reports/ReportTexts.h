#pragma once
// Puts the current language's texts on the report editor and on the main window's report pop-up
// menus.
class frmReport;

namespace ReportTexts {

// The editor's title, tool tips and captions, and the entries of the object and page pop-up menus
// (shown and enabled, with their separators). The open editor applies them again on the notice
// languageChanged.
void ApplyReportTexts(frmReport& editor);

} // namespace ReportTexts
