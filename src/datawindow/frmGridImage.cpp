/*
 * Shows the picture attached to the data window's current cell, with buttons to choose a picture
 * file, attach it to the cell, detach the cell's picture and close. Load reads the cell's record,
 * takes its picture path from the slot's ImagePaths by the cell's index, and passes it to
 * ShowImage. ShowImage reads the picture, has FitPicture compute the layout from the main window's
 * size and the room right of and below the window, then resizes the window and places the strip,
 * picture, title and buttons. ImageFileName, ImageFolder and ImageLoaded are set by Load and by
 * the choose button, and the attach button reads them. The title is TitleText plus suffix_ and
 * failedName_; fitTitle shortens it to the label's width.
 */
#include "datawindow/frmGridImage.h"

#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/VisualEffects.h"
#include "data/CellExtras.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "platform/Colors.h"
#include "platform/CommonDialog.h"
#include "platform/Files.h"
#include "platform/Forms.h"
#include "platform/MdiFrame.h"
#include "platform/PictureBox.h"
#include "platform/Pictures.h"
#include "platform/Twips.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <array>

namespace {
// Geometry in twips. ButtonLeft holds the left edges of the choose, attach, detach and close
// buttons, in that order.
constexpr int StripTop = 345;
constexpr int StripHeight = 975;
constexpr int PictureAt = 120; // the designed picture's left and top inside the strip
constexpr int ButtonTop = 480;
constexpr int ButtonWidth = 1455;
constexpr int ButtonHeight = 375;
constexpr std::array<int, 4> ButtonLeft = {120, 1680, 3240, 5880};
// Colours are BGR values, which Colors::FromBgr or DrawGradient take as given.
constexpr int32_t TitleColour = 0x89C6FD;
constexpr int32_t StripFrom = 0x635B49, StripTo = 0x1A2123;
constexpr int32_t ButtonColour = 0xB3BFC6;

// The main window's size in twips (the screen's when the program has no main window).
QSizeF mainSize() {
    if (MdiFrame* frame = MdiFrame::instance()) return QSizeF(frame->widthTwips(), frame->heightTwips());
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, a 1024 x 768 pixel area stands in for the screen size.
    const QSize px = screen ? screen->availableSize() : QSize(1024, 768);
    return QSizeF(Twips::fromPx(px.width()), Twips::fromPx(px.height()));
}

// Called when attaching returns Full.
void tellFull() {
    General::ShowNotice(General::MessageKind::Refused, LanguageManager::LangText()[Txt::GridCellPicture],
                        LanguageManager::LangText()[Txt::PicturesFull]);
}
} // namespace

frmGridImage::frmGridImage(Workspace& ws) : ws_(ws) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    picGridImage = new PictureBox(this);
    picGridImage->setBackColor(Qt::black);
    imgImage = new QLabel(picGridImage);
    imgImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picture is never scaled: the label's geometry cuts it to the size FitPicture allows.
    imgImage->setScaledContents(false);
    imgImage->hide();
    lblGridExtraTitle = new QLabel(this);
    lblGridExtraTitle->setTextFormat(Qt::PlainText);
    const QString button =
        QStringLiteral("QPushButton { background-color: %1; }").arg(Colors::FromBgr(ButtonColour).name());
    // The buttons and the picture are children of the strip. ButtonTop, ButtonLeft and PictureAt
    // are therefore measured from the strip's top-left corner, not the window's.
    xcmdImageGet = new QPushButton(picGridImage);
    xcmdImageAdd = new QPushButton(picGridImage);
    xcmdImageDel = new QPushButton(picGridImage);
    xcmdClose = new QPushButton(picGridImage);
    for (QPushButton* b : {xcmdImageGet, xcmdImageAdd, xcmdImageDel, xcmdClose}) b->setStyleSheet(button);
    connect(xcmdImageGet, &QPushButton::clicked, this, &frmGridImage::xcmdImageGet_Click);
    connect(xcmdImageAdd, &QPushButton::clicked, this, &frmGridImage::xcmdImageAdd_Click);
    connect(xcmdImageDel, &QPushButton::clicked, this, &frmGridImage::xcmdImageDel_Click);
    connect(xcmdClose, &QPushButton::clicked, this, &frmGridImage::xcmdClose_Click);
    // Enter stays with the buttons that act on the picture: only Escape closes.
    setDialogButtons(nullptr, xcmdClose);
    // Each resize of the strip redraws its gradient to the new size.
    connect(picGridImage, &PictureBox::resized, this, &frmGridImage::paintStrip);
    installDragHandle(this);
    installDragHandle(lblGridExtraTitle);
    // The window starts at its designed size, before any picture is known.
    designLayout();
}

