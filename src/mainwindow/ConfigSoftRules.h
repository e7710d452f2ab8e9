#pragma once
// The computing parts of the program settings dialog: the colours it edits and their defaults, the
// language list and the slot an added language takes, and the rules of the Bluetooth port box.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ConfigSoftRules {

// The CfgColor elements behind lblAlarmColor(0..3) and lblMiscColor(0..3), in that order.
constexpr std::array<int, 8> ColorElements = {0, 1, 2, 3, 13, 14, 19, 20};
// Their default colours (blue-green-red): the four alarm zones, grid background, special cells,
// graph background, normal samples.
constexpr std::array<int32_t, 8> DefaultColors = {0x8476FE, 0x68BEFD, 0xC2F7FE, 0xD7E6FF,
                                                  0xFEFEF1, 0xFDECDB, 0xFDF7D9, 0xC5FCC6};

// The ten language slots of CfgLangList.
constexpr int LanguageSlots = 10;
using LanguageSlotList = std::array<uint8_t, 51>;

struct LanguageEntry {
    int16_t number = 0;
    QString name; // LangText[Txt::LanguageNames + number]
};
// The languages of the slots 0..9, in slot order, each number once; values of 250 and more are
// not languages.
std::vector<LanguageEntry> LanguageList(const LanguageSlotList& held);

// Slot k is free for an added language: its value is above 250, or it repeats an earlier slot's.
bool SlotIsFree(const LanguageSlotList& held, int k);

// Where a language goes: already listed, into a free slot, or nowhere.
struct SlotChoice {
    enum Kind { Listed, Free, NoFreeSlot } kind = NoFreeSlot;
    int slot = -1; // the free slot
};
SlotChoice SlotForLanguage(const LanguageSlotList& held, int16_t number);

// The language number an added file's title names: a title of at least six characters that ends in
// two digits and ".lng" ("Lang_07.lng", "my07.lng" give 7); nothing for any other title.
std::optional<int16_t> LanguageNumberOfTitle(const QString& title);

// The Bluetooth port box keeps at most two characters.
QString BluetoothBoxText(const QString& typed);
// The number the box holds (its leading number; 0 when it holds none).
int BluetoothBoxNumber(const QString& boxText);
// The up-down: one up or down from the box's number, wrapping from 30 to 1 and from 1 to 30.
int16_t BluetoothStep(const QString& boxText, int step);
// The port OK takes from the box: its number when it is 1 to 30.
std::optional<int16_t> BluetoothPortOf(const QString& boxText);

} // namespace ConfigSoftRules
