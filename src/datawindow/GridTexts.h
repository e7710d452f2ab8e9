#pragma once
// Puts the current language's texts on the data window and on the main window's pop-up menus that
// the data window opens.
class frmGrid;

namespace GridTexts {

// Tool tips, statistics captions and key tool tips of the data window, which it also enables and
// shows; the captions of the file-tab, grid-cell, graph and graph-table pop-up menus, with the
// entries the program offers enabled and shown.
// The open window applies them again on the notice languageChanged.
void ApplyGridTexts(frmGrid& window);

} // namespace GridTexts
