#pragma once
// Whether the captions of a window show whole: every label, button, tab, list box item, table cell
// and tree item measured against the room its control gives it, with the control's own font, and a
// desktop font of a chosen size for the windows made meanwhile.
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

namespace CaptionFit {

// What of a caption does not fit its control, or nothing. A drop-down list shows its current entry
// whole in the closed box and every entry whole in the closed box or in the opened list.
QString Clipped(QWidget* w);

// Every shown control under `root` (and `root` itself) whose caption is cut, each named after
// `where`.
QStringList ClippedIn(QWidget* root, const QString& where);

// The desktop font at that size for the life of the object: the application's font, and the
// windows' geometry made larger alike.
class FontScope {
public:
    explicit FontScope(double points);
    ~FontScope();
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    QFont desktop_;
};

// Every line of a label that wraps its text is in view or one visible scroll away: the text is laid
// out whole in the label, and each line, the bar of the panel that scrolls the label moved to it where
// it is out of the panel's view, lies on `screen` (global coordinates) under no other control. What
// is not, each named after `where`.
QStringList LinesOutOfView(QLabel* text, QRect screen, const QString& where);

// The desktop font sizes the captions are measured at.
inline constexpr double Sizes[] = {9.0, 12.0, 16.0};

} // namespace CaptionFit

namespace CaptionFit {

// A text box scrolled into view shows its frame whole on the screen, in the screen's pixels (a line on
// an edge can fall between them where a desktop scales the windows by a fraction): each side of it
// that is not, named after `where`.
QStringList FrameCut(QWidget* box, const QString& where);

// A user's walk over a window: every shown push button, check box, option, tab, list, drop-down
// list and picture key (a picture with a tip, which its window watches for clicks) under `root`, each
// scrolled into view as its frames allow (the scroll bars of the window's frame, the main window's area and
// scrolling panes), found under its centre on the screen (the control itself, not one over it or a cut edge),
// and clicked with a synthesized mouse event that it answers. Every tab is clicked and the controls of its
// page walked in turn, and every caption shown meanwhile is measured. A button's click is held back from its
// handlers (its signals are blocked and a check mark is put back, a picture's press and release are held back
// from its window), so the walk starts no transfer and opens no question; a tab's click is real. Every text
// box, scrolled into view, shows its four corners (its edges and scroll bars are neither cut nor covered).
// Returns what could not be reached or is cut, each named after `where`.
class Walk {
public:
    // The screen the windows are on, in global coordinates.
    explicit Walk(QRect screen) : screen_(screen) {}
    QStringList over(QWidget* root, const QString& where);
    // How many controls were clicked so far (a walk that clicks nothing proves nothing).
    int clicks() const { return clicks_; }

private:
    QRect screen_;
    int clicks_ = 0;
};

} // namespace CaptionFit
