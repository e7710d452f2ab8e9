#pragma once
// The instrument's side of the USB link for the fuzz targets: every reply comes from the fuzz
// input. Each reply takes one control byte and then 64 report bytes; the control byte decides what
// the read gives (a whole report, a report of one byte, a failed read or a time-out). A read past
// the end of the input fails. The link's waits run on a clock that moves on only as far as the
// program waits, so the pauses between packets and after a closed device cost nothing.
#include "FuzzSerial.h"
#include "core/MessageRequest.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "link/MyUSB_Lib.h"
#include "platform/HidBackend.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace FuzzLink {

class ScriptedHid : public HidBackend {
public:
    void serve(std::span<const uint8_t> replies) {
        replies_ = replies;
        at_ = 0;
        requests.clear();
    }
    std::optional<HidDeviceInfo> find(uint16_t vendorId, uint16_t productId) override {
        return HidDeviceInfo{QStringLiteral("fuzz"), vendorId, productId, 65, 65};
    }
    bool write(const HidReport& report) override {
        requests.push_back(report);
        return true;
    }
    int read(HidReport& report, int) override {
        if (at_ >= replies_.size()) return -1;
        const uint8_t control = replies_[at_++];
        const size_t n = std::min<size_t>(64, replies_.size() - at_);
        report.fill(0);
        std::copy_n(replies_.begin() + static_cast<std::ptrdiff_t>(at_), n, report.begin() + 1);
        at_ += n;
        if (control == 0xFF) return -1;
        if (control == 0xFE) return 1;
        if (control == 0xFD) return 0;
        return 65;
    }
    void close() override {}

    std::vector<HidReport> requests;

private:
    std::span<const uint8_t> replies_;
    size_t at_ = 0;
};

// Installs the scripted instrument as the USB device, opens it and answers every question and box.
// Installs the clock and the device into the installed link, so a target may install a fresh link
// (LinkScope) for each input.
inline ScriptedHid& Attach() {
    static FuzzSerial::Clock clock;
    static const auto backend = [] {
        General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{1}; });
        MessageBox::SetHandler([](const MessageBox::Request&) { return MessageBox::OK; });
        return std::make_shared<ScriptedHid>();
    }();
    DualComm::SetClock(&clock);
    MyUSB_Lib::SetBackend(backend);
    LinkState::Get().Transport = LinkType::Usb;
    DualComm::Get().LinkBusy = false;
    MyUSB_Lib::FindDevice();
    return *backend;
}

} // namespace FuzzLink
