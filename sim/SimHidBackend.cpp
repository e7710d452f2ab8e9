/*
 * Plays the HID transport in process. find opens the one simulated device and empties the reply
 * queue. write strips the report-number byte, has the instrument answer the packet and queues the
 * reply with the time it becomes readable, and read waits up to its timeout for the front reply.
 * The mutex guards only the open flag, the counter and the queue; the instrument is called outside
 * it.
 */
#include "SimHidBackend.h"

#include <algorithm>
#include <chrono>
#include <thread>

std::optional<HidDeviceInfo> SimHidBackend::find(uint16_t vendorId, uint16_t productId) {
    if (instrument_.switches.absent || instrument_.switches.unplugged || vendorId != VendorId ||
        productId != ProductId)
        return std::nullopt;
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
    if (instrument_.switches.unplugged) return false;
    // A silent instrument swallows the request while the write still reports success; the second
    // check after answer lets a handler that turned silent drop its own reply.
    if (instrument_.switches.silent) return true;
    std::copy(report.begin() + 1, report.end(), request.begin());
    const SimInstrument::Packet reply = instrument_.answer(request);
    if (instrument_.switches.silent) return true;
    HidReport input{};
    // Byte 0 of the input report stays 0 as its report number, and the reply bytes follow it.
    std::copy(reply.begin(), reply.end(), input.begin() + 1);
    const auto ready =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(instrument_.switches.replyDelayMs);
    std::lock_guard lock(mutex_);
    replies_.push_back({input, ready});
    return true;
}

int SimHidBackend::read(HidReport& report, int timeoutMs) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    // With nothing queued, ready stays at the deadline, so read sleeps the whole timeout.
    std::chrono::steady_clock::time_point ready = deadline;
    {
        std::lock_guard lock(mutex_);
        if (!open_ || instrument_.switches.unplugged) return -1;
        if (!replies_.empty()) ready = replies_.front().ready;
    }
    // A reply later than the wait stays queued and comes with a later read, as from a slow device.
    std::this_thread::sleep_until(std::min(ready, deadline));
    std::lock_guard lock(mutex_);
    if (!open_ || instrument_.switches.unplugged) return -1;
    // Zero means a timeout: nothing is queued, or the front reply is not yet due.
    if (replies_.empty() || replies_.front().ready > std::chrono::steady_clock::now()) return 0;
    report = replies_.front().report;
    replies_.pop_front();
    return static_cast<int>(report.size());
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
