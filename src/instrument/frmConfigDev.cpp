#include "instrument/frmConfigDev.h"

#include "core/LanguageManager.h"
#include "core/WindowStates.h"

#include <QLabel>

frmConfigDev::frmConfigDev() {
    buildStandardChrome(QString());
}

void frmConfigDev::Load() {
    lblFormTitle->setText(LanguageManager::LangText[23]);
    // Placed where the settings command put the settings dialogs.
    setRectTwips(QRectF(CfgDlgLeft, CfgDlgTop, 7200, 5400));
}