void frmGridImage::Request(Workspace& ws) {
    Forms::toFront<frmGridImage>(ws);
}

void frmGridImage::designLayout() {
    setFixedSizeTwips(DesignWidth, DesignHeight);
    placeTwips(picGridImage, 0, StripTop, DesignWidth, StripHeight);
    // The picture label gets zero size here, so nothing shows until ShowImage sizes it.
    placeTwips(imgImage, PictureAt, PictureAt, 0, 0);
    placeTwips(lblGridExtraTitle, 120, 60, DesignWidth - 360, 255);
    const std::array<QPushButton*, 4> buttons = {xcmdImageGet, xcmdImageAdd, xcmdImageDel, xcmdClose};
    for (int k = 0; k < 4; ++k) placeTwips(buttons[k], ButtonLeft[k], ButtonTop, ButtonWidth, ButtonHeight);
}

void frmGridImage::paintStrip() {
    picGridImage->clear();
    // The gradient spans the strip's current pixel size, converted to twips.
    VisualEffects::DrawGradient(
        picGridImage->surface(), static_cast<int32_t>(Twips::fromPx(picGridImage->width())),
        static_cast<int32_t>(Twips::fromPx(picGridImage->height())), StripFrom, StripTo, 1);
    picGridImage->update();
}

QString frmGridImage::TitleText(Workspace& ws, const QString& suffix) {
    using namespace GridShared;
    const auto& t = LanguageManager::LangText();
    const QString name =
        ws.CurGridSlot < GridShared::SlotCount ? ws.slot(ws.CurGridSlot).FileInfo.Name.trimmed() : QString();
    return t[Txt::GridCellPictureTitle] + QStringLiteral(": ") + FormatIndexName(ws.CurCol, true) +
           QLatin1Char(',') + FormatIndexName(ws.CurRow, false) + QLatin1Char(' ') + t[Txt::GridIn] +
           QLatin1Char(' ') + name + suffix;
}

void frmGridImage::showTitle() {
    QString title = TitleText(ws_, suffix_);
    // The note begins with two spaces and "(". fitTitle searches for that marker, so the two must
    // change together.
    if (!failedName_.isEmpty())
        title += QStringLiteral("  (") + LanguageManager::LangText()[Txt::PictureCannotBeShown] +
                 QLatin1Char(' ') + failedName_ + QLatin1Char(')');
    lblGridExtraTitle->setText(title);
    fitTitle();
}

void frmGridImage::fitTitle() {
    // A title too long for its line keeps its start and its end in view: the reason a picture is not
    // shown (after the last "  (") gives way at its left, the start at its right; the whole title is
    // the label's tip.
    QLabel* label = lblGridExtraTitle;
    const QString whole = label->text();
    label->ensurePolished();
    const QFontMetrics metrics = label->fontMetrics();
    // fitTitle works on the label's current text. It depends on showTitle having just set the
    // whole title; running it on its own shortened output would shorten it again and lose the full
    // tooltip.
    const int width = label->contentsRect().width();
    const bool fits = metrics.horizontalAdvance(whole) <= width;
    label->setToolTip(fits ? QString() : whole);
    if (fits) return;
    // The last marker is used because the failure note is always appended last. cut > 0 also means
    // a title that starts with the marker is treated as having no note.
    const qsizetype cut = whole.lastIndexOf(QStringLiteral("  ("));
    const QString head = cut > 0 ? whole.left(cut) : whole;
    const QString tail = cut > 0 ? whole.mid(cut) : QString();
    // The note keeps whatever width the head leaves, but never less than half the label. Example:
    // width 400 px and a head of 500 px gives max(-100, 200) = 200 px for the note.
    const QString end =
        metrics.elidedText(tail, Qt::ElideLeft, std::max(width - metrics.horizontalAdvance(head), width / 2));
    // The head takes what the note leaves, 200 px in that example. With no note, end is empty and
    // the head is shortened to the full width.
    label->setText(metrics.elidedText(head, Qt::ElideRight, width - metrics.horizontalAdvance(end)) + end);
}

