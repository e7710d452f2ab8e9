#pragma once
// Plain colours on the main window's controls, drawn by the widget style itself. They look as the
// matching style sheets do ("color: ...; background: ...", a filled box, a boxed list) but need no
// style-sheet machinery, so a window that uses only these starts without it.
#include <QColor>
#include <QComboBox>

class QFontMetrics;
class QLineEdit;
class QMenu;
class QMenuBar;
class QWidget;

namespace PlainLook {

// Makes the application's style the desktop's own widget style, except that the stock pictures of a
// menu bar's overflow button are loaded when first drawn. Every menu bar makes that button, and
// loading its picture brings in the picture decoders; a bar wide enough for its menus never shows it.
// Called once, after the application object is made and before any window.
void InstallApplicationStyle();

// The text colour of a label, a check box or any control that writes on its parent's background.
void SetTextColour(QWidget* control, const QColor& colour);

// A text box filled with `background` inside the style's usual frame, writing in `text`, and in
// `disabledText` while it cannot be edited.
void SetFilledBox(QLineEdit* box, const QColor& background, const QColor& text, const QColor& disabledText);

// A menu bar of one colour, with no line below it.
void SetMenuBarColour(QMenuBar* bar, const QColor& colour);

// Gives a menu its style sheet just before it is first shown, so a window whose menus are not
// opened never loads the style-sheet machinery for them.
void StyleWhenShown(QMenu* menu, const char* sheet);

// A caption broken into lines at its spaces so that each line is no wider than `width` px in that
// font, where it can be: a word wider than that keeps a line of its own. A caption that fits comes back
// as it was.
QString WrappedAtWords(const QString& caption, const QFontMetrics& metrics, int width);

// A drop-down list drawn as a box of one colour in a one-pixel border, its text bold. It opens as a
// plain list below the box in the program's ordinary colours; what that list needs is made when it
// first opens.
class BoxedList : public QComboBox {
public:
    using QComboBox::QComboBox;
    void setColours(const QColor& text, const QColor& background, const QColor& border);
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor text_ = Qt::white;
    QColor background_ = Qt::black;
    QColor border_ = Qt::white;
};

} // namespace PlainLook
