// The gradient strips and their colours, the menu bar colour, the about and busy windows.
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "core/VisualEffects.h"
#include "core/frmBusy.h"
#include "mainwindow/frmAbout.h"
#include "platform/Colors.h"
#include "platform/Forms.h"
#include "platform/MdiFrame.h"

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

using VisualEffects::GradientStrip;
using VisualEffects::GradientStrips;

namespace {

// 15000 by 285 twips is 1000 by 19 pixels at 15 twips per pixel. The count is round(19 - 5) + 1 =
// 15 strips, each 3 pixels high, one pixel below the last, and 2 pixels narrower than the bar.
TEST(VisualGradient, StatusBarHeightGivesFifteenStripsOfThreePixels) {
    const int32_t from = 0x1A2123, to = 0x635B49;
    const auto strips = GradientStrips(15000, 285, from, to, 1);
    ASSERT_EQ(strips.size(), 15u);
    for (size_t i = 0; i < strips.size(); ++i) {
        EXPECT_EQ(strips[i].rect, QRect(0, static_cast<int>(i), 998, 3)) << i;
    }
    EXPECT_EQ(strips.front().color, Colors::FromBgr(from));
    // Each strip moves the colour on by (to - from) / 15 of each component: red 0x23 -> 0x49.
    EXPECT_EQ(strips[1].color.red(), qRound(0x23 + (0x49 - 0x23) / 15.0));
    EXPECT_NEAR(strips.back().color.blue(), 0x1A + (0x63 - 0x1A) * 14 / 15.0, 1.0);
}

// 1725 by 1605 twips is 115 by 107 pixels. Direction 0 lays the strips along the width, each 3
// pixels wide and 107 - 2 = 105 high.
TEST(VisualGradient, LeftToRightStripsRunAlongTheWidth) {
    const auto strips = GradientStrips(1725, 1605, 0x1A2123, 0x635B49, 0);
    ASSERT_EQ(strips.size(), 111u); // nearest(115 - 5) + 1
    EXPECT_EQ(strips[0].rect, QRect(0, 0, 3, 105));
    EXPECT_EQ(strips[110].rect, QRect(110, 0, 3, 105));
}

TEST(VisualGradient, ColourSplitAndEqualColours) {
    // &H0000FF is pure red: the low byte is red.
    for (const GradientStrip& s : GradientStrips(300, 600, 0x0000FF, 0x0000FF, 1))
        EXPECT_EQ(s.color, QColor(255, 0, 0));
}

// Only directions 0 and 1 give strips. 68 twips is 4.53 pixels, so round(4.53 - 5) + 1 = 1 strip,
// while 67 gives round(-0.53) + 1 = 0.
TEST(VisualGradient, NothingForOtherDirectionsAndBarsTooSmall) {
    EXPECT_TRUE(GradientStrips(3000, 300, 0, 0xFFFFFF, 2).empty());
    EXPECT_TRUE(GradientStrips(3000, 300, 0, 0xFFFFFF, -1).empty());
    // At 60 twips the step would divide by zero; just above it there is still no whole strip.
    for (int32_t h : {0, 15, 45, 59, 60, 61, 67})
        EXPECT_TRUE(GradientStrips(3000, h, 0, 0xFFFFFF, 1).empty()) << h;
    EXPECT_TRUE(GradientStrips(0, 300, 0, 0xFFFFFF, 1).empty());
    const auto one = GradientStrips(3000, 68, 0, 0xFFFFFF, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].color, QColor(0, 0, 0));
}

TEST(VisualGradient, LargeBarsKeepTheirSize) {
    // Beyond 16-bit twips (a wide screen) the bar still gets its gradient.
    const auto strips = GradientStrips(40000, 600, 0x000000, 0xFFFFFF, 0);
    // 40000 twips is 2666.7 pixels, so round(2661.7) + 1 = 2663 strips, more than a 16-bit twip
    // count could describe.
    ASSERT_EQ(strips.size(), static_cast<size_t>(qRound(40000 / 15.0 - 5) + 1));
    EXPECT_GT(strips.back().color.red(), 250);
}

