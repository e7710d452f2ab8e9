#pragma once
// Puts the current language's texts on the instrument windows.
class frmDevInfo;
class frmTextTerminal;

namespace InstrumentTexts {

// The text receiver's title, receive-format options, format panel and tool tips.
void ApplyTerminalTexts(frmTextTerminal& window);
// The same on the open text receiver (nothing when it is not loaded).
void ApplyTerminalTexts();

// The instrument information window's title.
void ApplyDevInfoTexts(frmDevInfo& window);
// The same on the open instrument information window (nothing when it is not loaded).
void ApplyDevInfoTexts();

} // namespace InstrumentTexts
