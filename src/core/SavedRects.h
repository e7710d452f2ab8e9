#pragma once
// The saved rectangles of the child windows in CfgWinRect: taking one at load, and handing the
// window's live rectangle to the configuration writer while it is open.
class ChildWindow;

namespace SavedRects {

// Places the window at CfgWinRect(first .. first + 3); a rectangle never saved (no width or height)
// keeps the saved corner with the given size.
void Restore(ChildWindow& window, int first, double defaultWidth, double defaultHeight);
// While the window is open the configuration writer stores its live rectangle at first; Forget ends it.
void KeepLive(ChildWindow& window, int first);
void Forget(int first);

} // namespace SavedRects