TEST(VisualGradient, DrawGradientPaintsTheSurface) {
    // 3000 by 300 twips is 200 by 20 pixels. round(20 - 5) + 1 = 16 strips start at rows 0 to 15
    // and, 3 high, reach row 17; they are 198 wide.
    QImage surface(200, 20, QImage::Format_RGB32);
    surface.fill(Qt::magenta);
    VisualEffects::DrawGradient(surface, 3000, 300, 0x635B49, 0x000000, 1);
    EXPECT_EQ(surface.pixelColor(0, 0), Colors::FromBgr(0x635B49));
    // Row 17 is covered only by the last strip, which is 15/16 of the way from 0x635B49 to black,
    // so its lightness is low.
    EXPECT_LT(surface.pixelColor(100, 17).lightness(), 20);
    EXPECT_EQ(surface.pixelColor(199, 5), QColor(Qt::magenta))
        << "the last two pixels across stay as they were";
    EXPECT_EQ(surface.pixelColor(5, 19), QColor(Qt::magenta)) << "the far end is left unpainted";
    // A surface smaller than the sizes given is painted where it exists.
    QImage tiny(4, 4, QImage::Format_RGB32);
    // Sizes far beyond the 4 by 4 image are drawn only where pixels exist. The first strip still
    // gets the start colour, black.
    VisualEffects::DrawGradient(tiny, 1000000, 1000000, 0, 0xFFFFFF, 1);
    EXPECT_EQ(tiny.pixelColor(0, 0), QColor(0, 0, 0));
}

// With false, only the bar's Window palette colour changes, taken from the BGR value, and the
// style sheet stays empty. With true, a style sheet colours the QMenu popups as well.
TEST(VisualMenuBar, ColoursTheBarAndOnRequestTheMenus) {
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    VisualEffects::SetMenuBarColor(window, 0x0000FF, false);
    EXPECT_EQ(window.menuBar()->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_TRUE(window.menuBar()->styleSheet().isEmpty());
    VisualEffects::SetMenuBarColor(window, 0xFFFFFF, true);
    EXPECT_TRUE(window.menuBar()->styleSheet().contains(QStringLiteral("QMenu { background-color: #ffffff")));
}

// InfoText joins the purpose and what-it-does texts with CR LF, then adds a blank line and the
// version text.
TEST(VisualAbout, InformationAndPlacement) {
    LanguageManager::Reset();
    LanguageManager::LangText()[Txt::AboutPurpose] = QStringLiteral("Line one");
    LanguageManager::LangText()[Txt::AboutWhatItDoes] = QStringLiteral("Line two");
    LanguageManager::LangText()[Txt::ToolsVersion] = QStringLiteral("Version");
    EXPECT_EQ(frmAbout::InfoText(),
              QStringLiteral("Line one\r\nLine two\r\n\r\nVersion: Tarnovista 0.1.0 - 15/8/2019"));
    // Placement centres a 7425 by 3795 twip form in the area and lifts it 2000 twips. An area
    // smaller than the form, as 7000 by 5000, gives (0, 0).
    EXPECT_EQ(frmAbout::Placement(18000, 14000), QPoint((18000 - 7425) / 2, (14000 - 3795) / 2 - 2000));
    EXPECT_EQ(frmAbout::Placement(7000, 5000), QPoint(0, 0));
    LanguageManager::Reset();
}

TEST(VisualAbout, OpensInTheMainFrameWithItsTexts) {
    LanguageManager::Reset();
    LanguageManager::LangText()[Txt::AboutName] = QStringLiteral("Caption");
    LanguageManager::LangText()[Txt::Close] = QStringLiteral("Close");
    MdiFrame frame;
    // 1200 by 900 pixels is the 18000 by 13500 twips passed to Placement below; the 15-twip
    // tolerance allows one pixel of rounding.
    frame.resize(1200, 900);
    frame.show();
    frmAbout* about = Forms::get<frmAbout>();
    EXPECT_EQ(about->lblCaption->text(), QStringLiteral("Caption"));
    EXPECT_EQ(about->xcmdClose->text(), QStringLiteral("Close"));
    const QPoint expected = frmAbout::Placement(18000, 13500);
    EXPECT_NEAR(about->rectTwips().left(), expected.x(), 15);
    EXPECT_NEAR(about->rectTwips().top(), expected.y(), 15);
    // Clicking Close closes the form, so Forms no longer finds it.
    about->xcmdClose->click();
    EXPECT_FALSE(Forms::find<frmAbout>());
    LanguageManager::Reset();
}

TEST(VisualBusy, HasItsWaitingLabel) {
    // The language table is not reset here. frmBusy takes its label from PleaseWait and has a
    // fixed size of 412 by 136 pixels.
    LanguageManager::LangText()[Txt::PleaseWait] = QStringLiteral("Please wait...");
    frmBusy busy;
    EXPECT_EQ(busy.lblBusy->text(), QStringLiteral("Please wait..."));
    EXPECT_EQ(busy.size(), QSize(412, 136));
}

} // namespace
