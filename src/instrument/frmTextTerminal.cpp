#include "instrument/frmTextTerminal.h"

#include "core/LanguageManager.h"
#include "core/WindowStates.h"

#include <QLabel>

frmTextTerminal::frmTextTerminal() {
    buildStandardChrome(QString());
    resize(480, 360);
}

void frmTextTerminal::Load() {
    TermWinState = 2;
    lblFormTitle->setText(LanguageManager::LangText[400]);
}

void frmTextTerminal::Unload() {
    TermWinState = 0;
}
