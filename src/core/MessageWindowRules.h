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

} // namespace MessageWindowRules
