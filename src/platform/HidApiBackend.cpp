#include "platform/HidApiBackend.h"

#include <hidapi/hidapi.h>

HidApiBackend::~HidApiBackend() {
    close();
}

std::optional<HidDeviceInfo> HidApiBackend::find(uint16_t vendorId, uint16_t productId) {
    static const bool ready = hid_init() == 0;
    if (!ready) return std::nullopt;
    std::optional<HidDeviceInfo> found;
    hid_device_info* list = hid_enumerate(vendorId, productId);
    for (hid_device_info* it = list; it && !found; it = it->next) {
        // An interface that cannot be opened counts as not matching.
        if (it->vendor_id != vendorId || it->product_id != productId || !it->path) continue;
        hid_device* opened = hid_open_path(it->path);
        if (!opened) continue;
        close();
        device_ = opened;
        // The instrument's reports are 64 bytes behind report ID 0; hidraw does not tell the sizes.
        found = HidDeviceInfo{QString::fromLocal8Bit(it->path), it->vendor_id, it->product_id, 65, 65};
    }
    hid_free_enumeration(list);
    return found;
}

bool HidApiBackend::write(const HidReport& report) {
    return device_ && hid_write(device_, report.data(), report.size()) >= 0;
}

int HidApiBackend::read(HidReport& report, int timeoutMs) {
    if (!device_) return -1;
    // Without numbered reports hidraw delivers the data alone: put the report ID in front again.
    const int n = hid_read_timeout(device_, report.data() + 1, report.size() - 1, timeoutMs);
    if (n <= 0) return n;
    report[0] = 0;
    return n + 1;
}

void HidApiBackend::close() {
    if (device_) hid_close(device_);
    device_ = nullptr;
}
