#include "platform/SerialPortControl.h"

#include "platform/QuitSignals.h"

#include "platform/Platform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace {

struct PortSettings {
    qint32 baud = 0;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

bool ParseSettings(const QString& text, PortSettings& out) {
    const QStringList parts = text.split(',');
    if (parts.size() != 4) return false;
    bool ok = false;
    out.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || out.baud <= 0) return false;
    const QString parity = parts[1].trimmed().toLower();
    if (parity == "n")
        out.parity = QSerialPort::NoParity;
    else if (parity == "e")
        out.parity = QSerialPort::EvenParity;
    else if (parity == "o")
        out.parity = QSerialPort::OddParity;
    else if (parity == "m")
        out.parity = QSerialPort::MarkParity;
    else if (parity == "s")
        out.parity = QSerialPort::SpaceParity;
    else
        return false;
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8) return false;
    out.dataBits = static_cast<QSerialPort::DataBits>(bits);
    const QString stop = parts[3].trimmed();
    if (stop == "1")
        out.stopBits = QSerialPort::OneStop;
    else if (stop == "1.5")
        out.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == "2")
        out.stopBits = QSerialPort::TwoStop;
    else
        return false;
    return true;
}

// Whether a read or write error of the port means that its device is gone. A device removed from
// the system gives a resource error; a terminal hung up (a pseudo-terminal whose far end closed)
// first shows as a read or write error, while its handle reports the hang-up.
bool DeviceGone(QSerialPort& port, QSerialPort::SerialPortError error) {
    if (error == QSerialPort::ResourceError) return true;
    if (error != QSerialPort::ReadError && error != QSerialPort::WriteError) return false;
#ifdef Q_OS_UNIX
    pollfd p{static_cast<int>(port.handle()), POLLIN | POLLOUT, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
#else
    Q_UNUSED(port);
    return false;
#endif
}

// Whether the port's handle has anything to give (bytes, a hang-up, an error): only then is a read
// tried, so asking an idle port costs one look at its handle and raises no time-out.
bool HandleReady(QSerialPort& port) {
#ifdef Q_OS_UNIX
    pollfd p{static_cast<int>(port.handle()), POLLIN, 0};
    return poll(&p, 1, 0) != 0;
#else
    Q_UNUSED(port);
    return true;
#endif
}

} // namespace

SerialPortControl::SerialPortControl() : guard_(std::make_unique<QObject>()) {}

SerialPortControl::~SerialPortControl() {
    SerialPortControl::SetPortOpen(false);
}

QString SerialPortControl::PortPath(int n) {
    const QString mapped = qEnvironmentVariable(qPrintable(QString("TARNOVISTA_COM%1").arg(n)));
    if (!mapped.isEmpty()) return mapped;
    return QString("/dev/ttyS%1").arg(n - 1);
}

bool SerialPortControl::ValidSettings(const QString& settings) {
    PortSettings parsed;
    return ParseSettings(settings, parsed);
}

bool SerialPortControl::PortOpen() const {
    return port_ && port_->isOpen();
}

bool SerialPortControl::SetPortOpen(bool open) {
    lastError_.clear();
    if (!open) {
        if (port_) port_->close();
        port_.reset();
        gone_ = false;
        lineLossCount_.reset();
        lineLossesDue_.clear();
        return true;
    }
    if (PortOpen()) return true;
    PortSettings parsed;
    if (!ParseSettings(Settings, parsed)) {
        lastError_ = QString("Invalid port settings: %1").arg(Settings);
        return false;
    }
    if (CommPort < 1) {
        lastError_ = QString("Invalid port number: %1").arg(CommPort);
        return false;
    }
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(PortPath(CommPort));
    if (!port->open(QIODevice::ReadWrite)) {
        lastError_ = port->errorString();
        return false;
    }
    if (!port->setBaudRate(parsed.baud) || !port->setParity(parsed.parity) ||
        !port->setDataBits(parsed.dataBits) || !port->setStopBits(parsed.stopBits) ||
        !port->setFlowControl(QSerialPort::NoFlowControl)) {
        lastError_ = port->errorString();
        port->close();
        return false;
    }
    // Pseudo-terminals and some adapters refuse the modem lines; the link does not need them.
    port->setDataTerminalReady(DTREnable);
    port->setRequestToSend(RTSEnable);
    port->clearError();
    port_ = std::move(port);
    gone_ = false;
    lineLossCount_ = LineLossCount();
    QObject::connect(port_.get(), &QSerialPort::errorOccurred, guard_.get(),
                     [this](QSerialPort::SerialPortError error) { portError(error); });
    QObject::connect(port_.get(), &QSerialPort::readyRead, guard_.get(), [this] {
        keepWithinLimit();
        lookForLineLoss();
        if (OnBytesArrived) OnBytesArrived();
    });
    return true;
}

