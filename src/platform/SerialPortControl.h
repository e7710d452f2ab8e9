#pragma once
// The serial-port control: a port chosen by number, opened with a settings text such as
// "38400,n,8,1", read and written as raw bytes (binary mode).
// Port n is the path in the environment variable TARNOVISTA_COM<n> when set, else /dev/ttyS<n-1>.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class QSerialPort;

class SerialPortControl {
public:
    SerialPortControl();
    ~SerialPortControl();
    SerialPortControl(const SerialPortControl&) = delete;
    SerialPortControl& operator=(const SerialPortControl&) = delete;

    // Properties, taken when the port opens.
    int16_t CommPort = 1;
    QString Settings = "9600,n,8,1";
    int InputLen = 0;         // bytes one Input takes, 0 = all waiting
    bool NullDiscard = false; // drop received 0 bytes
    bool RTSEnable = false;
    bool DTREnable = false;

    bool PortOpen() const;
    // Opens or closes the port. False when that failed; LastError() then says why.
    bool SetPortOpen(bool open);
    QString LastError() const { return lastError_; }

    // Bytes waiting to be read. Looks at the device itself, without handling window events.
    int InBufferCount();
    // Takes InputLen waiting bytes (all when 0); empty when none is waiting or the port is closed.
    QByteArray Input();
    // Sends the bytes now. False when the port is closed or the bytes could not be written.
    bool Output(const QByteArray& bytes);
    // Waits at most ms for a byte to arrive; with pumpEvents window events are handled meanwhile,
    // otherwise the thread blocks. True when a byte is waiting.
    bool WaitForInput(int ms, bool pumpEvents);
    // Throws away every byte waiting.
    void DiscardInput();

    // How ReadByte ended: with a byte, without one in time, or on a port closed before or during
    // the wait.
    enum class ReadStatus { Received, TimedOut, Closed };
    struct ByteRead {
        ReadStatus status = ReadStatus::TimedOut;
        uint8_t value = 0; // 0 unless a byte was received
    };
    // Takes one byte, waiting for it at most timeoutMs while window events are handled (at least
    // once, also when a byte is already waiting).
    ByteRead ReadByte(int timeoutMs);
    // Closes the port and puts the properties back to their start values.
    void Reset();

    // The device path of port n.
    static QString PortPath(int n);
    // Whether a settings text is valid ("baud,parity,data bits,stop bits").
    static bool ValidSettings(const QString& settings);

private:
    std::unique_ptr<QSerialPort> port_;
    QString lastError_;
};
