// The game's service options: --config-url and --analytics, end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/run_command.h"
#include "services/loopback_http_server.h"

namespace {

namespace fs = std::filesystem;
// Handed to the game through the environment and then looked for in its output, where it must not
// turn up.
constexpr const char* kKey = "Ab3dE5gH7jK9mN1pQ3sT5v";

// Checks only whether a command line is accepted; the wording of the messages is left to the
// options test.
TEST(ServicesOptions, Parse) {
    struct {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {{{"--analytics", "/tmp/a.jsonl"}, true},
                 {{"--dev", "--config-url", "http://127.0.0.1:1/c.json"}, true},
                 {{"--config-url", "http://127.0.0.1:1/c.json"}, false},  // development only
                 {{"--analytics"}, false},
                 {{"--dev", "--config-url", ""}, false}};
    for (auto& c : cases) {
        std::vector<std::string> all = {"quivra"};
        all.insert(all.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        qv::AppOptions o;
        std::string err;
        EXPECT_EQ(qv::ParseArgs(int(argv.size()), argv.data(), o, err), c.ok) << all.back();
    }
}

// The folder is removed before and after but not created here, so the game has to make what it
// needs below it.
struct ServicesRun : ::testing::Test {
    // One folder per test: ctest runs the tests of this suite side by side.
    fs::path dir = fs::path(
        TestDir("qv_services_run_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name())));
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(ServicesRun, ConfigFromAUrlAndAnalyticsToAFile) {
    // Headless frames take microseconds: enough of them that the request,
    // polled once a frame, is sure to go out and come back under load.
    qv::test_support::LoopbackHttpServer server(
        200, R"({"ab_tests": {"1.0": {"only": {"weight": 1}}}, "active_pays": []})");
    const fs::path events = dir / "events.jsonl";
    // The key is set for this one command by the shell. --dev has to be there, as --config-url is
    // refused without it.
    CommandResult r =
        RunCommand(std::string("QUIVRA_ANALYTICS_KEY=") + kKey + " " + BuiltProgram("quivra") +
                   " --headless --frames 100000 --dev --data-dir " + (dir / "data").string() +
                   " --analytics " + events.string() + " --config-url " + server.url("/cfg.json"));
    ASSERT_EQ(r.status, 0) << r.out;
    auto heads = server.heads();
    // Exactly one request for the whole run: a frame must not start another. It also guards the
    // reads of heads[0] below.
    ASSERT_EQ(heads.size(), 1u) << r.out;
    // The value after "t=" is left open, so only the start of the request line is compared.
    EXPECT_EQ(heads[0].rfind("GET /cfg.json?t=", 0), 0u) << heads[0];
    EXPECT_NE(heads[0].find("Content-Type: application/json;charset=utf-8"), std::string::npos);
    std::ifstream in(events);
    std::vector<std::string> names;
    // Each line must be a JSON object of its own; one that does not parse throws and fails the
    // test.
    for (std::string l; std::getline(in, l);) names.push_back(nlohmann::json::parse(l)["event"]);
    ASSERT_GE(names.size(), 2u) << r.out;
    EXPECT_EQ(names.front(), "StartUp");
    // Unlike StartUp, which has to come first, Login may stand anywhere in the file.
    EXPECT_NE(std::find(names.begin(), names.end(), "Login"), names.end());
    EXPECT_EQ(r.out.find(kKey), std::string::npos);  // the key is never shown
}

TEST_F(ServicesRun, WithoutAKeyNothingIsWritten) {
    const fs::path events = dir / "events.jsonl";
    // Takes the key out of the environment, since the shell running the tests may have one set.
    CommandResult r = RunCommand("env -u QUIVRA_ANALYTICS_KEY " + BuiltProgram("quivra") +
                                 " --headless --frames 10 --data-dir " + (dir / "data").string() +
                                 " --analytics " + events.string());
    // A missing key is no error: the game runs as usual and does not even create the events file.
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(fs::exists(events));
}

}  // namespace
