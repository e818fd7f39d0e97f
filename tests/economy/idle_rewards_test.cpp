// Idle rewards: time away to coins, pieces and the wait text; the clock
// started on the first check, set back, and restarted by collecting; the
// screen shows exactly what it grants and clears it when hidden.
#include "economy/idle/idle_rewards.h"

#include <gtest/gtest.h>

#include "economy/idle/register_idle.h"
#include "economy/idle/ui_gua_ji.h"
#include "platform/core/random.h"
#include "progression/talents/inborn_sd.h"
#include "support/menu_world.h"
#include "ui/touch/register_touch.h"

namespace qv {
namespace {

// The idle-reward talent (kind 8) at levels 1 and 2.
SdTable Talents() {
    return CSVReader::ExplainString(
        "id,name,desc,type,lvl,am1,offlc,offli,openlvl\n"
        "int,string,string,int,int,modifier,float,float,int\nx\n"
        "71,Idle,,8,1,,25,0.1,1\n72,Idle,,8,2,,10.5,0.025,1\n");
}

class Idle : public test_support::MenuWorld {
  protected:
    void SetUp() override {
        MenuWorld::SetUp();
        RegisterIdleComponents();
        RegisterTouchComponents();
        InbornSD::read(Talents());
        rnd::SetSource([] { return 0.3f; });
    }
    void TearDown() override {
        rnd::SetSource(nullptr);
        InbornSD::all = {};
        MenuWorld::TearDown();
    }
    void Learn(uint32_t lvl) {
        auto& v = ssd().mInbornLvls.native();
        if (v.size() < 9) v.resize(9);
        v[7] = lvl;
    }
};

TEST_F(Idle, TimeAwayToCoinsAndPieces) {
    struct Case {
        uint32_t idle;
        float offlc, offli;
        bool due;
        int coins, pieces;
    } cases[] = {
        {3599, 25, 0.1f, false, 0, 0},            // 59:59: not yet
        {3600, 25, 0.1f, true, 1500, 6},          // an hour
        {86400 * 3, 10, 0.05f, true, 14400, 72},  // three days count as one
        {86400, 25, 0.1f, true, 30000, 100},      // 36000 coins and 144 pieces, limited
        {5400, 10.5f, 0.02f, true, 945, 1},       // 90 minutes at decimal rates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idle);
        const IdleOffer o = IdleRewards::Offer(c.idle, c.offlc, c.offli);
        EXPECT_EQ(o.due, c.due);
        EXPECT_EQ(o.coins, c.coins);
        EXPECT_EQ(o.pieces, c.pieces);
    }
}

TEST_F(Idle, ThePartOfAPieceNotYetWholeCarriesToTheNextCollection) {
    // 1.5 pieces an hour collected every hour: 1, 2, 1, 2, as six hours at
    // once would give 9; limited to 100 pieces, nothing carries.
    uint32_t carry = 0;
    int got = 0;
    const int each[] = {1, 2, 1, 2};
    for (int expected : each) {
        const IdleOffer o = IdleRewards::Offer(3600, 0, 0.025f, carry);
        EXPECT_EQ(o.pieces, expected);
        got += o.pieces;
        carry = o.carry;
    }
    EXPECT_EQ(got, 6);
    EXPECT_EQ(carry, 0u);
    EXPECT_EQ(IdleRewards::Offer(5400, 0, 0.025f, 0).carry, IdleRewards::kCarryUnit / 4);
    const IdleOffer capped = IdleRewards::Offer(86400, 0, 0.0699f, 900000);
    EXPECT_EQ(capped.pieces, 100);
    EXPECT_EQ(capped.carry, 0u);
}

TEST_F(Idle, TheScreenKeepsTheCarryForTheNextCollection) {
    StaticDataMgr mgr;
    Learn(2);  // 1.5 pieces an hour
    ssd().mOfflRewardTime = Now() - 3600;
    UIGuaJi* g = engine.Instantiate("UI/UIGuaJi", canvas)->GetComponent<UIGuaJi>();
    engine.Frame(kDt);
    UIGuaJi::Show();
    engine.Frame(kDt);
    Click(g->reward.get());
    EXPECT_EQ(ssd().mOfflPieceCarry, IdleRewards::kCarryUnit / 2);
    EXPECT_EQ(IdleRewards::OfferNow().pieces, 0);
    Wall(3600);
    EXPECT_EQ(IdleRewards::OfferNow().pieces, 2);
    UIGuaJi::Show();
    engine.Frame(kDt);
    Click(g->reward.get());
    EXPECT_EQ(ssd().mOfflPieceCarry, 0u);
}

TEST_F(Idle, TheClockStartsOnTheFirstCheckAndIgnoresATimeSetBack) {
    EXPECT_FALSE(IdleRewards::HasOfflReward());  // no talent
    EXPECT_EQ(ssd().mOfflRewardTime, 0u);
    Learn(1);
    EXPECT_FALSE(IdleRewards::HasOfflReward());  // starts the clock
    EXPECT_EQ(ssd().mOfflRewardTime, Now());
    Wall(3599);
    EXPECT_FALSE(IdleRewards::HasOfflReward());
    Wall(1);
    EXPECT_TRUE(IdleRewards::HasOfflReward());
    Wall(-7200);  // the device clock set back before the start
    EXPECT_EQ(IdleRewards::IdleSeconds(), 0u);
    EXPECT_FALSE(IdleRewards::HasOfflReward());
}

TEST_F(Idle, ASavedLevelBeyondTheTableIsClamped) {
    Learn(9);
    EXPECT_EQ(IdleRewards::TalentLevel(), 2);
    ASSERT_NE(IdleRewards::Rates(), nullptr);
    EXPECT_FLOAT_EQ(IdleRewards::Rates()->offlc, 10.5f);
    Learn(400);
    EXPECT_EQ(IdleRewards::TalentLevel(), 2);
}

TEST_F(Idle, TheScreenGrantsExactlyWhatItShows) {
    StaticDataMgr mgr;
    // No item tables here: the pieces roll nothing, the coins still count.
    Learn(1);
    ssd().mOfflRewardTime = Now() - 3599;
    UIGuaJi* g = engine.Instantiate("UI/UIGuaJi", canvas)->GetComponent<UIGuaJi>();
    engine.Frame(kDt);
    UIGuaJi::Show();
    engine.Frame(kDt);
    EXPECT_TRUE(g->timeReward->activeSelf());
    EXPECT_FALSE(g->reward->activeSelf());
    EXPECT_EQ(g->timeReward->Find("t")->GetComponent<Text>()->text, "00:00:01");
    EXPECT_EQ(g->coinTime->GetComponent<Text>()->text, "+25/M");
    Wall(1);
    Run(1.2f);  // the pending redraw finds it due
    EXPECT_TRUE(g->reward->activeSelf());
    EXPECT_EQ(g->coins, 1500);
    // Drawn again: the icons and offer of the last drawing go.
    g->UpdateUI();
    EXPECT_EQ(g->coins, 1500);
    Click(g->reward.get());
    EXPECT_EQ(ssd().mCurCoin, 1500);
    EXPECT_EQ(ssd().mOfflRewardTime, Now());
    EXPECT_FALSE(g->gameObject()->activeSelf());
    Click(g->reward.get());  // a second press: the handler went with the payment
    EXPECT_EQ(ssd().mCurCoin, 1500);
}

TEST_F(Idle, HidingCancelsTheRedrawAndClearsTheIcons) {
    Learn(1);
    ssd().mOfflRewardTime = Now() - 100;
    UIGuaJi* g = engine.Instantiate("UI/UIGuaJi", canvas)->GetComponent<UIGuaJi>();
    UIGuaJi::Show();
    engine.Frame(kDt);
    g->gameObject()->SetActive(false);
    Wall(4000);
    Run(1.5f);
    EXPECT_FALSE(g->reward->activeSelf());  // no redraw ran while hidden
    EXPECT_EQ(g->coins, 0);
    Learn(0);
    UIGuaJi::Show();  // without the talent: nothing
    EXPECT_FALSE(g->gameObject()->activeSelf());
}

}  // namespace
}  // namespace qv
