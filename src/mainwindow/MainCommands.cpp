/*
 * Makes the main window's command decisions from the shared link state and the settings: the
 * refusal numbers for lab mode and the text receiver, the manual's language and file, and where
 * the settings dialog goes. None of these functions keeps any state of its own.
 */
#include "mainwindow/MainCommands.h"

#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "link/DevCommands.h"
#include "link/DualComm.h"
#include "platform/Basic.h"

#include <QDir>
#include <QFileInfo>

namespace MainCommands {

int LabModeRefusal() {
    // The boot-loader bit is checked first, so it wins even while an instrument is connected.
    if (LinkState::Get().BootLoaderFlags & 0x80) return 493;
    if (!LinkState::Get().Connected) return 494;
    return (LinkState::Get().Enables & DevCommands::EnableLabMode) ? 0 : 495;
}

int TerminalRefusal() {
    // A serial or Bluetooth link always opens the receiver, whether or not an instrument is
    // connected.
    if (LinkState::Get().Transport == LinkType::Serial || LinkState::Get().Transport == LinkType::Bluetooth)
        return 0;
    return LinkState::Get().Connected ? 471 : 470;
}

int16_t ManualLanguage() {
    const int16_t current = LanguageManager::CurLanguage();
    if (LinkState::Get().Connected && (ConfigManager::CfgBits(CfgS::Options) & 0x8000) &&
        LinkState::Get().Lang != current)
        return LinkState::Get().Lang;
    return current;
}

QString ManualFileName(int16_t language, const QString& folder) {
    const auto nameOf = [](int n) {
        QString number = QString::number(n);
        // The number is padded to two digits: 3 becomes "03", while 12 stays "12".
        if (number.size() == 1) number.prepend(QLatin1Char('0'));
        return QStringLiteral("Tarnovista_") + number + QStringLiteral(".pdf");
    };
    // The first file that exists wins, in the order language, 1, 0. If none exists, the result is
    // empty.
    for (const QString& name : {nameOf(language), nameOf(1), nameOf(0)})
        if (QFileInfo(QDir(folder).filePath(name)).isFile()) return name;
    return QString();
}

QPoint SettingsDialogPlacement(int mainWidthTwips, int mainHeightTwips) {
    const auto left = Basic::RoundHalfEven(mainWidthTwips / 2.0 - 11020 / 2.0);
    // With a 20000 by 12000 window: left is 10000 - 5510 = 4490, and top is 6000 - 4937.5, which
    // rounds half-even to 1062.
    const auto top = Basic::RoundHalfEven(mainHeightTwips / 2.0 - 7900 / 1.6);
    return QPoint(static_cast<int>(left), static_cast<int>(top));
}

} // namespace MainCommands
