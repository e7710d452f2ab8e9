#include "platform/HidApiBackend.h"

#include <dlfcn.h>
#include <hidapi/hidapi.h>
#include <type_traits>

namespace {

// hidapi's entry points, taken from its library when the program first looks for an instrument
// (the auto-connect's first tick), not when it starts: a start loads neither it nor the device
// database it brings. A machine without the library finds no instrument, as one whose hidapi fails
// to start.
struct HidApi {
    decltype(&hid_init) init = nullptr;
    decltype(&hid_enumerate) enumerate = nullptr;
    decltype(&hid_free_enumeration) freeEnumeration = nullptr;
    decltype(&hid_open_path) openPath = nullptr;
    decltype(&hid_write) write = nullptr;
    decltype(&hid_read_timeout) readTimeout = nullptr;
    decltype(&hid_close) close = nullptr;
    bool ready = false;
};

const HidApi& Api() {
    static const HidApi api = [] {
        HidApi loaded;
        void* library = dlopen("libhidapi-hidraw.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return loaded;
        const auto take = [library](auto& entry, const char* name) {
            entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(library, name));
            return entry != nullptr;
        };
        loaded.ready = take(loaded.init, "hid_init") && take(loaded.enumerate, "hid_enumerate") &&
                       take(loaded.freeEnumeration, "hid_free_enumeration") &&
                       take(loaded.openPath, "hid_open_path") && take(loaded.write, "hid_write") &&
                       take(loaded.readTimeout, "hid_read_timeout") && take(loaded.close, "hid_close") &&
                       loaded.init() == 0;
        return loaded;
    }();
    return api;
}

} // namespace

HidApiBackend::~HidApiBackend() {
    close();
}

std::optional<HidDeviceInfo> HidApiBackend::find(uint16_t vendorId, uint16_t productId) {
    const HidApi& hid = Api();
    if (!hid.ready) return std::nullopt;
    std::optional<HidDeviceInfo> found;
    hid_device_info* list = hid.enumerate(vendorId, productId);
    for (hid_device_info* it = list; it && !found; it = it->next) {
        // An interface that cannot be opened counts as not matching.
        if (it->vendor_id != vendorId || it->product_id != productId || !it->path) continue;
        hid_device* opened = hid.openPath(it->path);
        if (!opened) continue;
        close();
        device_ = opened;
        // The instrument's reports are 64 bytes behind report ID 0; hidraw does not tell the sizes.
        found = HidDeviceInfo{QString::fromLocal8Bit(it->path), it->vendor_id, it->product_id, 65, 65};
    }
    hid.freeEnumeration(list);
    return found;
}

bool HidApiBackend::write(const HidReport& report) {
    return device_ && Api().write(device_, report.data(), report.size()) >= 0;
}

int HidApiBackend::read(HidReport& report, int timeoutMs) {
    if (!device_) return -1;
    // Without numbered reports hidraw delivers the data alone: put the report ID in front again.
    const int n = Api().readTimeout(device_, report.data() + 1, report.size() - 1, timeoutMs);
    if (n <= 0) return n;
    report[0] = 0;
    return n + 1;
}

void HidApiBackend::close() {
    // A device is open only where the library was loaded.
    if (device_) Api().close(device_);
    device_ = nullptr;
}
