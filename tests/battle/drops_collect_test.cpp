// The level end: crediting the pool, the level-up heal and perk choice, the
// models flying to the hero, and the modifiers behind the coin and
// experience factors.
#include "battle/drops/drop_collect.h"
#include "combat/attri/amodifier.h"
#include "drops_fixture.h"
#include "skills/skill_tables.h"
#include "support/counting_sound.h"
#include "support/error_log.h"
#include "support/fake_menu_and_store.h"

namespace qv::drops_test {
namespace {

class DropsCollect : public World {
  protected:
    void SetUp() override {
        World::SetUp();
        Set(hero, AAttri::rhp, 10);
        Set(hero, AAttri::rhpf1, 0.5f);
        Set(hero, AAttri::rhp_gu, 0.25f);
        Set(hero, AAttri::hp, 50);
        Role::ssd->mCurCoin = 100;
        // One offerable perk so the choice can open.
        SkillSD::read(MakeTable({{3002, {{"name", "Front"}, {"pollmax", "2"}, {"am1", "atk+1"}}}}));
        UISkillSel::ResetSkillLib();
    }
    void TearDown() override {
        UISkillSel::Hide();
        World::TearDown();
    }
    // The end of a level: the pool credited, then what a new level does.
    void Collect(bool offerPerk = true) {
        const int before = Role::CurHeroLevel;
        DropMgr::CollectDrop();
        HeroLevelUp::After(before, offerPerk);
    }
};

TEST_F(DropsCollect, CreditsThePoolAndHealsOnceForTwoLevels) {
    DropMgr::StateForTests().mCoins = 40;
    DropMgr::StateForTests().mSkillExps = 20;
    DropMgr::StateForTests().mItems = {901, 901, 902};
    DropMgr::StateForTests().SkillUpExpAddPercent = 0.5f;  // 20 -> 30 experience
    test_support::FakeMenuAndStore card;
    card.monthCard = true;
    card.coinTimes = 1.5f;  // 40 -> 60 coins

    Collect();

    EXPECT_EQ(Role::ssd->mCurCoin, 160);
    EXPECT_EQ(Role::CurExp(), 30);
    EXPECT_EQ(Role::CurHeroLevel, 2);
    EXPECT_EQ(Role::bag->GetMatNum(901), 2);
    EXPECT_EQ(Role::bag->GetMatNum(902), 1);
    EXPECT_EQ(BattleRun::chapter_total_coin, 60);
    EXPECT_EQ(BattleRun::chapter_total_item,
              (std::vector<std::pair<int, int>>{{901, 2}, {902, 1}}));
    EXPECT_EQ(DropMgr::mCoins, 0);
    EXPECT_EQ(DropMgr::mSkillExps, 0);
    EXPECT_TRUE(DropMgr::mItems.empty());
    // Level 1 -> 2: one heal of 10 x ((0.5 + 1) + 0.25) = 17, one choice.
    EXPECT_FLOAT_EQ(hero->mCurAttri.getv(AAttri::hp), 67.f);
    EXPECT_TRUE(UISkillSel::IsPending());

    // Two levels at once (2 -> 4, beyond the table) still heal once.
    DropMgr::StateForTests().SkillUpExpAddPercent = 0;
    card.monthCard = false;
    DropMgr::StateForTests().mSkillExps = 40;
    Collect();
    EXPECT_EQ(Role::CurHeroLevel, 4);
    EXPECT_FLOAT_EQ(hero->mCurAttri.getv(AAttri::hp), 84.f);

    // No level gained: no heal, no level text.
    DropMgr::StateForTests().mCoins = 5;
    Collect(true);
    EXPECT_FLOAT_EQ(hero->mCurAttri.getv(AAttri::hp), 84.f);
    EXPECT_EQ(Role::ssd->mCurCoin, 165);
}

TEST_F(DropsCollect, AFallCreditsButOpensNoChoice) {
    DropMgr::StateForTests().mCoins = 3;
    DropMgr::StateForTests().mSkillExps = 15;
    Collect(false);
    EXPECT_EQ(Role::CurHeroLevel, 2);
    EXPECT_EQ(Role::ssd->mCurCoin, 103);
    EXPECT_FALSE(UISkillSel::IsPending());
    EXPECT_FALSE(UISkillSel::IsOpen());
}

TEST_F(DropsCollect, ModelsFlyToTheHeroAndVanish) {
    test_support::CountingSound played;
    const int& sounds = played.pickups;
    DropMgr::StateForTests().dropmodels[0] = DropMgr::CoinModel;
    DropMgr::StateForTests().dropmodels[1] = DropMgr::ExpModel;
    DropMgr::DropModel(Vec3(4, 0, 0), 2);
    ASSERT_EQ(DropMgr::DropModels.size(), 2u);
    Frames(5);
    EXPECT_NEAR(DropMgr::DropModels[0]->transform().position().x, 4.5f, 1e-4f)
        << "models lie still before the level ends";

    Collect(false);
    GameObject* first = DropMgr::DropModels[0].get();
    ASSERT_NE(first->GetComponent<DropCollect>(), nullptr);
    Frames(1, 0.1f);  // 16 units/s x 0.1 s
    EXPECT_NEAR(first->transform().position().x, 4.5f - 1.6f, 1e-3f);
    Frames(10, 0.1f);
    EXPECT_FALSE(DropMgr::DropModels[0]);
    EXPECT_FALSE(DropMgr::DropModels[1]);
    EXPECT_EQ(sounds, 2);
}

TEST_F(DropsCollect, ClearDiscardsThePoolAndTheModels) {
    DropMgr::StateForTests().mCoins = 9;
    DropMgr::StateForTests().mItems = {901};
    DropMgr::StateForTests().dropmodels[0] = DropMgr::CoinModel;
    DropMgr::DropModel(Vec3(0), 1);
    Ref<GameObject> model = DropMgr::DropModels[0];
    DropMgr::clear();
    Frames(1);
    EXPECT_FALSE(model);
    EXPECT_EQ(DropMgr::mCoins, 0);
    EXPECT_TRUE(DropMgr::mItems.empty());
    EXPECT_TRUE(DropMgr::DropModels.empty());
    Collect(true);
    EXPECT_EQ(Role::ssd->mCurCoin, 100);
}

TEST_F(DropsCollect, EquipmentFactorsSurviveStartUpAndFollowTheirModifiers) {
    // Items an earlier test left in the item table have no drop model here,
    // which is logged; the factors are what this test checks.
    qv::test_support::ErrorLog logged;
    amodifier dct, exp1, exp2;
    ASSERT_EQ(amodifier::parser("dct=1.5", dct), 0);
    ASSERT_EQ(amodifier::parser("expp_add+0.2", exp1), 0);
    ASSERT_EQ(amodifier::parser("expp_add+0.3", exp2), 0);
    dct.affect(*hero, false);
    exp1.affect(*hero, false);
    exp2.affect(*hero, false);
    // Start-up runs after the hero is dressed; it must keep what he wears.
    DropMgr::Init();
    EXPECT_FLOAT_EQ(DropMgr::DropCoinTimes, 1.5f);
    EXPECT_FLOAT_EQ(DropMgr::SkillUpExpAddPercent, 0.5f);
    exp1.affect(*hero, true);
    dct.affect(*hero, true);
    EXPECT_FLOAT_EQ(DropMgr::DropCoinTimes, 1.f);
    EXPECT_FLOAT_EQ(DropMgr::SkillUpExpAddPercent, 0.3f);

    // The death action rolls the drops through the run.
    Actor* m = Unit("m", Vec3(0), Actor::team_monster);
    Set(m, AAttri::drop_coin, 4);
    RunForCombat().RollDrops(*m);
    EXPECT_EQ(DropMgr::mCoins, 4);
}

}  // namespace
}  // namespace qv::drops_test
