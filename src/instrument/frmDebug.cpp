/*
 * Runs the developer's test window. Its buttons test the USB link, send the text typed in Text1 as
 * raw packets through DualComm, open the Bluetooth port and report its state, and run two fixed
 * conversion tests. Results go to Label4 or to the buttons' own captions. Load puts the
 * description tables in TxtDebug and starts Timer1, which reads Bluetooth bytes into Text1 and
 * txtBlue while the port is open. The USB buttons and the timer first ask LinkBusy and do nothing
 * while another exchange runs. stageText prepares ToDev and the byte counts before each
 * TransferPacket, and ShowData appends the 64 reply bytes.
 */
#include "instrument/frmDebug.h"

#include "instrument/ConsoleDumps.h"
#include "link/Bluetooth.h"
#include "link/DualComm.h"
#include "link/LinkBusy.h"
#include "link/MyUSB_Lib.h"
#include "platform/Basic.h"
#include "platform/CodePage.h"
#include "platform/SerialPortControl.h"
#include "platform/Twips.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace {
// These are the two packet commands that Command2 and Command3 send; both pass RawWaitMs as
// TransferPacket's last argument.
constexpr int32_t RawCommand = 0x2020;
constexpr int32_t RawDisplayCommand = 0x2030;
constexpr int16_t RawWaitMs = 5;
constexpr int MonitorKeeps = 30; // characters Text1 holds before the monitor empties it
const QString BluePortSettings = QStringLiteral("9600,n,8,1");
constexpr int16_t BluePortNumber = 9;
constexpr int FrameEdge = 8; // the most a window's frame adds on each side
} // namespace

// Text1 is both the box where the command is typed and the box that replies and Bluetooth
// characters are appended to, so its contents mix all three.
frmDebug::frmDebug() {
    setOwnWindow(QStringLiteral("Form1"));
    auto* grid = new QGridLayout(this);
    Text1 = new QPlainTextEdit(QStringLiteral("Text1"));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    TxtDebug = new QPlainTextEdit(QStringLiteral("Text6"));
    TxtDebug->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtBlue = new QLineEdit(QStringLiteral("Text6"));
    Label4 = new QLabel(QStringLiteral("Label4"));
    Label4->setTextFormat(Qt::PlainText);
    Command1 = new QPushButton(QStringLiteral("Conectar"));
    Command2 = new QPushButton(QStringLiteral("Enviar"));
    Command3 = new QPushButton(QStringLiteral("Command3"));
    Command4 = new QPushButton(QStringLiteral("Command4"));
    Command5 = new QPushButton(QStringLiteral("Command5"));
    cmdBlueConnect = new QPushButton(QStringLiteral("connect"));
    cmdBlue = new QPushButton(QStringLiteral("Command6"));
    grid->addWidget(Text1, 0, 0, 4, 2);
    grid->addWidget(TxtDebug, 0, 2, 6, 2);
    grid->addWidget(Command1, 4, 0);
    grid->addWidget(Command2, 4, 1);
    grid->addWidget(Command3, 5, 0);
    grid->addWidget(Command4, 5, 1);
    grid->addWidget(Command5, 6, 0);
    grid->addWidget(Label4, 6, 1, 1, 3);
    grid->addWidget(cmdBlueConnect, 7, 0);
    grid->addWidget(cmdBlue, 7, 1);
    grid->addWidget(txtBlue, 7, 2);
    connect(Command1, &QPushButton::clicked, this, &frmDebug::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmDebug::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmDebug::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmDebug::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmDebug::Command5_Click);
    connect(cmdBlueConnect, &QPushButton::clicked, this, &frmDebug::cmdBlueConnect_Click);
    connect(cmdBlue, &QPushButton::clicked, this, &frmDebug::cmdBlue_Click);
    // The timer is only created here; Load starts it, and it then fires every 20 ms.
    Timer1 = new QTimer(this);
    Timer1->setInterval(20);
    connect(Timer1, &QTimer::timeout, this, &frmDebug::Timer1_Timer);
    // The window opens at its design size in twips, then fitScreen shrinks and centres it when the
    // screen is smaller.
    resize(Twips::toPx(9600), Twips::toPx(7200));
    fitScreen();
}

void frmDebug::fitScreen() {
    // At a large desktop font the console's drawn size is taller than a small screen: it opens no
    // larger than the screen's free area, its frame included, and inside it, so that its lower
    // buttons can be clicked; its text boxes give up the room.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize frame(2 * FrameEdge, title + 2 * FrameEdge);
    // Example: a free area of 1366 by 728 pixels with a 30-pixel title bar gives a frame of 16 by
    // 46, so the window is bounded to 1350 by 682. expandedTo then keeps it no smaller than the
    // layout's minimum, even if that passes the screen.
    resize(size().boundedTo(room.size() - frame).expandedTo(minimumSizeHint()));
    // The left offset centres window plus frame across the free area; a 1350-wide window in 1366
    // pixels gets 0. The top offset is clamped at 0, so a window taller than the room starts at
    // the free area's top.
    move(room.topLeft() + QPoint((room.width() - width() - frame.width()) / 2,
                                 std::max((room.height() - height() - frame.height()) / 2, 0)));
}

void frmDebug::Load() {
    TxtDebug->setPlainText(ConsoleDumps::DescriptionTables());
    Timer1->start();
}

