#pragma once
// The serial-port control: a port chosen by number, opened with a settings text such as
// "38400,n,8,1", read and written as raw bytes (binary mode).
// Port n is the path in the environment variable TARNOVISTA_COM<n> when set, else /dev/ttyS<n-1>.
// The opening, the waits and the byte traffic are virtual: a port of the tests or fuzz targets
// that plays the device in process, on a clock of its own, takes the control's place.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class QSerialPort;

class SerialPortControl {
public:
    SerialPortControl();
    virtual ~SerialPortControl();
    SerialPortControl(const SerialPortControl&) = delete;
    SerialPortControl& operator=(const SerialPortControl&) = delete;

    // Properties, taken when the port opens.
    int16_t CommPort = 1;
    QString Settings = "9600,n,8,1";
    int InputLen = 0;         // bytes one Input takes, 0 = all waiting
    bool NullDiscard = false; // drop received 0 bytes
    bool RTSEnable = false;
    bool DTREnable = false;

    // Runs once each time the device vanishes under an open port (an adapter pulled, the far end
    // of a pseudo-terminal closed): the control has closed itself by then. Kept by Reset.
    std::function<void()> OnDeviceGone;
    // Runs each time the open port takes in new bytes from its device while the event loop runs,
    // so a reader can rest until then instead of asking again and again. Kept across openings.
    std::function<void()> OnBytesArrived;

    // The most bytes kept waiting to be read (0: no bound). A device that sends while nobody reads
    // would otherwise grow the program without end: beyond the bound the oldest waiting bytes are
    // dropped.
    qint64 InBufferLimit = 0;
    // Runs, with the number of bytes dropped, each time the bound above drops bytes. Kept by Reset.
    std::function<void(qint64)> OnBytesDropped;

    virtual bool PortOpen() const;
    // Opens or closes the port. False when that failed; LastError() then says why.
    virtual bool SetPortOpen(bool open);
    QString LastError() const { return lastError_; }

    // Bytes waiting to be read. Looks at the device itself, without handling window events.
    virtual int InBufferCount();
    // Takes InputLen waiting bytes (all when 0); empty when none is waiting or the port is closed.
    virtual QByteArray Input();
    // Sends the bytes now. False when the port is closed or the bytes could not be written. A device
    // that vanished closes the port (see OnDeviceGone): every later call sees a closed port.
    virtual bool Output(const QByteArray& bytes);
    // Waits at most ms for a byte to arrive; with pumpEvents window events are handled meanwhile,
    // otherwise the thread blocks. True when a byte is waiting.
    virtual bool WaitForInput(int ms, bool pumpEvents);
    // Throws away every byte waiting.
    virtual void DiscardInput();

    // How ReadByte ended: with a byte, without one in time, or on a port closed before or during
    // the wait.
    enum class ReadStatus { Received, TimedOut, Closed };
    struct ByteRead {
        ReadStatus status = ReadStatus::TimedOut;
        uint8_t value = 0; // 0 unless a byte was received
    };
    // Takes one byte, waiting for it at most timeoutMs while window events are handled (at least
    // once, also when a byte is already waiting).
    virtual ByteRead ReadByte(int timeoutMs);
    // Closes the port and puts the properties back to their start values.
    void Reset();

    // The device path of port n.
    static QString PortPath(int n);
    // Whether a settings text is valid ("baud,parity,data bits,stop bits").
    static bool ValidSettings(const QString& settings);

private:
    // The device of the open port is gone: the port is closed, what was queued for it dropped, and
    // OnDeviceGone told. A port whose device is gone would otherwise keep its unwritten bytes and
    // retry them at every turn of the event loop.
    void closeIfGone();
    // Drops the oldest waiting bytes beyond InBufferLimit.
    void keepWithinLimit();
    void portError(int error);

    std::unique_ptr<QSerialPort> port_;
    // Context of the queued checks of a port error, so none outlives the control.
    std::unique_ptr<QObject> guard_;
    bool gone_ = false;
    QString lastError_;
};
