// End to end: a profile wearing strong pieces and talents, saved by one run
// and loaded by the next ones, passes chapter 1 and plays chapter 2 through,
// getting at least as far as the starting hero does after chapter 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_command.h"

namespace {

int Cleared(const std::string& out) {
    int n = 0;
    for (size_t at = 0; (at = out.find(": cleared", at)) != std::string::npos; ++at) ++n;
    return n;
}

TEST(OutfitAutoplay, DressedHeroClearsChapterTwo) {
    for (int seed : {1, 2}) {
        const std::string base = TestDir("qv_outfit_") + std::to_string(seed);
        const std::string plain = base + "_plain", dressed = base + "_dressed";
        std::filesystem::remove_all(plain);
        std::filesystem::remove_all(dressed);
        const std::string play =
            "--headless --autoplay 2 --seed " + std::to_string(seed) + " --data-dir ";
        // Chapter 2 opens once chapter 1 is passed.
        const std::string first =
            "--headless --autoplay 1 --seed " + std::to_string(seed) + " --data-dir ";
        ASSERT_EQ(RunGame(first + plain).status, 0);
        CommandResult start = RunGame(play + plain);
        // The outfit is given in development mode and saved with the profile.
        CommandResult give = RunCommand("QV_DEV_OUTFIT=1 " + BuiltProgram("quivra") +
                                        " --headless --dev --frames 30 --data-dir " + dressed);
        EXPECT_NE(give.out.find("development outfit given"), std::string::npos) << give.out;
        ASSERT_EQ(RunGame(first + dressed).status, 0);
        CommandResult run = RunGame(play + dressed);
        EXPECT_NE(run.out.find("hero dressed: attack"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("level 15: cleared, chapter done"), std::string::npos) << run.out;
        EXPECT_EQ(run.status, 0);
        EXPECT_GE(Cleared(run.out), Cleared(start.out));
        std::filesystem::remove_all(plain);
        std::filesystem::remove_all(dressed);
    }
}

}  // namespace
