/*
 * Builds and runs the lab-mode window, a picture of the instrument's front panel. It has a
 * bordered display with two readings, their bars and tags and four parameter labels, a nine-key
 * keypad with store, batch and close, and six parameter panels below. Load paints the display,
 * restores the saved rectangle and hides the panels. It then fills model, keys and reading looks
 * from the instrument tables through DoFusion and starts a 100 ms timer that shows the live main
 * value. LabWinState is the shared record of whether the window is unloaded, compact or open; the
 * size picture and the parameter labels switch between the compact and expanded heights.
 */
#include "instrument/frmLabMode.h"

#include "core/ConfigManager.h"
#include "core/Instrument.h"
#include "core/LanguageManager.h"
#include "core/Notices.h"
#include "core/SavedRects.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/VisualEffects.h"
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "instrument/LabFace.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "platform/Colors.h"
#include "platform/PictureBox.h"
#include "platform/Shape.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

// SavedRects restores, keeps live and forgets the window's rectangle under this element.
constexpr int RectElement = CfgR::LabLeft; // and the three after it
// These are design sizes in twips: the window is 11300 wide and the display box 6615 by 2150.
constexpr double DesignWidth = 11300;
constexpr double DisplayWidth = 6615;
constexpr double DisplayHeight = 2150;
// The smallest size a display label's font steps down to.
constexpr double MinimumPoints = 6;

// Shorthand for placing a control in twips.
void place(QWidget* control, double left, double top, double width, double height) {
    ChildWindow::placeTwips(control, left, top, width, height);
}

// Every display label is bold Arial at the given size in a BGR colour, drawn as plain text on a
// transparent background over the gradient.
QLabel* DisplayLabel(QWidget* parent, const QString& caption, double pointSize, int32_t bgr) {
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Colors::FromBgr(bgr).name()));
    return label;
}

// A display label at its place, its font made to fit the box drawn for it: the family named may be
// given by another font (with the ghostscript fonts "Arial" is Nimbus Sans, taller at the same size),
// which steps down in size until a line of the label's text fits the box.
void placeDisplay(QLabel* label, double left, double top, double width, double height) {
    // The box is taken after placing, so fitting works on the label's contents rect in pixels.
    place(label, left, top, width, height);
    const QRect box = label->contentsRect();
    const auto fits = [&](const QFont& font) {
        const QFontMetrics fm(font);
        // The height gets one pixel of slack; the width is measured for the text on a single line.
        return fm.ascent() + fm.descent() <= box.height() + 1 &&
               fm.size(0, label->text()).width() <= box.width();
    };
    QFont font = label->font();
    while (!fits(font) && font.pointSizeF() > MinimumPoints) font.setPointSizeF(font.pointSizeF() - 0.25);
    label->setFont(font);
}

// Bar frame and bar body share the border colour; only the body is filled, and the frame gets a
// default QColor as its fill.
Shape* BarShape(QWidget* parent, bool body) {
    auto* shape = new Shape(parent);
    shape->setBorderColor(Colors::FromBgr(0x400000));
    shape->setFillColor(body ? Colors::FromBgr(0x400000) : QColor());
    return shape;
}

// The frame around the display: a dark bezel with a light inner edge.
QPixmap BorderPicture(QSize size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    painter.setBrush(QColor(0x30, 0x30, 0x30));
    // The rectangle is inset by one pixel so the two-pixel pen stays inside the picture; the
    // corners are rounded by 10 pixels.
    painter.drawRoundedRect(QRectF(picture.rect()).adjusted(1, 1, -1, -1), 10, 10);
    return picture;
}

// The size picture: two arrows, up and down.
QPixmap MinMaxPicture(QSize size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    painter.setPen(Qt::NoPen);
    const double w = size.width();
    const double h = size.height();
    // The up triangle runs from the top to 45% of the height and the down one from 55% to the
    // bottom, leaving a gap between them.
    painter.drawPolygon(QPolygonF({QPointF(w / 2, 1), QPointF(w - 1, h * 0.45), QPointF(1, h * 0.45)}));
    painter.drawPolygon(QPolygonF({QPointF(w / 2, h - 1), QPointF(w - 1, h * 0.55), QPointF(1, h * 0.55)}));
    return picture;
}

// The coupling picture: two linked rings.
QPixmap CouplePicture(QSize size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    // Each ring's diameter is 60% of the height, centred vertically, one against each side. In a
    // 28 by 20 picture the rings are 12 across, at x 1 and 15.
    const double d = size.height() * 0.6;
    painter.drawEllipse(QRectF(1, (size.height() - d) / 2, d, d));
    painter.drawEllipse(QRectF(size.width() - d - 1, (size.height() - d) / 2, d, d));
    return picture;
}

