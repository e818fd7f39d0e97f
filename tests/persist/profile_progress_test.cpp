// Level tables, chapter progress queries and updates, and the profile
// setters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "profile_fixture.h"
#include "shell/tables/table_error.h"
#include "support/analytics_recorder.h"
#include "support/error_log.h"

namespace qv::testing {
namespace {

// Checks how experience turns into levels and how chapter progress and balances stay within their
// ranges. The level tables and the current experience are static and shared by the whole process,
// so the LevelTables tests read in the rows they need first. ProgressTest calls a bare progress
// record directly, with no profile load, while the ProfileTest cases must call Load() first
// because the profile and the bag exist only after it. Where bad input is provoked, an ErrorLog is
// set up first, and several tests also look in it for the expected message.
TEST(LevelTables, ExperienceGivesLevelAndProgress) {
    LevelUpSD::read(MakeTable({{1, {{"exp", "10"}}}, {2, {{"exp", "30"}}}, {3, {{"exp", "60"}}}}));
    struct Case {
        int32_t exp, level;
        float progress;
    };
    // A row's "exp" is the highest total that still belongs to its level, so 10 is level 1 and 11
    // is level 2. Progress divides the whole total by that row, not the part earned since the last
    // level: 11 gives 11/30. Past the last row the level is one more than the row count and the
    // last row stays the divisor, so 70 gives level 4 and a progress above 1.
    for (Case c :
         {Case{0, 1, 0.f}, Case{10, 1, 1.f}, Case{11, 2, 11.f / 30}, Case{70, 4, 70.f / 60}}) {
        Role::SetCurExp(c.exp);
        EXPECT_EQ(Role::CurHeroLevel, c.level) << c.exp;
        EXPECT_FLOAT_EQ(Role::GetExpProgress(), c.progress) << c.exp;
    }
    int32_t level = 0;
    // With no rows the result is 1 rather than 0, which keeps it usable as a divisor, and the
    // level is set to 1.
    EXPECT_EQ(CalcLvlUpExp({}, 500, level), 1);
    EXPECT_EQ(level, 1);
    // The experience is static and would otherwise carry over into later tests.
    Role::SetCurExp(0);
}

TEST(LevelTables, AccountTableReadsCostsUpToTheLastLevel) {
    AccountLevelUpSD::read(MakeTable({{1, {{"exp", "40"}, {"lvl", "1"}, {"coin", "300"}}},
                                      {2, {{"exp", "100"}, {"lvl", "2"}, {"coin", "x"}}},
                                      {3, {{"exp", "180"}, {"lvl", "3"}, {"coin", "640"}}}}));
    EXPECT_EQ(AccountLevelUpSD::InbornMaxLvl, 3);
    EXPECT_EQ(AccountLevelUpSD::safegeti(1, "coin"), 300);
    EXPECT_EQ(AccountLevelUpSD::safegeti(2, "coin"), 0);    // not a number
    EXPECT_EQ(AccountLevelUpSD::safegeti(9, "coin"), 640);  // capped at the last row
    EXPECT_EQ(AccountLevelUpSD::safeget(1, "none"), "");
    int32_t level = 0;
    // 100 is exactly the bound of row 2, and the bound is inclusive, so the level is 2 and not 3.
    EXPECT_EQ(AccountLevelUpSD::GetAndCalcLvlUpExp(100, level), 100);
    EXPECT_EQ(level, 2);

    // Rows that do not run 1..n, or a bad "exp", are refused and the table
    // in use stays.
    EXPECT_THROW(AccountLevelUpSD::read(MakeTable(
                     {{1, {{"exp", "1"}, {"lvl", "1"}}}, {3, {{"exp", "2"}, {"lvl", "2"}}}})),
                 TableError);
    EXPECT_THROW(AccountLevelUpSD::read(MakeTable({{1, {{"exp", "ten"}, {"lvl", "1"}}}})),
                 TableError);
    EXPECT_EQ(AccountLevelUpSD::InbornMaxLvl, 3);
    EXPECT_EQ(AccountLevelUpSD::safegeti(3, "coin"), 640);
}

// Each test gets its own progress record, used directly in memory and never saved, so no save
// folder or thread is needed.
class ProgressTest : public ::testing::Test {
  protected:
    void SetUp() override { paths::SetDataDir("/nonexistent-profile-test/"); }
    Role::lvlprg_pd p;
};

TEST_F(ProgressTest, QueriesOnDefaultAndAdvancedProgress) {
    using S = Role::ELvlStat;
    EXPECT_EQ(p.GetChapterStat(1, 0), S::unlock);
    EXPECT_EQ(p.GetChapterStat(2, 0), S::locked);
    EXPECT_EQ(p.GetChapterStat(1, 1), S::unlock);  // hard: 1 while h[1] is 0
    // For a level, 0 means open, -1 locked and 1 passed. A new record has reached level 1 of
    // chapter 1, so level 2 is still locked.
    EXPECT_EQ(p.GetLvlStat(1, 1), 0);
    EXPECT_EQ(p.GetLvlStat(1, 2), -1);
    EXPECT_FALSE(p.LvlPassed(1, 1, 0));

    // Chapter 1 has only reached level 3, but a non-zero e[2] marks it as cleared, so even its
    // levels 5 and 9 count as passed. In chapter 2 the entry 1 means level 1 is reached, not
    // passed; only level 0 lies below it.
    p.e[1] = 3;
    p.e[2] = 1;
    EXPECT_EQ(p.GetLvlStat(1, 5), 1);  // the next chapter is open
    EXPECT_EQ(p.GetCanFireChapter(0), 2);
    EXPECT_EQ(p.GetChapterStat(1, 0), S::passed);
    EXPECT_TRUE(p.LvlPassed(1, 9, 0));
    EXPECT_FALSE(p.LvlPassed(2, 1, 0));
    EXPECT_TRUE(p.LvlPassed(2, 0, 0));
    EXPECT_FALSE(p.LvlPassed(1, 1, 1));
}

TEST_F(ProgressTest, ClearingEveryChapterStaysInsideTheArraysAndOpensHardMode) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    for (int c = 1; c <= 14; ++c) {
        // Starts at 2 because clearing the previous chapter already puts the next one at level 1.
        for (int l = 2; l <= 5; ++l) p.OnLevelReached(0, c, l);
        EXPECT_EQ(p.h[1], 0) << c;
        p.OnChapterCleared(0, c, false);
    }
    // Index 14 is the last entry, so clearing chapter 14 must not write e[15].
    EXPECT_EQ(p.e.Length(), 15);
    EXPECT_EQ(p.h[1], 1);  // the last chapter has no successor: hard mode opens
    EXPECT_EQ(p.GetCanFireChapter(0), 14);
    EXPECT_EQ(p.GetChapterStat(14, 0), Role::ELvlStat::unlock);
    EXPECT_TRUE(p.LvlPassed(13, 5, 0));
    // e[14] is 5, so level 4 is passed, level 5 is the open one and level 6 is locked.
    EXPECT_TRUE(p.LvlPassed(14, 4, 0));
    EXPECT_FALSE(p.LvlPassed(14, 5, 0));  // chapter 14 never counts as cleared
    EXPECT_EQ(p.GetLvlStat(14, 6), -1);

