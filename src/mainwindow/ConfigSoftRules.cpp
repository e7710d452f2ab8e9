/*
 * Rules for the language slots and the Bluetooth port box. They list the languages held in slots,
 * choose a slot for a language, read a language number from a file title, and read, step and check
 * a typed Bluetooth port number between 1 and 30.
 */
#include "mainwindow/ConfigSoftRules.h"

#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "platform/Basic.h"

#include <algorithm>

namespace ConfigSoftRules {

namespace {
constexpr int FirstLanguageName = Txt::LanguageNames;
constexpr int FirstNonLanguage = 250; // 250 and above are never listed
constexpr int MaxBluetoothPort = 30;

bool asciiDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}
} // namespace

std::vector<LanguageEntry> LanguageList(const LanguageSlotList& held) {
    std::vector<LanguageEntry> list;
    for (int k = 0; k < LanguageSlots; ++k) {
        const int16_t number = held[k];
        // Numbers of 250 and above are skipped. A number held in several slots is listed once, at
        // its first slot.
        if (number >= FirstNonLanguage) continue;
        if (std::any_of(list.begin(), list.end(),
                        [number](const LanguageEntry& e) { return e.number == number; }))
            continue;
        list.push_back({number, LanguageManager::LangText()[FirstLanguageName + number]});
    }
    return list;
}

bool SlotIsFree(const LanguageSlotList& held, int k) {
    if (held[k] > FirstNonLanguage) return true;
    // A slot is also free when an earlier slot holds the same number: for held 3, 5, 3, slot 2 is
    // free.
    return std::find(held.begin(), held.begin() + k, held[k]) != held.begin() + k;
}

SlotChoice SlotForLanguage(const LanguageSlotList& held, int16_t number) {
    // A slot already holding the language wins over a free one. When there is neither, the default
    // choice is returned.
    for (int k = 0; k < LanguageSlots; ++k)
        if (held[k] == number && !SlotIsFree(held, k)) return {SlotChoice::Listed, k};
    for (int k = 0; k < LanguageSlots; ++k)
        if (SlotIsFree(held, k)) return {SlotChoice::Free, k};
    return {};
}

std::optional<int16_t> LanguageNumberOfTitle(const QString& title) {
    if (title.size() < 6 || !title.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive)) return std::nullopt;
    // The number is taken from the two characters before ".lng": "lang07.lng" gives "07", so 7,
    // while "x.lng" is too short.
    const QString digits = title.mid(title.size() - 6, 2);
    if (!asciiDigit(digits.at(0)) || !asciiDigit(digits.at(1))) return std::nullopt;
    return static_cast<int16_t>(digits.toInt());
}

QString BluetoothBoxText(const QString& typed) {
    // Text of three or more characters keeps its first two: "123" becomes "12".
    return typed.size() >= 3 ? typed.left(2) : typed;
}

int BluetoothBoxNumber(const QString& boxText) {
    // The leading number of the text, as the box's value is read: digits after optional blanks.
    const QString text = boxText.trimmed();
    qsizetype end = 0;
    while (end < text.size() && asciiDigit(text.at(end))) ++end;
    // A point counts only with a digit after it. "12.5" reads 12.5 and rounds half to even to 12,
    // while "13.5" gives 14. "7." reads 7, and text without leading digits, such as "-3", reads 0.
    if (end < text.size() && text.at(end) == QLatin1Char('.')) {
        qsizetype fraction = end + 1;
        while (fraction < text.size() && asciiDigit(text.at(fraction))) ++fraction;
        if (fraction > end + 1) end = fraction;
    }
    if (end == 0) return 0;
    const auto value = Basic::InvariantTextToNumber(text.left(end));
    return value ? static_cast<int>(Basic::RoundHalfEven(*value)) : 0;
}

int16_t BluetoothStep(const QString& boxText, int step) {
    int value = BluetoothBoxNumber(boxText) + step;
    // Stepping wraps around: 30 stepped up gives 1, 1 stepped down gives 30, and an unreadable box
    // (0) stepped down gives 30.
    if (value > MaxBluetoothPort) value = 1;
    if (value < 1) value = MaxBluetoothPort;
    return static_cast<int16_t>(value);
}

std::optional<int16_t> BluetoothPortOf(const QString& boxText) {
    const int value = BluetoothBoxNumber(boxText);
    if (value < 1 || value > MaxBluetoothPort) return std::nullopt;
    return static_cast<int16_t>(value);
}

} // namespace ConfigSoftRules