// The colour is read from the configuration on each call, so Repaint picks up a changed colour.
QString NumberBoxLook() {
    return QStringLiteral("background-color: %1;")
        .arg(Colors::FromBgr(ConfigManager::CfgColor()[CfgC::LabValueBoxes]).name());
}

} // namespace

frmLabMode::frmLabMode(Workspace& ws) : ws_(ws) {
    // The window background is black, behind the display and the panels.
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, Qt::black);
    setPalette(back);

    // The display is built before the keys because buildKeys sets the display's tip.
    buildDisplay();
    buildKeys();
    for (int i = 0; i < 6; ++i) buildParameterPanel(i);

    installDragHandle(this);
    installDragHandle(imgScreenBorder);
    TimerReadMeas = new QTimer(this);
    connect(TimerReadMeas, &QTimer::timeout, this, &frmLabMode::TimerReadMeas_Timer);
    // The window starts at the compact height; imgMinMax_Click and lblPar_Click change it to the
    // expanded one.
    resize(Twips::toPx(DesignWidth), Twips::toPx(CompactHeight));
    // Beside the tools panel like the other windows, also where the room there is narrower than its
    // display and keys (it scrolls sideways there); a main window lower than its compact height
    // scrolls it.
    setContentSizeTwips(DesignWidth, CompactHeight);
    setKeptBesideSideWindow(true);
    // A taken-over instrument refreshes the face only while the window is loaded; an unloaded
    // window ignores the notice.
    connect(&ws_.notices(), &Notices::instrumentTakenOver, this, [this] {
        if (LabWinState() != WinState::NotLoaded) DoFusion();
    });
}

// The instrument's screen: its model, both readings with their bars and tags, and the parameters.
void frmLabMode::buildDisplay() {
    imgScreenBorder = new QLabel(this);
    // This label holds the border picture, which Load draws to the label's size.
    place(imgScreenBorder, 120, 0, 6975, 2655);
    lblDevModel = new QLabel(this);
    lblDevModel->setTextFormat(Qt::PlainText);
    QFont bold = lblDevModel->font();
    bold.setBold(true);
    lblDevModel->setFont(bold);
    lblDevModel->setStyleSheet(QStringLiteral("color: #E0E0E0; background: transparent;"));
    place(lblDevModel, 280, 40, DisplayWidth, 300);

    picLabDisplay = new PictureBox(this);
    place(picLabDisplay, 280, 360, DisplayWidth, DisplayHeight);
    // The drawing is kept: a display that takes a new size is painted again in its colours.
    connect(picLabDisplay, &PictureBox::resized, this, [this] { paintDisplay(displayTop_, displayBottom_); });
    // Each label's font is fitted here to its sample text; a longer text set later is not
    // refitted.
    lblMeasureOne = DisplayLabel(picLabDisplay, QStringLiteral("999.99"), 36, 0x400000);
    lblMeasureOne->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeDisplay(lblMeasureOne, 900, 60, 3900, 900);
    lblUnitOne = DisplayLabel(picLabDisplay, QStringLiteral("Unit"), 18, 0x400000);
    placeDisplay(lblUnitOne, 4900, 300, 1500, 500);
    lblHiTagOne = DisplayLabel(picLabDisplay, QStringLiteral("HI"), 9, 0x0000C0);
    placeDisplay(lblHiTagOne, 200, 150, 600, 300);
    lblLoTagOne = DisplayLabel(picLabDisplay, QStringLiteral("LO"), 9, 0x0000C0);
    placeDisplay(lblLoTagOne, 200, 550, 600, 300);
    shpBarFrameOne = BarShape(picLabDisplay, false);
    place(shpBarFrameOne, 200, 1000, 6200, 150);
    shpBarBodyOne = BarShape(picLabDisplay, true);
    place(shpBarBodyOne, 230, 1030, 3000, 90);
    lblMeasureTwo = DisplayLabel(picLabDisplay, QStringLiteral("999.99"), 20.25, 0x400000);
    lblMeasureTwo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeDisplay(lblMeasureTwo, 900, 1250, 2300, 520);
    lblUnitTwo = DisplayLabel(picLabDisplay, QStringLiteral("Unit"), 10, 0x400000);
    placeDisplay(lblUnitTwo, 3300, 1400, 900, 300);
    lblHiTagTwo = DisplayLabel(picLabDisplay, QStringLiteral("HI"), 8, 0x0000C0);
    placeDisplay(lblHiTagTwo, 200, 1250, 600, 250);
    lblLoTagTwo = DisplayLabel(picLabDisplay, QStringLiteral("LO"), 8, 0x0000C0);
    placeDisplay(lblLoTagTwo, 200, 1520, 600, 250);
    shpBarFrameTwo = BarShape(picLabDisplay, false);
    place(shpBarFrameTwo, 200, 1880, 4000, 120);
    shpBarBodyTwo = BarShape(picLabDisplay, true);
    place(shpBarBodyTwo, 230, 1905, 2000, 70);
    // The four parameter rows are 220 twips apart from 1200, so the fourth is at 1860. Their value
    // labels are watched so that a click expands the window.
    for (int i = 0; i < 4; ++i) {
        lblParTitle[i] = DisplayLabel(picLabDisplay, QStringLiteral("P%1").arg(i + 1), 8, 0x404040);
        placeDisplay(lblParTitle[i], 4400, 1200 + 220 * i, 700, 210);
        lblPar[i] = DisplayLabel(picLabDisplay, QStringLiteral("0"), 8, 0x400000);
        placeDisplay(lblPar[i], 5100, 1200 + 220 * i, 900, 210);
        lblPar[i]->installEventFilter(this);
    }
    imgCouple = new QLabel(picLabDisplay);
    place(imgCouple, 6100, 1200, 420, 300);
    // The pictures are drawn at the sizes the labels got from place, so they fill them.
    imgCouple->setPixmap(CouplePicture(imgCouple->size()));
    imgMinMax = new QLabel(picLabDisplay);
    place(imgMinMax, 6150, 1700, 330, 330);
    imgMinMax->setPixmap(MinMaxPicture(imgMinMax->size()));
    // The size picture is watched for clicks through eventFilter.
    imgMinMax->installEventFilter(this);
}

