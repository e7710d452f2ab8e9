#pragma once
// Puts the current language's texts on the report editor.
class frmReport;

namespace LanguageManager {

// The report editor's title and tool tips.
void ApplyReportTexts(frmReport& window);
// The same on the open report editor (nothing when it is not loaded).
void ApplyReportTexts();

} // namespace LanguageManager
