#include "core/frmBusy.h"

#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"

#include <QLabel>

frmBusy::frmBusy() {
    // Shown and closed by long work, also inside its waits; it has no handler of its own.
    setClosesInsideWaits(true);
    setFixedSizeTwips(6180, 2040);
    picBusy = new QLabel(this);
    picBusy->setAutoFillBackground(true);
    picBusy->setStyleSheet(QStringLiteral("background-color: white;"));
    placeTwips(picBusy, 60, 60, 6060, 1920);
    auto* picture = new QLabel(picBusy);
    picture->setGeometry(8, 12, 111, 103);
    picture->setPixmap(ImageLists::Overlay(ImageLists::MessageImage(1), ImageLists::MessageImage(7)));
    lblBusy = new QLabel(LanguageManager::LangText()[Txt::PleaseWait], picBusy);
    lblBusy->setGeometry(135, 50, 260, 30);
}
