#include "SimHidBackend.h"

#include <algorithm>
#include <chrono>
#include <thread>

std::optional<HidDeviceInfo> SimHidBackend::find(uint16_t vendorId, uint16_t productId) {
    if (instrument_.switches.absent || vendorId != VendorId || productId != ProductId) return std::nullopt;
    std::lock_guard lock(mutex_);
    open_ = true;
    ++findCount_;
    replies_.clear();
    return HidDeviceInfo{"sim:usb-instrument", VendorId, ProductId, 65, 65};
}

bool SimHidBackend::write(const HidReport& report) {
    SimInstrument::Packet request{};
    {
        std::lock_guard lock(mutex_);
        if (!open_) return false;
    }
    if (instrument_.switches.silent) return true;
    std::copy(report.begin() + 1, report.end(), request.begin());
    const SimInstrument::Packet reply = instrument_.answer(request);
    if (instrument_.switches.silent) return true;
    HidReport input{};
    std::copy(reply.begin(), reply.end(), input.begin() + 1);
    std::lock_guard lock(mutex_);
    replies_.push_back(input);
    return true;
}

int SimHidBackend::read(HidReport& report, int timeoutMs) {
    {
        std::lock_guard lock(mutex_);
        if (!open_) return -1;
        if (!replies_.empty()) {
            report = replies_.front();
            replies_.pop_front();
            return static_cast<int>(report.size());
        }
    }
    // Nothing will come: the reply wait runs out.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(timeoutMs, 0)));
    return 0;
}

void SimHidBackend::close() {
    std::lock_guard lock(mutex_);
    open_ = false;
    replies_.clear();
}

bool SimHidBackend::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

int SimHidBackend::findCount() const {
    std::lock_guard lock(mutex_);
    return findCount_;
}