void frmGridImage::Load() {
    using namespace GridShared;
    lblGridExtraTitle->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; background: transparent;")
                                         .arg(Colors::FromBgr(TitleColour).name()));
    const auto& t = LanguageManager::LangText();
    xcmdImageGet->setText(t[Txt::GridChoose]);
    xcmdImageAdd->setText(t[Txt::GridAttach]);
    xcmdImageDel->setText(t[Txt::GridDetach]);
    xcmdClose->setText(t[Txt::Close]);
    const QSizeF main = mainSize();
    // Centred across the main window, with the top raised by 0.8 of the designed height. Example:
    // a main height of 9000 puts the top at 4500 - 1056 = 3444.
    moveTwips(main.width() / 2 - DesignWidth / 2.0, main.height() / 2 - 0.8 * DesignHeight);

    const uint8_t slot = ws_.CurGridSlot;
    LocateCell(ws_.slot(slot), ws_.CurCol, ws_.CurRow, false);
    // This resets the state of any earlier showing, so a cell without a picture shows neither its
    // name nor a failure.
    ImageLoaded = false;
    suffix_.clear();
    failedName_.clear();
    if (ws_.CurCell.Flags & MarkPicture) {
        const int16_t index = ws_.CurCell.ImageIdx;
        // Only an index from 1 to MaxImages is looked up. Any other index gives an empty path,
        // which ReadPicture turns into a null image.
        const QString path = slot < GridShared::SlotCount && index >= 1 && index <= MaxImages
                                 ? ws_.slot(slot).ImagePaths[index]
                                 : QString();
        ImageLoaded = ShowImage(path);
        ImageFileName = Files::LastPathPart(path);
        // ImageFolder keeps the closing separator, so the attach button can join ImageFolder and
        // ImageFileName directly.
        ImageFolder = path.left(path.size() - ImageFileName.size());
        suffix_ = QStringLiteral(" [") + ImageFileName + QLatin1Char(']');
        // A "?" keeps the failure note visible even when the path has no file name.
        if (!ImageLoaded) failedName_ = ImageFileName.isEmpty() ? QStringLiteral("?") : ImageFileName;
    }
    showTitle();
}

QImage frmGridImage::ReadPicture(const QString& path) {
    return Pictures::Read(path);
}

frmGridImage::Fit frmGridImage::FitPicture(double picWidth, double picHeight, double mainWidth,
                                           double mainHeight, double roomRight, double roomBelow) {
    Fit f;
    // Example: main 12000 x 9000, picture 15000 x 10000, room 9000 right and 7000 below. The width
    // is cut to 10800 and the height to max(7200 - 1100, 0) = 6100.
    f.picWidth = picWidth > mainWidth ? 0.9 * mainWidth : picWidth;
    f.picHeight = picHeight > mainHeight ? std::max(0.8 * mainHeight - 1100, 0.0) : picHeight;
    // The window's width follows the picture alone, not whatever picture it showed before, and ends
    // at the area's right edge.
    // (never narrower than the window as drawn, which stands there already)
    if (f.picWidth < DesignWidth) {
        // Example: a picture 3000 wide with 8000 of room gives a window 7530 wide and picLeft =
        // 3765 - 1500 = 2265.
        f.windowWidth = roomRight >= NarrowWidth ? NarrowWidth : DesignWidth;
        f.picLeft = f.windowWidth / 2 - f.picWidth / 2;
    } else {
        // Continuing the wide example: max(min(10800, 9000), 7455) = 9000, so the picture is cut
        // to 9000 and picLeft stays 0.
        f.windowWidth = std::max(std::min(0.9 * mainWidth, roomRight), static_cast<double>(DesignWidth));
        f.picWidth = std::min(f.picWidth, f.windowWidth);
    }
    f.stripWidth = f.windowWidth;
    // The buttons as drawn, the picture under them; the window ends at the area's foot.
    f.buttonTop = ButtonTop;
    f.picTop = ButtonTop + ButtonHeight + PictureAt;
    const double around = StripTop + f.picTop + PictureAt;
    // Continuing: 975 + 345 + 120 = 1440 around the picture, so the height is min(6100, max(5560,
    // 750)) = 5560. The strip is then 6655 and the window 7000, ending exactly at the area's foot.
    // With only 1800 of room below, a tall picture still keeps 750.
    f.picHeight = std::min(f.picHeight, std::max(roomBelow - around, std::min(f.picHeight, MinShownHeight)));
    f.stripHeight = f.picTop + f.picHeight + PictureAt;
    f.windowHeight = StripTop + f.stripHeight;
    return f;
}

