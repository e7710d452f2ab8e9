#pragma once
// The texts of the current language, by their fixed numbers.
#include <QString>
#include <array>
#include <cstdint>

namespace LanguageManager {

extern std::array<QString, 1001> LangText;
extern int16_t CurLanguage;

void Reset();

} // namespace LanguageManager
