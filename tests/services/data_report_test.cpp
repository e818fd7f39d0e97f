// Analytics: every operation's event against the recording service.
#include "services/analytics/data_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "services/analytics/file_analytics_sink.h"
#include "support/error_log.h"
#include "support/recording_analytics_sink.h"

namespace qv {
namespace {

using test_support::RecordedEvent;
using test_support::RecordingAnalyticsSink;
// Sinks start under this key wherever a test expects events. The refusal cases further down vary
// it by length or by one character.
constexpr const char* kKey = "Ab3dE5gH7jK9mN1pQ3sT5v";  // 22 letters and digits

// Supplies mode 1, which the level events carry as type "2": the reported number is the mode plus
// one. With no provider installed the events carry type "1", as the chapter end and file sink
// tests expect.
struct HardMode : AnalyticsRunInfo {
    int CurMode() const override { return 1; }
};

// The sink writes into events and key, so both are fixture members: they exist before StartService
// runs and are destroyed only after TearDown has stopped the service.
struct Analytics : ::testing::Test {
    std::vector<RecordedEvent> events;
    std::string key;
    void SetUp() override {
        // The chapter record is static and outlives a single test, so it is reset here; otherwise
        // values set by one test would show up in the next one's LevelEnd.
        DataReport::NewChapterRecord();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // service that did not start.
        ASSERT_TRUE(
            DataReport::StartService(std::make_unique<RecordingAnalyticsSink>(events, &key), kKey));
    }
    void TearDown() override { DataReport::StopService(); }
};

// One table entry: what labels a failure, call may make several reports, and want is the complete
// list in order, so a surplus or missing event fails as well as a wrong one.
struct Row {
    const char* what;
    std::function<void()> call;
    std::vector<RecordedEvent> want;
};

TEST_F(Analytics, EveryOperationReportsItsEvent) {
    HardMode hard;
    // Installs the mode for this scope only. It is declared after hard and so is destroyed first,
    // which means the provider is never left pointing at a dead object.
    ScopedSeam<AnalyticsRunInfo> provided(&hard);
    using DR = DataReport;
    // The lambdas only store the calls; nothing is reported until the loop below runs them.
    const std::vector<Row> rows = {
        {"game time", [] { DR::RpGameTime(); }, {{"Event_GameRunTime", {{"time", "30"}}}}},
        {"login", [] { DR::RpLogin(3); }, {{"Login", {{"levelindex", "3"}}}}},
        {"mode", [] { DR::RpChapterMode(1); }, {{"LevelDifficulty", {{"type", "2"}}}}},
        {"enter",
         [] { DR::RpLvlEnter(2, 5); },
         {{"LevelLoad", {{"type", "2"}, {"levelkey", "2"}, {"minilevelkey", "5"}}}}},
        {"die",
         [] { DR::RpLvlDie(2, 5, "ad"); },
         {{"dead", {{"type", "2"}, {"levelkey", "2"}, {"minilevelkey", "5"}, {"behavior", "ad"}}}}},
        {"skill up",
         [] { DR::RpSkillLvlUp(4, 1201, 2); },
         {{"LevelUp", {{"levelkey", "4"}, {"skillkey", "1201"}, {"skilltype", "2"}}}}},
        {"npc skill",
         [] { DR::RpLvlNpcSkill(7, 1300); },
         {{"LevelNPC", {{"npc_id", "7"}, {"skillkey", "1300"}}}}},
        {"npc shop",
         [] { DR::RpLvlShop(11, 250); },
         {{"LevelShop", {{"itemkey", "11"}, {"cost", "250"}}}}},
        {"shop emerge", [] { DR::RbShopNpcEmerge(); }, {{"Shop_emerge", {{"emerge", "1"}}}}},
        {"shop close", [] { DR::RbShopNpcEmergeClose(); }, {{"Shop_emerge", {{"close", "1"}}}}},
        {"sign", [] { DR::RpSign(4, 2); }, {{"Sign", {{"times", "4"}, {"multiple", "2"}}}}},
        {"wanted", [] { DR::RpWanted(6, 1); }, {{"Wanted", {{"key", "6"}, {"type", "1"}}}}},
        {"blue box", [] { DR::RpBoxBJ1_BlueBox(); }, {{"BlueBox", {{"v", "1"}}}}},
        {"box one",
         [] { DR::RpBoxRoll(0, 300); },
         {{"GoldenBox", {{"type", "one"}, {"cost", "300"}}}}},
        {"box ten",
         [] { DR::RpBoxRoll(1, 2700); },
         {{"GoldenBox", {{"type", "ten"}, {"cost", "2700"}}}}},
        {"coins",
         [] {
             // Tiers 0 to 2 map to 30, 80 and 200. Tier 3 has no amount but still sends an event,
             // with type "0", unlike the diamond and activity rows, where an unknown index sends
             // none.
             DR::RbCoinsExchange(0);
             DR::RbCoinsExchange(1);
             DR::RbCoinsExchange(2);
             DR::RbCoinsExchange(3);
         },
         {{"CoinsExchange", {{"type", "30"}}},
          {"CoinsExchange", {{"type", "80"}}},
          {"CoinsExchange", {{"type", "200"}}},
          {"CoinsExchange", {{"type", "0"}}}}},
        {"gems",
         [] {
             // Seven calls are matched by five events, so two of the types must stay silent.
             for (int t = 0; t <= 6; ++t) DR::RbGemExchange(t);
         },
         {{"GemExchange", {{"type", "20"}}},
          {"GemExchange", {{"type", "30"}}},
          {"GemExchange", {{"type", "50"}}},
          {"GemExchange", {{"type", "80"}}},
          {"GemExchange", {{"type", "120"}}}}},
        {"energy", [] { DR::RbBuyTili("gem"); }, {{"GetEnergy", {{"cost", "gem"}}}}},
        {"talent",
         [] { DR::RbInBorn(3, 2, 5000); },
         {{"Talent", {{"key", "3"}, {"level", "2"}, {"cost", "5000"}}}}},
        {"diamonds",
         [] {
             // The index picks the event name: 0 gives BuyGem100 and 5 gives BuyGem20000. Index 6
             // is past the end, so it sends nothing and leaves the log line checked after the
             // loop.
             DR::RbBuyDiamond(0, true);
             DR::RbBuyDiamond(5, false);
             DR::RbBuyDiamond(6, true);
         },
         {{"BuyGem100", {{"result", "true"}}}, {"BuyGem20000", {{"result", "false"}}}}},
        {"packs",
         [] {
             // Each pack has its own event name; the one false call shows that result follows the
             // argument.
             DR::RbLiBaoMonthCard(true);
             DR::RbLiBaoDiamond(false);
             DR::RbLiBaoEquip(true);
             DR::RbLiBaoMaterial(true);
             DR::RbFirstPay(true);
         },
         {{"MonthCard", {{"result", "true"}}},
          {"GemBox", {{"result", "false"}}},
          {"equipmentBox", {{"result", "true"}}},
          {"MaterialBox", {{"result", "true"}}},
          {"NewHandBox", {{"result", "true"}}}}},
        {"activity",
         [] {
             // Six ids give four events, and 605 must also leave a log line. The number in each
             // event name comes from the row found for the id, not from the id itself.
             for (int id = 600; id <= 605; ++id) DR::RbActivePay(true, id);
         },
         {{"TimeLimitBox1", {{"result", "true"}}},
          {"TimeLimitBox12", {{"result", "true"}}},
          {"TimeLimitBox30", {{"result", "true"}}},
          {"TimeLimitBox68", {{"result", "true"}}}}},
        {"compose",
         [] { DR::RpEquipCompose(1001, 1101); },
         {{"Synthetic", {{"before_equipID", "1001"}, {"after_equipID", "1101"}}}}},
        {"put on", [] { DR::RbPuton(2001); }, {{"Puton", {{"key", "2001"}}}}},
        {"upgrade",
         [] { DR::RbEquipUpgrade(2001, 8, 1500, 3); },
         {{"Upgrade", {{"key", "2001"}, {"level", "8"}, {"coins", "1500"}, {"material", "3"}}}}},
        {"places",
         [] {
             // All six slots are reported even when empty: an empty slot sends key "0" and level
             // "0". The place is the array index plus one, so 3001 at index 2 goes out as place
             // "3".
             DR::RbEquipPlaces({{{1001, 3}, {}, {3001, 1}, {}, {}, {5001, 0}}});
         },
         {{"Equip_Place", {{"key", "1001"}, {"level", "3"}, {"place", "1"}}},
          {"Equip_Place", {{"key", "0"}, {"level", "0"}, {"place", "2"}}},
          {"Equip_Place", {{"key", "3001"}, {"level", "1"}, {"place", "3"}}},
          {"Equip_Place", {{"key", "0"}, {"level", "0"}, {"place", "4"}}},
          {"Equip_Place", {{"key", "0"}, {"level", "0"}, {"place", "5"}}},
          {"Equip_Place", {{"key", "5001"}, {"level", "0"}, {"place", "6"}}}}},
        {"account", [] { DR::RbAccountLvl(12); }, {{"levelpart", {{"level", "12"}}}}},
        {"stock",
         [] {
             // Both stocks share one event name and are told apart by key: "0" for diamonds, "1"
             // for coins.
             DR::RbCurDiamond(75);
             DR::RbCurCoin(12345);
         },
         {{"stock", {{"key", "0"}, {"cuont", "75"}}},
          {"stock", {{"key", "1"}, {"cuont", "12345"}}}}},
        {"ads",
         [] {
             // The event name is built from place and outcome. Calls (0, 0) and (9, 5) are the
             // accepted corners; the next three step just outside, with place 10, place -1 and
             // outcome 6, and add no event.
             DR::RpLookAdStat(AdWhere::signIn, AdEvent::playSucc);
             DR::RpLookAdStat(0, 0);
             DR::RpLookAdStat(9, 5);
             DR::RpLookAdStat(10, 0);
             DR::RpLookAdStat(-1, 0);
             DR::RpLookAdStat(0, 6);
         },
         {{"ad_reward_signin_sign_success", {{"v", "1"}}},
          {"ad_reward_game_continue_fail", {{"v", "1"}}},
          {"ad_reward_signin_multiple_show", {{"v", "1"}}}}},
    };
    test_support::ErrorLog errors;  // out-of-range rows are logged, not reported
    for (const Row& r : rows) {
        // Each row is compared with its own events only, so leftovers from the row before must go
        // first.
        events.clear();
        r.call();
        // A non-fatal check lets the remaining rows run after one fails, and the label tells which
        // it was.
        EXPECT_EQ(events, r.want) << r.what;
    }
    // A silent call looks the same as one that was never handled, so the log proves these indexes
    // were seen and refused.
    EXPECT_TRUE(errors.Has("no ad event for place 10 outcome 0"));
    EXPECT_TRUE(errors.Has("no diamond bundle 6"));
    EXPECT_TRUE(errors.Has("no activity price row 605"));
}

TEST_F(Analytics, ChapterEndCarriesTheRunRecord) {
    // The fields are written straight into the shared static record that RpJieShuanData reads, so
    // no level has to be played.
    DataReport::StateForTests().levelkey = 2;
    DataReport::StateForTests().levelNum = 4;
    DataReport::StateForTests().continueTimes = 1;
    DataReport::StateForTests().levelcoin = 380;
    DataReport::StateForTests().failTimes = 3;
    DataReport dr;
    // The first argument of Tick adds to gameDuration in the static record: 40 + 2.75 = 42.75,
    // reported as "42" because the fraction is dropped rather than rounded. The second argument,
    // which drives the play time events, stays 0.
    dr.Tick(40.0f, 0.f);
    dr.Tick(2.75f, 0.f);  // whole seconds are reported
    DataReport::RpJieShuanData();
    // Fatal, because events[0] is read next and must exist.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (RecordedEvent{"LevelEnd",
                                        {{"type", "1"},  // no profile: normal mode
                                         {"levelkey", "2"},
                                         {"levelNum", "4"},
                                         {"gameDuration", "42"},
                                         {"continueTimes", "1"},
                                         {"levelcoin", "380"},
                                         {"levelgem", "0"},
                                         {"levelitemNum", ""},
                                         {"failTimes", "3"}}}));
    DataReport::NewChapterRecord();
    EXPECT_EQ(DataReport::jd.gameDuration, 0.f);
    EXPECT_EQ(DataReport::jd.levelkey, 0);
}

