#pragma once
// A window's pop-up menu shown at the mouse pointer. The menu runs its own event loop: Show returns
// once the user chose an entry (its command has run by then) or dismissed the menu. Tests install a
// handler that records the menu instead.
#include <functional>

class QMenu;
class QWidget;

namespace PopupMenu {

using Handler = std::function<void(QMenu* menu)>;

// The program's menu look: light drop-downs with a blue-grey selection (the menu bar's too).
const char* Style();
// A hidden pop-up menu of a window, in the program's menu look.
QMenu* Make(QWidget* parent);

// Shows the menu at the pointer and returns when it is closed; nothing for a null menu.
void Show(QMenu* menu);

// Replaces the real menu (an empty handler puts it back).
void SetHandler(Handler handler);

} // namespace PopupMenu
