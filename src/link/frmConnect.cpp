/*
 * The dialog's widgets are created once in the constructor and placed in twips, while Load sets
 * the colours, texts and link picture again each time it runs, choosing the cable or the Bluetooth
 * picture by the instrument's transport. Open shows the dialog modeless and lets it paint.
 * DoConnect then hands the dialog to ConnectSequence as its display. The sequence drives it
 * through ShowStatus, ShowReason, ShowBar and EnableClose and polls CloseClicked, and the dialog
 * unloads once the sequence ends. A click on Close only sets CloseRequested, so the sequence
 * decides when to stop.
 */
#include "link/frmConnect.h"

#include "core/ImageLists.h"
#include "core/Instrument.h"
#include "core/LanguageManager.h"
#include "core/Notices.h"
#include "core/VisualEffects.h"
#include "data/Workspace.h"
#include "link/DualComm.h"
#include "link/LinkBusy.h"
#include "platform/Colors.h"
#include "platform/Forms.h"
#include "platform/MdiFrame.h"
#include "platform/PictureBox.h"
#include "platform/Platform.h"
#include "platform/Shape.h"
#include "platform/Twips.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr QSize LinkImageSize(111, 103);

// The cable link (USB and RS-232): a plug on its cable, white lines on a clear ground.
QPixmap CableImage() {
    QPixmap pixmap(LinkImageSize);
    // The pixmap is filled transparent first, so only the white strokes cover the ground the
    // picture is laid over in Load.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawRoundedRect(QRectF(30, 22, 40, 34), 5, 5); // plug body
    p.drawLine(QPointF(40, 22), QPointF(40, 10));    // pins
    p.drawLine(QPointF(60, 22), QPointF(60, 10));
    // The cable leaves the middle of the plug's bottom edge: x = 30 + 40 / 2 = 50 and y = 22 + 34
    // = 56.
    QPainterPath cable(QPointF(50, 56));
    cable.cubicTo(QPointF(50, 80), QPointF(80, 70), QPointF(88, 94));
    p.drawPath(cable);
    return pixmap;
}

// The Bluetooth link: the rune of the radio link.
QPixmap BluetoothImage() {
    QPixmap pixmap(LinkImageSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The six points are drawn as one open polyline, so the rune's crossing strokes need no
    // separate lines.
    const QPointF points[] = {{38, 34}, {72, 66}, {55, 84}, {55, 18}, {72, 36}, {38, 68}};
    p.drawPolyline(points, 6);
    return pixmap;
}

} // namespace