// The nine keys of the keypad, then store, batch and close.
void frmLabMode::buildKeys() {
    for (int i = 0; i < 9; ++i) {
        xcmdLabKey[i] = new QPushButton(this);
        // The keys form three columns 1320 twips apart and three rows 600 apart; key 5 sits in
        // column 2, row 1, at (9840, 840).
        place(xcmdLabKey[i], 7200 + 1320 * (i % 3), 240 + 600 * (i / 3), 1215, 495);
    }
    const QString buttonLook =
        QStringLiteral("QPushButton { background-color: %1; }").arg(Colors::FromBgr(0xB3BFC6).name());
    // Store, batch and close: the keys' captions are texts of the language.
    const auto button = [&](QPushButton*& b, int caption, double left) {
        b = new QPushButton(LanguageManager::LangText()[caption], this);
        b->setStyleSheet(buttonLook);
        place(b, left, 2040, 1215, 495);
    };
    constexpr int TextStore = Txt::LabStore;
    constexpr int TextBatch = Txt::LabBatch;
    constexpr int TextClose = Txt::Close;
    button(xcmdLabStore, TextStore, 7200);
    button(xcmdLabBatch, TextBatch, 8520);
    button(xcmdLabExit, TextClose, 9840);
    // Close is the only button here that acts: it unloads the window.
    connect(xcmdLabExit, &QPushButton::clicked, this, [this] { unload(); });
    // The window is a display of the instrument's front panel: its keys, Store and Batch do not act,
    // and are shown unavailable with their tips saying so; the display's tip says what its figures are.
    const auto& t = LanguageManager::LangText();
    for (QPushButton* key : xcmdLabKey) {
        key->setEnabled(false);
        key->setToolTip(t[Txt::LabKeysDoNotAct]);
    }
    for (QPushButton* b : {xcmdLabStore, xcmdLabBatch}) {
        b->setStyleSheet(buttonLook + QStringLiteral(" QPushButton:disabled { color: #7a7a7a; }"));
        b->setEnabled(false);
        b->setToolTip(t[Txt::LabStoreBatchDoNotAct]);
    }
    picLabDisplay->setToolTip(t[Txt::LabDisplayIsAPattern]);
}

