// The configuration file: its parser, the load over real file and HTTP
// requests on 127.0.0.1, and the A/B draw.
#include "services/config/remote_configs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "services/config/ab_draw.h"
#include "services/loopback_http_server.h"
#include "support/error_log.h"

namespace qv {
namespace {

using test_support::LoopbackHttpServer;

// Names, versions and ids are out of sorted order on purpose: "b" before "a", "1.0" before "0.9",
// 9 before 3. A parser that sorted its keys would be caught by that. Group "old" is empty in order
// to show the defaults.
const char* kGood = R"({
  "ab_tests": { "1.0": { "b": { "weight": 1 }, "a": { "weight": 3, "ad_re_chapter": 2 } },
                "0.9": { "old": {} } },
  "active_pays": [
    { "id": 9, "pid": 604, "buyc": 1, "dt": 1, "ot": "2026.1.1-2026.1.8",
      "items": [ { "type": "d", "id": 0, "c": 60 } ] },
    { "id": 3, "pid": 601, "buyc": 2, "dt": 0, "ot": "0-3", "items": [] } ] })";

// Polls until the load has finished, whether it succeeded or failed, so callers must check
// msConfig for the outcome. It gives up after 5000 polls, at least five seconds.
bool LoadNow() {
    for (int i = 0; i < 5000; ++i) {
        if (RemoteConfigs::Poll()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// RemoteConfigs keeps its state in static members, so it is reset on both sides of each test. The
// fixed clock makes the minutes in the request address predictable.
struct Configs : ::testing::Test {
    void SetUp() override {
        RemoteConfigs::Reset();
        // 2020-01-01 + 1000 minutes and 30 s of game time.
        SetUtcSource([] { return int64_t(1577836800) + 1000 * 60 + 30; });
    }
    // The time limit and the clock outlive the test object as well. Left as they were, a short
    // limit or a frozen clock would reach the tests that follow.
    void TearDown() override {
        RemoteConfigs::Reset();
        RemoteConfigs::timeLimitSeconds = 10;
        SetUtcSource(nullptr);
    }
};

TEST(ConfigParser, KeepsFileOrderAndDefaults) {
    std::string err;
    auto c = ParseConfigs(kGood, err);
    ASSERT_TRUE(c) << err;
    ASSERT_TRUE(c->ab_tests);
    ASSERT_EQ(c->ab_tests->size(), 2u);
    const ABVersion& v = (*c->ab_tests)[0];
    EXPECT_EQ(v.version, "1.0");
    ASSERT_EQ(v.groups.size(), 2u);
    EXPECT_EQ(v.groups[0].name, "b");  // file order, not sorted
    // "b" gives a weight and nothing else, so the 1 for ad_re_chapter is its default. The empty
    // group "old" below shows both defaults, 10 and 1.
    EXPECT_EQ(v.groups[0].options, (ABTOptions{1, 1}));
    EXPECT_EQ(v.groups[1].options, (ABTOptions{3, 2}));
    EXPECT_EQ((*c->ab_tests)[1].groups[0].options, (ABTOptions{10, 1}));
    ASSERT_TRUE(c->active_pays);
    EXPECT_EQ((*c->active_pays)[0]["id"], 9);
    EXPECT_EQ((*c->active_pays)[1]["id"], 3);
    // Both sections are optional. A missing one leaves its field unset and is no error, unlike a
    // section of the wrong type.
    auto empty = ParseConfigs("{}", err);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->ab_tests);
    EXPECT_FALSE(empty->active_pays);
}

TEST(ConfigParser, RefusesWrongShapesWithThePath) {
    // `where` is a part of the error text that leads to the fault: the path of the bad value, or
    // the name of the missing key.
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"{\"ab_tests\": ", "not valid JSON"},
        {"[1]", "(top)"},
        {R"({"ab_tests": []})", "ab_tests"},
        {R"({"ab_tests": {"1.0": 5}})", "ab_tests.1.0"},
        {R"({"active_pays": {}})", "active_pays"},
        {R"({"active_pays": [{"id": 1, "pid": 601, "buyc": 1, "dt": 0, "ot": 3, "items": []}]})",
         "active_pays[0].ot"},
        {R"({"active_pays": [{"id": -1, "pid": 601, "buyc": 1, "dt": 0, "ot": "", "items": []}]})",
         "active_pays[0].id"},
        {R"({"active_pays": [{"id": 1, "pid": 601, "buyc": 1, "dt": 0, "ot": ""}]})",
         "missing \"items\""},
        {R"({"active_pays": [{"id": 1, "pid": 601, "buyc": 1, "dt": 0, "ot": "",
             "items": [{"type": "d", "id": 0}]}]})",
         "active_pays[0].items[0]: missing \"c\""},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(ParseConfigs(c.text, err)) << c.text;
        EXPECT_NE(err.find(c.where), std::string::npos) << c.text << " -> " << err;
    }
}

