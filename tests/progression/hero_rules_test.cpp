// The rules behind the hero screens: strengthening and its refund, compose,
// and the talent roll.
#include <gtest/gtest.h>

#include "persist/bag/strength_sd.h"
#include "persist/equip/compose_sd.h"
#include "persist/profile_fixture.h"
#include "progression/bag/strengthen.h"
#include "progression/compose/compose_rules.h"
#include "progression/talents/inborn_sd.h"
#include "progression/talents/talent_roll.h"
#include "shell/tables/table_error.h"

namespace qv::testing {
namespace {

// Gives each test small tables, a loaded profile with empty slots and 1000 coins, so the exact
// sums below can be worked out from this setup alone.
class RulesTest : public ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        EquipSD::Load(MakeTable({
            {1011,
             {{"etype", "0"},
              {"quality", "1"},
              {"am1", "atk_e+20"},
              {"sfactor", "2"},
              {"itemid", "901"}}},
            {1012,
             {{"etype", "0"},
              {"quality", "2"},
              {"am1", "atk_e+35"},
              {"sfactor", "3"},
              {"itemid", "901"}}},
            {3011,
             {{"etype", "2"},
              {"quality", "6"},
              {"am1", "atk_e+10"},
              {"sfactor", "1"},
              {"itemid", "903"}}},
        }));
        // Row n is the price of reaching level n: 200 coins and 1 unit, then 300 coins and 2
        // units. With no row 3, level 2 is the last.
        StrengthSD::Load(MakeTable(
            {{1, {{"coin", "200"}, {"itemnum", "1"}}}, {2, {{"coin", "300"}, {"itemnum", "2"}}}}));
        // 3011 has a rule on purpose, so when it is refused the reason is its quality of 6 and not
        // a missing rule.
        ComposeSD::read(MakeTable(
            {{1, {{"eid", "1011"}, {"eidt", "1012"}}}, {2, {{"eid", "3011"}, {"eidt", "1012"}}}}));
        ASSERT_EQ(Load(), 0);
        // The loaded profile may bring pieces of its own, which would upset the counts and fixed
        // places used by the tests.
        for (auto& p : Role::bag->bagEquipSlots.native()) p = nullptr;
        for (auto& s : Role::bag->chaiLiao.native()) s = nullptr;
        Role::ssd->SetCurCoin(1000);
    }
    // Replaces whatever is in that place. The bag and the caller share the piece, so a test sees
    // level changes through the returned pointer.
    Role::PiecePtr Put(int place, int32_t sid, int32_t lvl = 0) {
        auto p = std::make_shared<dbEquip>(sid, lvl);
        Role::bag->bagEquipSlots[place] = p;
        return p;
    }
};

TEST_F(RulesTest, StrengtheningPaysAndStopsAtTheLastRow) {
    auto gun = Put(0, 1011);
    EXPECT_FALSE(Strengthen::Enable(*gun));  // no material
    // The refusal costs nothing: the full 1000 coins are still there for the first paid level.
    EXPECT_EQ(Strengthen::LevelUp(*gun), Strengthen::Result::material);
    // Three units are exactly enough for both levels, 1 + 2.
    Role::AddItem2bag(901, 3);
    ASSERT_TRUE(Strengthen::Enable(*gun));
    EXPECT_EQ(Strengthen::LevelUp(*gun), Strengthen::Result::ok);
    EXPECT_EQ(gun->level, 1);
    // 1000 - 200 coins and 3 - 1 units are left.
    EXPECT_EQ(Role::ssd->mCurCoin, 800);
    EXPECT_EQ(Role::GetMatNum(901), 2);
    // The last two units go: the stack leaves the bag.
    EXPECT_EQ(Strengthen::LevelUp(*gun), Strengthen::Result::ok);
    // A used up stack is removed, not kept with a count of zero.
    EXPECT_EQ(Role::GetItem(901), nullptr);
    // The base of 20 plus 2 levels x sfactor 2.
    EXPECT_EQ(gun->attriAdd, 24);
    // Level 2 is the last row: no badge, the table tip.
    Role::AddItem2bag(901, 9);
    // 500 coins and 9 units are at hand, so only the missing row can be the reason for the
    // refusal.
    EXPECT_FALSE(Strengthen::Enable(*gun));
    EXPECT_EQ(Strengthen::LevelUp(*gun), Strengthen::Result::table);
    tips.clear();
    Strengthen::Tip(Strengthen::Result::table);
    EXPECT_EQ(tips, (std::vector<std::string>{Strengthen::kTableTip}));
    // Too few coins.
    auto other = Put(1, 1012);
    // 1012 uses the same material 901, of which 9 units are left, so the 150 coins against a price
    // of 200 are the only obstacle.
    Role::ssd->SetCurCoin(150);
    EXPECT_EQ(Strengthen::LevelUp(*other), Strengthen::Result::coins);
    EXPECT_EQ(other->level, 0);
}

