#pragma once
// A pseudo-terminal whose far end the fuzz targets play: the program opens its path as serial port
// `port`. Made once per process, with the application object the port's waits need.
#include "SimPty.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace FuzzPty {

struct Terminal {
    int master = -1;
    int slave = -1;
    QString path;
};

inline Terminal& Open(int port) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    static Terminal terminal = [port] {
        Terminal t;
        QString error;
        if (!OpenRawPty(t.master, t.slave, t.path, &error)) std::abort();
        qputenv(QByteArray("TARNOVISTA_COM") + QByteArray::number(port), t.path.toLocal8Bit());
        return t;
    }();
    return terminal;
}

// Reads and drops what the program sent so far.
inline void Drain(const Terminal& t) {
    uint8_t buffer[256];
    while (::read(t.master, buffer, sizeof buffer) > 0) {
    }
}

} // namespace FuzzPty
