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
#include <QSignalBlocker>
#include <QTabWidget>

namespace {
constexpr int32_t TitleColor = 0x89C6FD;
constexpr int32_t ButtonColor = 0xB3BFC6;
constexpr int32_t PageColor = 0xE8E8E8;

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
    atabConfig->addTab(page, caption);
    return page;
}

void SettingsDialog::placeFrame(int imagesShown) {
    // Its controls keep their places: where the main window's area is smaller the dialog scrolls
    // (OK and Cancel among what it scrolls to).
    setFixedSizeTwips(DialogWidth, DialogHeight);
    setRectTwips(QRectF(CfgDlgLeft(), CfgDlgTop(), DialogWidth, DialogHeight));
    placeTwips(lblFormTitle, 900 + 720 * (imagesShown - 1), 60, 9000 - 720 * (imagesShown - 1), 680);
    placeTwips(atabConfig, 20, 1200, 10880, 5775);
    placeTwips(shpBack, 0, 1100, DialogWidth, 8000);
    shpBack->lower();
    placeTwips(xcmdCancel, 7400, 7140, 1650, 450);
    placeTwips(xcmdOk, 9200, 7140, 1650, 450);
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
