// A replay guard: the same seed plays the same chapter 1 run, to the tenth of
// a simulated second. A change that should not alter play (a refactor, a new
// service, a screen) keeps these lines; a change to the fight itself
// updates them on purpose, in the same commit. The runs start from the main
// menu's begin button, so each includes the menu's presses, the scene load
// and the menu's fade (1.2 s before the chapter's own start).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "run_command.h"

namespace {

std::string OutcomeLine(const std::string& out) {
    const auto at = out.rfind("autoplay: ");
    if (at == std::string::npos) return {};
    std::string line = out.substr(at, out.find('\n', at) - at);
    if (auto w = line.find(" wall="); w != std::string::npos) line.resize(w);
    return line;
}

TEST(AutoplayReplay, SeedsPlayTheSameRun) {
    // The hero wears his starting bow and jerkin. A monster that reaches its
    // range strikes then, not a second after its chase began. Units push
    // apart where they overlap, so a melee monster stops at the hero's side.
    const std::vector<std::pair<int, const char*>> want = {
        {1, "autoplay: win sim=115.8"},  {2, "autoplay: win sim=75.2"},
        {3, "autoplay: win sim=102.9"},  {4, "autoplay: win sim=110.8"},
        {5, "autoplay: win sim=102.0"},  {6, "autoplay: win sim=77.6"},
        {7, "autoplay: win sim=115.3"},  {8, "autoplay: win sim=85.4"},
        {9, "autoplay: win sim=98.6"},   {10, "autoplay: win sim=109.1"},
        {11, "autoplay: win sim=118.1"}, {12, "autoplay: win sim=89.7"},
    };
    for (const auto& [seed, line] : want) {
        const std::string dir = TestDir("qv_replay_") + std::to_string(seed);
        std::filesystem::remove_all(dir);
        CommandResult r = RunGame("--headless --autoplay 1 --seed " + std::to_string(seed) +
                                  " --data-dir " + dir);
        EXPECT_EQ(OutcomeLine(r.out), line) << "seed " << seed;
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
