// Feeds arbitrary bursts to the Bluetooth transfer parser and downloads every file it lists from
// the word buffer. The bytes are the burst as received after its first byte.
#include "core/MessageRequest.h"
#include "data/GridShared.h"
#include "link/Bluetooth.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "platform/CodePage.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{1}; });
        GridShared::ResetDataModel(Workspace::get());
        return true;
    }();
    (void)ready;
    // A fresh link for each input.
    const LinkScope link;
    LinkState::Get().Enables = 0;
    DevScript::ClearScript();
    DevScript::ClearDlogTable();
    Bluetooth::Get().BlueText =
        CodePage::ToUnicode(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    Bluetooth::ParseTransfer();

    if (LoggerDirectory::Get().DeviceFileCount < 0 ||
        LoggerDirectory::Get().DeviceFileCount > DevScript::DirCount)
        __builtin_trap();
    if (Bluetooth::Get().BlueNextWord < 0 || Bluetooth::Get().BlueNextWord > Bluetooth::BlueWordCount)
        __builtin_trap();
    if (Bluetooth::Get().BluePos < 1) __builtin_trap();
    LinkState::Get().Transport = LinkType::Bluetooth;
    for (int16_t k = 0; k < DevScript::DirCount; ++k) {
        const auto& e = LoggerDirectory::Get().DeviceDir[k];
        if (!e.InUse) continue;
        if (e.Start < 0 || e.Start > Bluetooth::BlueWordCount) __builtin_trap();
        DevScript::DownloadDlogFile(k, Workspace::get().slot(0));
        GridShared::FreeSlot(Workspace::get().slot(0));
    }
    LinkState::Get().Transport = LinkType::Usb;

    // The token reader on its own, with the list separator.
    Bluetooth::Get().BluePos = 1;
    for (int guard = 0; Bluetooth::Get().BluePos < Bluetooth::Get().BlueText.size(); ++guard) {
        const int32_t before = Bluetooth::Get().BluePos;
        Bluetooth::NextToken(QStringLiteral("&"));
        if (Bluetooth::Get().BluePos <= before || guard > static_cast<int>(size) + 1) __builtin_trap();
    }
    return 0;
}
