#pragma once
// The HID backend of the real machine, on hidapi (hidraw). Untested without a device: keep it thin.
#include "platform/HidBackend.h"

struct hid_device_;

class HidApiBackend : public HidBackend {
public:
    HidApiBackend() = default;
    ~HidApiBackend() override;
    HidApiBackend(const HidApiBackend&) = delete;
    HidApiBackend& operator=(const HidApiBackend&) = delete;

    std::optional<HidDeviceInfo> find(uint16_t vendorId, uint16_t productId) override;
    bool write(const HidReport& report) override;
    int read(HidReport& report, int timeoutMs) override;
    void close() override;

private:
    hid_device_* device_ = nullptr;
};