bool frmGridImage::ShowImage(const QString& filePathName) {
    const QImage picture = ReadPicture(filePathName);
    // On failure the window returns to the designed layout, and the returned false blocks
    // attaching.
    if (picture.isNull()) {
        imgImage->clear();
        imgImage->hide();
        designLayout();
        return false;
    }
    imgImage->setPixmap(QPixmap::fromImage(picture));
    const QSizeF main = mainSize();
    // The room from the window's place to the right edge and foot of the part of the main window's
    // area it keeps to (the main window's without an area).
    QSizeF room(main.width() - rectTwips().left(), main.height() - rectTwips().top());
    if (subWindow() && subWindow()->mdiArea() && MdiFrame::instance()) {
        // (a window that lies beside the side window keeps to the room there)
        const QRect area(QPoint(), subWindow()->mdiArea()->viewport()->size());
        const QRect beside = MdiFrame::instance()->roomBeside(this);
        // The room beside the side window is used only when the window's outer frame lies wholly
        // inside it.
        const QRect kept = beside.contains(outer()->geometry()) ? beside : area;
        // The + 1 is needed because QRect's right() and bottom() are inclusive. The room is
        // measured from the outer frame's corner.
        room = QSizeF(Twips::fromPx(kept.right() + 1 - outer()->x()),
                      Twips::fromPx(kept.bottom() + 1 - outer()->y()));
    }
    const Fit f = FitPicture(Twips::fromPx(picture.width()), Twips::fromPx(picture.height()), main.width(),
                             main.height(), room.width(), room.height());
    setFixedSizeTwips(f.windowWidth, f.windowHeight);
    placeTwips(picGridImage, 0, StripTop, f.stripWidth, f.stripHeight);
    placeTwips(imgImage, f.picLeft, f.picTop, f.picWidth, f.picHeight);
    // A negative title width is clamped to 0.
    placeTwips(lblGridExtraTitle, 120, 60, std::max(f.windowWidth - 360, 0.0), 255);
    const std::array<QPushButton*, 4> buttons = {xcmdImageGet, xcmdImageAdd, xcmdImageDel, xcmdClose};
    for (int k = 0; k < 4; ++k) placeTwips(buttons[k], ButtonLeft[k], f.buttonTop, ButtonWidth, ButtonHeight);
    imgImage->show();
    paintStrip();
    return true;
}

void frmGridImage::xcmdImageGet_Click() {
    using namespace GridShared;
    const QString name = ws_.CurGridSlot < GridShared::SlotCount
                             ? ws_.slot(ws_.CurGridSlot).FileInfo.Name.trimmed()
                             : QString();
    CommonDialog::Request request;
    request.kind = CommonDialog::Kind::Open;
    // "Find a picture for cell %1, %2 of %3": the column, the row and the file.
    request.title = LanguageManager::TextWith(
        Txt::FindCellPicture, {FormatIndexName(ws_.CurCol, true), FormatIndexName(ws_.CurRow, false), name});
    request.filter = LanguageManager::LangText()[Txt::GridPicturesFilter] +
                     LanguageManager::LangText()[Txt::AllFilesFilter];
    request.initDir = ConfigManager::CfgText()[CfgT::PictureFolder];
    const CommonDialog::Result chosen = CommonDialog::Show(request);
    // A cancelled dialog keeps the folder, the picture on view and what can be attached.
    if (!chosen.accepted || chosen.fileName.isEmpty()) return;
    const QString& full = chosen.fileName;
    const QString title = QFileInfo(full).fileName();
    // The chosen folder (the path less its file name) is saved to the settings, so the next dialog
    // starts there.
    ConfigManager::CfgText()[CfgT::PictureFolder] = full.left(full.size() - title.size());
    ImageFileName = title;
    ImageFolder = ConfigManager::CfgText()[CfgT::PictureFolder];
    ImageLoaded = ShowImage(full);
    // suffix_ is left alone: the bracketed name keeps naming the cell's attached picture until the
    // attach button succeeds.
    failedName_ = ImageLoaded ? QString() : title;
    showTitle();
}

void frmGridImage::xcmdImageAdd_Click() {
    using namespace GridShared;
    // Attaching needs a picture that loaded, either from the cell itself or from the choose
    // button.
    if (!ImageLoaded || ws_.CurGridSlot >= GridShared::SlotCount) return;
    switch (CellExtras::AttachPicture(ws_.slot(ws_.CurGridSlot), ws_.CurCol, ws_.CurRow,
                                      ImageFolder + ImageFileName)) {
    case CellExtras::PutResult::Done:
        // Only a Done result changes the title. Full shows a notice, and NoCell does nothing.
        emit ws_.cellPictureChanged();
        suffix_ = QStringLiteral(" [") + ImageFileName + QLatin1Char(']');
        showTitle();
        break;
    case CellExtras::PutResult::Full:
        tellFull();
        break;
    case CellExtras::PutResult::NoCell:
        break;
    }
}

void frmGridImage::xcmdImageDel_Click() {
    using namespace GridShared;
    if (ws_.CurGridSlot >= GridShared::SlotCount) return;
    // The change is announced only when DetachPicture returns true. The suffix below is cleared
    // either way.
    if (CellExtras::DetachPicture(ws_.slot(ws_.CurGridSlot), ws_.CurCol, ws_.CurRow)) {
        emit ws_.cellPictureChanged();
    }
    // The picture stays on view, so it can be attached again.
    suffix_.clear();
    showTitle();
}

void frmGridImage::xcmdClose_Click() {
    unload();
}