bool SerialPortControl::ApplySettings() {
    lastError_.clear();
    // A port of the tests plays its device without a system port: it is opened anew.
    if (!port_) {
        SetPortOpen(false);
        return SetPortOpen(true);
    }
    PortSettings parsed;
    if (!ParseSettings(Settings, parsed)) {
        lastError_ = QString("Invalid port settings: %1").arg(Settings);
        return false;
    }
    const PortSettings had{port_->baudRate(), port_->parity(), port_->dataBits(), port_->stopBits()};
    const auto apply = [this](const PortSettings& to) {
        return port_->setBaudRate(to.baud) && port_->setParity(to.parity) &&
               port_->setDataBits(to.dataBits) && port_->setStopBits(to.stopBits);
    };
    if (!apply(parsed)) {
        lastError_ = port_->errorString();
        apply(had);
        port_->clearError();
        return false;
    }
    return true;
}

void SerialPortControl::portError(int error) {
    if (gone_ || !port_ || !DeviceGone(*port_, static_cast<QSerialPort::SerialPortError>(error))) return;
    gone_ = true;
    // The port is not closed inside its own signal: the calls below close it when the error came
    // in their course, and this queued check when it came while events were handled.
    QMetaObject::invokeMethod(
        guard_.get(), [this] { closeIfGone(); }, Qt::QueuedConnection);
}

void SerialPortControl::closeIfGone() {
    if (!gone_ || !port_) return;
    lastError_ = port_->errorString();
    // Losses due after bytes that go with the port are told all the same.
    taken(port_->bytesAvailable());
    port_->clear();
    port_->close();
    port_.reset();
    gone_ = false;
    if (OnDeviceGone) OnDeviceGone();
}

void SerialPortControl::keepWithinLimit() {
    if (InBufferLimit <= 0 || !port_) return;
    const qint64 excess = port_->bytesAvailable() - InBufferLimit;
    if (excess <= 0) return;
    port_->skip(excess);
    if (OnBytesDropped) OnBytesDropped(excess);
    taken(excess);
}

std::optional<qint64> SerialPortControl::LineLossCount() {
#ifdef Q_OS_LINUX
    serial_icounter_struct count{};
    if (!port_ || ioctl(static_cast<int>(port_->handle()), TIOCGICOUNT, &count) != 0) return std::nullopt;
    return qint64{count.overrun} + qint64{count.buf_overrun};
#else
    return std::nullopt;
#endif
}

void SerialPortControl::lookForLineLoss() {
    if (!lineLossCount_ || !port_) return;
    const std::optional<qint64> now = LineLossCount();
    if (!now) return;
    const qint64 lost = *now - *lineLossCount_;
    lineLossCount_ = now;
    if (lost <= 0) return;
    const qint64 after = port_->bytesAvailable();
    if (!lineLossesDue_.empty() && lineLossesDue_.back().first == after)
        lineLossesDue_.back().second += lost;
    else
        lineLossesDue_.emplace_back(after, lost);
    tellLineLossesReached();
}

void SerialPortControl::taken(qint64 n, bool read) {
    if (n <= 0) return;
    for (auto& due : lineLossesDue_) due.first = std::max<qint64>(0, due.first - n);
    if (!read) tellLineLossesReached();
}

void SerialPortControl::tellLineLossesReached() {
    while (!lineLossesDue_.empty() && lineLossesDue_.front().first <= 0) {
        const qint64 lost = lineLossesDue_.front().second;
        lineLossesDue_.pop_front();
        if (OnLineLoss) OnLineLoss(lost);
    }
}

