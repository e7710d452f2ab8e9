// The plain colours of the main window's controls: each control drawn by PlainLook must look, pixel
// for pixel, as the same control did with the style sheet it replaces, in each state it is shown in.
#include "platform/PlainLook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Both grabs are converted to one format, so the image comparison depends only on size and pixels.
QImage Shot(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// A backdrop of the main window's dark blue for a control that writes on its parent.
std::unique_ptr<QWidget> Backdrop() {
    // With automatic filling the backdrop paints its own Window colour. A control with a
    // transparent background then shows the dark blue in the grab. At 200 by 32 it holds the
    // control placed at 3,4 with size 153 by 21.
    auto backdrop = std::make_unique<QWidget>();
    backdrop->resize(200, 32);
    backdrop->setAutoFillBackground(true);
    QPalette palette = backdrop->palette();
    palette.setColor(QPalette::Window, QColor(40, 60, 90));
    backdrop->setPalette(palette);
    return backdrop;
}

// Two backdrops, each holding one control of the kind: one given the style sheet, one PlainLook.
template <class Control, class PlainControl = Control> struct Pair {
    std::unique_ptr<QWidget> sheetSide = Backdrop();
    std::unique_ptr<QWidget> plainSide = Backdrop();
    // The sides are declared before the controls, so each backdrop exists when its control is made
    // as its child. The backdrop owns the control, and resetting the unique_ptr deletes both.
    // sheet and plain are only pointers into them.
    Control* sheet = new Control(sheetSide.get());
    PlainControl* plain = new PlainControl(plainSide.get());
    Pair() {
        // Both controls get the same geometry so that the two backdrop grabs line up pixel for
        // pixel.
        sheet->setGeometry(3, 4, 153, 21);
        plain->setGeometry(3, 4, 153, 21);
    }
    // The plain control is returned as a Control pointer. This lets the same setup run on both,
    // and it requires PlainControl to convert to Control.
    std::array<Control*, 2> both() const { return {sheet, plain}; }
    // The whole backdrop is compared, not just the control, so anything the control draws onto its
    // parent counts too. The state text names the failing case.
    void expectSameLook(const char* state) { EXPECT_EQ(Shot(*sheetSide), Shot(*plainSide)) << state; }
};

TEST(PlainLook, ALabelLooksAsItsStyleSheet) {
    Pair<QLabel> labels;
    for (QLabel* label : labels.both()) label->setText(QStringLiteral("Display unit"));
    labels.sheet->setStyleSheet(QStringLiteral("color: #fdc689; background: transparent;"));
    // The components are the same colour as #fdc689 in the sheet.
    PlainLook::SetTextColour(labels.plain, QColor(0xFD, 0xC6, 0x89));
    labels.expectSameLook("label");
}

TEST(PlainLook, AFilledBoxLooksAsItsStyleSheetEnabledAndNotWithAndWithoutFrame) {
    for (bool framed : {true, false}) {
        Pair<QLineEdit> boxes;
        for (QLineEdit* box : boxes.both()) {
            box->setText(QStringLiteral("12.50"));
            box->setFrame(framed);
        }
        boxes.sheet->setStyleSheet(QStringLiteral("QLineEdit { background-color: #23211a; color: white; }"
                                                  "QLineEdit:disabled { color: #C0C0C0; }"));
        // The three colours match the sheet's background, its enabled text and its disabled text.
        PlainLook::SetFilledBox(boxes.plain, QColor(0x23, 0x21, 0x1A), Qt::white, QColor(0xC0, 0xC0, 0xC0));
        boxes.expectSameLook(framed ? "framed, enabled" : "frameless, enabled");
        // The enabled look is kept so the check below can show that disabling changed the plain
        // box. Otherwise the disabled comparison could pass because nothing changed.
        const QImage enabled = Shot(*boxes.plainSide);
        for (QLineEdit* box : boxes.both()) box->setEnabled(false);
        boxes.expectSameLook(framed ? "framed, disabled" : "frameless, disabled");
        EXPECT_NE(Shot(*boxes.plainSide), enabled);
    }
}

TEST(PlainLook, ABoxedListLooksAsItsStyleSheetInEachColourAndState) {
    for (const QColor& text : {QColor(Qt::white), QColor(Qt::red)}) {
        // BoxedList is the plain side. both() yields QComboBox pointers, so BoxedList converts to
        // QComboBox.
        Pair<QComboBox, PlainLook::BoxedList> lists;
        for (QComboBox* list : lists.both()) list->addItems({QStringLiteral("mg/m3"), QStringLiteral("ppm")});
        lists.sheet->setStyleSheet(QStringLiteral("QComboBox { color: %1; background-color: black; "
                                                  "border: 1px solid white; font-weight: bold; }")
                                       .arg(text.name()));
        // Text, background and border mirror the sheet's color, background-color and border.
        lists.plain->setColours(text, Qt::black, Qt::white);
        lists.expectSameLook(qPrintable(text.name()));
        for (QComboBox* list : lists.both()) list->setEnabled(false);
        lists.expectSameLook(qPrintable(text.name() + QStringLiteral(" disabled")));
        // The list opens below the box in the ordinary colours and weight, as it did.
        for (QComboBox* list : lists.both()) list->setEnabled(true);
        // The popup is opened and closed once, so the checks below see the list as it is after an
        // opening.
        lists.plain->showPopup();
        lists.plain->hidePopup();
        // The same popup hint means the plain list opens in the same manner as the sheet's.
        EXPECT_EQ(lists.plain->style()->styleHint(QStyle::SH_ComboBox_Popup, nullptr, lists.plain),
                  lists.sheet->style()->styleHint(QStyle::SH_ComboBox_Popup, nullptr, lists.sheet));
        QWidget* opened = lists.plain->view();
        EXPECT_EQ(opened->palette().color(QPalette::Text),
                  lists.sheet->view()->palette().color(QPalette::Text));
        EXPECT_EQ(opened->palette().color(QPalette::Base),
                  lists.sheet->view()->palette().color(QPalette::Base));
        // The bold weight is for the box only; the opened list must keep the ordinary weight.
        EXPECT_FALSE(opened->font().bold());
    }
}

TEST(PlainLook, AMenuBarLooksAsItsStyleSheetAndHighlightsAsIt) {
    // Each window gets its menu bar on the first menuBar() call, and the same three menus are
    // added to each.
    QMainWindow sheet, plain;
    for (QMainWindow* window : {&sheet, &plain}) {
        window->resize(400, 80);
        for (const char* title : {"File", "Tools", "Window"})
            window->menuBar()->addMenu(QString::fromLatin1(title));
    }
    sheet.menuBar()->setStyleSheet(QStringLiteral("QMenuBar { background-color: #ffffff; }"));
    PlainLook::SetMenuBarColour(plain.menuBar(), Qt::white);
    // Both windows are shown so their bars are laid out at their real size before the grab.
    sheet.show();
    plain.show();
    EXPECT_EQ(Shot(*sheet.menuBar()), Shot(*plain.menuBar()));
    // An entry under the pointer and an opened one, drawn as the bar draws them.
    for (QStyle::State state :
         {QStyle::State(QStyle::State_Selected), QStyle::State_Selected | QStyle::State_Sunken}) {
        // The entry is drawn through each bar's style into a white 60 by 19 image. Index 0 is the
        // sheet side and 1 the plain side, so the highlight is checked without moving a pointer.
        QImage drawn[2];
        int side = 0;
        for (QMainWindow* window : {&sheet, &plain}) {
            QStyleOptionMenuItem item;
            item.initFrom(window->menuBar());
            item.rect = QRect(0, 0, 60, 19);
            item.menuItemType = QStyleOptionMenuItem::Normal;
            item.text = QStringLiteral("Tools");
            // initFrom takes the bar's own state, such as enabled. The tested flags are added to
            // it, not put in its place.
            item.state |= state;
            QImage& image = drawn[side++];
            image = QImage(60, 19, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            window->menuBar()->style()->drawControl(QStyle::CE_MenuBarItem, &item, &painter,
                                                    window->menuBar());
        }
        // The state is printed as its flag value when the images differ.
        EXPECT_EQ(drawn[0], drawn[1]) << int(state);
    }
}

TEST(PlainLook, AMenuTakesItsStyleSheetWhenFirstShownAndOpensAsWithItFromTheStart) {
    const char* sheet = "QMenu { background-color: #EFEDDE; border: 1px solid #0A246A; }"
                        "QMenu::item:selected { background-color: #B5BED6; color: #9900FE; }";
    QMenu early, late;
    for (QMenu* menu : {&early, &late}) {
        menu->addAction(QStringLiteral("Open a data file"));
        menu->addSeparator();
        menu->addAction(QStringLiteral("Exit"));
    }
    early.setStyleSheet(QString::fromLatin1(sheet));
    // Nothing is applied yet: the sheet must stay empty until the menu is first shown.
    PlainLook::StyleWhenShown(&late, sheet);
    EXPECT_TRUE(late.styleSheet().isEmpty());
    // Both menus pop up at the same point. After this the late one must carry the sheet, with the
    // early one's size and pixels.
    for (QMenu* menu : {&early, &late}) menu->popup(QPoint(10, 10));
    EXPECT_EQ(late.styleSheet(), QString::fromLatin1(sheet));
    EXPECT_EQ(late.size(), early.size());
    EXPECT_EQ(Shot(late), Shot(early));
}

} // namespace

namespace {

TEST(PlainLook, TheApplicationStyleGivesTheDesktopStylesOverflowPictures) {
    // The desktop style's name is taken before the install, because afterwards
    // QApplication::style() is the installed style.
    const QString desktop = QApplication::style()->name();
    PlainLook::InstallApplicationStyle();
    // A fresh desktop style is made by name to compare against, owned here.
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(desktop));
    for (QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon deferred = QApplication::style()->standardIcon(which);
        const QIcon direct = plain->standardIcon(which);
        // Size and pixels are both compared at 16 pixels.
        EXPECT_EQ(deferred.actualSize(QSize(16, 16)), direct.actualSize(QSize(16, 16)));
        EXPECT_EQ(deferred.pixmap(16).toImage(), direct.pixmap(16).toImage());
    }
    // Everything else is the desktop style's.
    const auto* own = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->baseStyle()->name(), desktop);
    // The desktop style is set back by name so later tests do not run under the installed one.
    QApplication::setStyle(desktop);
}

} // namespace

