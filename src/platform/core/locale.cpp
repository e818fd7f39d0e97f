/*
 * Turns a locale name into a language number and finds the name that applies to the running
 * process. A query takes the override first, then the first locale variable that is not empty,
 * then English. The name is cut down to a lower-case language part, which is looked up in a table,
 * while Chinese is decided by the rest of the name.
 */
#include "platform/core/locale.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace qv {

namespace {

// Below zero means no override; 0 cannot mark that, because it is the number of Afrikaans.
int g_override = -1;

struct LangCode {
    const char* code;
    int number;
};

// ISO 639 codes of the numbered languages.
constexpr LangCode kCodes[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15},
    {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21},
    {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"nn", 26}, {"pl", 27},
    {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sh", 31}, {"sr", 31}, {"hr", 31}, {"bs", 31}, {"sk", 32},
    {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Chinese by script or region: Simplified, Traditional, or plain Chinese.
int ChineseVariant(const std::string& rest) {
    // The script is tested before the region, so "hans_hk" is Simplified although "hk" alone gives
    // Traditional.
    if (rest.find("hant") != std::string::npos) return kLanguageChineseTraditional;
    if (rest.find("hans") != std::string::npos) return kLanguageChineseSimplified;
    for (const char* r : {"tw", "hk", "mo"})
        if (rest.find(r) != std::string::npos) return kLanguageChineseTraditional;
    for (const char* r : {"cn", "sg"})
        if (rest.find(r) != std::string::npos) return kLanguageChineseSimplified;
    return kLanguageChinese;
}

}  // namespace

int LanguageNumberFromLocale(std::string_view locale) {
    // Drop the code set and modifier: "zh_CN.UTF-8@x" -> "zh_CN".
    auto cut = locale.find_first_of(".@");
    std::string name = Lower(locale.substr(0, cut));
    if (name.empty() || name == "c" || name == "posix") return kLanguageEnglish;
    auto sep = name.find_first_of("_-");
    std::string lang = name.substr(0, sep);
    std::string rest = sep == std::string::npos ? "" : name.substr(sep + 1);
    // Taken before the table, whose "zh" row would lose the script and region.
    if (lang == "zh") return ChineseVariant(rest);
    for (const auto& c : kCodes)
        if (lang == c.code) return c.number;
    return kLanguageUnknown;
}

int SystemLanguageNumber() {
    if (g_override >= 0) return g_override;
    // The first variable that is set and not empty decides, even when its language is unknown:
    // LC_ALL "xx" gives 42 and LANG is not read.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return LanguageNumberFromLocale(v);
    }
    return kLanguageEnglish;
}

void SetSystemLanguageOverride(int number) {
    g_override = number < 0 ? -1 : number;
}

}  // namespace qv
