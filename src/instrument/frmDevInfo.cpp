#include "instrument/frmDevInfo.h"

#include "core/General.h"
#include "core/LanguageManager.h"
#include "instrument/InstrumentTexts.h"
#include "link/DevCommands.h"

#include <QLabel>
#include <QVBoxLayout>

frmDevInfo::frmDevInfo() {
    buildStandardChrome(QString());
    auto* layout = new QVBoxLayout(body());
    lblInfo = new QLabel;
    lblInfo->setTextFormat(Qt::PlainText);
    layout->addWidget(lblInfo);
    layout->addStretch(1);
    resize(360, 260);
}

void frmDevInfo::Load() {
    using namespace DevCommands;
    LanguageManager::ApplyDevInfoTexts(*this);
    const QStringList lines = {GetModelName(),
                               General::VersionByteText(static_cast<uint8_t>(VersionBuild & 0xFF), true),
                               QString::number(DlogSize),
                               QString::number(DlogTableSize),
                               General::MeasureTypeText(What),
                               General::PhysicalPrincipleText(How)};
    lblInfo->setText(lines.join(QLatin1Char('\n')));
}
