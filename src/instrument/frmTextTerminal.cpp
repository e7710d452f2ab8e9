#include "instrument/frmTextTerminal.h"

#include "core/LanguageManager.h"
#include "core/SavedRects.h"
#include "core/WindowStates.h"
#include "instrument/InstrumentTexts.h"
#include "link/DualComm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int RectElement = 24; // CfgWinRect(24..27)
}

frmTextTerminal::frmTextTerminal() {
    buildStandardChrome(QString());
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(2, 2, 2, 2);
    auto* options = new QHBoxLayout;
    for (auto& option : aoptFormat) {
        option = new QRadioButton;
        options->addWidget(option);
    }
    options->addStretch(1);
    layout->addLayout(options);
    txtScreen = new QPlainTextEdit;
    txtScreen->setReadOnly(true);
    layout->addWidget(txtScreen, 1);
    auto* panels = new QHBoxLayout;
    for (auto& panel : lblPanel) {
        panel = new QLabel;
        panel->setTextFormat(Qt::PlainText);
        panels->addWidget(panel);
    }
    layout->addLayout(panels);
}

frmTextTerminal::~frmTextTerminal() {
    SavedRects::Forget(RectElement);
}

void frmTextTerminal::Load() {
    TermWinState = 2;
    LanguageManager::ApplyTerminalTexts(*this);
    SavedRects::Restore(*this, RectElement, 7200, 5400);
    aoptFormat[0]->setChecked(DualComm::TermPcFormat);
    aoptFormat[1]->setChecked(!DualComm::TermPcFormat);
    // Over Bluetooth the instrument pushes its text itself: no receive format to choose.
    const bool serial = DualComm::Transport != 2;
    for (QRadioButton* option : aoptFormat) {
        option->setVisible(serial);
        option->setEnabled(serial);
    }
    lblPanel[0]->setVisible(serial);
    SavedRects::KeepLive(*this, RectElement);
}

void frmTextTerminal::Unload() {
    TermWinState = 0;
    SavedRects::Forget(RectElement);
}