TEST_F(Analytics, StartUpThenPlayTimeEveryThirtySeconds) {
    DataReport dr;
    // These 100 seconds must not be banked either: if they counted, the 29 ticks after Init would
    // already produce a play time event.
    dr.Tick(0, 100);  // before Init: no rhythm
    EXPECT_TRUE(events.empty());
    dr.Init();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "StartUp");
    EXPECT_TRUE(events[0].params.empty());
    // Counts by name because StartUp stays in events, and captures by reference so that each call
    // sees the current list.
    auto gameTimes = [&] {
        return std::count_if(events.begin(), events.end(),
                             [](auto& e) { return e.name == "Event_GameRunTime"; });
    };
    // Steps of 1.0f add up exactly in floating point, so 29 ticks stay below the threshold and the
    // next one lands on 30, which is enough to fire.
    for (int i = 0; i < 29; ++i) dr.Tick(0, 1.0f);
    EXPECT_EQ(gameTimes(), 0);
    dr.Tick(0, 1.0f);  // 30 s
    EXPECT_EQ(gameTimes(), 1);
    // The total is now 59.5 s, half a second short of the second event.
    dr.Tick(0, 29.5f);
    EXPECT_EQ(gameTimes(), 1);
    // The total becomes 120.5 s. One Tick must send an event for each boundary crossed, three
    // here, which with the first makes 4.
    dr.Tick(0, 61.0f);  // a long frame catches up: 60, 90 and 120 s
    EXPECT_EQ(gameTimes(), 4);
}

