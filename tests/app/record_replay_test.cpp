// Recording a run and playing it back: a headless bot run and its replays
// end on the same lines (outcome, level, simulated time, the save records'
// digest); --until stops at a frame; a replay of another build, a damaged
// file and a departing state are refused or named; a killed recording plays
// up to its last whole frame; the player's own data folder is never touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/io/files.h"
#include "platform/replay/replay_file.h"
#include "run_command.h"

namespace {
namespace fs = std::filesystem;

// The closing lines: the last two "run: " lines.
std::vector<std::string> Closing(const std::string& out) {
    // Only lines that begin with "run: " count; the same words further along a line are passed
    // over.
    std::vector<std::string> runs;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("run: ", 0) == 0) runs.push_back(l);
    // With fewer than two such lines the result is simply shorter, and empty for a run that was
    // refused, so tests check the size before they index it.
    if (runs.size() > 2) runs.erase(runs.begin(), runs.end() - 2);
    return runs;
}

// Returns the text from the last place where start occurs up to the end of that line, or an empty
// string when it does not occur. The match need not be at the beginning of a line.
std::string Line(const std::string& out, const std::string& start) {
    const auto at = out.rfind(start);
    if (at == std::string::npos) return {};
    return out.substr(at, out.find('\n', at) - at);
}