namespace {

TEST(PlainLook, ACaptionWrapsAtItsSpacesIntoLinesThatFit) {
    // Each width is the exact advance of a text in the application font. A caption fits when its
    // width equals the room, as in the first case. At the width of "COLOUR BY GROU" the whole
    // caption no longer fits, so it breaks after "BY".
    const QFontMetrics metrics(QApplication::font());
    const auto wide = [&](const char* text) { return metrics.horizontalAdvance(QString::fromLatin1(text)); };
    struct Case {
        const char* caption;
        int width;
        const char* wrapped;
    };
    const Case cases[] = {
        {"COLOUR BY GROUP", wide("COLOUR BY GROUP"), "COLOUR BY GROUP"},
        {"COLOUR BY GROUP", wide("COLOUR BY GROU"), "COLOUR BY\nGROUP"},
        {"COLOUR BY GROUP", wide("COLOUR"), "COLOUR\nBY\nGROUP"},
        // A word wider than the room keeps a line of its own.
        {"BACKGROUND COLOUR", wide("BACK"), "BACKGROUND\nCOLOUR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainLook::WrappedAtWords(QString::fromLatin1(c.caption), metrics, c.width),
                  QString::fromLatin1(c.wrapped))
            << c.caption << " in " << c.width;
}

} // namespace
