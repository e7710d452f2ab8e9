#pragma once
// Puts the current language's texts on the main window and on the program settings dialog.
class MDIMain;
class frmConfigSoft;

namespace MainTexts {

// Menu captions, tool-bar tool tips and the captions of the unit selector and the alarm boxes; shows
// and enables the entries and icons that the current program offers.
void ApplyMainTexts(MDIMain& window);
// The same on the running program's main window (nothing when there is none).
void ApplyMainTexts();

// Tool tips, title, captions and button texts of the program settings dialog.
void ApplyConfigSoftTexts(frmConfigSoft& window);

} // namespace MainTexts
