// A window run driven by real pointer input (xdotool on a virtual display:
// the map's chapter, Start, drags of the stick, taps on the perk choice's
// Claim) is recorded, then replayed headless to the same closing lines, and
// replayed in a window to a frame (--until) whose screenshot is the same
// picture twice. The recording and the screenshot stay in screenshots/ of
// the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_command.h"

namespace {
namespace fs = std::filesystem;

bool HaveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::string> Closing(const std::string& out) {
    std::vector<std::string> runs;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("run: ", 0) == 0) runs.push_back(l);
    if (runs.size() > 2) runs.erase(runs.begin(), runs.end() - 2);
    return runs;
}

std::string Slurp(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(WindowReplay, ARunPlayedWithThePointerReplaysHeadlessAlike) {
    for (const char* tool : {"Xvfb", "xvfb-run", "xdotool", "convert"})
        if (!HaveTool(tool)) GTEST_SKIP() << "no " << tool;
    const fs::path bin = fs::path(QV_BIN_DIR) / "quivra";
    const fs::path shots = fs::path(QV_BIN_DIR).parent_path() / "screenshots";
    const fs::path out = shots / "window_replay";
    fs::create_directories(shots);
    const std::string script = std::string(QV_SOURCE_DIR) + "/tests/app/window_record.sh";
    const CommandResult rec =
        RunCommand("bash '" + script + "' '" + bin.string() + "' '" + out.string() + "' 8 2>&1");
    ASSERT_EQ(rec.status, 0) << rec.out;
    const std::string recorded = Slurp(out / "window.log");
    const std::vector<std::string> want = Closing(recorded);
    ASSERT_EQ(want.size(), 2u) << recorded;
    // Start, the walks and a claimed perk: past level 2, whose clear offers
    // the first perk (the run stands still until one is taken).
    int level = 0;
    ASSERT_EQ(std::sscanf(want[0].c_str(), "run: %*s level %d", &level), 1) << want[0];
    EXPECT_GE(level, 3) << want[0];

    const std::string file = (out / "window.qvr").string();
    CommandResult info =
        RunCommand(BuiltProgram(std::string(QV_BIN_DIR) + "/quivra-replay info " + file));
    EXPECT_NE(info.out.find("made by: window"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("screen: 540x960"), std::string::npos) << info.out;

    CommandResult headless = RunGame("--headless --replay " + file);
    EXPECT_EQ(headless.status, 0) << headless.out;
    EXPECT_EQ(Closing(headless.out), want) << headless.out;

    // A frame halfway, shown in a window twice: the same lines as headless
    // there, and the same picture.
    int frames = 0;
    ASSERT_EQ(std::sscanf(want[0].c_str(), "run: %*s level %*d sim=%*f frames=%d", &frames), 1);
    const std::string until = " --until " + std::to_string(frames / 2);
    CommandResult half = RunGame("--headless --replay " + file + until);
    std::vector<fs::path> pngs = {shots / "replay_until.png", shots / "replay_until_again.png"};
    for (const fs::path& png : pngs) {
        fs::remove(png);
        CommandResult w = RunCommand("cd '" QV_SOURCE_DIR
                                     "' && LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 "
                                     "1280x1088x24' '" +
                                     bin.string() + "' --replay '" + file + "'" + until +
                                     " --screenshot '" + png.string() + "'");
        EXPECT_EQ(w.status, 0) << w.out;
        EXPECT_EQ(Closing(w.out), Closing(half.out)) << w.out;
        ASSERT_TRUE(fs::exists(png)) << w.out;
    }
    CommandResult cmp = RunCommand("compare -metric AE '" + pngs[0].string() + "' '" +
                                   pngs[1].string() + "' null:");
    EXPECT_EQ(cmp.status, 0) << "the two pictures differ in " << cmp.out << " pixels";
    CommandResult colours = RunCommand("convert '" + pngs[0].string() + "' -format %k info:");
    EXPECT_GT(std::atoi(colours.out.c_str()), 200) << "a drawn field, not a blank: " << colours.out;
}

}  // namespace
