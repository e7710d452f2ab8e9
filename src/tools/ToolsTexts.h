#pragma once
// Puts the current language's texts on the tools panel.
class frmTools;

namespace ToolsTexts {

// Tool tips, button captions, table headers and statistics titles of the tools panel.
void ApplyToolsTexts(frmTools& window);
// The same on the open tools panel (nothing when it is not loaded).
void ApplyToolsTexts();

} // namespace ToolsTexts
