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
    if (DevCommands::BootLoaderFlags & 0x80) return 493;
    if (!DualComm::Connected) return 494;
    return (DevCommands::Enables & DevCommands::EnableLabMode) ? 0 : 495;
}

int TerminalRefusal() {
    if (DualComm::Transport == LinkType::Serial || DualComm::Transport == LinkType::Bluetooth) return 0;
    return DualComm::Connected ? 471 : 470;
}

int16_t ManualLanguage() {
    const int16_t current = LanguageManager::CurLanguage();
    if (DualComm::Connected && (ConfigManager::CfgBits(CfgS::Options) & 0x8000) &&
        DevCommands::Lang != current)
        return DevCommands::Lang;
    return current;
}

QString ManualFileName(int16_t language, const QString& folder) {
    const auto nameOf = [](int n) {
        QString number = QString::number(n);
        if (number.size() == 1) number.prepend(QLatin1Char('0'));
        return QStringLiteral("Tarnovista_") + number + QStringLiteral(".pdf");
    };
    for (const QString& name : {nameOf(language), nameOf(1), nameOf(0)})
        if (QFileInfo(QDir(folder).filePath(name)).isFile()) return name;
    return QString();
}

QPoint SettingsDialogPlacement(int mainWidthTwips, int mainHeightTwips) {
    const auto left = Basic::RoundHalfEven(mainWidthTwips / 2.0 - 11020 / 2.0);
    const auto top = Basic::RoundHalfEven(mainHeightTwips / 2.0 - 7900 / 1.6);
    return QPoint(static_cast<int>(left), static_cast<int>(top));
}

} // namespace MainCommands