// One of the six parameter panels below the screen: its title, frame, buttons, box, list and unit.
void frmLabMode::buildParameterPanel(int i) {
    // Panels come three to a row, 3720 twips apart; panel 4 is column 1 of the second row, at left
    // 3840 and top 3840.
    const double left = 120 + 3720 * (i % 3);
    const double top = i < 3 ? 2760 : 3840;
    lblModoLab[i] = new QLabel(QStringLiteral("Parameter"), this);
    lblModoLab[i]->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    place(lblModoLab[i], left, top, 3480, 240);
    shpModoLab[i] = new Shape(this);
    shpModoLab[i]->setBorderColor(QColor(0x80, 0x80, 0x80));
    place(shpModoLab[i], left, top + 240, 3480, 720);
    xcmdModoLabDn[i] = new QPushButton(QStringLiteral("-"), this);
    place(xcmdModoLabDn[i], left + 60, top + 360, 450, 450);
    txtModoLabSet[i] = new QLineEdit(this);
    place(txtModoLabSet[i], left + 600, top + 390, 1500, 390);
    scmbModoLabSet[i] = new QComboBox(this);
    // The list takes the same place as the number box; EditParActive shows at most one of them.
    place(scmbModoLabSet[i], left + 600, top + 390, 2100, 390);
    lblModoLabUnit[i] = new QLabel(this);
    lblModoLabUnit[i]->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    place(lblModoLabUnit[i], left + 2160, top + 420, 700, 300);
    xcmdModoLabUp[i] = new QPushButton(QStringLiteral("+"), this);
    place(xcmdModoLabUp[i], left + 2960, top + 360, 450, 450);
}

frmLabMode::~frmLabMode() {
    // The rectangle's entry is forgotten also when the window is destroyed.
    SavedRects::Forget(RectElement);
}

void frmLabMode::Load() {
    // The border picture is drawn to the label's current size.
    imgScreenBorder->setPixmap(BorderPicture(imgScreenBorder->size()));
    for (QPushButton* key : xcmdLabKey)
        key->setStyleSheet(QStringLiteral("QPushButton { background-color: #404040; color: white; }"));
    // The display starts in the LoadTop and LoadBottom colours; Repaint later uses the configured
    // ones.
    paintDisplay(LoadTop, LoadBottom);
    // The state is set to Compact before the rectangle is restored at the compact height.
    LabWinState() = WinState::Compact;
    SavedRects::Restore(*this, RectElement, DesignWidth, CompactHeight);
    for (int16_t i = 0; i < 6; ++i) {
        // All six panels start hidden, because 0 hides and disables every part of a panel.
        EditParActive(0, i);
        txtModoLabSet[i]->setStyleSheet(NumberBoxLook());
    }
    DoFusion();
    TimerReadMeas->start(100);
    // Keeping the rectangle live starts only after the restore and the first fill.
    SavedRects::KeepLive(*this, RectElement);
}

void frmLabMode::Unload() {
    TimerReadMeas->stop();
    LabWinState() = WinState::NotLoaded;
    SavedRects::Forget(RectElement);
}

void frmLabMode::EditParActive(uint8_t ControlEnable, int16_t& ControlIndex) {
    // Out-of-range arguments change nothing; ControlIndex is taken by reference but never changed.
    if (ControlEnable > 2 || ControlIndex < 0 || ControlIndex > 5) return;
    const auto i = static_cast<size_t>(ControlIndex);
    const bool on = ControlEnable != 0;
    // 0 hides the panel, 1 shows the number box with its unit, and 2 shows the list; title, frame
    // and both buttons show for 1 and 2.
    const bool number = ControlEnable == 1;
    const bool list = ControlEnable == 2;
    QWidget* const both[] = {lblModoLab[i], xcmdModoLabDn[i], xcmdModoLabUp[i]};
    // The enabled states first, then the visible ones.
    for (QWidget* w : both) w->setEnabled(on);
    txtModoLabSet[i]->setEnabled(number);
    scmbModoLabSet[i]->setEnabled(list);
    lblModoLabUnit[i]->setEnabled(number);
    for (QWidget* w : both) w->setVisible(on);
    txtModoLabSet[i]->setVisible(number);
    scmbModoLabSet[i]->setVisible(list);
    lblModoLabUnit[i]->setVisible(number);
    shpModoLab[i]->setVisible(on);
}

void frmLabMode::paintDisplay(int32_t top, int32_t bottom) {
    // The colours are kept so that the resized handler can paint again with them.
    displayTop_ = top;
    displayBottom_ = bottom;
    picLabDisplay->clear();
    // The gradient is drawn over the box's current size in twips, so after a resize it covers the
    // new area.
    VisualEffects::DrawGradient(picLabDisplay->surface(),
                                static_cast<int32_t>(Twips::fromPx(picLabDisplay->width())),
                                static_cast<int32_t>(Twips::fromPx(picLabDisplay->height())), top, bottom, 1);
    picLabDisplay->update();
}

void frmLabMode::Repaint() {
    // The configured lab gradient colour at the top fades to white, and the number boxes are
    // restyled from the configured colour.
    paintDisplay(ConfigManager::CfgColor()[CfgC::LabGradient], 0xFFFFFF);
    for (QLineEdit* box : txtModoLabSet) {
        box->setStyleSheet(NumberBoxLook());
        box->update();
    }
}

