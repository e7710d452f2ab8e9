/*
 * Decodes the instrument's key codes and panel words into looks by masking bit fields, turns a key
 * look into a Qt style sheet, and formats a live reading through the unit table. No function keeps
 * state, and KeyStyle is meant to take KeyLook's result.
 */
#include "instrument/LabFace.h"

#include "core/UnitManager.h"
#include "platform/Basic.h"
#include "platform/Colors.h"

namespace LabFace {

// Example: code 0x2E00 has no bit above 14 set, so it is visible. Bit 13 makes it bold, bits 11-10
// are 3 and pick 0x0000FF, and bits 9-8 are 2, giving 8 + 4 = 12 points.
KeyFace KeyLook(int32_t code) {
    KeyFace face;
    // The cast sets the high bits of any negative code, so a negative code is never visible.
    face.visible = (static_cast<uint32_t>(code) & 0xFFFF8000u) == 0;
    face.framed = (code & 0x4000) != 0;
    face.bold = (code & 0x2000) != 0;
    face.underlined = (code & 0x1000) != 0;
    static constexpr int32_t Captions[4] = {0x000000, 0x00C000, 0xFF0000, 0x0000FF};
    face.captionBgr = Captions[(code >> 10) & 3];
    face.pointSize = static_cast<int16_t>(8 + 2 * ((code >> 8) & 3));
    return face;
}

QString KeyStyle(const KeyFace& face) {
    const QColor caption = Colors::FromBgr(face.captionBgr);
    // The keys are shown unavailable (the window does not act on them): the caption keeps its colour,
    // faded, so the instrument's face stays readable.
    return QStringLiteral(
               "QPushButton { background-color: #404040; color: %1; font-size: %2pt; font-weight: %3; "
               "text-decoration: %4; border: %5; } QPushButton:disabled { color: rgba(%6, %7, %8, 60%); }")
        .arg(caption.name())
        .arg(face.pointSize)
        .arg(face.bold ? QStringLiteral("bold") : QStringLiteral("normal"))
        .arg(face.underlined ? QStringLiteral("underline") : QStringLiteral("none"))
        .arg(face.framed ? QStringLiteral("1px solid #E0E0E0") : QStringLiteral("1px solid #404040"))
        .arg(caption.red())
        .arg(caption.green())
        .arg(caption.blue());
}

PanelFace PanelLook(int32_t word) {
    PanelFace face;
    // A negative word is never above 32767, so it never shows the value, while its lower bits
    // still switch on the other elements.
    face.value = word > 32767;
    face.bar = (word & 0x4000) != 0;
    face.unit = (word & 0x2000) != 0;
    face.hiTag = (word & 0x1000) != 0;
    face.loTag = (word & 0x0800) != 0;
    return face;
}

std::optional<QString> LiveValueText(int32_t raw, int unitIndex, int16_t status) {
    // Any status other than exactly 0x4001 gives nothing, as does a unit index outside the table,
    // which is checked before the table is indexed.
    if (status != 0x4001) return std::nullopt;
    const UnitManager::UnitTable& units = UnitManager::Units();
    if (unitIndex < 0 || unitIndex >= static_cast<int>(units.size())) return std::nullopt;
    return Basic::LocaleNumberText(UnitManager::RawToValue(raw, units[static_cast<size_t>(unitIndex)]));
}

} // namespace LabFace
