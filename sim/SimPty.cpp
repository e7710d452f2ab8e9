/*
 * Opens a pseudo-terminal pair and closes it. OpenRawPty first closes whatever the two descriptors
 * still hold. It then opens, grants and unlocks the master, opens the slave by the master's name,
 * sets the slave raw at 38400 baud, and makes the master non-blocking.
 */
#include "SimPty.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

bool OpenRawPty(int& master, int& slave, QString& path, QString* error) {
    CloseRawPty(master, slave);
    // Each failing step writes its name and the errno text into error before CloseRawPty runs,
    // since close can change errno.
    const auto fail = [&](const char* step) {
        if (error) *error = QString("%1: %2").arg(step, std::strerror(errno));
        CloseRawPty(master, slave);
        return false;
    };
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return fail("posix_openpt");
    if (grantpt(master) != 0 || unlockpt(master) != 0) return fail("grantpt");
    char name[128] = {};
    if (ptsname_r(master, name, sizeof name) != 0) return fail("ptsname");
    path = QString::fromLocal8Bit(name);
    slave = ::open(name, O_RDWR | O_NOCTTY);
    if (slave < 0) return fail("open");
    termios tio{};
    if (tcgetattr(slave, &tio) != 0) return fail("tcgetattr");
    cfmakeraw(&tio);
    cfsetspeed(&tio, B38400);
    if (tcsetattr(slave, TCSANOW, &tio) != 0) return fail("tcsetattr");
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return true;
}

void CloseRawPty(int& master, int& slave) {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
    slave = master = -1;
}
