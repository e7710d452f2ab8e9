// Feeds arbitrary live and lab values to what the lab-mode window shows of them. Input: the unit
// (decimals, threshold, minimum, maximum: 1 + 3 * 4 bytes), a flag byte (signed values, which of
// the two panel cells hold numbers), the live value (raw 4 bytes, unit index 1, status 2), then
// groups of 4 bytes: the panel words and the key codes.
#include "core/UnitManager.h"
#include "instrument/LabFace.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

int32_t Word(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 21) return 0;
    const uint8_t unitIndex = data[18];
    UnitManager::UnitDef& unit = UnitManager::Units()[unitIndex & 15];
    unit = {};
    unit.Decimals = data[0];
    unit.Threshold = Word(data + 1);
    unit.Min = Word(data + 5);
    unit.Max = Word(data + 9);
    unit.InUse = true;
    const uint8_t flags = data[13];
    LinkState::Get().Enables = flags & 1;
    DevCommands::Get().LiveValuesBlock.MainRaw = Word(data + 14);
    DevCommands::Get().LiveValuesBlock.UnitIndex = unitIndex;
    DevCommands::Get().LiveValuesBlock.Status = static_cast<int16_t>(data[19] << 8 | data[20]);

    DevCommands::ReadLiveValues();
    const DevCommands::LiveValuesRec& live = DevCommands::Get().LiveValuesBlock;
    const auto text = LabFace::LiveValueText(live.MainRaw, live.UnitIndex, live.Status);
    const bool shown = live.Status == 0x4001 && live.UnitIndex < 16;
    if (text.has_value() != shown || (text && text->isEmpty())) __builtin_trap();

    // The panel cells and keys of the instrument's description.
    size_t at = 21;
    for (const int tag : {19, 22}) {
        auto& cell = DevTables::Get().DevVar[DevGroup::Lab][tag].Value;
        if (at + 4 > size)
            cell = std::monostate{};
        else if (flags & (tag == 19 ? 2 : 4))
            cell = Word(data + at);
        else
            cell = DevScript::ValueText(DevScript::DevValue(Word(data + at))) + QStringLiteral(" ");
        at += 4;
        const LabFace::PanelFace face = LabFace::PanelLook(DevScript::ValueNumber(cell).value_or(0));
        (void)face;
    }
    for (; at + 4 <= size; at += 4) {
        const LabFace::KeyFace face = LabFace::KeyLook(Word(data + at));
        if (face.pointSize < 8 || face.pointSize > 14 || face.pointSize % 2 != 0) __builtin_trap();
        if (!LabFace::KeyStyle(face).startsWith(QStringLiteral("QPushButton {"))) __builtin_trap();
    }
    unit = {};
    return 0;
}
