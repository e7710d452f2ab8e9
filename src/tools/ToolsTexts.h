#pragma once
// Puts the current language's texts on the tools panel.
class frmTools;

namespace ToolsTexts {

// Tool tips, button captions, table headers and statistics titles of the tools panel.
// The open panel applies them again on the notice languageChanged.
void ApplyToolsTexts(frmTools& window);

} // namespace ToolsTexts
