#pragma once
// The instrument's USB side, in process: a HID backend whose one device is the simulated
// instrument. Each output report is answered with one input report.
#include "SimInstrument.h"
#include "platform/HidBackend.h"

#include <chrono>
#include <deque>
#include <mutex>

class SimHidBackend : public HidBackend {
public:
    static constexpr uint16_t VendorId = 0x04D8;
    static constexpr uint16_t ProductId = 0x0002;

    explicit SimHidBackend(SimInstrument& instrument) : instrument_(instrument) {}

    std::optional<HidDeviceInfo> find(uint16_t vendorId, uint16_t productId) override;
    bool write(const HidReport& report) override;
    int read(HidReport& report, int timeoutMs) override;
    void close() override;

    bool isOpen() const;
    int findCount() const; // searches that found the device

private:
    SimInstrument& instrument_;
    mutable std::mutex mutex_;
    bool open_ = false;
    int findCount_ = 0;
    // Replies with the time each becomes readable (a slow instrument answers late).
    struct Reply {
        HidReport report;
        std::chrono::steady_clock::time_point ready;
    };
    std::deque<Reply> replies_;
};
