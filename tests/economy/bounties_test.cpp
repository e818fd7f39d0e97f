// Bounties: states from chapter progress, one payment per bounty (doubled
// by a watched ad), the assisting boss and the ally the battle summons.
#include "economy/wanted/bounties.h"

#include <gtest/gtest.h>

#include "battle/hud/ally_summons.h"
#include "economy/wanted/register_wanted.h"
#include "economy/wanted/ui_wanted.h"
#include "economy/wanted/wanted_sd.h"
#include "shell/tables/table_check.h"
#include "shell/tables/table_error.h"
#include "support/analytics_recorder.h"
#include "support/error_log.h"
#include "support/fake_ads.h"
#include "support/menu_world.h"
#include "ui/touch/register_touch.h"

namespace qv {
namespace {

// Three rows come before the data: column names, column types, and one that does not count as a
// bounty. In rt, c pays coins and d pays diamonds; rc is the amount.
const char* kHead =
    "id,chapter,lvl,icon,name,rt,rc,bossid,bossid2,bossid3\n"
    "int,int,int,string,string,string,int,int,int,int\nx\n";

class BountyTest : public test_support::MenuWorld {
  protected:
    void SetUp() override {
        MenuWorld::SetUp();
        RegisterWantedComponents();
        RegisterTouchComponents();
        // Bounty ids equal their chapters here, so one number serves for both. The tests never
        // pass chapter 3, which keeps bounty 3 uncollected.
        WantedSD::Read(CSVReader::ExplainString(std::string(kHead) +
                                                "1,1,10,b1,Stump,c,1000,6001,6101,6201\n"
                                                "2,2,15,b2,Wyrm,d,50,6002,6102,6202\n"
                                                "3,3,20,b3,Queen,c,3000,6003,6103,6203\n"));
    }
    // The table is static and would otherwise carry its rows into the next test.
    void TearDown() override {
        WantedSD::table.clear();
        MenuWorld::TearDown();
    }
    void Pass(int c) { Role::LvlProgress->OnChapterCleared(0, c, false); }
    pd::Wanted& p() { return Role::LvlProgress->wanted; }
};

using S = Bounties::State;

// With no chapter cleared, bounty 1 can be fought and bounty 2 is locked. Clearing chapter 1 moves
// both on at once: the first can be collected, the second fought.
TEST_F(BountyTest, StatesFollowTheChapters) {
    EXPECT_EQ(Bounties::StateOf(1), S::fightable);
    EXPECT_EQ(Bounties::StateOf(2), S::locked);
    EXPECT_FALSE(Bounties::HasRewardRecv());
    Pass(1);
    EXPECT_EQ(Bounties::StateOf(1), S::collectable);
    EXPECT_EQ(Bounties::StateOf(2), S::fightable);
    EXPECT_TRUE(Bounties::HasRewardRecv());
}

TEST_F(BountyTest, ABountyIsPaidOnceAndReportedOnlyWhenPaid) {
    test_support::AnalyticsRecorder rec;
    EXPECT_FALSE(Bounties::RecvReward(1, 1));  // not passed yet
    Pass(1);
    Pass(2);
    // The second argument multiplies the reward, 50 * 2 = 100, and is reported as the type.
    EXPECT_TRUE(Bounties::RecvReward(2, 2));  // 50 diamonds by ad
    EXPECT_EQ(ssd().mDiamond, 100);
    // Once paid, the bounty refuses the plain and the doubled claim alike.
    EXPECT_FALSE(Bounties::RecvReward(2, 1));
    EXPECT_FALSE(Bounties::RecvReward(2, 2));
    EXPECT_EQ(ssd().mDiamond, 100);
    // Exactly one event: the refused claims before and after the payment leave none.
    EXPECT_EQ(rec.Named("Wanted"), std::vector<std::string>{"Wanted key=2 type=2"});
    EXPECT_EQ(p().mStats, std::vector<uint32_t>{2});
}

TEST_F(BountyTest, TheScreenCollectsChoosesTheAssistAndSummonsIt) {
    test_support::FakeAds ads;
    Pass(1);
    Pass(2);
    UIWanted* w = engine.Instantiate("UI/UIWanted", canvas)->GetComponent<UIWanted>();
    UIWanted::Open();
    engine.Frame(kDt);
    ASSERT_EQ(w->entries.size(), 3u);
    // Held so that the same object can be pressed twice. Later steps read w->entries again,
    // because collecting replaces this entry.
    GameObject* first = w->entries[0].get();
    EXPECT_EQ(first->Find("l/c")->GetComponent<Text>()->text, "1000");
    // Not watched: nothing; then a plain collection.
    ads.chkResult = [] { return 1; };
    Click(first->Find("adg"));
    EXPECT_EQ(ssd().mCurCoin, 0);
    Click(first->Find("get"));
    Click(first->Find("get"));  // the old entry, pressed again before it goes
    // 1000 and not 2000: the press on the old entry pays nothing.
    EXPECT_EQ(ssd().mCurCoin, 1000);
    // The first collected becomes the assisting boss.
    EXPECT_EQ(p().AtkHelpBossId, 1u);
    EXPECT_TRUE(w->entries[0]->Find("zhuzhanzhong")->activeSelf());
    EXPECT_FALSE(w->entries[0]->Find("canzz")->activeSelf());
    // Collect the second by ad and move the mark to it.
    ads.chkResult = [] { return 0; };
    Click(w->entries[1]->Find("adg"));
    EXPECT_EQ(ssd().mDiamond, 100);
    Click(w->entries[1]->Find("canzz"));
    EXPECT_EQ(p().AtkHelpBossId, 2u);
    // The two marks trade places: zhuzhanzhong shows on the bounty chosen to assist, canzz on a
    // collected one that could be chosen instead.
    EXPECT_FALSE(w->entries[0]->Find("zhuzhanzhong")->activeSelf());
    EXPECT_TRUE(w->entries[0]->Find("canzz")->activeSelf());

    // The second argument counts the boss columns from 0, so 1 reads bossid2 and 2 reads bossid3.
    // An unknown bounty gives an empty result.
    EXPECT_EQ(WantedSD::AllyMonster(2, 1), 6102);
    EXPECT_EQ(WantedSD::AllyMonster(2, 2), 6202);
    EXPECT_FALSE(WantedSD::AllyMonster(9, 0).has_value());
    EXPECT_FALSE(Bounties::ChooseAssist(3));  // not collected
}

TEST_F(BountyTest, ABadBountyIsLeftOutAndTheOthersLoad) {
    qv::test_support::ErrorLog logged;  // the bad rows and faults this test provokes
    TableProblems::Clear();
    // Each row breaks one cell, the one named in column. 2000000000 still fits a 32-bit int, so it
    // is refused by a limit tighter than the type.
    const struct {
        const char* row;
        const char* column;
    } bad[] = {
        {"9,1,10,b,n,x,10,1,1,1\n", "rt"},         {"9,1,ten,b,n,c,10,1,1,1\n", "lvl"},
        {"9,1,10,b,n,c,-1,1,1,1\n", "rc"},         {"9,1,10,b,n,c,10,,1,1\n", "bossid"},
        {"9,1,10,b,n,d,-50,1,1,1\n", "rc"},        {"9,1,10,b,n,c,,1,1,1\n", "rc"},
        {"9,1,10,b,n,c,2000000000,1,1,1\n", "rc"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.row);
        // The bad row stands between two good ones: finding bounty 2 afterwards shows that reading
        // went on past the fault.
        ASSERT_NO_THROW(WantedSD::Read(CSVReader::ExplainString(
            std::string(kHead) + "1,1,10,b1,Stump,c,1000,6001,6101,6201\n" + b.row +
            "2,2,15,b2,Wyrm,d,50,6002,6102,6202\n")));
        EXPECT_EQ(WantedSD::table.size(), 2u);
        EXPECT_EQ(WantedSD::Find(9), nullptr);
        ASSERT_NE(WantedSD::Find(2), nullptr);
        std::vector<CellError> problems = TableProblems::Take();
        ASSERT_EQ(problems.size(), 1u);
        // rfind from position 0 works as a starts-with check: table, id and column must match,
        // while the wording after them may change.
        EXPECT_EQ(problems[0].Text().rfind(std::string("wanted:9:") + b.column + ": ", 0), 0u)
            << problems[0].Text();
    }
}

}  // namespace
}  // namespace qv
