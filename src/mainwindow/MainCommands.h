#pragma once
// The decisions behind the main window's menu and tool-bar commands, apart from the window.
#include <QPoint>
#include <QString>
#include <cstdint>

namespace MainCommands {

// The notice the lab-mode command gives instead of opening the lab-mode window: Txt::LabBootLoader (the
// instrument runs its boot loader), 495 (linked, no lab mode), 494 (no instrument); 0 opens it.
int LabModeRefusal();
// The notice the text-receiver command gives: 0 opens the receiver (RS-232 or Bluetooth link),
// else 471 while an instrument is linked, 470 without one.
int TerminalRefusal();

// The language of the manual: the program's, or the linked instrument's when the settings ask for
// it and it differs.
int16_t ManualLanguage();
// The manual to open: "Tarnovista_NN.pdf" for the language when that file is in the folder, else
// "Tarnovista_01.pdf" when that one is, else the manual that comes with the program
// ("Tarnovista_00.pdf"); empty when the folder holds none of them.
QString ManualFileName(int16_t language, const QString& folder);

// Top-left corner (twips) of the settings dialog for a main window of that size.
QPoint SettingsDialogPlacement(int mainWidthTwips, int mainHeightTwips);

} // namespace MainCommands
