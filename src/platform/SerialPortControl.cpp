#include "platform/SerialPortControl.h"

#include "platform/Platform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>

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

} // namespace

SerialPortControl::SerialPortControl() = default;

SerialPortControl::~SerialPortControl() {
    SetPortOpen(false);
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
    return true;
}

int SerialPortControl::InBufferCount() {
    if (!PortOpen()) return 0;
    if (port_->bytesAvailable() == 0) port_->waitForReadyRead(0);
    return static_cast<int>(port_->bytesAvailable());
}

QByteArray SerialPortControl::Input() {
    if (!PortOpen() || InBufferCount() == 0) return {};
    QByteArray bytes = InputLen > 0 ? port_->read(InputLen) : port_->readAll();
    if (NullDiscard) bytes.replace(QByteArray(1, '\0'), QByteArray());
    return bytes;
}

bool SerialPortControl::Output(const QByteArray& bytes) {
    if (!PortOpen()) return false;
    if (port_->write(bytes) != bytes.size()) return false;
    // Hand the bytes to the device at once: the caller may wait for an answer without pumping events.
    while (port_->bytesToWrite() > 0) {
        if (!port_->waitForBytesWritten(1000)) return false;
    }
    return true;
}

bool SerialPortControl::WaitForInput(int ms, bool pumpEvents) {
    if (!PortOpen()) return false;
    if (port_->bytesAvailable() > 0) return true;
    if (ms <= 0) return InBufferCount() > 0;
    if (!pumpEvents || !QCoreApplication::instance()) {
        port_->waitForReadyRead(ms);
        return port_->bytesAvailable() > 0;
    }
    if (InBufferCount() > 0) return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(port_.get(), &QSerialPort::readyRead, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
    return PortOpen() && port_->bytesAvailable() > 0;
}

void SerialPortControl::DiscardInput() {
    while (InBufferCount() > 0) port_->readAll();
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
        if (left <= 0) break;
        WaitForInput(static_cast<int>(left), true);
    }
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
}