// Every file of a folder with its bytes.
std::vector<std::pair<std::string, std::string>> Contents(const fs::path& dir) {
    // Paths are kept relative to the folder and the list is sorted, because the iterator gives no
    // fixed order; two snapshots are then equal exactly when the files and their bytes are. Empty
    // folders leave no trace in it.
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream f(e.path(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        out.emplace_back(fs::relative(e.path(), dir).string(), s.str());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Decodes a recording so that a test can alter one header field or frame and encode it again with
// Write.
qv::replay::Replay Load(const std::string& file) {
    auto bytes = qv::io::ReadWholeFile(file);
    EXPECT_TRUE(bytes);
    return qv::replay::Read(*bytes);
}
// Writes the bytes as given, without encoding them, so a damaged or shortened recording reaches
// the disk just as the test made it.
void Save(const std::string& file, const std::vector<uint8_t>& bytes) {
    qv::io::WriteFileDurable(file, bytes);
}

// The recorded run is made once and shared through the static members. Tests only read run.qvr and
// the data folder; each altered recording goes into a file of its own in dir_, so the tests do not
// depend on their order.
class RecordReplay : public ::testing::Test {
  protected:
    // One recorded bot run of chapter 1 for every test here: a profile that
    // played chapter 1 once already (so the start is not a fresh install),
    // then chapter 1 again, recorded.
    static void SetUpTestSuite() {
        dir_ = TestDir("qv_record_replay");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string data = " --data-dir " + dir_ + "/data";
        ASSERT_EQ(RunGame("--headless --autoplay 1 --seed 2" + data).status, 0);
        recorded_ = RunGame("--headless --autoplay 1 --seed 3" + data + " --record " + file());
        ASSERT_EQ(recorded_.status, 0) << recorded_.out;
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    // Built on each call, since dir_ gets its value only when the suite is set up.
    static std::string file() { return dir_ + "/run.qvr"; }
    static std::string dir_;
    static CommandResult recorded_;
};
std::string RecordReplay::dir_;
CommandResult RecordReplay::recorded_;

TEST_F(RecordReplay, ABotRunReplaysToItsOwnLastLines) {
    const std::vector<std::string> want = Closing(recorded_.out);
    ASSERT_EQ(want.size(), 2u) << recorded_.out;
    // The run line tells the bot's outcome and simulated time.
    std::string bot = Line(recorded_.out, "autoplay: ");
    // The wall time is real time and differs from run to run, so it is cut off before comparing.
    bot = bot.substr(0, bot.find(" wall="));
    // "autoplay: " is 10 characters long, so the outcome is the word from index 10 up to the next
    // space.
    const std::string outcome = bot.substr(10, bot.find(' ', 10) - 10);
    // Takes everything from "sim=" to the end of the shortened line, so this relies on the
    // simulated time standing right before the wall time.
    const std::string sim = bot.substr(bot.find("sim="));
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test; the frame count after it is left open.
    EXPECT_EQ(want[0].rfind("run: " + outcome + " level 10 " + sim + " frames=", 0), 0u)
        << want[0] << " / " << bot;
    // The digest is checked by length only, 32 characters; its value is compared when the replays'
    // closing lines are.
    EXPECT_EQ(want[1].size(), std::string("run: saves ").size() + 32) << want[1];

    const auto before = Contents(dir_ + "/data");
    // Played twice, so that anything a first replay left behind would show in the second.
    for (int i = 0; i < 2; ++i) {
        CommandResult r = RunGame("--headless --replay " + file());
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(Closing(r.out), want) << r.out;
    }
    // The replays played in scratch folders of their own.
    EXPECT_EQ(Contents(dir_ + "/data"), before);

    // A replay recorded again is the same run, frame by frame.
    const std::string again = dir_ + "/again.qvr";
    CommandResult r = RunGame("--headless --replay " + file() + " --record " + again);
    EXPECT_EQ(Closing(r.out), want) << r.out;
    // Equal closing lines show only that the two runs ended alike; the diff tool compares the
    // recordings themselves.
    CommandResult d = RunCommand(
        BuiltProgram(std::string(QV_BIN_DIR) + "/quivra-replay diff " + file() + " " + again));
    EXPECT_EQ(d.status, 0) << d.out;
    EXPECT_NE(d.out.find("the same run"), std::string::npos) << d.out;
}

TEST_F(RecordReplay, UntilStopsAtThatFrameAlike) {
    const std::string until = "--headless --replay " + file() + " --until 1500";
    // The same command twice: there is no recorded ending for frame 1500, so the two runs are held
    // against each other.
    CommandResult a = RunGame(until), b = RunGame(until);
    EXPECT_EQ(a.status, 0) << a.out;
    ASSERT_EQ(Closing(a.out).size(), 2u) << a.out;
    EXPECT_NE(Closing(a.out)[0].find(" frames=1500"), std::string::npos) << a.out;
    // Stopped in the middle of a level, the run has neither passed nor failed, and its outcome
    // reads "playing".
    EXPECT_NE(Closing(a.out)[0].find("run: playing "), std::string::npos) << a.out;
    EXPECT_EQ(Closing(a.out), Closing(b.out));
    // Beyond the last frame is the whole run.
    CommandResult all = RunGame("--headless --replay " + file() + " --until 999999");
    EXPECT_EQ(Closing(all.out), Closing(recorded_.out));
}

// Changes one header field at a time, so each is shown to be enough for a refusal by itself.
TEST_F(RecordReplay, AnotherBuildsReplayIsRefusedUnlessForced) {
    for (const char* field : {"version", "tables"}) {
        qv::replay::Replay r = Load(file());
        for (auto& [name, value] : r.header.fields)
            if (name == field) value = "other";
        const std::string other = dir_ + "/other.qvr";
        // The file is encoded anew and is whole, as the forced run proves, so the refusal comes
        // from the field and not from damage.
        Save(other, qv::replay::Write(r));
        CommandResult refused = RunGame("--headless --replay " + other);
        // Exit code 2 is for a recording that is not played at all; one that plays but departs
        // from its states ends with 1, as a later test checks.
        EXPECT_EQ(refused.status, 2) << refused.out;
        EXPECT_NE(refused.out.find(std::string("made with ") + field + " other, this build has"),
                  std::string::npos)
            << refused.out;
        EXPECT_NE(refused.out.find("give --force"), std::string::npos) << refused.out;
        EXPECT_TRUE(Closing(refused.out).empty()) << refused.out;
        CommandResult forced = RunGame("--headless --replay " + other + " --force");
        EXPECT_EQ(forced.status, 0) << forced.out;
        EXPECT_NE(forced.out.find("--force: playing it anyway"), std::string::npos);
        // Only the header was changed, so the forced run must end as the recorded one did.
        EXPECT_EQ(Closing(forced.out), Closing(recorded_.out));
    }
}

TEST_F(RecordReplay, ADamagedFileIsRefusedWithItsFrameAndNeverPlayed) {
    auto bytes = qv::io::ReadWholeFile(file());
    ASSERT_TRUE(bytes);
    std::vector<uint8_t> bad = *bytes;
    // Flips a single bit of the middle byte, which lies among the frames, so the message can name
    // one.
    bad[bad.size() / 2] ^= 0x10;
    const std::string damaged = dir_ + "/damaged.qvr";
    Save(damaged, bad);
    CommandResult r = RunGame("--headless --replay " + damaged);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("is refused: frame "), std::string::npos) << r.out;
    // Not even start-up is reported, so the file is checked before the game begins.
    EXPECT_EQ(r.out.find("startup:"), std::string::npos) << "played: " << r.out;
    CommandResult info =
        RunCommand(BuiltProgram(std::string(QV_BIN_DIR) + "/quivra-replay info " + damaged));
    EXPECT_EQ(info.status, 2);
    EXPECT_NE(info.out.find(": frame "), std::string::npos) << info.out;
}

TEST_F(RecordReplay, ADepartingStateIsNamedAtItsFrame) {
    qv::replay::Replay r = Load(file());
    // Makes sure that index 699 exists before it is changed.
    ASSERT_GT(r.frames.size(), 700u);
    // Frames are counted from 1 in the messages, so index 699 is frame 700.
    r.frames[699].state ^= 1;  // as if this machine had computed frame 700 otherwise
    const std::string parted = dir_ + "/parted.qvr";
    Save(parted, qv::replay::Write(r));
    CommandResult p = RunGame("--headless --replay " + parted);
    EXPECT_EQ(p.status, 1) << p.out;
    // The line end is part of the search, so that a number such as 7001 would not pass for 700.
    EXPECT_NE(p.out.find("parts from the recording's at frame 700\n"), std::string::npos) << p.out;
    CommandResult d = RunCommand(
        BuiltProgram(std::string(QV_BIN_DIR) + "/quivra-replay diff " + file() + " " + parted));
    EXPECT_EQ(d.status, 1) << d.out;
    EXPECT_NE(d.out.find("frame 700: the states part"), std::string::npos) << d.out;
}

TEST_F(RecordReplay, ARecordingCutShortPlaysUpToItsLastWholeFrame) {
    // As a crash would leave it: the end record gone and a frame half written.
    auto bytes = qv::io::ReadWholeFile(file());
    ASSERT_TRUE(bytes);
    qv::replay::Replay whole = Load(file());
    // Keeps the first two thirds of the bytes, wherever in a frame that falls.
    std::vector<uint8_t> cut(bytes->begin(), bytes->begin() + long(bytes->size() * 2 / 3));
    const std::string cutFile = dir_ + "/cut.qvr";
    Save(cutFile, cut);
    // Read accepts a recording without its end: it sets cutShort and gives the whole frames before
    // the cut. Their number n is what the replay below must reach.
    const qv::replay::Replay part = qv::replay::Read(cut);
    ASSERT_TRUE(part.cutShort);
    const size_t n = part.frames.size();
    ASSERT_GT(n, 100u);
    CommandResult r = RunGame("--headless --replay " + cutFile);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("without its end"), std::string::npos) << r.out;
    // The full recording stopped at frame n is the reference: the shortened one must end on the
    // same state.
    CommandResult until =
        RunGame("--headless --replay " + file() + " --until " + std::to_string(n));
    EXPECT_EQ(Closing(r.out), Closing(until.out));
    EXPECT_NE(Closing(r.out)[0].find(" frames=" + std::to_string(n)), std::string::npos);
}

TEST_F(RecordReplay, ADataFolderForTheReplayMustBeEmpty) {
    // Given one, the replay leaves its saves there; never over a profile.
    const std::string kept = dir_ + "/kept";
    // The first replay must find no folder here; the second finds the saves of the first and is
    // refused.
    fs::remove_all(kept);
    CommandResult r = RunGame("--headless --replay " + file() + " --until 200 --data-dir " + kept);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(kept + "/_qv_pd3_/quivra_ssd.bin"));
    CommandResult again =
        RunGame("--headless --replay " + file() + " --until 200 --data-dir " + kept);
    EXPECT_EQ(again.status, 2) << again.out;
    EXPECT_NE(again.out.find("holds files; give an empty one"), std::string::npos) << again.out;
}

TEST(RecordKill, AKilledRunLeavesAFileThatPlays) {
    const std::string dir = TestDir("qv_record_kill");
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A headless run on the menu that would go on for hours, killed outright.
    RunCommand("timeout -s KILL 2 " + BuiltProgram(std::string(QV_BIN_DIR) + "/quivra") +
               " --headless --seconds 1000000 --data-dir " + dir + "/data --record " + dir +
               "/killed.qvr");
    // The killed process had no chance to finish its file, so whatever frames are read here were
    // written while it ran.
    const qv::replay::Replay r = Load(dir + "/killed.qvr");
    EXPECT_FALSE(r.end);
    ASSERT_GT(r.frames.size(), 10u);
    CommandResult p = RunGame("--headless --replay " + dir + "/killed.qvr");
    EXPECT_EQ(p.status, 0) << p.out;
    ASSERT_EQ(Closing(p.out).size(), 2u) << p.out;
    // No chapter was entered, so the outcome is "menu" and the level 0.
    EXPECT_NE(Closing(p.out)[0].find("run: menu level 0 "), std::string::npos) << p.out;
    EXPECT_NE(Closing(p.out)[0].find(" frames=" + std::to_string(r.frames.size())),
              std::string::npos)
        << p.out;
    fs::remove_all(dir);
}

// Only the parser is run, so none of the files named here has to exist.
TEST(RecordReplayOptions, WhatGoesWithWhat) {
    struct Case {
        std::vector<std::string> args;
        const char* err;  // nullptr: accepted
    };
    const std::vector<Case> cases = {
        {{"--replay", "a.qvr", "--until", "10", "--force", "--headless"}, nullptr},
        {{"--replay", "a.qvr", "--record", "b.qvr"}, nullptr},
        {{"--autoplay", "1", "--record", "b.qvr"}, nullptr},
        {{"--until", "10"}, "--until needs --replay"},
        {{"--force"}, "--force needs --replay"},
        {{"--replay", "a.qvr", "--until", "0"}, "bad --until 0"},
        {{"--replay", "a.qvr", "--seed", "4"}, "--seed cannot go with --replay"},
        {{"--replay", "a.qvr", "--autoplay", "1"}, "--autoplay cannot go with --replay"},
        {{"--replay", "a.qvr", "--record", "a.qvr"}, "name the same file"},
        {{"--record", ""}, "bad --record (empty)"},
        {{"--dev", "--config-url", "http://x", "--record", "b"}, "cannot go with --config-url"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "quivra");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        qv::AppOptions o;
        std::string err;
        const bool ok = qv::ParseArgs(int(argv.size()), argv.data(), o, err);
        EXPECT_EQ(ok, c.err == nullptr) << args[1] << ": " << err;
        // The expected text may be just a part of the message, unlike in the options test, which
        // compares it whole.
        if (c.err) EXPECT_NE(err.find(c.err), std::string::npos) << err;
    }
}

}  // namespace
