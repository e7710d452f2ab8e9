#pragma once
// Puts the current language's texts on the instrument windows.
class frmDevInfo;
class frmTextTerminal;

namespace InstrumentTexts {

// The text receiver's title, receive-format options, format panel and tool tips.
// The open receiver applies them again on the notice languageChanged.
void ApplyTerminalTexts(frmTextTerminal& window);

// The instrument information window's title.
void ApplyDevInfoTexts(frmDevInfo& window);

} // namespace InstrumentTexts