int SerialPortControl::InBufferCount() {
    if (!PortOpen()) return 0;
    tellLineLossesReached();
    if (port_->bytesAvailable() == 0 && HandleReady(*port_)) port_->waitForReadyRead(0);
    closeIfGone();
    // An overrun with nothing after it yet is found here too.
    lookForLineLoss();
    return PortOpen() ? static_cast<int>(port_->bytesAvailable()) : 0;
}

QByteArray SerialPortControl::Input() {
    if (!PortOpen() || InBufferCount() == 0) return {};
    // A read stops where bytes were lost: the loss is told before the bytes after it are read.
    qint64 wanted = InputLen > 0 ? InputLen : port_->bytesAvailable();
    if (!lineLossesDue_.empty()) wanted = std::min(wanted, lineLossesDue_.front().first);
    QByteArray bytes = port_->read(wanted);
    taken(bytes.size(), true);
    closeIfGone();
    if (NullDiscard) bytes.replace(QByteArray(1, '\0'), QByteArray());
    return bytes;
}

bool SerialPortControl::Output(const QByteArray& bytes) {
    if (!PortOpen()) return false;
    bool written = port_->write(bytes) == bytes.size();
    // Hand the bytes to the device at once: the caller may wait for an answer without pumping events.
    while (written && port_->bytesToWrite() > 0) written = port_->waitForBytesWritten(1000);
    closeIfGone();
    return written && PortOpen();
}

bool SerialPortControl::WaitForInput(int ms, bool pumpEvents) {
    if (!PortOpen()) return false;
    if (port_->bytesAvailable() > 0) return true;
    if (ms <= 0) return InBufferCount() > 0;
    if (!pumpEvents || !QCoreApplication::instance()) {
        port_->waitForReadyRead(ms);
        closeIfGone();
        return PortOpen() && port_->bytesAvailable() > 0;
    }
    if (InBufferCount() > 0) return true;
    const WaitScope wait;
    QEventLoop loop;
    const EndableWait endable(loop);
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(port_.get(), &QSerialPort::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(port_.get(), &QSerialPort::errorOccurred, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
    closeIfGone();
    return PortOpen() && port_->bytesAvailable() > 0;
}

void SerialPortControl::DiscardInput() {
    // What is waiting now, and no more: a device that never stops sending would keep this loop
    // going for ever.
    qint64 left = std::max<qint64>(InBufferLimit, 64 * 1024) * 2;
    while (left > 0 && InBufferCount() > 0) {
        const qint64 skipped = port_->skip(port_->bytesAvailable());
        if (skipped <= 0) break;
        taken(skipped);
        left -= skipped;
    }
}

SerialPortControl::ByteRead SerialPortControl::ReadByte(int timeoutMs) {
    if (!PortOpen()) return {ReadStatus::Closed, 0};
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        DoEvents();
        // An event handled meanwhile may have closed the port.
        if (!PortOpen()) return {ReadStatus::Closed, 0};
        if (InBufferCount() > 0) break;
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || QuitSignals::CancelWaits()) break;
        WaitForInput(static_cast<int>(left), true);
    }
    // The device may have vanished during the last wait.
    if (!PortOpen()) return {ReadStatus::Closed, 0};
    if (InBufferCount() == 0) return {ReadStatus::TimedOut, 0};
    const int keep = InputLen;
    InputLen = 1;
    const QByteArray bytes = Input();
    InputLen = keep;
    // A zero byte dropped by NullDiscard counts as none.
    if (bytes.isEmpty()) return {ReadStatus::TimedOut, 0};
    return {ReadStatus::Received, static_cast<uint8_t>(bytes.at(0))};
}

void SerialPortControl::Reset() {
    SetPortOpen(false);
    const SerialPortControl fresh;
    CommPort = fresh.CommPort;
    Settings = fresh.Settings;
    InputLen = fresh.InputLen;
    NullDiscard = fresh.NullDiscard;
    RTSEnable = fresh.RTSEnable;
    DTREnable = fresh.DTREnable;
    InBufferLimit = fresh.InBufferLimit;
}
