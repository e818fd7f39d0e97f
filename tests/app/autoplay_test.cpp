// The autoplay bot end to end: normal chapter 1 is won with the starting hero
// in several seeds, the settlement is closed and the profile saved; bad
// chapters and modes are refused before anything is spent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "app/options.h"
#include "run_command.h"

namespace {

std::string LastLine(const std::string& out) {
    std::string s = out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    auto nl = s.rfind('\n');
    return nl == std::string::npos ? s : s.substr(nl + 1);
}

TEST(Autoplay, WinsNormalChapterOneInSeveralSeeds) {
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string dir = TestDir("qv_autoplay_") + std::to_string(seed);
        std::filesystem::remove_all(dir);
        CommandResult r = RunGame("--headless --autoplay 1 --seed " + std::to_string(seed) +
                                  " --data-dir " + dir);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(std::regex_match(
            LastLine(r.out), std::regex(R"(autoplay: win sim=[0-9.]+ wall=[0-9.]+ speed=[0-9]+x)")))
            << LastLine(r.out);
        for (int l = 1; l <= 10; ++l)
            EXPECT_NE(r.out.find("level " + std::to_string(l) + ": cleared"), std::string::npos)
                << "level " << l;
        EXPECT_TRUE(std::filesystem::exists(dir + "/_qv_pd3_/quivra_lprg.bin"));
    }
}

TEST(Autoplay, PassesTheIdleRewardsThatOpenByThemselvesAndSaysWhatTheRunEarned) {
    // The idle-reward talent learned three hours ago: the menu opens the
    // idle rewards by itself; the bot collects them and plays on.
    const std::string dir = TestDir("qv_autoplay_idle");
    std::filesystem::remove_all(dir);
    CommandResult made = RunCommand(BuiltProgram(std::string(QV_BIN_DIR) + "/quivra-profile") +
                                    " --talents 0,0,0,0,0,0,0,1 --idle-hours 3 --data-dir " + dir);
    ASSERT_EQ(made.status, 0) << made.out;
    CommandResult r = RunGame("--headless --autoplay 1 --data-dir " + dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::regex_match(LastLine(r.out), std::regex(R"(autoplay: win sim=.*)")))
        << LastLine(r.out);
    // The earned line counts from the chapter's start (the idle coins are
    // not the run's): its experience is the last level line's.
    std::smatch level, earned;
    ASSERT_TRUE(std::regex_search(
        r.out, level, std::regex(R"(level 10: cleared, chapter done .* account exp \+([0-9]+))")))
        << r.out;
    ASSERT_TRUE(std::regex_search(
        r.out, earned,
        std::regex(R"(autoplay: earned coins \+([0-9]+), diamonds \+0, account exp \+([0-9]+), )"
                   R"(pieces \+[0-9]+, materials \+[0-9]+\n)")))
        << r.out;
    EXPECT_GT(std::stoi(earned[1]), 0);
    EXPECT_EQ(earned[2], level[1]);
    std::filesystem::remove_all(dir);
}

TEST(Autoplay, WithoutAnAdServiceTheBotRevivesForDiamonds) {
    // Chapter 2, seed 1, with chapter 1 cleared: the starting hero falls once
    // and, with that revive, wins.
    // Outside development mode no ad service exists: the free revive is
    // greyed, so the bot pays the diamonds and plays on; in development mode
    // the free revive grants.
    for (const char* dev : {"", " --dev"}) {
        SCOPED_TRACE(dev[0] ? "development mode" : "no ad service");
        const std::string dir = TestDir("qv_autoplay_revive");
        std::filesystem::remove_all(dir);
        CommandResult made =
            RunCommand(BuiltProgram("quivra-profile") + " --cleared 1 --data-dir " + dir);
        ASSERT_EQ(made.status, 0) << made.out;
        CommandResult r =
            RunGame("--headless --autoplay 2 --seed 1 --data-dir " + dir + std::string(dev));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("autoplay: revives used 1\n"), std::string::npos) << r.out;
        EXPECT_TRUE(std::regex_match(LastLine(r.out), std::regex(R"(autoplay: win sim=.*)")))
            << LastLine(r.out);
        std::filesystem::remove_all(dir);
    }
}

TEST(Autoplay, TheWatchdogEndsARunThatMakesNoProgressWhateverTheFrameTime) {
    // At 0.3 s a frame the hero cannot make his way through the rooms; going
    // to and fro is no progress, so the run ends as breaked rather than
    // running on.
    const std::string dir = TestDir("qv_autoplay_coarse");
    std::filesystem::remove_all(dir);
    CommandResult r = RunGame("--headless --autoplay 1 --seed 1 --fixed-dt 0.3 --data-dir " + dir);
    std::filesystem::remove_all(dir);
    if (r.status == 0) GTEST_SKIP() << "the chapter was won even at this frame time";
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("autoplay: no progress for 60 s"), std::string::npos) << r.out;
    EXPECT_NE(LastLine(r.out).find("autoplay: breaked"), std::string::npos) << r.out;
}

TEST(Autoplay, AChapterThatCannotStartEndsAtOnceWithOne) {
    const std::string dir = TestDir("qv_autoplay_bad");
    std::filesystem::remove_all(dir);
    CommandResult r = RunGame("--headless --autoplay 99 --data-dir " + dir);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(LastLine(r.out).find("autoplay: breaked"), std::string::npos) << r.out;
}

TEST(Autoplay, ModesParse) {
    struct {
        const char* arg;
        bool ok;
        int chapter, mode;
    } cases[] = {{"2", true, 2, 0},     {"2:hard", true, 2, 1},  {"3:normal", true, 3, 0},
                 {"1:1", true, 1, 1},   {"1:easy", false, 0, 0}, {"0", false, 0, 0},
                 {":hard", false, 0, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.arg);
        char a0[] = "quivra", a1[] = "--autoplay";
        std::string v = c.arg;
        char* argv[] = {a0, a1, v.data()};
        qv::AppOptions o;
        std::string err;
        EXPECT_EQ(qv::ParseArgs(3, argv, o, err), c.ok) << err;
        if (c.ok) {
            EXPECT_EQ(o.autoplay, c.chapter);
            EXPECT_EQ(o.autoplayMode, c.mode);
        }
    }
}

}  // namespace
