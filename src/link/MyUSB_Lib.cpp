#include "link/MyUSB_Lib.h"

#include "core/ConfigManager.h"
#include "core/General.h"
#include "core/LanguageManager.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "platform/BusyCursor.h"
#include "platform/HidApiBackend.h"
#include "platform/MessageBox.h"
#include "platform/QuitSignals.h"

namespace MyUSB_Lib {

State& Get() {
    return Link::Current().myUSB_Lib;
}

namespace {

// The time-out box: this title over the link's counters and the last reports.
constexpr int TextReadErrorTitle = Txt::UsbReadError;
constexpr int32_t ClosePauseMs = 3000;

QString Hex(int32_t value) {
    return QString::number(static_cast<uint32_t>(value), 16).toUpper();
}

QString ReportRows(const std::array<uint8_t, 65>& report) {
    QString text;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) text += MathScript::ByteToHex(report[row * 8 + col]) + "  ";
        text += "\r\n";
    }
    return text;
}

} // namespace

HidBackend& Backend() {
    if (!MyUSB_Lib::Get().Installed) MyUSB_Lib::Get().Installed = std::make_shared<HidApiBackend>();
    return *MyUSB_Lib::Get().Installed;
}

void SetBackend(std::shared_ptr<HidBackend> backend) {
    MyUSB_Lib::Get().Installed = std::move(backend);
}

bool FindDevice() {
    if ((ConfigManager::CfgInt()[CfgI::ConnectOptions] & 2) != 0 && DualComm::Get().UsbKnown) return true;
    MyUSB_Lib::Get().DeviceDetected = false;
    const std::optional<HidDeviceInfo> found = Backend().find(VendorId, ProductId);
    if (!found) return false;
    MyUSB_Lib::Get().DeviceDetected = true;
    DualComm::Get().UsbKnown = true;
    MyUSB_Lib::Get().DevicePath = found->path;
    MyUSB_Lib::Get().DeviceAttributes = {found->vendorId, found->productId};
    MyUSB_Lib::Get().HidCaps = {found->inputReportLength, found->outputReportLength};
    return true;
}

bool WriteReport() {
    if (!MyUSB_Lib::Get().DeviceDetected || MyUSB_Lib::Get().HidCaps.OutputReportByteLength <= 1)
        return false;
    HidReport report{};
    const int count = std::min(MyUSB_Lib::Get().HidCaps.OutputReportByteLength - 1, 64);
    for (int i = 1; i <= count; ++i) report[i] = MyUSB_Lib::Get().OutReport[i - 1];
    Backend().write(report); // a failed write shows as a missing reply
    return true;
}

ReportStatus ReadReport(int32_t timeoutMs) {
    if (!MyUSB_Lib::Get().DeviceDetected) return ReportStatus::NotOpen;
    if (MyUSB_Lib::Get().HidCaps.InputReportByteLength <= 1) return ReportStatus::Failed;
    HidReport report{};
    const int received = Backend().read(report, timeoutMs);
    ReportStatus status = ReportStatus::Done;
    if (received == 0) {
        status = ReportStatus::TimedOut;
        CloseDevice();
        LinkState::Get().Connected = false;
        emit Notices::get().instrumentLost();
        MessageBox::Show(ReadErrorText(), int(MessageBox::OKOnly) | int(MessageBox::Critical),
                         LanguageManager::LangText()[TextReadErrorTitle]);
        report.fill(0);
    } else if (received < 0) {
        // The device failed under the read (it was unplugged): the link ends as after a time-out,
        // so nothing goes on showing an instrument that is gone; the command that waited tells the
        // user what it could not do.
        status = ReportStatus::Failed;
        CloseDevice();
        DualComm::Get().DeviceGone = true;
        LinkState::Get().Connected = false;
        emit Notices::get().instrumentLost();
        report.fill(0);
    } else if (received <= 1) {
        status = ReportStatus::Failed;
    }
    const int count = std::min(MyUSB_Lib::Get().HidCaps.InputReportByteLength - 1, 64);
    for (int i = 1; i <= count; ++i) MyUSB_Lib::Get().InReport[i - 1] = report[i];
    return status;
}

QString ReadErrorText() {
    using namespace DualComm;
    QString text =
        "ToDevPtr: $" + Hex(DualComm::Get().TxIndex) + " - FromDevPtr: $" + Hex(DualComm::Get().RxIndex) +
        " - ToDevSize: " + (DualComm::Get().TxLeft >= 0 ? " " : "") +
        QString::number(DualComm::Get().TxLeft) + " - FromDevSize: " + Hex(DualComm::Get().RxLeft) + "\r\n";
    text += "Cmd: " + MathScript::ByteToHex(MyUSB_Lib::Get().OutReport[0]) +
            MathScript::ByteToHex(MyUSB_Lib::Get().OutReport[1]) + "MsgCode: " + "0" + "\r\n\r\n";
    text += ReportRows(MyUSB_Lib::Get().OutReport) + "\r\n";
    text += ReportRows(MyUSB_Lib::Get().InReport);
    return text;
}

void CloseDevice() {
    if (LinkState::Get().Transport != LinkType::Usb) return;
    Backend().close();
    MyUSB_Lib::Get().DeviceDetected = false;
    MyUSB_Lib::Get().DeviceAttributes = {};
    MyUSB_Lib::Get().DevicePath.clear();
    DualComm::Get().UsbKnown = false;
    // A program asked to end by a signal has no later search to keep away, and must go within its
    // grace period.
    if (QuitSignals::Requested()) return;
    // Keep the auto-connect from searching again while the device settles.
    emit Notices::get().autoConnectPaused(ClosePauseMs);
    // Seconds without a sign of life otherwise (a disconnect, the program's end).
    const BusyCursor busy;
    DualComm::Delay(ClosePauseMs);
}

void Reset() {
    if (MyUSB_Lib::Get().Installed) MyUSB_Lib::Get().Installed->close();
    MyUSB_Lib::Get().OutReport.fill(0);
    MyUSB_Lib::Get().InReport.fill(0);
    MyUSB_Lib::Get().DeviceDetected = false;
    MyUSB_Lib::Get().HidCaps = {};
    MyUSB_Lib::Get().DevicePath.clear();
    MyUSB_Lib::Get().DeviceAttributes = {};
}

} // namespace MyUSB_Lib
