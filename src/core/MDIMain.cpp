#include "core/MDIMain.h"

#include "core/ConfigManager.h"

#include <QCloseEvent>

MDIMain::MDIMain(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("  Klv Tarnovista"));
    ConfigManager::LoadConfig();
}

void MDIMain::closeEvent(QCloseEvent* event) {
    // The settings are written at every close request, before anything may refuse the close.
    ConfigManager::SaveConfig();
    event->accept();
}
