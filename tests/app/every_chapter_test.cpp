// Every chapter of both modes starts with the starting hero and its first
// level is fought, with no error on the way: its layout, scene, monsters,
// their units and skills all load. The chapter is unlocked by a profile that
// quivra-profile writes with the chapters before it cleared.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_command.h"

namespace {

TEST(EveryChapter, EachModeEntersItsFirstLevel) {
    for (int mode = 0; mode < 2; ++mode) {
        for (int chapter = 1; chapter <= 14; ++chapter) {
            const std::string arg = std::to_string(chapter) + (mode ? ":hard" : ":normal");
            SCOPED_TRACE(arg);
            const std::string dir = TestDir("qv_every_chapter");
            std::filesystem::remove_all(dir);
            const int normalCleared = mode ? 14 : chapter - 1, hardCleared = mode ? chapter - 1 : 0;
            CommandResult p = RunCommand(BuiltProgram("quivra-profile") + " --data-dir " + dir +
                                         " --cleared " + std::to_string(normalCleared) +
                                         " --hard-cleared " + std::to_string(hardCleared));
            ASSERT_EQ(p.status, 0) << p.out;
            CommandResult r =
                RunGame("--headless --autoplay " + arg + " --seed 3 --data-dir " + dir);
            std::filesystem::remove_all(dir);
            EXPECT_EQ(r.status, 0) << r.out;
            const std::string head =
                "autoplay: chapter " + std::to_string(chapter) + (mode ? " hard, " : " normal, ");
            EXPECT_NE(r.out.find(head), std::string::npos) << r.out;
            // the first level ends one way or the other: cleared, or the hero falls in it
            EXPECT_NE(r.out.find("level 1: "), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("unknown"), std::string::npos) << r.out;
        }
    }
}

}  // namespace
