#pragma once
// The saved rectangles of the child windows in CfgWinRect: taking one at load, and handing the
// window's live rectangle to the configuration writer while it is open.
#include <QRectF>
#include <QSizeF>

class ChildWindow;

namespace SavedRects {

// Places the window at CfgWinRect(first .. first + 3); a rectangle never saved (no width or height)
// keeps the saved corner with the given size. A saved rectangle is where the user left the window: it
// opens there, also over the tools panel (ChildWindow::setPlacedByUser).
void Restore(ChildWindow& window, int first, double defaultWidth, double defaultHeight);
// A saved rectangle whose title lies out of reach in an area of that size (both in twips) moved into
// it: where it fits it lies wholly inside, where it does not its top-left corner shows. A window
// whose title can be reached, and an empty area, move nothing.
QRectF WithinArea(const QRectF& rect, const QSizeF& area);
// The rectangle moved into the area that shows the window (its parent's), in twips.
QRectF OnScreen(const ChildWindow& window, const QRectF& rect);

// While the window is open the configuration writer stores its live rectangle at first; Forget ends it.
void KeepLive(ChildWindow& window, int first);
void Forget(int first);

} // namespace SavedRects
