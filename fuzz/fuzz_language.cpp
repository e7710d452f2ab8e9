// Feeds arbitrary bytes to the language-file reader.
#include "core/LanguageManager.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const LanguageManager::LanguageParse parse = LanguageManager::ParseLanguageBytes(bytes);
    // Every stored text has a place in the table and came from a finished line.
    if (parse.texts.size() > static_cast<size_t>(bytes.count('\r'))) __builtin_trap();
    for (const auto& t : parse.texts) {
        if (t.index < 0 || t.index >= static_cast<int>(LanguageManager::LangText().size())) __builtin_trap();
        LanguageManager::LangText()[t.index] = t.text;
    }
    if (parse.ok == (parse.errorNumber != 0)) __builtin_trap();
    return 0;
}
