// Runs start on the main menu: a normal start-up ends on it, and autoplay
// reaches a chapter through its begin button, paying stamina each time,
// until the profile runs out and is told how long to wait.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "run_command.h"

namespace {

TEST(MenuStart, StartUpEndsOnTheMenuAndTheMapOpensTheChapterPanel) {
    const std::string dir = TestDir("qv_menu_start");
    std::filesystem::remove_all(dir);
    CommandResult r =
        RunGame("--headless --frames 120 --tap Chapters/c1,Panel/Home --data-dir " + dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("startup: menus"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("tap: Launcher/Canvas/MainView/Pages/MapPage/Chapters/c1"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("tap: Launcher/Canvas/MainView/Pages/SelView/Panel/Home"),
              std::string::npos)
        << r.out;
    // A locked chapter's button does not open: the panel's back button is not shown then.
    r = RunGame("--headless --frames 120 --tap Chapters/c2,Panel/Home --data-dir " + dir);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("tap: no shown button Panel/Home"), std::string::npos) << r.out;
    std::filesystem::remove_all(dir);
}

TEST(MenuStart, EveryRunPaysStaminaUntilThereIsNoneLeft) {
    const std::string dir = TestDir("qv_menu_stamina");
    std::filesystem::remove_all(dir);
    // A new profile has 30 stamina and an entry costs 5: six runs.
    for (int run = 1; run <= 6; ++run) {
        CommandResult r = RunGame("--headless --dev --autoplay 1 --seed " + std::to_string(run) +
                                  " --data-dir " + dir);
        ASSERT_EQ(r.status, 0) << "run " << run << ": " << r.out;
    }
    CommandResult r = RunGame("--headless --dev --autoplay 1 --data-dir " + dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::regex_search(
        r.out,
        std::regex(R"(autoplay: not enough stamina \(0 of 5\); enough again in 3[0-9]{3} s)")))
        << r.out;
    std::filesystem::remove_all(dir);
}

}  // namespace
