/*
 * Maps a message kind to its icon and buttons, and places and sizes the message window in twips,
 * keeping no state.
 */
#include "core/MessageWindowRules.h"

#include "core/MessageRequest.h"

#include <algorithm>
#include <array>

using namespace General::MessageKind;

namespace MessageWindowRules {

int IconImage(int16_t kind) {
    static constexpr std::array<int, 9> images = {2, 3, 3, 6, 4, 5, 2, 7, 8};
    const int symbol = kind & IconBits;
    // Question (3) picks images[3] = 6, the question mark. Any icon value above 8 falls back to 3.
    return symbol < static_cast<int>(images.size()) ? images[symbol] : 3;
}

bool ShowsExtraButton(int16_t kind) {
    return (kind & ExtraButton) != 0;
}
bool ShowsSecondExtraButton(int16_t kind) {
    return (kind & ExtraButton) && (kind & SecondExtraButton);
}
bool ShowsCloseButton(int16_t kind) {
    return (kind & NoCloseButton) == 0;
}

QPoint Placement(int mainWidth, int mainHeight, int ownWidth, int ownHeight) {
    // Example: main 12000×9000 and window 4000×2220 give (4000, 2280), so the window's lower edge
    // sits at 4500.
    return {mainWidth / 2 - ownWidth / 2, mainHeight / 2 - ownHeight};
}

TextFit FitText(double textNeeds, double room) {
    const double grows = std::max(0.0, textNeeds - DesignedTextHeight);
    const double most = std::max(DesignedHeight, room);
    // Example: needs 1500 and room 3000 give height 2610, text 1500, buttons 2010, no scroll. With
    // room 2400: height 2400, text 1290, buttons 1800, and it scrolls.
    const double height = std::min(DesignedHeight + grows, most);
    const double added = height - DesignedHeight;
    return {height, DesignedTextHeight + added, DesignedButtonsTop + added, DesignedHeight + grows > most};
}

} // namespace MessageWindowRules
