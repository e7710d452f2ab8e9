#include "instrument/frmConfigLab.h"

#include "core/LanguageManager.h"
#include "core/WindowStates.h"

#include <QLabel>

frmConfigLab::frmConfigLab() {
    buildStandardChrome(QString());
}

void frmConfigLab::Load() {
    lblFormTitle->setText(LanguageManager::LangText[24]);
    // Placed where the settings command put the settings dialogs.
    setRectTwips(QRectF(CfgDlgLeft, CfgDlgTop, 7200, 5400));
}
