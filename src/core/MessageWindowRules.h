#pragma once
// What the message window shows for a request word, and where it sits.
#include <QPoint>
#include <cstdint>

namespace MessageWindowRules {

// The picture of the message-window image list drawn over the background (image 1): 2 check mark,
// 3 exclamation mark, 4 cross, 5 prohibition sign, 6 question mark, 7 clock, 8 circling arrows.
// An icon of no General::MessageKind shows the exclamation mark.
int IconImage(int16_t kind);
// The extra button is shown with MessageKind::ExtraButton, the second extra button with both it and
// MessageKind::SecondExtraButton; the close button unless the kind has MessageKind::NoCloseButton.
bool ShowsExtraButton(int16_t kind);
bool ShowsSecondExtraButton(int16_t kind);
bool ShowsCloseButton(int16_t kind);
// Top-left corner in twips: centred across the main window, lower edge at its middle.
QPoint Placement(int mainWidth, int mainHeight, int ownWidth, int ownHeight);

// The window as drawn, in twips: its height and that of its text box, and the top of the buttons.
inline constexpr double DesignedHeight = 2220;
inline constexpr double DesignedTextHeight = 1110;
inline constexpr double DesignedButtonsTop = 1620;

// The heights in twips that show a text needing `textNeeds` twips of height at the text box's
// width, with `room` twips of height for the window (the main window's area).
struct TextFit {
    double windowHeight;
    double textHeight; // the text box's, from its designed top
    double buttonsTop;
    bool scrolls; // the text box scrolls its text under a bar of its own
};
// The window keeps its designed height for a text that fits it, grows by what a longer text needs
// (its buttons moving down under the text) up to the room, and only a text longer than that
// scrolls. Where the room is less than the designed height the window keeps that height (the main
// window's frame scrolls it).
TextFit FitText(double textNeeds, double room);

} // namespace MessageWindowRules