void frmDebug::ShowData() {
    QString bytes;
    // Each of the 64 bytes becomes one character through CodePage, so every reply adds 64
    // characters after whatever Text1 already holds.
    for (int k = 0; k < 64; ++k) bytes += CodePage::ToChar(DualComm::Get().FromDev[k]);
    Text1->setPlainText(Text1->toPlainText() + bytes);
}

void frmDebug::Command1_Click() {
    if (LinkBusy::Busy()) return;
    // A linked instrument stays as it is, on whatever link it came.
    if (!LinkState::Get().Connected) {
        // Only a USB search is tried. Its result sets both the link's Connected flag and the USB
        // library's DeviceDetected, and USB becomes the transport only when a device is found.
        const bool found = MyUSB_Lib::FindDevice();
        LinkState::Get().Connected = found;
        MyUSB_Lib::Get().DeviceDetected = found;
        if (found) LinkState::Get().Transport = LinkType::Usb;
    }
    // Label4 shows the connection state in either case, also when the link was already up.
    Label4->setText(ConsoleDumps::Truth(LinkState::Get().Connected));
}

void frmDebug::stageText() {
    // The text is converted to the code page and cut to BufferSize - 2 bytes, because it is copied
    // from index 2 on; the first two bytes of ToDev are not written here.
    const QByteArray typed = CodePage::FromUnicode(Text1->toPlainText()).left(DualComm::BufferSize - 2);
    std::copy(typed.begin(), typed.end(), DualComm::Get().ToDev.begin() + 2);
    // Both directions are set to 64 bytes with their indexes at 0, readying a 64-byte send and a
    // 64-byte receive from the start of each buffer.
    DualComm::Get().TxLeft = 64;
    DualComm::Get().RxLeft = 64;
    DualComm::Get().TxIndex = 0;
    DualComm::Get().RxIndex = 0;
}

void frmDebug::Command2_Click() {
    if (LinkBusy::Busy()) return;
    stageText();
    DualComm::TransferPacket(RawCommand, false, false, RawWaitMs);
    // The reply in FromDev is appended to Text1 right after the typed text.
    ShowData();
}

void frmDebug::Command3_Click() {
    if (LinkBusy::Busy()) return;
    stageText();
    // Same packet as Command2 with the other command; no reply is shown.
    DualComm::TransferPacket(RawDisplayCommand, false, false, RawWaitMs);
}

void frmDebug::Command4_Click() {
    // A fixed date and time is formatted in the user's locale short format to check locale output.
    const QDateTime when(QDate(1990, 10, 28), QTime(11, 34, 59));
    Label4->setText(QLocale().toString(when, QLocale::ShortFormat));
}

void frmDebug::Command5_Click() {
    // Parses a fixed text that has a comma decimal separator, a trailing space and a line break
    // through the locale parser. A parse that gives no number shows the fallback text.
    const std::optional<double> number = Basic::LocaleTextToNumber(QStringLiteral("-123,1211 \r\n"));
    // A parsed number goes back out through float and the locale formatter, so the caption shows
    // the round trip.
    Command5->setText(number ? Basic::LocaleNumberText(static_cast<float>(*number))
                             : QStringLiteral("not a number here"));
}

void frmDebug::cmdBlueConnect_Click() {
    SerialPortControl& port = Bluetooth::MSComm2();
    // An already open port is left as it is, with only a message.
    if (port.PortOpen()) {
        Label4->setText(QStringLiteral("The Bluetooth port is already open"));
    } else {
        // Settings and port number are set before the open so the port opens with them. A failed
        // open leaves the reason from LastError in Label4; a successful one leaves Label4 as it
        // was.
        port.Settings = BluePortSettings;
        port.CommPort = BluePortNumber;
        if (!port.SetPortOpen(true))
            Label4->setText(
                QStringLiteral("Port %1 cannot be opened: %2").arg(BluePortNumber).arg(port.LastError()));
    }
    // Either way, cmdBlue's caption is refreshed to the port's current state.
    cmdBlue_Click();
}

void frmDebug::cmdBlue_Click() {
    const SerialPortControl& port = Bluetooth::MSComm2();
    // The caption is the port number, the settings text and the truth text of PortOpen, separated
    // by spaces; the two-argument arg fills %2 and %3 at once.
    cmdBlue->setText(QStringLiteral("%1 %2 %3")
                         .arg(port.CommPort)
                         .arg(port.Settings, ConsoleDumps::Truth(port.PortOpen())));
}

void frmDebug::Timer1_Timer() {
    // The read waits with events handled: a tick meanwhile does not start a second read.
    if (reading_ || LinkBusy::Busy() || !Bluetooth::MSComm2().PortOpen()) return;
    reading_ = true;
    // ReadByte is passed 10 as its wait; BlueTimedOut then tells whether a byte came.
    const uint8_t byte = Bluetooth::ReadByte(10);
    reading_ = false;
    // Only a byte that arrived is shown: a silent tick leaves the box as it is.
    if (Bluetooth::Get().BlueTimedOut || !Bluetooth::MSComm2().PortOpen()) return;
    const QString character(CodePage::ToChar(byte));
    QString text = Text1->toPlainText();
    // Once the box holds 31 characters, the next byte empties it, so it starts again with just
    // that byte.
    if (text.size() > MonitorKeeps) text.clear();
    Text1->setPlainText(text + character);
    // txtBlue shows only the latest byte.
    txtBlue->setText(character);
}
