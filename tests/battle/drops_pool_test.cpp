// The pending pool: what one death adds, where its models lie, what the
// level end credits, and the modifiers that scale coins and experience.
#include <cmath>

#include "battle/drops/drop_collect.h"
#include "combat/attri/amodifier.h"
#include "drops_fixture.h"

namespace qv::drops_test {
namespace {

class DropsPool : public World {};

struct DeathCase {
    const char* name;
    float coin, exp, itemRate, coinTimes;
    bool adFire, canDrop;
    // Each item roll takes one draw for the chance and, only when that succeeds, a second for the
    // item index. A boosted death rolls twice: at rate 0.5 the draws 0.1, 0.0, 0.2, 0.9 mean
    // success, 901, success, 902.
    std::vector<float> draws;  // item chance, item index, ...
    int coins, exps;
    std::vector<int> items;
    int models;
};

TEST_F(DropsPool, OneDeathAddsToThePoolAndLaysItsModels) {
    // The order of rounding shows in the first two rows: 7 coins times 1.5 are 10.5, truncated to
    // 10, and only then doubled to 20, not 21. A chance must be below the rate to succeed, so a
    // draw of 0.5 fails at rate 0.5. Coins and experience lay one model each, whatever the amount.
    const DeathCase cases[] = {
        {"coins scaled and truncated", 7, 0, 0, 1.5f, false, true, {0.5f}, 10, 0, {}, 1},
        {"boosted entry doubles coins", 7, 0, 0, 1.5f, true, true, {0.5f, 0.5f}, 20, 0, {}, 1},
        {"fractional coin cell truncated", 7.9f, 3.7f, 0, 1, false, true, {0.5f}, 7, 3, {}, 2},
        {"one roll without the boost", 0, 0, 0.5f, 1, false, true, {0.4f, 0.6f}, 0, 0, {902}, 1},
        {"two rolls with the boost",
         0,
         0,
         0.5f,
         1,
         true,
         true,
         {0.1f, 0.0f, 0.2f, 0.9f},
         0,
         0,
         {901, 902},
         2},
        {"a failed roll adds nothing", 0, 5, 0.5f, 1, false, true, {0.5f}, 0, 5, {}, 1},
        {"negative coins are not taken", -4, 0, 0, 1, false, true, {0.9f}, 0, 0, {}, 0},
        {"cleared drop flag drops nothing", 7, 5, 1, 1, true, false, {}, 0, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the rows would add up, since TryDrop adds to the pool and does not replace
        // it.
        DropMgr::clear();
        DropMgr::StateForTests().DropCoinTimes = c.coinTimes;
        const bool boosted = c.adFire;
        BattleRun::SetAdBoosted(boosted);
        draws.next.assign(c.draws.begin(), c.draws.end());
        // Reset for each row, so that an excess draw in one row is not reported again in the next.
        draws.overrun = false;
        Actor* m = Unit("m", Vec3(3, 0, 4), Actor::team_monster);
        m->canDieDrop = c.canDrop;
        Set(m, AAttri::drop_coin, c.coin);
        Set(m, AAttri::drop_exp, c.exp);
        Set(m, AAttri::drop_item_rate, c.itemRate);
        DropMgr::TryDrop(*m);
        EXPECT_EQ(DropMgr::mCoins, c.coins);
        EXPECT_EQ(DropMgr::mSkillExps, c.exps);
        EXPECT_EQ(DropMgr::mItems, c.items);
        EXPECT_EQ(int(DropMgr::DropModels.size()), c.models);
        // Together the two checks pin the exact number of draws: numbers left over mean too few
        // were taken, an overrun means too many.
        EXPECT_TRUE(draws.next.empty()) << "draws left over";
        EXPECT_FALSE(draws.overrun);
    }
}

TEST_F(DropsPool, ModelsLieOnRingsAroundTheCorpse) {
    const Vec3 center(2, 0, -1);
    for (int i = 0; i < 10; ++i)
        DropMgr::StateForTests().dropmodels[std::size_t(i)] = DropMgr::CoinModel;
    // DropModel reads the first 10 entries of the scratch array, which is why they are filled
    // before the call.
    DropMgr::DropModel(center, 10);
    ASSERT_EQ(DropMgr::DropModels.size(), 10u);
    // The first ring has nine places, 360 / 9 = 40 degrees apart, at radius 0.5.
    for (int i = 0; i < 9; ++i) {
        const Vec3 d = DropMgr::DropModels[std::size_t(i)]->transform().position() - center;
        const float a = float(i) * 40.f * 3.14159265f / 180.f;
        EXPECT_NEAR(d.x, 0.5f * std::cos(a), 1e-4f) << i;
        EXPECT_NEAR(d.z, 0.5f * std::sin(a), 1e-4f) << i;
    }
    // Index 9 opens the second ring: the radius grows by 0.3 to 0.8 and the angle starts again at
    // 0.
    const Vec3 tenth = DropMgr::DropModels[9]->transform().position() - center;
    EXPECT_NEAR(tenth.x, 0.8f, 1e-4f);
    EXPECT_NEAR(tenth.z, 0.f, 1e-4f);

    // Ring capacities 9, 12, 18, 36, 72, then 120 each at 3 degrees.
    const struct {
        // Index counted from zero across all rings. 9 + 12 = 21 is the first place of the third
        // ring, and 39, 75, 147 and 267 open the next ones. 20 is the last of the second ring's
        // twelve places: (20 - 9) * 30 = 330 degrees.
        int n;
        float radius, deg;
    } rings[] = {{21, 1.1f, 0},  {39, 1.4f, 0},  {75, 1.7f, 0},  {147, 2.0f, 0},
                 {148, 2.0f, 3}, {267, 2.3f, 0}, {20, 0.8f, 330}};
    for (const auto& r : rings) {
        const Vec3 o = DropMgr::RingOffset(r.n);
        const float a = r.deg * 3.14159265f / 180.f;
        EXPECT_NEAR(o.x, r.radius * std::cos(a), 1e-4f) << r.n;
        EXPECT_NEAR(o.z, r.radius * std::sin(a), 1e-4f) << r.n;
    }
}

TEST_F(DropsPool, AbsentModelsDoNotMoveTheAngleAndSlotsStopAt300) {
    DropMgr::StateForTests().dropmodels[0] = DropMgr::CoinModel;
    DropMgr::StateForTests().dropmodels[1] = nullptr;  // an item without a model
    DropMgr::StateForTests().dropmodels[2] = DropMgr::ExpModel;
    // The count covers the empty slot too. The model from slot 2 is the second one placed, so it
    // lies at 40 degrees and not at 80.
    DropMgr::DropModel(Vec3(0), 3);
    ASSERT_EQ(DropMgr::DropModels.size(), 2u);
    const Vec3 second = DropMgr::DropModels[1]->transform().position();
    EXPECT_NEAR(second.x, 0.5f * std::cos(40.f * 3.14159265f / 180.f), 1e-4f);

    // More drops than scratch slots: every item is counted, 300 models placed.
    DropMgr::clear();
    // Passed by reference through all the calls: it is the number of scratch slots in use and
    // stops at kScratchSlots, while mItems keeps growing.
    int count = 0;
    // 0.99 is below the rate of 1, so all 400 rolls succeed.
    for (int i = 0; i < 400; ++i) DropMgr::DropItem(1.f, count);  // draws past the script: 0.99
    EXPECT_EQ(DropMgr::mItems.size(), 400u);
    EXPECT_EQ(count, DropMgr::kScratchSlots);
    DropMgr::DropModel(Vec3(0), count);
    EXPECT_EQ(DropMgr::DropModels.size(), 300u);

    // Without any item rows nothing is rolled.
    DropMgr::clear();
    DropMgr::InitItems(SdTable{});
    // Enough for one successful roll; finding both still queued proves that DropItem returns
    // before its first draw.
    draws.next = {0.f, 0.f};
    count = 0;
    DropMgr::DropItem(1.f, count);
    EXPECT_TRUE(DropMgr::mItems.empty());
    EXPECT_EQ(draws.next.size(), 2u);
}

}  // namespace
}  // namespace qv::drops_test
