#include "instrument/frmTextTerminal.h"

#include "core/LanguageManager.h"
#include "core/WindowStates.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

frmTextTerminal::frmTextTerminal() {
    buildStandardChrome(QString());
    txtScreen = new QPlainTextEdit(body());
    txtScreen->setReadOnly(true);
    txtScreen->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtScreen);
    resize(480, 360);
}

void frmTextTerminal::Load() {
    TermWinState = 2;
    lblFormTitle->setText(LanguageManager::LangText[400]);
}

void frmTextTerminal::Unload() {
    TermWinState = 0;
}
