// quivra-profile writes the balance profiles through the game's own profile
// code: the account experience of the level asked for, the chapters cleared
// and the pieces worn land in the save files; bad values write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_command.h"

namespace {

std::string Tool(const std::string& args) {
    return BuiltProgram("quivra-profile") + " " + args;
}

TEST(BalanceProfile, WritesTheLevelTheClearedChaptersAndTheGear) {
    const std::string dir = TestDir("qv_balance_profile");
    std::filesystem::remove_all(dir);
    CommandResult p =
        RunCommand(Tool("--data-dir " + dir + " --account-level 10 --cleared 3 --wear 1015,2015"));
    ASSERT_EQ(p.status, 0) << p.out;
    CommandResult ssd =
        RunCommand(BuiltProgram("quivra-save") + " dump " + dir + "/_qv_pd3_/quivra_ssd.bin");
    ASSERT_EQ(ssd.status, 0) << ssd.out;
    // level 10 is reached with the cumulative experience of "levelup_a" row 9
    EXPECT_NE(ssd.out.find("\"mAccountExp\": 1080"), std::string::npos) << ssd.out;
    CommandResult bag =
        RunCommand(BuiltProgram("quivra-save") + " dump " + dir + "/_qv_pd3_/quivra_bg.bin");
    EXPECT_NE(bag.out.find("1015"), std::string::npos) << bag.out;
    EXPECT_NE(bag.out.find("2015"), std::string::npos) << bag.out;
    // chapter 4 is open to the bot, chapter 5 is not
    CommandResult open = RunGame("--headless --autoplay 5 --data-dir " + dir);
    EXPECT_NE(open.out.find("chapter 5 is locked"), std::string::npos) << open.out;
    std::filesystem::remove_all(dir);
}

TEST(BalanceProfile, BadValuesWriteNothing) {
    const std::string dir = TestDir("qv_balance_profile_bad");
    struct {
        const char* args;
        int status;
    } cases[] = {{"--account-level 0", 2},
                 {"--account-level 999", 1},
                 {"--wear 77", 1},
                 {"--cleared -1", 2},
                 {"--talents 1,2,x", 2}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::filesystem::remove_all(dir);
        CommandResult p = RunCommand(Tool("--data-dir " + dir + " " + c.args));
        EXPECT_EQ(p.status, c.status) << p.out;
        EXPECT_FALSE(std::filesystem::exists(dir + "/_qv_pd3_/quivra_ssd.bin")) << p.out;
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(RunCommand(Tool("--cleared 2")).status, 2);  // no data folder
}

}  // namespace