TEST_F(RulesTest, TheComposeMarkLightsOnlyForPiecesWithARule) {
    // Each row fails or passes for one reason: 1012 is only ever the result of a rule, while 3011
    // has a rule but too high a quality.
    const struct {
        const char* name;
        int32_t id;
        bool lit;
    } cases[] = {
        {"three with a rule", 1011, true},
        {"three of quality 2 without a rule", 1012, false},
        {"three of quality 6", 3011, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i) Put(i, c.id);
        EXPECT_EQ(ComposeRules::HasComposeEnable(), c.lit);
        // The bag is emptied again so that three equal pieces never remain from the row before.
        for (int i = 0; i < 3; ++i) Role::bag->bagEquipSlots[i] = nullptr;
    }
}

TEST_F(RulesTest, ComposeTakesThreeAndRefundsTheirLevels) {
    // The places are apart and the levels differ: neither matters for three pieces to match, only
    // their id.
    auto a = Put(0, 1011, 2), b = Put(4, 1011), c = Put(9, 1011, 1);
    Put(10, 3011), Put(11, 3011), Put(12, 3011);  // quality 6 never counts
    EXPECT_TRUE(ComposeRules::HasComposeEnable());
    // Two identical pieces are not enough.
    Role::bag->bagEquipSlots[9] = nullptr;
    EXPECT_FALSE(ComposeRules::HasComposeEnable());
    // The bag still holds a and b here, and the next line checks that the refusal did not take a
    // out of its place.
    EXPECT_EQ(ComposeRules::Compose({a, b, c}), nullptr);  // c is not in the bag
    EXPECT_EQ(Role::bag->bagEquipSlots.get(0), a);
    Role::bag->bagEquipSlots[9] = c;
    // All the pieces passed are in the bag now, so only the repeat of a can be refused.
    EXPECT_EQ(ComposeRules::Compose({a, a, b}), nullptr);  // one piece twice
    auto made = ComposeRules::Compose({a, b, c});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->sdId, 1012);
    EXPECT_TRUE(made->IsNew);
    // The levels of the used pieces are paid back, not carried over to the new one.
    EXPECT_EQ(made->level, 0);
    // Levels 1+2 of a and 1 of c: 200 + 300 + 200 coins, 1 + 2 + 1 iron.
    EXPECT_EQ(Role::ssd->mCurCoin, 1700);
    // The bag held no iron before, so all 4 units are refund. The coins, 1000 + 700, show that
    // composing itself has no price.
    EXPECT_EQ(Role::GetMatNum(901), 4);
    std::vector<int32_t> ids;
    for (auto& p : Role::bag->bagEquipSlots.native())
        if (p) ids.push_back(p->sdId);
    // The three 1011 pieces are gone and the quality 6 pieces are untouched. The list follows the
    // order of the places, so the new piece lies before place 10.
    EXPECT_EQ(ids, (std::vector<int32_t>{1012, 3011, 3011, 3011}));
}

// Talent rows: kinds 1..9 with two levels each (openlvl 1 and 3).
SdTable Talents() {
    SdTable t;
    // Keys simply run from 1 to 18; a row is later found by its type and lvl, not by its key.
    int key = 1;
    for (int k = 1; k <= 9; ++k)
        for (int l = 1; l <= 2; ++l) {
            SdRecord r;
            r.Set("name", "k" + std::to_string(k));
            r.Set("type", std::to_string(k));
            r.Set("lvl", std::to_string(l));
            r.Set("am1", "atkf2+0.1");
            // openlvl is the account level from which a row can be rolled.
            r.Set("openlvl", l == 1 ? "1" : "3");
            t.Set(key++, std::move(r));
        }
    return t;
}

// Counts the calls instead of saving a time, so the test can tell a first start from a repeated
// one.
struct Clock : IdleRewardClock {
    int started = 0;
    void SaveOfflRewardTime() override { ++started; }
};

