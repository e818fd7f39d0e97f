#pragma once
// The device's system language as a number of the platform's language
// numbering, the keys of the game's language table:
//   0 Afrikaans  1 Arabic  2 Basque  3 Belarusian  4 Bulgarian  5 Catalan
//   6 Chinese  7 Czech  8 Danish  9 Dutch  10 English  11 Estonian
//   12 Faroese  13 Finnish  14 French  15 German  16 Greek  17 Hebrew
//   18 Hungarian  19 Icelandic  20 Indonesian  21 Italian  22 Japanese
//   23 Korean  24 Latvian  25 Lithuanian  26 Norwegian  27 Polish
//   28 Portuguese  29 Romanian  30 Russian  31 Serbo-Croatian  32 Slovak
//   33 Slovenian  34 Spanish  35 Swedish  36 Thai  37 Turkish  38 Ukrainian
//   39 Vietnamese  40 Chinese Simplified  41 Chinese Traditional  42 unknown
// Headless and on desktop it comes from the locale environment (LC_ALL, then
// LC_MESSAGES, then LANG); a window backend that knows better sets an
// override. No locale at all (or "C"/"POSIX") gives English (10).
// Lifetime: process-wide. Threading: main thread only.
#include <string_view>

namespace qv {

constexpr int kLanguageChinese = 6;
constexpr int kLanguageEnglish = 10;
constexpr int kLanguageChineseSimplified = 40;
constexpr int kLanguageChineseTraditional = 41;
constexpr int kLanguageUnknown = 42;

// The system language number (the override when one is set).
int SystemLanguageNumber();
// Replaces what the environment says; a negative number removes the override.
void SetSystemLanguageOverride(int number);
// Maps a locale name such as "zh_CN.UTF-8", "en_GB", "pt-BR" or "zh-Hant" to
// the numbering above: English for an empty, "C" or "POSIX" name, unknown (42)
// for a language outside the numbering.
int LanguageNumberFromLocale(std::string_view locale);

}  // namespace qv
