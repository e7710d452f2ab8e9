/*
 * Builds the about window once with its fixed size, white background, picture label, caption,
 * information label and close button, and fills it on each Load. The constructor only creates and
 * places what does not depend on the language. Load places the window against the main frame,
 * draws the picture at the label's size, sizes the caption to its text and writes the texts, so
 * the labels stay empty until Load has run.
 */
#include "mainwindow/frmAbout.h"

#include "core/ImageLists.h"
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "platform/MdiFrame.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {
// Window size in twips. The window size, Placement and the picture's width all use these values.
constexpr int WindowWidth = 7425;
constexpr int WindowHeight = 3795;
constexpr const char* ProgramVersion = "0.1.0";
} // namespace

frmAbout::frmAbout() {
    setFixedSizeTwips(WindowWidth, WindowHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    imgAbout = new QLabel(this);
    lblCaption = new QLabel(this);
    lblCaption->setTextFormat(Qt::PlainText);
    lblCaption->setStyleSheet(QStringLiteral("color: #FF8000; font-weight: bold; background: transparent;"));
    lblInfo = new QLabel(this);
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo->setWordWrap(true);
    placeTwips(lblInfo, 300, 1950, 5000, 1600);
    xcmdClose = new QPushButton(this);
    placeTwips(xcmdClose, 5700, 3150, 1500, 450);
    installDragHandle(imgAbout);
    // Both dialog-button roles go to the close button, and its click unloads the window.
    connect(xcmdClose, &QPushButton::clicked, this, [this] { unload(); });
    setDialogButtons(xcmdClose, xcmdClose);
}

// Example: a 12000 by 9000 twip main window gives x = (12000 - 7425) / 2 = 2287 and y = (9000 -
// 3795) / 2 - 2000 = 602. A 6000 twip height gives y = 1102 - 2000, which is held at 0.
QPoint frmAbout::Placement(int mainWidth, int mainHeight) {
    // Kept on screen even in a main window too small for it.
    return {std::max(0, (mainWidth - WindowWidth) / 2), std::max(0, (mainHeight - WindowHeight) / 2 - 2000)};
}

QString frmAbout::InfoText() {
    const auto& t = LanguageManager::LangText();
    return t[Txt::AboutPurpose] + QStringLiteral("\r\n") + t[Txt::AboutWhatItDoes] +
           QStringLiteral("\r\n\r\n") + t[Txt::ToolsVersion] + QStringLiteral(": Tarnovista ") +
           QString::fromLatin1(ProgramVersion) + QStringLiteral(" - 15/8/2019");
}

// The window moves only when a main frame exists; otherwise it keeps its position.
void frmAbout::Load() {
    if (MdiFrame* frame = MdiFrame::instance()) {
        const QPoint at = Placement(frame->widthTwips(), frame->heightTwips());
        moveTwips(at.x(), at.y());
    }
    const int pictureHeight = 1800;
    placeTwips(imgAbout, 0, 0, WindowWidth, pictureHeight);
    // The pixmap is made for the label's size, so the label must be placed first.
    imgAbout->setPixmap(ImageLists::AboutImage(imgAbout->size()));
    lblCaption->setText(LanguageManager::LangText()[Txt::AboutName]);
    // The caption as wide and tall as its text, below the program's name that the picture draws in its
    // upper half, starting where the name starts unless it would reach past the designed right edge.
    lblCaption->ensurePolished();
    const QFontMetrics metrics = lblCaption->fontMetrics();
    const double captionWidth = Twips::fromPx(metrics.horizontalAdvance(lblCaption->text()) + 4);
    const double captionHeight = std::max(300.0, Twips::fromPx(metrics.height() + 2));
    // This gives 3750 twips and a top of 990. With a caption 4000 twips wide, the left edge
    // becomes max(0, min(3750, 7200 - 4000)) = 3200. A caption wider than 7200 starts at 0.
    const double nameLeft = WindowWidth * 250.0 / 495.0;
    const double captionTop = pictureHeight * 0.55;
    placeTwips(lblCaption, std::max(0.0, std::min(nameLeft, 7200 - captionWidth)), captionTop, captionWidth,
               captionHeight);
    // Keeps the caption above the picture label it overlaps.
    lblCaption->raise();
    lblInfo->setText(InfoText());
    xcmdClose->setText(LanguageManager::LangText()[Txt::Close]);
}