TEST(AnalyticsService, NothingIsSentWithoutAValidKey) {
    struct Case {
        const char* key;
        bool starts;
    };
    // Refused are an empty key, one that is too short, one with a 23rd character, and one of the
    // right length ending in a character that is neither letter nor digit. Only the last case may
    // start.
    for (Case c : {Case{"", false}, Case{"short1", false}, Case{"Ab3dE5gH7jK9mN1pQ3sT5v!", false},
                   Case{"Ab3dE5gH7jK9mN1pQ3sT5-", false}, Case{kKey, true}}) {
        test_support::ErrorLog errors;
        std::vector<RecordedEvent> events;
        std::string started;
        EXPECT_EQ(DataReport::StartService(
                      std::make_unique<RecordingAnalyticsSink>(events, &started), c.key),
                  c.starts)
            << c.key;
        // Reporting without a started service must be harmless: the call is made in every case and
        // the event is simply dropped when the key was refused.
        DataReport::RpLogin(1);
        EXPECT_EQ(events.size(), c.starts ? 1u : 0u) << c.key;
        // The sink fills started when it is started, so an empty string proves a refused key was
        // not handed on to it.
        EXPECT_EQ(started, c.starts ? std::string(kKey) : std::string()) << c.key;
        // The key never reaches the log.
        for (auto& l : errors.lines)
            if (*c.key) {
                // Empty keys are skipped because find matches an empty string at position 0 of any
                // line, which would fail the check.
                EXPECT_EQ(l.find(c.key), std::string::npos) << l;
            }
        // Also called when nothing was started. It must come before the end of the iteration,
        // where the events the sink writes to are destroyed.
        DataReport::StopService();
    }
}