TEST(ConfigParser, HostileShapesAreRefusedBeforeTheyAreParsed) {
    // The enclosing object is a level too, so nested(32) is 33 deep and refused, while nested(31)
    // reaches exactly 32 and is taken.
    auto nested = [](int depth) {
        return R"({"ab_tests": {}, "x": )" + std::string(size_t(depth), '[') +
               std::string(size_t(depth), ']') + "}";
    };
    // One 0 and then kMaxConfigValues more make 50001 numbers with the limit at 50000, so the
    // count is over whether or not the containers are counted.
    std::string many = R"({"x": [0)";
    for (int i = 0; i < kMaxConfigValues; ++i) many += ",0";
    many += "]}";
    const struct {
        const char* name;
        std::string text;
        const char* why;  // nullptr: taken
    } cases[] = {
        {"8 MiB of [", std::string(size_t(8) << 20, '['), "nested deeper than 32"},
        {"valid but 33 deep", nested(kMaxConfigDepth), "nested deeper than 32"},
        {"31 deep", nested(kMaxConfigDepth - 1), nullptr},
        {"too many values", many, "more than 50000 values"},
        {"brackets inside texts", R"({"x": ")" + std::string(1000, '[') + R"(\""})", nullptr},
    };
    // The 8 MiB of brackets must be reported as too deep and not as invalid JSON, which shows that
    // the depth check comes first. The last text holds 1000 brackets and an escaped quote inside a
    // string, so the check must follow strings and escapes to avoid counting them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        const bool taken = ParseConfigs(c.text, err).has_value();
        EXPECT_EQ(taken, c.why == nullptr) << err;
        if (c.why) EXPECT_NE(err.find(c.why), std::string::npos) << err;
    }
}

TEST(ConfigParser, ABadGroupWeightDropsThatGroupOnly) {
    // A string, a negative number, a fraction, a number above the 32-bit maximum of 2147483647,
    // and a boolean. None of them may be converted to a weight without notice.
    for (const char* weight : {"\"3\"", "-1", "1.5", "3000000000", "true"}) {
        SCOPED_TRACE(weight);
        test_support::ErrorLog errors;
        std::string err;
        auto c = ParseConfigs(std::string(R"({"ab_tests": {"1.0": {"g": {"weight": )") + weight +
                                  R"(}, "h": {"weight": 2}}}})",
                              err);
        ASSERT_TRUE(c) << err;
        // The parse as a whole succeeds and the neighbouring group "h" survives. The fault appears
        // in the error log with its path.
        ASSERT_EQ((*c->ab_tests)[0].groups.size(), 1u);
        EXPECT_EQ((*c->ab_tests)[0].groups[0].name, "h");
        EXPECT_TRUE(errors.Has("ab_tests.1.0.g.weight"));
    }
}

TEST(ConfigParser, RequestAddressCarriesTheMinutes) {
    // A plain path gets the file scheme in front, while an address that has a scheme is kept. The
    // minutes follow "?", or "&" where the address has a query already.
    EXPECT_EQ(RemoteConfigs::RequestUrl("/res/RemoteConfigs.json", 77),
              "file:///res/RemoteConfigs.json?t=77");
    EXPECT_EQ(RemoteConfigs::RequestUrl("http://h/c.json", 5), "http://h/c.json?t=5");
    EXPECT_EQ(RemoteConfigs::RequestUrl("http://h/c.json?v=2", 5), "http://h/c.json?v=2&t=5");
}

TEST_F(Configs, LoadsOverHttpWithTheMinutesAndTheHeader) {
    LoopbackHttpServer server(200, kGood);
    RemoteConfigs::Init(server.url("/RemoteConfigs.json"));
    // Init only starts the request. The flag stays false until a Poll has taken in the reply.
    EXPECT_FALSE(RemoteConfigs::LoadConfigCmpt);
    int loaded = 0;
    // Connected after Init, yet in time, because the signal is raised when the load finishes and
    // that happens within the polls.
    Connection c = RemoteConfigs::loaded().Scoped([&] { ++loaded; });
    ASSERT_TRUE(LoadNow());
    EXPECT_TRUE(RemoteConfigs::LoadConfigCmpt);
    EXPECT_EQ(loaded, 1);
    ASSERT_TRUE(RemoteConfigs::msConfig);
    ASSERT_NE(RemoteConfigs::ActivePays(), nullptr);
    EXPECT_EQ(RemoteConfigs::ActivePays()->size(), 2u);
    auto heads = server.heads();
    ASSERT_EQ(heads.size(), 1u);
    // The clock stands 60030 seconds after the start of 2020, which is 1000.5 minutes. The
    // fraction is dropped, so t is 1000.
    EXPECT_EQ(heads[0].rfind("GET /RemoteConfigs.json?t=1000 HTTP/1.1\r\n", 0), 0u) << heads[0];
    EXPECT_NE(heads[0].find("\r\nContent-Type: application/json;charset=utf-8\r\n"),
              std::string::npos)
        << heads[0];
}