    // Hard chapter 14 and chapters outside 1..14 are harmless.
    p.OnChapterCleared(1, 14, true);
    p.OnChapterCleared(0, 15, true);
    p.OnLevelReached(0, 0, 3);
    p.OnLevelReached(0, 15, 3);
    EXPECT_EQ(p.e[0], 0);
    EXPECT_EQ(p.GetCanFireChapter(1), 1);

    // A table that ends earlier says so itself.
    Role::lvlprg_pd q;
    // The last argument marks the table's final chapter. It opens hard mode as well as chapter 11;
    // it does not replace the opening of the next chapter.
    q.OnChapterCleared(0, 10, true);
    EXPECT_EQ(q.h[1], 1);
    EXPECT_EQ(q.e[11], 1);
    // Levels are bytes: a higher level stops at 255.
    q.OnLevelReached(0, 2, 1000);
    EXPECT_EQ(q.e[2], 255);
    EXPECT_TRUE(logged.Has("chapter clear: chapter 15 is outside 1..14"));
    EXPECT_TRUE(logged.Has("level progress: chapter 0 is outside"));
    EXPECT_TRUE(logged.Has("level progress: chapter 15 is outside"));
}

TEST_F(ProgressTest, CountersStopAt255AndSurviveTheirRecord) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    // 300 steps go past the byte range; a counter that wrapped would end at 44.
    for (int i = 0; i < 300; ++i) {
        p.AddFireTimes(14);
        p.AddFailTimes(1);
    }
    p.AddFireTimes(15);
    EXPECT_EQ(p.firetimes[14], 255);
    EXPECT_EQ(p.failtimes[1], 255);