TEST(AnalyticsService, FileSinkWritesOneJsonObjectALine) {
    // The process id keeps test processes running side by side out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("qv_analytics_test_" + std::to_string(::getpid()));
    // Clears leftovers and also means that neither dir nor sub exists, so the sink has to create
    // the parent directories itself.
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "sub" / "events.jsonl").string();
    ASSERT_TRUE(DataReport::StartService(std::make_unique<FileAnalyticsSink>(path), kKey));
    DataReport::RpLvlEnter(1, 2);
    // The quote and the line break have to be escaped in the file; a raw line break would split
    // this event in two and make the parse below throw.
    DataReport::RbBuyTili("ad \"quoted\"\nline");
    // Stopped before reading, so that the events are in the file by then.
    DataReport::StopService();
    std::ifstream in(path);
    // The ordered variant keeps keys in file order, which the dump comparison relies on; plain
    // json would sort them and put type last.
    std::vector<nlohmann::ordered_json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::ordered_json::parse(l));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].dump(),
              R"({"event":"LevelLoad","params":{"type":"1","levelkey":"1","minilevelkey":"2"}})");
    EXPECT_EQ(lines[1]["params"]["cost"], "ad \"quoted\"\nline");
    std::ifstream whole(path);
    std::string all((std::istreambuf_iterator<char>(whole)), {});
    EXPECT_EQ(all.find(kKey), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(AnalyticsService, AFileWhoseLastLineWasTornGetsItsOwnNewLine) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("qv_analytics_torn_" + std::to_string(::getpid()));
    const std::string path = (dir / "events.jsonl").string();
    // What the file held before the run: nothing, whole lines, a torn line.
    for (const std::string before : {"", "{\"event\":\"A\"}\n", "{\"event\":\"A\",\"par"}) {
        SCOPED_TRACE(before);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
        // statement, so the content is on file before the sink opens it. With no earlier content
        // the file is not created at all.
        if (!before.empty()) std::ofstream(path, std::ios::binary) << before;
        ASSERT_TRUE(DataReport::StartService(std::make_unique<FileAnalyticsSink>(path), kKey));
        DataReport::RpLvlEnter(1, 2);
        DataReport::StopService();
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        ASSERT_FALSE(lines.empty());
        // After a whole line the new event is simply the second line. After a torn one the sink
        // must add a line break first; otherwise the two would run together and the count would be
        // 1.
        EXPECT_EQ(lines.size(), before.empty() ? 1u : 2u) << "no blank line after a whole one";
        // Only the last line is parsed, since the torn one before it stays in the file and is not
        // JSON.
        EXPECT_NO_THROW({
            auto last = nlohmann::ordered_json::parse(lines.back());
            EXPECT_TRUE(last.is_object());
        });
    }
    std::filesystem::remove_all(dir);
}

// "-" is standard output (the browser's console), one line an event; no
// file of that name appears.
TEST(AnalyticsService, DashSinkWritesToStandardOutput) {
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(DataReport::StartService(std::make_unique<FileAnalyticsSink>("-"), kKey));
    DataReport::RpLvlEnter(3, 4);
    // Stopped while the capture is still on, so output written at shutdown is included too.
    DataReport::StopService();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The whole output is compared, so anything besides the event and its single line break fails.
    EXPECT_EQ(out,
              R"({"event":"LevelLoad","params":{"type":"1","levelkey":"3","minilevelkey":"4"}})"
              "\n");
    EXPECT_FALSE(std::filesystem::exists("-"));
}

}  // namespace
}  // namespace qv
