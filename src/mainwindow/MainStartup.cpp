#include "mainwindow/MainStartup.h"

#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "link/DualComm.h"

namespace MainStartup {

namespace {
constexpr int AlarmTextTop = 480;
constexpr int AlarmTextHeight = 285;
constexpr int AlarmLabelTop = 240;
constexpr int AlarmLabelHeight = 240;
constexpr int MarkSize = 90;
const QString PortSettings = QStringLiteral("38400,n,8,1");
} // namespace

AlarmBoxLayout AlarmBox(int k) {
    AlarmBoxLayout box;
    box.text = QRect(9900 + 1380 * k, AlarmTextTop, 975, AlarmTextHeight);
    const int left = box.text.left() - 120;
    const int width = box.text.width() + 150;
    box.label = QRect(left, AlarmLabelTop, width, AlarmLabelHeight);
    box.frame = QRect(left, box.text.top() - 20, width, box.text.height() + 30);
    // The mark sits in the gap between the frame and the text box, centred on the text.
    box.mark =
        QRect(box.text.left() - 100, box.text.top() + (AlarmTextHeight - MarkSize) / 2, MarkSize, MarkSize);
    return box;
}

bool AlarmBoxEnabled(int32_t enableBits, int k) {
    return k >= 0 && k <= 3 && (enableBits & (0x8000 >> k)) != 0;
}

QRect StatusPanel(int k) {
    return QRect(2450 * k, 30, 2400, 255);
}
int StatusSeparatorX(int k) {
    return 2450 * k + 2450;
}

void Rs232FailureDialog(const PortOpener& openPort, const Messenger& show) {
    using namespace ConfigManager;
    const auto& t = LanguageManager::LangText;
    General::MessageRequest ask;
    ask.kind = General::MessageKind::Error | General::MessageKind::ExtraButton;
    ask.extraCaption = t[496];
    ask.closeCaption = t[497];
    ask.title = t[478] + QLatin1Char(' ') + QString::number(DualComm::ComPort);
    ask.text = t[479] + QStringLiteral("\r\n") + t[480] + QStringLiteral("\r\n") + t[481];
    ask.wait = true;
    if (show(ask) == 2) {
        // USB for this run only: the configuration still names the serial port.
        DualComm::ComPort = 0;
        DualComm::Transport = 0;
        return;
    }
    bool found = false;
    for (int16_t port = 1; port <= 4 && !found; ++port) {
        DualComm::ComPort = port;
        found = openPort(PortSettings);
    }
    General::MessageRequest notice;
    notice.kind = General::MessageKind::Notice;
    notice.closeCaption = t[53];
    if (found) {
        CfgInt[1] = DualComm::ComPort;
        notice.title = t[478];
        notice.text = t[499] + QLatin1Char(' ') + QString::number(DualComm::ComPort);
    } else {
        DualComm::ComPort = 0;
        DualComm::Transport = 0;
        CfgInt[1] = 0;
        notice.title = t[478] + QLatin1Char(' ') + QString::number(DualComm::ComPort);
        notice.text = t[498];
    }
    show(notice);
    CfgInt[0] = DualComm::Transport;
}

} // namespace MainStartup
