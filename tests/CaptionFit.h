#pragma once
// Whether the captions of a window show whole: every label, button, tab, list box item, table cell
// and tree item measured against the room its control gives it, with the control's own font, and a
// desktop font of a chosen size for the windows made meanwhile.
#include <QFont>
#include <QString>
#include <QStringList>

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

// The desktop font sizes the captions are measured at.
inline constexpr double Sizes[] = {9.0, 12.0, 16.0};

} // namespace CaptionFit