void frmLabMode::DoFusion() {
    // The model label is the Model value text followed directly by the Variant value text, with
    // nothing between them.
    lblDevModel->setText(
        DevScript::ValueText(ws_.instrument().tables.DevVar[DevGroup::Identity][IdentityTag::Model].Value) +
        DevScript::ValueText(ws_.instrument().tables.DevVar[DevGroup::Identity][IdentityTag::Variant].Value));
    for (int i = 0; i < 9; ++i) {
        QPushButton* key = xcmdLabKey[i];
        // Every key is hidden and disabled first, so a key whose look is not visible stays hidden;
        // a shown key still stays disabled.
        key->hide();
        key->setEnabled(false);
        const DevScript::LabKey& entry = ws_.instrument().tables.LabKeys[static_cast<size_t>(i)];
        const LabFace::KeyFace face = LabFace::KeyLook(entry.Code);
        if (!face.visible) continue;
        key->setText(entry.Name);
        key->setStyleSheet(LabFace::KeyStyle(face));
        key->show();
    }
    // Reads a Lab entry as a number, giving 0 when it has none.
    const auto word = [this](int tag) {
        return DevScript::ValueNumber(
                   ws_.instrument().tables.DevVar[DevGroup::Lab][static_cast<size_t>(tag)].Value)
            .value_or(0);
    };
    struct Panel {
        QLabel* value;
        Shape* body;
        Shape* frame;
        QLabel* unit;
        QLabel* hi;
        QLabel* lo;
    };
    const Panel panels[2] = {
        {lblMeasureOne, shpBarBodyOne, shpBarFrameOne, lblUnitOne, lblHiTagOne, lblLoTagOne},
        {lblMeasureTwo, shpBarBodyTwo, shpBarFrameTwo, lblUnitTwo, lblHiTagTwo, lblLoTagTwo},
    };
    // Lab entries 19 and 22 choose the looks of the first and the second reading.
    const int tags[2] = {19, 22};
    for (int p = 0; p < 2; ++p) {
        const LabFace::PanelFace face = LabFace::PanelLook(word(tags[p]));
        const Panel& panel = panels[p];
        // Labels are shown and enabled together; the bar parts are only shown or hidden.
        const auto label = [](QLabel* l, bool on) {
            l->setVisible(on);
            l->setEnabled(on);
        };
        label(panel.value, face.value);
        panel.body->setVisible(face.bar);
        panel.frame->setVisible(face.bar);
        label(panel.unit, face.unit);
        label(panel.hi, face.hiTag);
        label(panel.lo, face.loTag);
    }
}

void frmLabMode::TimerReadMeas_Timer() {
    // The live values are read on each tick and only the first reading is updated. When
    // LiveValueText gives nothing, the label keeps its last text, and the second reading is not
    // changed here.
    DevCommands::ReadLiveValues();
    const DevCommands::LiveValuesRec& live = DevCommands::Get().LiveValuesBlock;
    if (const auto text = LabFace::LiveValueText(live.MainRaw, live.UnitIndex, live.Status))
        lblMeasureOne->setText(*text);
}

void frmLabMode::setHeight(double height) {
    const QRectF now = rectTwips();
    // The top-left corner and width are kept; only the height changes.
    setRectTwips(QRectF(now.topLeft(), QSizeF(now.width(), height)));
}

void frmLabMode::imgMinMax_Click() {
    // Toggles between compact and open; in any other state, such as NotLoaded, nothing happens.
    if (LabWinState() == WinState::Compact) {
        setHeight(ExpandedHeight);
        LabWinState() = WinState::Open;
    } else if (LabWinState() == WinState::Open) {
        setHeight(CompactHeight);
        LabWinState() = WinState::Compact;
    }
}

void frmLabMode::lblPar_Click(int index) {
    // Always expands, also when the window is already open. Focus moves to the matching number box
    // only for indexes 0-3 whose box is enabled.
    setHeight(ExpandedHeight);
    LabWinState() = WinState::Open;
    if (index >= 0 && index < 4 && txtModoLabSet[static_cast<size_t>(index)]->isEnabled())
        txtModoLabSet[static_cast<size_t>(index)]->setFocus();
}

bool frmLabMode::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release acts; returning true keeps the click from going further.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == imgMinMax) {
            imgMinMax_Click();
            return true;
        }
        for (int i = 0; i < 4; ++i) {
            if (watched == lblPar[i]) {
                lblPar_Click(i);
                return true;
            }
        }
    }
    // Other events go to ChildWindow's filter.
    return ChildWindow::eventFilter(watched, event);
}
