// The command line: every option's checks and messages, and the options that
// go together.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ParseArgs reports three things at once, so Parse returns them together: on a refusal a test
// reads err, and on success it reads the fields of o.
struct Parsed {
    bool ok;
    std::string err;
    qv::AppOptions o;
};

// Takes the list by value, because it is extended and its strings are handed out as writable
// pointers. The program name goes in before the pointers are collected: a later insert would move
// the strings and leave argv dangling. The strings are gone once this returns, so the fields the
// tests read from o must hold copies of their own.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "quivra");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    // One argument gives a count of 2, program name included. No null pointer follows the last
    // entry as it does in main's argv, so the parser has to go by the count.
    p.ok = qv::ParseArgs(int(argv.size()), argv.data(), p.o, p.err);
    return p;
}

// Each row is refused with exactly one message, given in full, so rewording a message in the
// parser means changing its row here too.
TEST(Options, BadValuesAndMissingOnesAreNamed) {
    struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "bad --frames -1"},
        {{"--frames", "12x"}, "bad --frames 12x"},
        {{"--seconds", "inf"}, "bad --seconds inf"},
        {{"--fixed-dt", "0"}, "bad --fixed-dt 0"},
        {{"--fixed-dt", "1.5"}, "bad --fixed-dt 1.5"},
        {{"--seed", "-3"}, "bad --seed -3"},
        {{"--scene", "../x"}, "bad --scene ../x"},
        {{"--scene", ""}, "bad --scene "},
        {{"--chapter", "0"}, "bad --chapter 0 (want CHAPTER or CHAPTER:MODE, MODE normal or hard)"},
        {{"--autoplay", "1:easy"},
         "bad --autoplay 1:easy (want CHAPTER or CHAPTER:MODE, MODE normal or hard)"},
        {{"--autoplay", "1", "--autoplay-stop", "nap"}, "bad --autoplay-stop nap"},
        {{"--open", "bag"}, "bad --open bag (want settings)"},
        {{"--dev", "--config-url", ""}, "bad --config-url (empty)"},
        {{"--analytics", ""}, "bad --analytics (empty)"},
        {{"--tap", "a,,b"}, "bad --tap a,,b (an empty name)"},
        {{"--size", "100"}, "bad --size 100 (want WIDTHxHEIGHT)"},
        {{"--size", "8x100"}, "bad --size 8x100 (want WIDTHxHEIGHT)"},
        {{"--fast"}, "unknown option --fast"},
        // Options that go together.
        {{"--autoplay", "1", "--chapter", "2"}, "give --autoplay or --chapter, not both"},
        {{"--autoplay-stop", "kill"}, "--autoplay-stop needs --autoplay"},
        {{"--config-url", "http://x/"}, "--config-url is a development option: give --dev too"},
        {{"--frames", "1", "--seconds", "1"}, "give --frames or --seconds, not both"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        Parsed p = Parse(c.args);
        EXPECT_FALSE(p.ok);
        // Compares the whole text, not a part of it: the empty scene name must give "bad --scene "
        // with its trailing space.
        EXPECT_EQ(p.err, c.err);
    }
}

// Sets as many options as may stand in one command line. --frames and --chapter are left for the
// second parse below, since the first excludes --seconds and the second excludes --autoplay.
TEST(Options, EveryOptionLandsInItsField) {
    Parsed p = Parse(
        {"--headless", "--dev",      "-h",           "--data-dir",   "d",         "--seconds",
         "2.5",        "--fixed-dt", "0.01",         "--seed",       "7",         "--screenshot",
         "s.png",      "--scene",    "uilight",      "--autoplay",   "3:hard",    "--autoplay-stop",
         "kill",       "--open",     "settings",     "--config-url", "http://x/", "--analytics",
         "a.jsonl",    "--tap",      "btn,drag:a>b", "--size",       "320x480"});
    ASSERT_TRUE(p.ok) << p.err;
    const qv::AppOptions& o = p.o;
    EXPECT_TRUE(o.headless && o.dev && o.help);
    EXPECT_EQ(o.dataDir, "d");
    // -1 means that no frame count was given.
    EXPECT_EQ(o.frames, -1);
    EXPECT_FLOAT_EQ(o.seconds, 2.5f);
    EXPECT_FLOAT_EQ(o.fixedDt, 0.01f);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.scene, "uilight");
    EXPECT_EQ(o.autoplay, 3);
    // "3:hard" is split at the colon into chapter 3 and mode 1; without a mode the number is 0, as
    // the --chapter case below shows.
    EXPECT_EQ(o.autoplayMode, 1);
    EXPECT_EQ(o.autoplayStop, "kill");
    EXPECT_EQ(o.open, "settings");
    EXPECT_EQ(o.configUrl, "http://x/");
    EXPECT_EQ(o.analyticsFile, "a.jsonl");
    // Commas separate the taps, while a drag with its ":" and ">" stays one entry.
    EXPECT_EQ(o.taps, (std::vector<std::string>{"btn", "drag:a>b"}));
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 480);
    // Nothing given: the defaults, and the chapter form without a mode.
    Parsed q = Parse({"--chapter", "2", "--frames", "10"});
    ASSERT_TRUE(q.ok) << q.err;
    EXPECT_EQ(q.o.chapter, 2);
    EXPECT_EQ(q.o.chapterMode, 0);
    EXPECT_EQ(q.o.frames, 10);
    EXPECT_FALSE(q.o.headless || q.o.dev || q.o.help);
}

// One option at a time, by name, the way a query string would set them.
TEST(Options, ApplyOptionByName) {
    qv::AppOptions o;
    std::string err;
    EXPECT_TRUE(qv::OptionTakesValue("--autoplay"));
    EXPECT_FALSE(qv::OptionTakesValue("--headless"));
    // An unknown name gets the same answer as a flag, so false does not prove that the option
    // exists.
    EXPECT_FALSE(qv::OptionTakesValue("--nothing"));
    EXPECT_TRUE(qv::ApplyOption("--headless", nullptr, o, err));
    EXPECT_TRUE(qv::ApplyOption("--autoplay", "2", o, err));
    EXPECT_FALSE(qv::ApplyOption("--seed", nullptr, o, err));
    EXPECT_EQ(err, "--seed needs a value");
    // The names given are passed beside the fields, and the rules on pairs are checked only here.
    // That is why --chapter is accepted on its own below although autoplay is already set, and the
    // clash comes out at the next check.
    EXPECT_TRUE(qv::CheckOptions(o, {"--headless", "--autoplay"}, err));
    EXPECT_TRUE(qv::ApplyOption("--chapter", "1", o, err));
    EXPECT_FALSE(qv::CheckOptions(o, {"--headless", "--autoplay", "--chapter"}, err));
    EXPECT_EQ(err, "give --autoplay or --chapter, not both");
}

}  // namespace