TEST_F(RulesTest, TalentRollGateCandidatesAndTheIdleClock) {
    InbornSD::read(Talents());
    // levelup_a of the fixture: 2 rows, "lvl" 1 and 2, coins 300 and 460.
    Role::ssd_pd::mAccountLvl = 1;
    Role::ssd->SetInbornRollCount(0);
    // With every talent at 0, the next row of each kind is its level 1, open at account level 1,
    // so all nine are candidates.
    for (int i = 0; i < 9; ++i) Role::ssd->mInbornLvls[i] = 0;
    EXPECT_EQ(TalentRoll::NeedCoin(), 300);
    EXPECT_EQ(TalentRoll::Checked(), TalentRoll::Check::ok);
    EXPECT_EQ(TalentRoll::Candidates().size(), 9u);
    // One coin below the price of 300.
    Role::ssd->SetCurCoin(299);
    EXPECT_EQ(TalentRoll::Checked(), TalentRoll::Check::coins);
    EXPECT_FALSE(TalentRoll::CanUpLevel());
    Role::ssd->SetCurCoin(5000);

    Clock clock;
    // Declared after clock, so it is destroyed first and does not outlive the object it points to.
    ScopedSeam<IdleRewardClock> provided(&clock);
    // Kinds count from 1 and At takes an index from 0, so kind 8 is index 7, the same index read
    // from mInbornLvls below.
    TalentRoll::Land(*InbornSD::At(InbornSD::type_offl - 1, 1));
    EXPECT_EQ(Role::ssd->mInbornLvls.get(7), 1u);
    EXPECT_EQ(clock.started, 1);
    // Land itself takes the price, 5000 - 300, and counts the roll.
    EXPECT_EQ(Role::ssd->mCurCoin, 4700);
    EXPECT_EQ(Role::ssd->mInbornRollCount, 1);
    // One point earned, one spent: tip 9.
    EXPECT_EQ(TalentRoll::Checked(), TalentRoll::Check::points);
    // Level 2 needs account level 3; only level-1 rows of the others remain.
    Role::ssd_pd::mAccountLvl = 2;
    // Account level 2 brings a second point, of which one is spent.
    EXPECT_EQ(TalentRoll::Checked(), TalentRoll::Check::ok);
    EXPECT_EQ(TalentRoll::Candidates().size(), 8u);
    Role::ssd_pd::mAccountLvl = 3;
    // This spends the second point; account level 3 is already beyond the two rows of the table.
    TalentRoll::Land(*InbornSD::At(InbornSD::type_offl - 1, 2));
    EXPECT_EQ(clock.started, 1);  // the clock starts once
    // Kind 8 at its last row is no candidate.
    for (const InbornSD* r : TalentRoll::Candidates()) EXPECT_NE(r->type, 8);
    // Past the last account row (2 rows) the last row's 2 points hold: both
    // spent is tip 9, not a silent stop; one left still rolls.
    EXPECT_EQ(TalentRoll::Checked(), TalentRoll::Check::points);
    Role::ssd_pd::mAccountLvl = 7;
    // One of the two points counts as unspent again, so a roll is possible even at account level
    // 7.
    Role::ssd->SetInbornRollCount(1);
    EXPECT_EQ(TalentRoll::Checked(), TalentRoll::Check::ok);
    EXPECT_TRUE(TalentRoll::CanUpLevel());
    Role::ssd->SetInbornRollCount(2);
}

// A failed read must leave the table as it was, while a successful one replaces it completely,
// even when no row is kept.
TEST(InbornTable, RejectsBadRowsAndKeepsTheOldOnes) {
    InbornSD::read(Talents());
    // Kind 10 is beyond the last kind, 9.
    EXPECT_THROW(InbornSD::read(MakeTable({{1, {{"type", "10"}, {"lvl", "1"}}}})), TableError);
    EXPECT_THROW(InbornSD::read(MakeTable({{1, {{"type", "1"}, {"lvl", "11"}}}})), TableError);
    // Two rows for the same kind and level are refused; the second does not overwrite the first.
    EXPECT_THROW(InbornSD::read(MakeTable(
                     {{1, {{"type", "1"}, {"lvl", "1"}}}, {2, {{"type", "1"}, {"lvl", "1"}}}})),
                 TableError);
    // Still there after three failed reads, so rows may not go into the live table before all of
    // them are checked.
    ASSERT_NE(InbornSD::At(0, 2), nullptr);
    // Level 0 does not throw, so this read succeeds and the old rows go although nothing takes
    // their place.
    InbornSD::read(MakeTable({{1, {{"type", "1"}, {"lvl", "0"}}}}));  // ignored row
    EXPECT_EQ(InbornSD::At(0, 1), nullptr);
}

}  // namespace
}  // namespace qv::testing
