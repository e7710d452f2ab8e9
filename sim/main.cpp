// tarnovista-sim: plays the instrument on a pseudo-terminal so the program can be tried without
// one. Usage: tarnovista-sim [fixture file]. Point the program at the printed path with
// TARNOVISTA_COM<n>=<path> and choose RS-232 port n in its settings. A second pseudo-terminal is
// the instrument's Bluetooth port: SIGUSR1 pushes a transfer of its description and files, SIGUSR2
// printed text. SIGHUP prints a print-out on the RS-232 side, at 38400 and 9600 baud in turn.
#include "SimBluetooth.h"
#include "SimCommands.h"
#include "SimFixture.h"
#include "SimInstrument.h"
#include "SimScript.h"
#include "SimSerialLink.h"

#include <QFile>
#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    SimFixture fixture;
    SimScriptDescription description;
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [fixture file]\n", argv[0]);
        return 2;
    }
    if (argc == 2) {
        QString error;
        const std::optional<SimFixture> loaded = SimFixture::load(QString::fromLocal8Bit(argv[1]), &error);
        if (!loaded) {
            std::fprintf(stderr, "%s: %s\n", argv[0], qPrintable(error));
            return 1;
        }
        fixture = *loaded;
        QFile file(QString::fromLocal8Bit(argv[1]));
        const std::optional<SimScriptDescription> script =
            file.open(QIODevice::ReadOnly)
                ? SimScriptDescription::parse(QString::fromUtf8(file.readAll()), &error)
                : std::nullopt;
        if (!script) {
            std::fprintf(stderr, "%s: %s\n", argv[0],
                         qPrintable(error.isEmpty() ? file.errorString() : error));
            return 1;
        }
        description = *script;
    }

    // Wait for Ctrl+C or a termination request on this thread; the link serves on its own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGUSR1);
    sigaddset(&stopSignals, SIGUSR2);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    SimInstrument instrument(fixture);
    SimCommands commands(instrument);
    InstallScript(commands, EncodeScript(description));
    SimSerialLink serial(instrument);
    QString error;
    if (!serial.open(&error)) {
        std::fprintf(stderr, "%s: cannot open a pseudo-terminal: %s\n", argv[0], qPrintable(error));
        return 1;
    }
    std::printf("RS-232 instrument on %s\n", qPrintable(serial.path()));
    std::printf("Start the program with TARNOVISTA_COM1=%s and choose RS-232 on port 1.\n",
                qPrintable(serial.path()));
    SimBluetoothLink bluetooth;
    if (bluetooth.open(&error)) {
        std::printf("Bluetooth port on %s: kill -USR1 %d pushes a transfer, kill -USR2 %d printed text.\n",
                    qPrintable(bluetooth.path()), static_cast<int>(getpid()), static_cast<int>(getpid()));
    }
    std::printf("kill -HUP %d prints on the RS-232 side, at 38400 and 9600 baud in turn.\n",
                static_cast<int>(getpid()));
    std::printf("Ctrl+C ends the simulator.\n");
    std::fflush(stdout);

    int received = 0;
    int printouts = 0;
    for (;;) {
        sigwait(&stopSignals, &received);
        if (received == SIGUSR1) {
            const auto transfer = SimBluetoothText::Transfer(fixture, description, &error);
            if (transfer) {
                bluetooth.push(*transfer);
            } else {
                std::fprintf(stderr, "no transfer: %s\n", qPrintable(error));
            }
        } else if (received == SIGUSR2) {
            bluetooth.push(SimBluetoothText::Printed(fixture, description));
        } else if (received == SIGHUP) {
            ++printouts;
            const QString name = QStringLiteral("RUN%1").arg(printouts, 4, 10, QLatin1Char('0'));
            serial.print(SimSerialLink::Printout(description.model, name, 20),
                         printouts % 2 == 1 ? 38400 : 9600);
        } else {
            break;
        }
    }
    bluetooth.close();
    serial.close();
    return 0;
}
