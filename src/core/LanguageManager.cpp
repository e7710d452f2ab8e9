#include "core/LanguageManager.h"

namespace LanguageManager {

std::array<QString, 1001> LangText;
int16_t CurLanguage = 0;

void Reset() {
    LangText.fill(QString());
    CurLanguage = 0;
}

} // namespace LanguageManager
