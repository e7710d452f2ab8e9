#pragma once
// Access to one HID device: what the USB link needs of the operating system. The real backend sits
// on hidapi; a stand-in for the instrument can supply another one.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// One report as it travels: byte 0 the report ID, then up to 64 bytes of report data.
using HidReport = std::array<uint8_t, 65>;

// What a search found and opened.
struct HidDeviceInfo {
    QString path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    int inputReportLength = 0;  // report ID included
    int outputReportLength = 0; // report ID included
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // Opens the first present device with these IDs. On success a device opened earlier is closed
    // and replaced; when none is found the earlier one stays open.
    virtual std::optional<HidDeviceInfo> find(uint16_t vendorId, uint16_t productId) = 0;
    // Sends one output report (report ID in byte 0). False when nothing could be written.
    virtual bool write(const HidReport& report) = 0;
    // Waits at most timeoutMs for one input report and puts it behind the report ID in report[0].
    // Result: the bytes received including the report ID, 0 after a time-out, -1 on failure.
    virtual int read(HidReport& report, int timeoutMs) = 0;
    // Closes the open device, if any.
    virtual void close() = 0;
};
