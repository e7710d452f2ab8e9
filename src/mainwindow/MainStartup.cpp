#include "mainwindow/MainStartup.h"

#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "link/DualComm.h"

#include <algorithm>

namespace MainStartup {

namespace {
constexpr int AlarmTextTop = 480;
constexpr int AlarmTextHeight = 285;
constexpr int AlarmLabelTop = 240;
constexpr int AlarmLabelHeight = 240;
constexpr int MarkSize = 90;
const QString PortSettings = QStringLiteral("38400,n,8,1");
} // namespace

AlarmBoxLayout AlarmBox(int k, int captionTwips, int squeeze) {
    constexpr int designedPitch = 1380, designedLabel = 1125, captionMargin = 60;
    const int label = std::max(designedLabel, captionTwips + captionMargin);
    const int grown = label - designedLabel;
    const int pitch = designedPitch + grown;
    AlarmBoxLayout box;
    // The first box moves right by as much as its caption grew, so the captions start where they
    // were designed to, clear of the unit selector.
    const int squeezed = std::clamp(squeeze, 0, AlarmGapSqueeze) * (k + 1);
    box.text = QRect(9900 + grown + pitch * k - squeezed, AlarmTextTop, 975, AlarmTextHeight);
    const int left = box.text.left() - 120;
    const int width = box.text.width() + 150;
    // Right-aligned over its box: a wider caption grows to the left.
    box.label = QRect(left + width - label, AlarmLabelTop, label, AlarmLabelHeight);
    box.frame = QRect(left, box.text.top() - 20, width, box.text.height() + 30);
    // The mark sits in the gap between the frame and the text box, centred on the text.
    box.mark =
        QRect(box.text.left() - 100, box.text.top() + (AlarmTextHeight - MarkSize) / 2, MarkSize, MarkSize);
    return box;
}

int AlarmGapSqueezeFor(int lastRight, int margin, int room) {
    // Four gaps give up the room missing (the one before the first box and the three between them).
    const int missing = lastRight + margin - room;
    return missing <= 0 ? 0 : std::min(AlarmGapSqueeze, (missing + 3) / 4);
}

bool AlarmBoxEnabled(int32_t enableBits, int k) {
    return k >= 0 && k <= 3 && (enableBits & (0x8000 >> k)) != 0;
}

StatusBarLayout StatusPanels(const std::array<int, 5>& textWidth, int room) {
    constexpr int gap = 50; // holds the separator
    constexpr int textMargin = 120;
    const int designedWidth = std::clamp(room / 5 - gap, 0, 2400);
    std::array<int, 5> width{};
    int total = 0;
    for (int k = 0; k < 5; ++k) {
        width[k] = std::max(designedWidth, textWidth[k] + textMargin);
        total += width[k] + gap;
    }
    // Where a wider text pushes the panels past the room, the panels with room to spare beyond their
    // own text give it up, the last ones first: the bar scrolls only where the texts themselves pass it.
    for (int k = 4; k >= 0 && total > room; --k) {
        const int spare = std::min(width[k] - (textWidth[k] + textMargin), total - room);
        if (spare <= 0) continue;
        width[k] -= spare;
        total -= spare;
    }
    StatusBarLayout layout;
    int left = 0;
    for (int k = 0; k < 5; ++k) {
        layout.panel[k] = QRect(left, 30, width[k], 255);
        left += width[k] + gap;
        layout.separatorX[k] = left;
    }
    return layout;
}

int16_t KeptSerialPort(int16_t chosen) {
    return chosen >= 1 && chosen <= 4 ? chosen : int16_t{1};
}

SerialSearch SearchSerialPorts(const PortOpener& openPort) {
    using namespace ConfigManager;
    const auto& t = LanguageManager::LangText();
    const int16_t chosen = LinkState::Get().ComPort;
    SerialSearch search;
    for (int16_t port = 1; port <= 4 && !search.found; ++port) {
        LinkState::Get().ComPort = port;
        search.found = openPort(PortSettings);
    }
    search.message.kind = General::MessageKind::Notice;
    search.message.closeCaption = t[Txt::Ok];
    if (search.found) {
        search.message.title = t[Txt::SerialPortTitle];
        const int16_t used = LinkState::Get().ComPort;
        // Another port than the one chosen: the user learns that the chosen one would not open.
        search.message.text =
            used == chosen ? t[Txt::SerialPortInUse] + QLatin1Char(' ') + QString::number(used)
                           : LanguageManager::TextWith(Txt::SerialPortReplaced,
                                                       {QString::number(chosen), QString::number(used)});
        return search;
    }
    // What the message says is what the settings keep: the USB link, and the port the user chose
    // for the next try, never one the settings dialog does not offer.
    const int16_t kept = KeptSerialPort(chosen);
    LinkState::Get().ComPort = kept;
    LinkState::Get().Transport = LinkType::Usb;
    CfgInt()[CfgI::LinkType] = LinkType::Usb;
    CfgInt()[CfgI::SerialPort] = kept;
    search.message.title = t[Txt::SerialPortTitle] + QLatin1Char(' ') + QString::number(kept);
    search.message.text = t[Txt::SerialNoPort];
    return search;
}

void Rs232FailureDialog(const PortOpener& openPort, const Messenger& show) {
    using namespace ConfigManager;
    const auto& t = LanguageManager::LangText();
    General::MessageRequest ask;
    ask.kind = General::MessageKind::Error | General::MessageKind::ExtraButton;
    ask.extraCaption = t[Txt::SerialUseUsbButton];
    ask.closeCaption = t[Txt::SerialSearchPortsButton];
    ask.title = t[Txt::SerialPortTitle] + QLatin1Char(' ') + QString::number(LinkState::Get().ComPort);
    ask.text = t[Txt::SerialPortFailed] + QStringLiteral("\r\n") + t[Txt::SerialUseUsb] +
               QStringLiteral("\r\n") + t[Txt::SerialSearchPorts];
    ask.wait = true;
    if (show(ask) == 2) {
        // USB for this run only: the configuration still names the serial port, and so does the
        // settings dialog.
        LinkState::Get().Transport = LinkType::Usb;
        return;
    }
    const SerialSearch search = SearchSerialPorts(openPort);
    // A port found is the link's from now on.
    if (search.found) {
        CfgInt()[CfgI::SerialPort] = LinkState::Get().ComPort;
        CfgInt()[CfgI::LinkType] = LinkType::Serial;
    }
    show(search.message);
}

bool UnknownLinkFallBack(const Messenger& show) {
    using namespace ConfigManager;
    const int16_t named = CfgInt()[CfgI::LinkType];
    if (named == LinkType::Usb || named == LinkType::Serial || named == LinkType::Bluetooth) return false;
    CfgInt()[CfgI::LinkType] = LinkType::Usb;
    LinkState::Get().Transport = LinkType::Usb;
    const auto& t = LanguageManager::LangText();
    General::MessageRequest notice;
    notice.kind = General::MessageKind::Notice;
    notice.closeCaption = t[Txt::Ok];
    notice.title = t[Txt::SettingsFileTitle];
    notice.text = LanguageManager::TextWith(Txt::UnknownLinkType, {QString::number(named)});
    show(notice);
    return true;
}

} // namespace MainStartup
