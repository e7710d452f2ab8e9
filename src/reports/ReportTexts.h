#pragma once
// Puts the current language's texts on the report editor and on the main window's report pop-up
// menus.
namespace ReportTexts {

// The editor's title, tool tips and captions, and the entries of the object and page pop-up menus
// (shown and enabled, with their separators); nothing of the editor while it is not loaded.
void ApplyReportTexts();

} // namespace ReportTexts
