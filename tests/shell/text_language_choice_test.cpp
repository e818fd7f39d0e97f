/*
 * Checks how the language in use is chosen: a locale name becomes a platform number, that number
 * or a stored preference selects a row of "lg", and the row gives the folder name. A stored
 * preference decides alone: if it is not offered the result is English, row 10, even on a Chinese
 * device.
 */
#include <optional>

#include "text_fixture.h"

namespace qv {
namespace {

using testing::TextTest;

TEST(SystemLanguage, LocaleNamesMapToThePlatformNumbering) {
    struct Case {
        const char* locale;
        int number;
    } cases[] = {
        {"zh_CN.UTF-8", 40}, {"zh_SG", 40},   {"zh-Hans", 40},    {"zh_TW.UTF-8", 41},
        {"zh-Hant-CN", 41},  {"zh_HK", 41},   {"zh", 6},          {"en", 10},
        {"en_GB.UTF-8", 10}, {"EN_us", 10},   {"de_DE@euro", 15}, {"pt-BR", 28},
        {"ja_JP", 22},       {"nb_NO", 26},   {"", 10},           {"C", 10},
        {"POSIX", 10},       {"C.UTF-8", 10}, {"xx_YY", 42},      {"tlh", 42},
    };
    // For Chinese the script outranks the region, so zh-Hant-CN is 41 although zh_CN is 40. Letter
    // case, separator and encoding suffix do not matter. An empty name, C and POSIX count as
    // English, and unknown languages give 42.
    for (const auto& c : cases) EXPECT_EQ(LanguageNumberFromLocale(c.locale), c.number) << c.locale;
}

TEST(SystemLanguage, OverrideWinsAndCanBeRemoved) {
    SetSystemLanguageOverride(22);
    EXPECT_EQ(SystemLanguageNumber(), 22);
    SetSystemLanguageOverride(-1);
    // The real value depends on the machine, so only its range can be checked.
    EXPECT_GE(SystemLanguageNumber(), 0);  // back to the environment
    EXPECT_LE(SystemLanguageNumber(), 42);
}

struct ChoiceCase {
    const char* what;
    std::optional<int> pref;  // stored "_language_"
    int system;
    int expectId;
    const char* expectFolder;
};

class LanguageChoice : public TextTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LanguageChoice, PicksTheRowOfLg) {
    const ChoiceCase& c = GetParam();
    // Written only when the case has one, because an absent preference leaves the choice to the
    // device.
    if (c.pref) Prefs::Get().SetInt(UISetting::kLanguagePref, *c.pref);
    SetSystemLanguageOverride(c.system);
    EXPECT_EQ(UISetting::GetLanguageIdUsed(), c.expectId);
    EXPECT_EQ(UISetting::GetLanguageUsed(), c.expectFolder);
}

// Device number 40 leads to row 6, but a stored 40 does not: that mapping applies to the device
// language only.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoice,
    ::testing::Values(
        ChoiceCase{"simplified device, no preference", std::nullopt, 40, 6, "chinese"},
        ChoiceCase{"plain Chinese device", std::nullopt, 6, 6, "chinese"},
        ChoiceCase{"traditional device is not offered", std::nullopt, 41, 10, "english"},
        ChoiceCase{"unknown device language", std::nullopt, 42, 10, "english"},
        ChoiceCase{"preference wins over the device", 10, 40, 10, "english"},
        ChoiceCase{"preference of a removed language", 15, 40, 10, "english"},
        ChoiceCase{"preference 40 is not counted as Chinese", 40, 6, 10, "english"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(TextTest, MissingFallbackRowFailsTheFolderChoice) {
    // Language 22 is not offered and row 10, the fallback, is absent too, so no folder can be
    // named.
    LanguageSD::Load(Table("id,en,na\nint,string,string\nc\n6,chinese,Zh\n"));
    SetSystemLanguageOverride(22);
    EXPECT_THROW(UISetting::GetLanguageUsed(), std::runtime_error);
    SetSystemLanguageOverride(40);  // an offered language still works
    EXPECT_EQ(UISetting::GetLanguageUsed(), "chinese");
}

TEST_F(TextTest, LgRowWithoutFolderIsSkippedAndLogged) {
    // The "en" cell holds the folder name and is empty in row 6. The row is dropped, and a device
    // set to 6 falls back to English.
    LanguageSD::Load(Table("id,en,na\nint,string,string\nc\n6,,Zh\n10,english,En\n"));
    EXPECT_EQ(LanguageSD::Get(6), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    SetSystemLanguageOverride(6);
    EXPECT_EQ(UISetting::GetLanguageUsed(), "english");
}

}  // namespace
}  // namespace qv
