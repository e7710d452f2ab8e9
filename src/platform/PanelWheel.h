#pragma once
// The wheel over a panel that scrolls scrolls the panel. A drop-down list or a number box (a spin
// box, a date or time box, an up-down) inside such a panel takes wheel turns only while it has the
// keyboard focus, which a click or the Tab key gives it, never the wheel itself; a turn over one
// without the focus goes on to the panel around it, as over any other control. So a user scrolling
// a panel never steps a value that happens to come under the pointer.
class QWidget;

namespace PanelWheel {

// Puts `panel` under the rule: every list and number box inside it, now or later. Called where a
// panel that scrolls is made (a child window's frame, a bar of the main window, a page of the tools
// panel).
void Scrolls(QWidget* panel);

// Whether a wheel turn over `control` is its own: it is no list or number box, it has the focus, or
// no panel that scrolls holds it.
bool TakesWheel(const QWidget* control);

} // namespace PanelWheel
