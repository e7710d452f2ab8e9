#pragma once
// The lab-mode window's faces, computed from the instrument's description: how each key looks,
// which elements of the two indicator panels show, and the live value's text.
#include <QString>
#include <cstdint>
#include <optional>

namespace LabFace {

// A key of the instrument's key table.
struct KeyFace {
    bool visible = false;    // bits 15..31 all clear
    bool bold = false;       // look switch A (bit 13): a bold caption
    bool underlined = false; // look switch B (bit 12): an underlined caption
    bool framed = false;     // look switch C (bit 14): a light frame around the key
    int32_t captionBgr = 0;  // bits 11-10: black, green, blue, red
    int16_t pointSize = 8;   // bits 9-8: 8, 10, 12, 14 (the caption's size in points)
};
KeyFace KeyLook(int32_t code);
// The key button's style sheet for a face (the key's own background kept); a key shown unavailable
// keeps its caption's colour, faded.
QString KeyStyle(const KeyFace& face);

// The elements of an indicator panel its word switches on.
struct PanelFace {
    bool value = false; // word above 32767
    bool bar = false;   // bit 14
    bool unit = false;  // bit 13
    bool hiTag = false; // bit 12
    bool loTag = false; // bit 11
};
PanelFace PanelLook(int32_t word);

// The live value as the display shows it (the user's decimal sign): only for a valid reading
// (status &H4001) whose unit is one of the 16 of the unit table.
std::optional<QString> LiveValueText(int32_t raw, int unitIndex, int16_t status);

} // namespace LabFace