    ByteStream s(1024);
    p.write(s);
    ByteStream in(std::vector<uint8_t>(s.written().begin(), s.written().end()));
    Role::lvlprg_pd q;
    q.read(in);
    EXPECT_EQ(q.firetimes[14], 255);
    EXPECT_EQ(q.failtimes[1], 255);
    // Nothing may be left over: read must take exactly the fields that write produced, in the same
    // order.
    EXPECT_EQ(in.remaining(), 0);
    EXPECT_TRUE(logged.Has("fight counter: chapter 15 is outside"));
}

TEST_F(ProgressTest, StoredArrayLongerThanFifteenIsRefused) {
    ByteStream s(256);
    s.write(uint8_t{2});
    // Sixteen entries are one too many. They are all 1, so a partial copy before the throw would
    // show up in e[0].
    s.write_ex(std::vector<uint8_t>(16, 1));
    ByteStream in(std::vector<uint8_t>(s.written().begin(), s.written().end()));
    EXPECT_THROW(p.read(in), ByteStreamError);
    EXPECT_EQ(p.e[0], 0);
}

TEST_F(ProfileTest, SettersClampReportAndMarkTheRecordDirty) {
    qv::test_support::ErrorLog logged;  // the bad rows and faults this test provokes
    ASSERT_EQ(Load(), 0);
    std::vector<Role::Shown> shown;
    test_support::AnalyticsRecorder analytics;
    auto& reports = analytics.events;
    // Connected after Load so that only the setters' notices are collected, and declared after the
    // vector so that it is destroyed first.
    Connection listening = Role::changed.Scoped([&](Role::Shown w) { shown.push_back(w); });
    auto& s = *Role::ssd;

    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<int64_t()> get;
        int64_t want;
    };
    const std::vector<Case> cases = {
        {"Tili 500", [&] { s.SetTili(500); }, [&] { return s.mTili; }, 30},
        {"Tili -5", [&] { s.SetTili(-5); }, [&] { return s.mTili; }, 0},
        {"TiliNoUpLimit 500", [&] { s.SetTiliNoUpLimit(500); }, [&] { return s.mTili; }, 500},
        {"CurCoin", [&] { s.SetCurCoin(-20); }, [&] { return s.mCurCoin; }, 0},
        {"Diamond", [&] { s.SetDiamond(9); }, [&] { return s.mDiamond; }, 9},
        {"AccountExp", [&] { s.SetAccountExp(41); }, [&] { return Role::ssd_pd::mAccountLvl; }, 2},
        {"OfflRewardTime", [&] { s.SetOfflRewardTime(5); }, [&] { return s.mOfflRewardTime; }, 5},
        {"TiliGetPreTime", [&] { s.SetTiliGetPreTime(6); }, [&] { return s.mTiliGetPreTime; }, 6},
        {"InbornRollCount", [&] { s.SetInbornRollCount(2); }, [&] { return s.mInbornRollCount; },
         2},
        {"FirstPayed", [&] { s.SetFirstPayed(1); }, [&] { return s.mFirstPayed; }, 1},
        {"talent level", [&] { s.mInbornLvls[8] = 0; }, [&] { return s.mInbornLvls[8]; }, 0},
        {"box chunk", [&] { s.mDaySign.SetSignTotal(3); }, [&] { return s.mDaySign.SignTotal; }, 3},
    };
    for (const Case& c : cases) {
        // Cleared before each case, so a set flag can only come from that case's own setter.
        s.isdirty.store(false);
        c.set();
        EXPECT_EQ(c.get(), c.want) << c.name;
        EXPECT_TRUE(s.isdirty.load()) << c.name;
    }
    // The report carries the clamped balance: setting -20 coins reports 0.
    EXPECT_THAT(analytics.Named("stock"),
                ::testing::ElementsAre("stock key=1 cuont=0", "stock key=0 cuont=9"));
    EXPECT_THAT(analytics.Named("levelpart"), ::testing::ElementsAre("levelpart level=2"));
    EXPECT_THAT(shown, ::testing::Contains(Role::Shown::Tili).Times(3));

    // Unchanged values that only mark on change, and an account level that
    // stays, neither save nor report.
    s.isdirty.store(false);
    reports.clear();
    s.SetFirstPayed(1);
    s.mDaySign.SetSignTotal(3);
    EXPECT_FALSE(s.isdirty.load());
    // 60 still falls in row 2, which covers 41 to 100, so the level stays 2 and no report is sent.
    s.SetAccountExp(60);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ProfileTest, BalancesStopAtTheTopAndRefuseACharge) {
    qv::test_support::ErrorLog logged;  // the bad rows and faults this test provokes
    ASSERT_EQ(Load(), 0);
    auto& s = *Role::ssd;
    constexpr int32_t kTop = INT32_MAX;
    using Op = std::function<void(Role::ssd_pd&)>;
    // Sums must be limited before they leave the 32-bit range: 2e9 + 2e9 is 4e9, above the top of
    // 2147483647.
    struct Case {
        const char* name;
        int32_t coins, diamonds, stamina;  // before
        Op op;
        int32_t wantCoins, wantDiamonds, wantStamina;
    } cases[] = {
        {"2e9 coins + 2e9", 2000000000, 0, 0, [](auto& r) { r.AddCoin(2000000000); }, kTop, 0, 0},
        {"coins to the top", kTop - 1, 0, 0, [](auto& r) { r.AddCoin(1); }, kTop, 0, 0},
        {"coins past the top", kTop, 0, 0, [](auto& r) { r.AddCoin(5); }, kTop, 0, 0},
        {"diamonds past the top", 0, kTop - 3, 0, [](auto& r) { r.AddDiamond(1000); }, 0, kTop, 0},
        {"stamina past the top", 0, 0, kTop - 3, [](auto& r) { r.AddTiliNoUpLimit(10); }, 0, 0,
         kTop},
        {"a negative add adds nothing", 50, 60, 5,
         [](auto& r) {
             r.AddCoin(-3000);
             r.AddDiamond(-40);
             r.AddTiliNoUpLimit(-9);
         },
         50, 60, 5},
        {"a charge larger than the balance", 50, 60, 0,
         [](auto& r) {
             EXPECT_FALSE(r.ChargeCoin(51));
             EXPECT_FALSE(r.ChargeDiamond(61));
             // A negative charge has to be refused, since subtracting -1 would raise the balance
             // to 51.
             EXPECT_FALSE(r.ChargeCoin(-1));
         },
         50, 60, 0},
        {"a charge of the whole balance", 50, 60, 0,
         [](auto& r) {
             EXPECT_TRUE(r.ChargeCoin(50));
             EXPECT_TRUE(r.ChargeDiamond(1));
         },
         0, 59, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fields are written directly because the setters have effects of their own, such as
        // SetTili capping stamina at 30.
        s.mCurCoin = c.coins;
        s.mDiamond = c.diamonds;
        s.mTili = c.stamina;
        c.op(s);
        EXPECT_EQ(s.mCurCoin, c.wantCoins);
        EXPECT_EQ(s.mDiamond, c.wantDiamonds);
        EXPECT_EQ(s.mTili, c.wantStamina);
    }
    // Material counts stop at the top too, and a negative count adds nothing.
    ASSERT_TRUE(Role::bag->AddItem2bag(901, kTop - 1));
    // The new profile already holds 5 of item 901, so the add above has reached the top. Adding to
    // a full count still returns true; only the negative count returns false.
    EXPECT_TRUE(Role::bag->AddItem2bag(901, 2000000000));
    EXPECT_EQ(Role::bag->GetMatNum(901), kTop);
    EXPECT_FALSE(Role::bag->AddItem2bag(901, -5));
    EXPECT_EQ(Role::bag->GetMatNum(901), kTop);
}

}  // namespace
}  // namespace qv::testing