// Widgets are only created and placed here. Colours, texts and the picture are set in Load, so
// they are set afresh each time the dialog loads.
frmConnect::frmConnect(Workspace& ws) : ws_(ws) {
    setFixedSizeTwips(WindowWidth, WindowHeight);
    setAutoFillBackground(true);

    lblConnect = new QLabel(this);
    lblConnect->setTextFormat(Qt::PlainText);
    QFont bold(QStringLiteral("Verdana"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    lblConnect->setFont(bold);
    placeTwips(lblConnect, 120, 45, 5775, 255);

    picConnect = new PictureBox(this);
    picConnect->setBackColor(Qt::white);
    placeTwips(picConnect, 0, 330, 1935, 2055);
    imgConnect = new QLabel(picConnect);
    placeTwips(imgConnect, 120, 120, 1695, 1575);

    Shape1 = new Shape(this);
    Shape1->setFillColor(Qt::white);
    Shape1->setBorderVisible(false);
    placeTwips(Shape1, 1920, 330, 5655, 2175);

    apbarConnect = new QProgressBar(this);
    apbarConnect->setRange(0, 100);
    apbarConnect->setTextVisible(false);
    placeTwips(apbarConnect, 2280, 960, 4215, 270);

    lblPercent = new QLabel(QStringLiteral("0%"), this);
    lblPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont percentFont = lblPercent->font();
    percentFont.setBold(true);
    lblPercent->setFont(percentFont);
    placeTwips(lblPercent, 6600, 1005, 615, 255);

    lblReason = new QLabel(this);
    lblReason->setTextFormat(Qt::PlainText);
    lblReason->setWordWrap(true);
    lblReason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(lblReason, 2280, 1290, 4935, 480);

    xcmdClose = new QPushButton(this);
    placeTwips(xcmdClose, 5280, 1800, 1935, 375);

    // Entry 0 stays empty. Entry 1 is the ground that Load overlays either link picture on.
    imlstConnect[1] = ImageLists::MessageImage(1);
    imlstConnect[2] = CableImage();
    imlstConnect[3] = BluetoothImage();

    installDragHandle(this);
    installDragHandle(lblConnect);
    // The click only records the request. The running sequence reads it through CloseClicked at
    // its next step, so a step is never stopped midway by the dialog itself.
    connect(xcmdClose, &QPushButton::clicked, this, [this] { CloseRequested = true; });
    setDialogButtons(xcmdClose, xcmdClose);
}

QPoint frmConnect::Placement(int mainWidth, int mainHeight) {
    // The dialog is centred horizontally and then moved 1000 twips right, with its top one window
    // height above the vertical centre. For a 12000 by 9000 client, x = 6000 - 3772 + 1000 = 3228
    // and y = 4500 - 2370 = 2130.
    return {mainWidth / 2 - WindowWidth / 2 + 1000, mainHeight / 2 - WindowHeight};
}

void frmConnect::Load() {
    // Without a main frame the dialog stays where it stands.
    if (MdiFrame* frame = MdiFrame::instance()) {
        const QPoint at = Placement(frame->widthTwips(), frame->heightTwips());
        moveTwips(at.x(), at.y());
    }

    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    xcmdClose->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; }"
                                            "QPushButton:disabled { color: gray; }")
                                 .arg(Colors::FromBgr(0xB3BFC6).name()));
    lblConnect->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Colors::FromBgr(0x89C6FD).name()));
    lblPercent->setStyleSheet(QStringLiteral("background-color: white; color: black;"));
    lblReason->setStyleSheet(QStringLiteral("background-color: white; color: black;"));
    lblReason->clear();

    picConnect->clear();
    // The gradient is redrawn at the picture box's current size, converted from pixels to twips.
    VisualEffects::DrawGradient(
        picConnect->surface(), static_cast<int32_t>(Twips::fromPx(picConnect->width())),
        static_cast<int32_t>(Twips::fromPx(picConnect->height())), 0x1A2123, 0x635B49, 0);
    picConnect->update();

    // Bar, close request and Close button are reset here, so each load starts at 0% with Close
    // enabled and no request pending.
    ShowBar(0);
    CloseRequested = false;
    xcmdClose->setEnabled(true);
    xcmdClose->setText(LanguageManager::LangText()[ConnectSequence::TextClose]);

    // Both cable links share the cable picture and differ only in their text. Loading on either of
    // them also announces, through the workspace's notices, that the firmware file chosen before
    // is cleared.
    if (ws_.instrument().state.Transport == LinkType::Usb ||
        ws_.instrument().state.Transport == LinkType::Serial) {
        lblConnect->setText(LanguageManager::LangText()[ws_.instrument().state.Transport == LinkType::Usb
                                                            ? ConnectSequence::TextUsb
                                                            : ConnectSequence::TextSerial]);
        imgConnect->setPixmap(ImageLists::Overlay(imlstConnect[1], imlstConnect[2]));
        emit ws_.notices().upgradeFileCleared();
    } else {
        lblConnect->setText(LanguageManager::LangText()[ConnectSequence::TextBluetooth]);
        imgConnect->setPixmap(ImageLists::Overlay(imlstConnect[1], imlstConnect[3]));
        lblPercent->setEnabled(false);
        lblPercent->hide();
    }
    // Lets the new texts and picture paint before the caller goes on.
    DoEvents();
}

frmConnect* frmConnect::Open(Workspace& ws) {
    // A QPointer is used because the dialog can be closed and destroyed while DoEvents runs. The
    // pointer then turns null, and null is returned.
    const QPointer<frmConnect> dialog = Forms::get<frmConnect>(ws);
    dialog->repaint();
    DoEvents();
    return dialog && dialog->isLoaded() ? dialog.data() : nullptr;
}

ConnectSequence::Outcome frmConnect::DoConnect(Workspace& ws) {
    // A start while the link is busy (a second start while a sequence runs among them) leaves the
    // dialog to what runs.
    if (LinkBusy::Busy()) return ConnectSequence::Outcome::Cancelled;
    // The dialog itself is the display the sequence drives.
    const ConnectSequence::Outcome outcome = ConnectSequence::DoConnect(ws, *this);
    // The sequence has ended and nothing of the dialog is used after it: it goes at once, also when
    // the connect ran inside another handler's wait.
    unloadAtOnce();
    return outcome;
}

void frmConnect::DoBlue() {
    int v = apbarConnect->value();
    // The bar climbs in steps of 20, capped at 100, and wraps to 0 only from 100: 80 gives 100, 90
    // gives 100, and 100 gives 0.
    v = v < 100 ? std::min(v + 20, 100) : 0;
    apbarConnect->setValue(v);
    DoEvents();
}

void frmConnect::GetLevelStr() {
    ConnectSequence::GetLevelStr();
}

void frmConnect::ShowStatus(int text) {
    // The text number indexes the current language's text list.
    lblConnect->setText(LanguageManager::LangText()[static_cast<size_t>(text)]);
}

void frmConnect::ShowReason(int text) {
    lblReason->setText(LanguageManager::LangText()[static_cast<size_t>(text)]);
}

void frmConnect::ShowBar(int value) {
    apbarConnect->setValue(value);
    // The percentage is read back from the bar rather than taken from value, so the label matches
    // what the bar holds.
    lblPercent->setText(ConnectSequence::PercentText(apbarConnect->value()));
}

void frmConnect::EnableClose(bool enabled) {
    xcmdClose->setEnabled(enabled);
}
