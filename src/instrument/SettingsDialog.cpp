#include "instrument/SettingsDialog.h"

#include "core/ImageLists.h"
#include "core/VisualEffects.h"
#include "core/WindowStates.h"
#include "platform/Colors.h"
#include "platform/PictureBox.h"
#include "platform/Shape.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>

namespace {
constexpr int32_t TitleColor = 0x89C6FD;
constexpr int32_t ButtonColor = 0xB3BFC6;
constexpr int32_t PageColor = 0xE8E8E8;
// The tab strip's top and height and the buttons' top as drawn, in twips.
constexpr double PagesTop = 1200, PagesWidth = 10880, PagesHeight = 5775, ButtonsTop = 7140;

QString colorName(int32_t bgr) {
    return Colors::FromBgr(bgr).name();
}
} // namespace

SettingsDialog::SettingsDialog(Workspace& ws) : ws_(ws) {
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    picMyToolbar = new PictureBox(this);
    placeTwips(picMyToolbar, 0, 0, DialogWidth, 1100);
    connect(picMyToolbar, &PictureBox::resized, this, [this] {
        VisualEffects::DrawGradient(
            picMyToolbar->surface(), static_cast<int32_t>(Twips::fromPx(picMyToolbar->width())),
            static_cast<int32_t>(Twips::fromPx(picMyToolbar->height())), 0x635B49, 0x000000, 1);
        picMyToolbar->update();
    });
    for (QLabel*& image : imgTools) {
        image = new QLabel(picMyToolbar);
        image->setScaledContents(true);
        image->installEventFilter(this);
    }
    lblFormTitle = new QLabel(picMyToolbar);
    lblFormTitle->setTextFormat(Qt::PlainText);
    QFont titleFont = lblFormTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lblFormTitle->setFont(titleFont);
    lblFormTitle->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(colorName(TitleColor)));
    installDragHandle(this);
    installDragHandle(picMyToolbar);
    installDragHandle(lblFormTitle);

    shpBack = new Shape(this);
    shpBack->setBorderVisible(false);
    shpBack->setFillColor(Colors::FromBgr(0x1A2123));
    installDragHandle(shpBack);

    atabConfig = new QTabWidget(this);
    atabConfig->setStyleSheet(
        QStringLiteral("QTabWidget::pane { background: %1; border: none; }"
                       "QTabBar::tab { background: %2; color: black; padding: 4px 14px; }"
                       "QTabBar::tab:selected { background: %1; }")
            .arg(colorName(PageColor), colorName(0xD1DBE0)));

    xcmdOk = new QPushButton(this);
    xcmdCancel = new QPushButton(this);
    for (QPushButton* button : {xcmdOk, xcmdCancel})
        button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; }")
                                  .arg(colorName(ButtonColor)));
    setDialogButtons(xcmdOk, xcmdCancel);
}

QPixmap SettingsDialog::ToolImage(int k) {
    // The drawings of program, lab-mode and instrument settings, then two spare ones.
    static constexpr int drawings[5] = {5, 7, 2, 3, 4};
    return ImageLists::Overlay(ImageLists::ToolImage(1), ImageLists::ToolImage(drawings[k]));
}

QWidget* SettingsDialog::addPage(const QString& caption) {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette light = page->palette();
    light.setColor(QPalette::Window, Colors::FromBgr(PageColor));
    light.setColor(QPalette::WindowText, Qt::black);
    page->setPalette(light);
    // The page scrolls under the tab strip, which stays in view: a page lower than its controls
    // shows them one scroll away, the other tabs a click away.
    auto* frame = new QScrollArea;
    frame->setFrameShape(QFrame::NoFrame);
    frame->setWidgetResizable(true);
    frame->setPalette(light);
    frame->viewport()->setAutoFillBackground(true);
    frame->viewport()->setPalette(light);
    frame->setWidget(page);
    atabConfig->addTab(frame, caption);
    return page;
}

void SettingsDialog::layoutParts() {
    // The buttons keep their distance from the dialog's foot; the pages fill what lies above them.
    const int buttonsTop = height() - Twips::toPx(DialogHeight - ButtonsTop);
    placeTwips(shpBack, 0, 1100, DialogWidth, 8000);
    shpBack->resize(width(), std::max(0, height() - shpBack->y()));
    shpBack->lower();
    placeTwips(xcmdCancel, 7400, 0, 1650, 450);
    placeTwips(xcmdOk, 9200, 0, 1650, 450);
    xcmdCancel->move(xcmdCancel->x(), buttonsTop);
    xcmdOk->move(xcmdOk->x(), buttonsTop);
    const int top = Twips::toPx(PagesTop);
    atabConfig->setGeometry(Twips::toPx(20), top, Twips::toPx(PagesWidth),
                            std::max(0, buttonsTop - Twips::toPx(ButtonsTop - PagesTop - PagesHeight) - top));
}

void SettingsDialog::resizeEvent(QResizeEvent* event) {
    ChildWindow::resizeEvent(event);
    layoutParts();
}

void SettingsDialog::placeFrame(int imagesShown) {
    // On a main window lower than the dialog, the tab strip takes what is missing and its pages scroll
    // under it (down to a fifth of the strip), the title, the tabs and OK and Cancel kept in view; on
    // one narrower than it, or lower still, the dialog scrolls as a whole.
    setContentSizeTwips(DialogWidth, DialogHeight - PagesHeight * 4 / 5);
    setMaximumSize(Twips::toPx(DialogWidth), Twips::toPx(DialogHeight));
    setRectTwips(QRectF(CfgDlgLeft(), CfgDlgTop(), DialogWidth, DialogHeight));
    placeTwips(lblFormTitle, 900 + 720 * (imagesShown - 1), 60, 9000 - 720 * (imagesShown - 1), 680);
    layoutParts();
    for (int k = 0; k < 5; ++k) {
        if (k < imagesShown) {
            imLstIcons[k] = ToolImage(k);
            imgTools[k]->setPixmap(imLstIcons[k]);
        }
        placeTwips(imgTools[k], 120 + 720 * k, 60, 680, 680);
    }
}

namespace {
std::function<void()>& programSettings() {
    static std::function<void()> open;
    return open;
}
} // namespace

void SettingsDialog::SetProgramSettings(std::function<void()> open) {
    programSettings() = std::move(open);
}

void SettingsDialog::handOverToProgramSettings() {
    keepPlace();
    if (programSettings()) programSettings()();
    unload();
}

void SettingsDialog::keepPlace() {
    const QRectF place = rectTwips();
    CfgDlgLeft() = static_cast<int32_t>(place.left());
    CfgDlgTop() = static_cast<int32_t>(place.top());
}

void SettingsDialog::showTab(int tab) {
    const QSignalBlocker quiet(atabConfig);
    atabConfig->setCurrentIndex(tab >= 0 && tab < atabConfig->count() ? tab : 0);
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    for (int k = 0; k < 5; ++k) {
        if (watched != imgTools[k]) continue;
        if (IconClicked(imgTools[k], event)) imgTools_Click(k);
        return false;
    }
    return ChildWindow::eventFilter(watched, event);
}
