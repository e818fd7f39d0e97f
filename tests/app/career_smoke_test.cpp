// quivra-career in a short bounded run: one career's first session of day 0
// plays through the game (a new profile clears chapter 1), the report and
// chart are written, the verdict is the last line, and bad arguments are
// refused. The full careers take minutes and are run by hand (docs/career.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "run_command.h"

namespace {

std::string Career(const std::string& args) {
    return BuiltProgram(std::string(QV_BIN_DIR) + "/quivra-career ") + args;
}

std::string Slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(CareerSmoke, AFirstSessionClearsChapterOneAndWritesTheReport) {
    const std::string out = TestDir("qv_career_out"), work = TestDir("qv_career_work");
    std::filesystem::remove_all(out);
    // Day 0 until 10:00: the 8:00 session only.
    CommandResult r =
        RunCommand(Career("--seeds 1 --days 0.42 --jobs 1 --out " + out + " --work " + work));
    // Hard 14 is far off, so the targets fail: exit 1 with the verdict last.
    EXPECT_EQ(r.status, 1) << r.out;
    std::string s = r.out;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    EXPECT_EQ(s.substr(s.rfind('\n') + 1).rfind("career: FAIL normal 14 within 30 days", 0), 0u)
        << r.out;
    const std::string md = Slurp(out + "/career.md");
    EXPECT_NE(md.find("| 1 | normal | 1/1 | "), std::string::npos) << md;
    EXPECT_NE(md.find("## Stalls"), std::string::npos);
    EXPECT_NE(md.find("## Monsters placed per chapter"), std::string::npos);
    const std::string svg = Slurp(out + "/career.svg");
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(work + "/career1")) << "the careers' folders stay behind";
    std::filesystem::remove_all(out);
}

TEST(CareerSmoke, BadArgumentsAreRefused) {
    for (const char* bad :
         {"--seeds 0", "--schedule weekly", "--policy spend", "--days -1", "--jobs x", "--seeds"}) {
        SCOPED_TRACE(bad);
        CommandResult r = RunCommand(Career(bad));
        EXPECT_EQ(r.status, 2) << r.out;
    }
}

}  // namespace
