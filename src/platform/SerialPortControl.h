#pragma once
// The serial-port control: a port chosen by number, opened with a settings text such as
// "38400,n,8,1", read and written as raw bytes (binary mode).
// Port n is the path in the environment variable TARNOVISTA_COM<n> when set, else /dev/ttyS<n-1>.
// The opening, the waits and the byte traffic are virtual: a port of the tests or fuzz targets
// that plays the device in process, on a clock of its own, takes the control's place.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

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
    // Runs, with a count, when the system reports that the line or its driver lost bytes of this
    // port (overruns: at least that many bytes are missing). The loss lies after every byte the
    // port had taken in when it was found, so it runs once those bytes have been read (or thrown
    // away), before any byte that came after it; reads stop short of it. Kept by Reset.
    std::function<void(qint64)> OnLineLoss;

    virtual bool PortOpen() const;
    // Opens or closes the port. False when that failed; LastError() then says why.
    virtual bool SetPortOpen(bool open);
    // Runs the open port with the Settings from now on, keeping it open and the bytes waiting (a
    // closed port is opened). False when that failed (LastError() says why); the port then stays
    // open at the settings it had.
    virtual bool ApplySettings();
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

protected:
    // The system's count of this open port's overruns so far (a byte the line's chip had no room
    // for, a byte its driver's buffer had no room for); none where the system keeps no such count
    // (a pseudo-terminal, whose sender waits instead of losing).
    virtual std::optional<qint64> LineLossCount();

private:
    // The device of the open port is gone: the port is closed, what was queued for it dropped, and
    // OnDeviceGone told. A port whose device is gone would otherwise keep its unwritten bytes and
    // retry them at every turn of the event loop.
    void closeIfGone();
    // Drops the oldest waiting bytes beyond InBufferLimit.
    void keepWithinLimit();
    // Looks whether the system counted new overruns since the last look: if so, a loss is due after
    // the bytes waiting now.
    void lookForLineLoss();
    // n waiting bytes were thrown away, or read (read: a loss due right after them is told at the
    // next look, so that its reader has them before it hears of the loss): losses due after them
    // come nearer.
    void taken(qint64 n, bool read = false);
    // Tells the losses due before the next waiting byte.
    void tellLineLossesReached();
    void portError(int error);

    std::unique_ptr<QSerialPort> port_;
    // Context of the queued checks of a port error, so none outlives the control.
    std::unique_ptr<QObject> guard_;
    bool gone_ = false;
    QString lastError_;
    // The system's overrun count when last looked at (none: it keeps none for this port).
    std::optional<qint64> lineLossCount_;
    // Losses found and not told yet: after how many of the waiting bytes each lies, and its count.
    std::deque<std::pair<qint64, qint64>> lineLossesDue_;
};