TEST_F(Configs, FailedLoadsLeaveNoConfiguration) {
    struct Case {
        int status;
        std::string body;
        const char* log;
    };
    const Case cases[] = {
        {404, "{}", "net error: HTTP 404"},
        {200, "{\"ab_tests\": {", "not valid JSON"},
        {302, kGood, "net error: HTTP 302"},  // a redirect's body is not the file
        {200, std::string(RemoteConfigs::kMaxReply + 1, ' '), "reply longer than 262144 bytes"},
        {200, "", RemoteConfigs::kLogNoReply},
    };
    // Each case needs its own Reset, or the finished flag of the case before would still be set.
    for (const Case& c : cases) {
        RemoteConfigs::Reset();
        test_support::ErrorLog errors;
        LoopbackHttpServer server(c.status, c.body);
        RemoteConfigs::Init(server.url("/c.json"));
        ASSERT_TRUE(LoadNow());
        // The flag says that loading is over, not that it worked. Code that waits for it goes on
        // after a failure, with msConfig empty and ActivePays returning null.
        EXPECT_TRUE(RemoteConfigs::LoadConfigCmpt);
        EXPECT_FALSE(RemoteConfigs::msConfig) << c.body;
        EXPECT_EQ(RemoteConfigs::ActivePays(), nullptr);
        EXPECT_TRUE(errors.Has(c.log)) << c.log;
    }
}

TEST_F(Configs, AStalledReplyHitsTheTimeLimit) {
    test_support::ErrorLog errors;
    // The limit has to be set before Init so that it applies to this request. TearDown puts back
    // the usual 10 seconds.
    RemoteConfigs::timeLimitSeconds = 0.3;
    LoopbackHttpServer server(200, kGood, /*stall=*/true);
    RemoteConfigs::Init(server.url("/c.json"));
    ASSERT_TRUE(LoadNow());
    EXPECT_TRUE(RemoteConfigs::LoadConfigCmpt);
    EXPECT_FALSE(RemoteConfigs::msConfig);
    EXPECT_TRUE(errors.Has(RemoteConfigs::kLogNetError));
}

TEST_F(Configs, BundledFileLoadsFromTheResourceFolder) {
    // The resource folder is a process-wide setting that the fixture does not restore, so the test
    // puts it back itself.
    const std::string before = paths::ResourceDir();
    // The process id in the name keeps test runs at the same time from sharing, and deleting, each
    // other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("qv_remote_cfg_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "RemoteConfigs.json") << kGood;
    paths::SetResourceDir(dir.string());
    RemoteConfigs::Init();
    ASSERT_TRUE(LoadNow());
    EXPECT_TRUE(RemoteConfigs::msConfig);
    // A missing file is a load failure.
    std::filesystem::remove(dir / "RemoteConfigs.json");
    // The configuration from the first load would otherwise still be there and hide the failure of
    // the second.
    RemoteConfigs::Reset();
    {
        test_support::ErrorLog errors;
        RemoteConfigs::Init();
        ASSERT_TRUE(LoadNow());
        EXPECT_FALSE(RemoteConfigs::msConfig);
        EXPECT_TRUE(errors.Has(RemoteConfigs::kLogNetError));
    }
    // The game's own file is well formed.
    RemoteConfigs::Reset();
    paths::SetResourceDir(QV_RES_DIR);
    RemoteConfigs::Init();
    ASSERT_TRUE(LoadNow());
    ASSERT_TRUE(RemoteConfigs::msConfig);
    // The shipped file must hold an entry for the current app version, so raising kAppVersion
    // without adding one fails here.
    EXPECT_TRUE(RemoteConfigs::msConfig->FindVersion(RemoteConfigs::kAppVersion));
    paths::SetResourceDir(before);
    std::filesystem::remove_all(dir);
}

// Stands in for the player's saved group and counts the stores, so a test can tell a group that
// was drawn from one that was restored.
struct FakeRecord : AbTestRecord {
    std::string ver, name;
    int stores = 0;
    bool ready() const override { return true; }
    std::string AbTestVer() const override { return ver; }
    std::string AbTestName() const override { return name; }
    void StoreAbTest(const std::string& v, const std::string& n) override {
        ver = v;
        name = n;
        ++stores;
    }
};

