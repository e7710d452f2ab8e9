#include "instrument/frmDebug.h"

#include "platform/Twips.h"

frmDebug::frmDebug() {
    buildStandardChrome(QString());
    resize(Twips::toPx(6000), Twips::toPx(4500));
}
