// tarnovista-demo: the program with the simulated instrument on its USB port, for trying it without
// hardware. TARNOVISTA_SIM_USB names the simulator's fixture file (the instrument it plays); the
// program itself is the unchanged main window, which finds the instrument through its USB
// auto-connect as it would find a real one.
#include "SimCommands.h"
#include "SimFixture.h"
#include "SimHidBackend.h"
#include "SimInstrument.h"
#include "SimScript.h"
#include "core/ConfigManager.h"
#include "link/DualComm.h"
#include "link/MyUSB_Lib.h"
#include "mainwindow/MDIMain.h"
#include "platform/QuitSignals.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnovista"));

    const QString path = qEnvironmentVariable("TARNOVISTA_SIM_USB");
    if (path.isEmpty()) {
        std::fprintf(stderr, "%s: set TARNOVISTA_SIM_USB to a simulator fixture file\n", argv[0]);
        return 2;
    }
    QString error;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], qPrintable(path), qPrintable(file.errorString()));
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const std::optional<SimFixture> fixture = SimFixture::parse(text, &error);
    const std::optional<SimScriptDescription> description =
        fixture ? SimScriptDescription::parse(text, &error) : std::nullopt;
    if (!fixture || !description) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], qPrintable(path), qPrintable(error));
        return 1;
    }

    SimInstrument instrument(*fixture);
    SimCommands commands(instrument);
    InstallScript(commands, EncodeScript(*description));
    MyUSB_Lib::SetBackend(std::make_shared<SimHidBackend>(instrument));

    int result = 0;
    {
        MDIMain window;
        window.Load();
        // The demo runs on USB with the auto-connect on, whatever its configuration says.
        DualComm::Transport = 0;
        ConfigManager::CfgInt[6] |= 1;
        window.UpdateStatusBar();
        QuitSignals quitSignals(&window);
        result = QApplication::exec();
    }
    MyUSB_Lib::SetBackend(nullptr);
    return result;
}