// `rec` is declared before `recProvided`, so it is destroyed after it, and the provided pointer
// never outlives the record.
struct AbDraw : Configs {
    FakeRecord rec;
    ScopedSeam<AbTestRecord> recProvided{&rec};
    // Puts a parsed text straight into msConfig, so the draw is tested without a request or a
    // poll.
    void Use(const char* text) {
        std::string err;
        RemoteConfigs::msConfig = ParseConfigs(text, err);
        ASSERT_TRUE(RemoteConfigs::msConfig) << err;
    }
};

TEST_F(AbDraw, WeightsOneAndThree) {
    Use(kGood);
    for (int r = 0; r < 4; ++r) {
        // The record must be emptied for each draw. A stored group would be restored in the next
        // round and the draw function never called.
        rec = {};
        RemoteConfigs::msCurSelected = {};
        int64_t total = -1;
        RemoteConfigs::SelectConfig("1.0", [&](int64_t t) {
            total = t;
            return int64_t(r);
        });
        EXPECT_EQ(total, 4);
        EXPECT_EQ(rec.ver, "1.0");
        // The running sums are 1 for "b" and 4 for "a", and the first sum above the draw wins: 0
        // gives "b", while 1, 2 and 3 give "a".
        EXPECT_EQ(rec.name, r == 0 ? "b" : "a") << r;
        EXPECT_EQ(RemoteConfigs::msCurSelected.ad_re_chapter, r == 0 ? 1 : 2);
    }
    // The loaded file keeps its weights.
    EXPECT_EQ((*RemoteConfigs::msConfig->ab_tests)[0].groups[1].options.weight, 3);
}

TEST_F(AbDraw, StoredGroupIsRestoredUnderANewVersion) {
    Use(kGood);
    rec.ver = "1.0";
    rec.name = "a";
    // The file has no version 2.0, but the player's group is looked up under the version stored
    // with it, 1.0. Players therefore keep their group when the app is updated.
    RemoteConfigs::SelectConfig("2.0", [](int64_t) -> int64_t {
        ADD_FAILURE() << "no draw expected";
        return 0;
    });
    EXPECT_EQ(rec.stores, 0);
    EXPECT_EQ(RemoteConfigs::msCurSelectedName, "a");
    EXPECT_EQ(RemoteConfigs::msCurSelected, (ABTOptions{3, 2}));
    // A stored group no longer in the file keeps the group in force.
    rec.name = "gone";
    // The selection made by the call above is still in force, and a name that is not found must
    // leave it alone.
    RemoteConfigs::SelectConfig("2.0", [](int64_t) -> int64_t { return 0; });
    EXPECT_EQ(RemoteConfigs::msCurSelectedName, "a");
}

TEST_F(AbDraw, ZeroWeightsOrNoGroupsDrawNothing) {
    // The four ways to have nothing to draw from: weights that add up to 0, a version without
    // groups, a file without the requested version, and no ab_tests at all.
    for (const char* text : {R"({"ab_tests": {"1.0": {"x": {"weight": 0}, "y": {"weight": 0}}}})",
                             R"({"ab_tests": {"1.0": {}}})", R"({"ab_tests": {"0.1": {"x": {}}}})",
                             R"({"active_pays": []})"}) {
        Use(text);
        RemoteConfigs::SelectConfig("1.0", [](int64_t) -> int64_t {
            ADD_FAILURE() << "no draw expected";
            return 0;
        });
        // Nothing may be stored either, or the player would be tied to an empty choice when a
        // later file does offer groups.
        EXPECT_EQ(rec.stores, 0) << text;
        EXPECT_EQ(RemoteConfigs::msCurSelected, ABTOptions{}) << text;
        EXPECT_EQ(RemoteConfigs::msCurSelectedName, "") << text;
    }
}

TEST(AbWeights, LargeWeightsSumWithoutOverflow) {
    std::vector<ABGroup> g = {{"a", {INT32_MAX, 1}}, {"b", {INT32_MAX, 1}}, {"c", {0, 1}}};
    // The sums are 2147483647, then 4294967294 twice, because "c" weighs nothing. The second is
    // past the 32-bit range and needs 64-bit arithmetic.
    auto sums = RunningWeights(g);
    EXPECT_EQ(sums.back(), int64_t(INT32_MAX) * 2);
    // A group's range ends just before its running sum: "a" takes 0 to 2147483646 and "b" starts
    // at 2147483647. The last valid draw still falls to "b", so "c" with weight 0 can't be picked.
    EXPECT_EQ(PickGroup(g, int64_t(INT32_MAX) - 1)->name, "a");
    EXPECT_EQ(PickGroup(g, int64_t(INT32_MAX))->name, "b");
    EXPECT_EQ(PickGroup(g, sums.back() - 1)->name, "b");
    // The total is one past the last valid draw. Like a negative number, it gives null and not the
    // nearest group.
    EXPECT_EQ(PickGroup(g, sums.back()), nullptr);
    EXPECT_EQ(PickGroup(g, -1), nullptr);
}

}  // namespace
}  // namespace qv
