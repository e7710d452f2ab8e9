#pragma once
// The USB link to the instrument: a HID device with one 64-byte input and one 64-byte output report,
// both behind report ID 0. Each request packet becomes one output report; each reply is awaited as
// one input report.
#include "platform/HidBackend.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace MyUSB_Lib {

constexpr uint16_t VendorId = 0x04D8;
constexpr uint16_t ProductId = 0x0002;

struct HidCapsRec {
    int InputReportByteLength = 0;  // report ID included
    int OutputReportByteLength = 0; // report ID included
};
struct DeviceAttributesRec {
    uint16_t VendorID = 0;
    uint16_t ProductID = 0;
};

// Finds and opens the instrument. True when open, or at once when the quick-answer setting is on
// and the instrument is already known.
bool FindDevice();
// Sends OutReport(0..63) as one output report; true when a write was issued.
bool WriteReport();

enum class ReportStatus {
    Done,
    TimedOut, // no report in time: the link was dropped and the user told
    Failed,   // the device failed (unplugged: the link was dropped as after a time-out, without the
              // box) or the report was unusable (one byte or less)
    NotOpen,  // no device open: nothing was read
};
// Waits at most timeoutMs for one input report and leaves its 64 bytes in InReport (zeros after a
// time-out). Blocks without handling window events. A time-out drops the link: the device is
// closed (see CloseDevice), the notice instrumentLost given and the user told.
ReportStatus ReadReport(int32_t timeoutMs);
// Closes the instrument (USB only) and keeps the auto-connect away for three seconds: the notice
// autoConnectPaused, then a wait of that long (none once a signal asked the program to end).
void CloseDevice();

// The HID access in use; the real one (hidapi) unless another was installed.
HidBackend& Backend();
// Installs another HID access (nullptr: back to the real one).
void SetBackend(std::shared_ptr<HidBackend> backend);

// The text of the read time-out box, from the cursors and the two report buffers.
QString ReadErrorText();

// Puts the module back to its start-up state (closes the device without the pause). The installed HID
// access and the main window's handlers stay.
void Reset();

// The module's part of the link object (link/Link.h): the installed link's, reached through Get().
struct State {
    // The outgoing request and the last incoming reply: bytes 0..63 are the packet, byte 64 is unused.
    std::array<uint8_t, 65> OutReport{};
    std::array<uint8_t, 65> InReport{};
    bool DeviceDetected = false; // the instrument is open and usable; reads and writes do nothing otherwise
    HidCapsRec HidCaps;          // kept after a close; a new successful search refreshes it
    QString DevicePath;
    DeviceAttributesRec DeviceAttributes;

    // The module's own.
    std::shared_ptr<HidBackend> Installed;
};
// This module's state in the installed link (Link::Current()).
State& Get();

} // namespace MyUSB_Lib
