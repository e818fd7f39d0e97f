// Unit behaviour on game time: chasing versus waiting for a target, striking
// on arrival, the follower leash, knock-back returning to its action, interception by pets
// and the cast being broken when the unit is steered away.
#include <gtest/gtest.h>

#include <cmath>

#include "actions_test_skills.h"
#include "actor_fixture.h"
#include "combat/actions/act_auto_atk.h"
#include "combat/actions/act_defense_master.h"
#include "combat/actions/act_hit_back.h"
#include "combat/actions/act_scroll.h"
#include "combat/actions/act_walk.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/modifier_targets.h"

namespace qv {
namespace {

using combat_test::FakeSkill;
using combat_test::GiveFakeSkill;
using combat_test::World;

struct ChaseCase {
    float ra_d;
    bool chases;
};

class ActionsChase : public ::testing::TestWithParam<ChaseCase> {};

// Range 3, hero 6 away: a chase range of 8 runs in and attacks from within
// 3; a chase range of 3 stands and never attacks.
TEST_P(ActionsChase, ChaseRangeDecidesBetweenRunningAndWaiting) {
    World w;
    Actor* hero = w.Unit("hero", Vec3(0, 0, 6), Actor::team_hero);
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster);
    World::Base(m, AAttri::mspeed, 3);
    World::Base(m, AAttri::ra_d, GetParam().ra_d);
    World::Base(m, AAttri::atksd, 1);
    FakeSkill& s = GiveFakeSkill(m, 3);
    m->EnterAction<ActAutoAtk>();
    w.Seconds(3);
    const float d = std::sqrt(Actor::distSqrXZ(m, hero));
    if (GetParam().chases) {
        ASSERT_FALSE(s.castDist.empty());
        EXPECT_LE(s.castDist.front(), 3.f);
        EXPECT_GT(s.castDist.front(), 2.8f);  // stopped at its range, not on top
        EXPECT_NEAR(d, s.castDist.front(), 1e-3);
    } else {
        EXPECT_TRUE(s.castDist.empty());
        EXPECT_NEAR(d, 6.f, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ActionsChase,
                         ::testing::Values(ChaseCase{8, true}, ChaseCase{3, false}),
                         [](const auto& i) { return i.param.chases ? "Chases" : "Waits"; });

// A chaser that reaches its range strikes then, not at the next decision a
// second after the chase began: at 10 units a second the 3 units to range
// take 0.3 s. Knocked back every half second (a hero's arrows), a unit that
// waited out that second would never strike at all.
struct ArriveCase {
    const char* name;
    float knockEvery;  // seconds between knock-backs away from the hero; 0: none
    float seconds;
    size_t minCasts;
    friend void PrintTo(const ArriveCase& c, std::ostream* os) { *os << c.name; }
};

class ActionsArrive : public ::testing::TestWithParam<ArriveCase> {};

TEST_P(ActionsArrive, AChaserStrikesAsSoonAsItReachesItsRange) {
    const ArriveCase& c = GetParam();
    World w;
    w.Unit("hero", Vec3(0, 0, 6), Actor::team_hero);
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster);
    World::Base(m, AAttri::mspeed, 10);
    World::Base(m, AAttri::ra_d, 20);
    World::Base(m, AAttri::atksd, 1);
    FakeSkill& s = GiveFakeSkill(m, 3);
    m->EnterAction<ActAutoAtk>();
    float knockAt = c.knockEvery;
    for (float t = 0; t < c.seconds; t += 0.02f) {
        if (c.knockEvery > 0 && t >= knockAt) {
            ActHitBack::Knock(*m, Vec3(0, 0, -1), 10);  // 0.6 units back
            knockAt += c.knockEvery;
        }
        w.Frames(1);
    }
    ASSERT_GE(s.castDist.size(), c.minCasts) << c.name;
    EXPECT_LE(s.castDist.front(), 3.f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ActionsArrive,
                         ::testing::Values(ArriveCase{"arrives after 0.33 s", 0, 0.5f, 1},
                                           ArriveCase{"knocked back every 0.5 s", 0.5f, 5, 5}),
                         [](const auto& i) { return std::to_string(i.index); });

TEST(ActionsBehaviour, FollowerBeyondTheLeashRunsToItsPointBeforeFighting) {
    World w;
    Actor* master = w.Unit("master", Vec3(0), -1);
    Actor* pet = w.Unit("pet", Vec3(7, 0, 0), -1);
    w.Unit("enemy", Vec3(5, 0, 0), Actor::team_monster);  // in range of the pet
    pet->setTeam(Actor::team_hero);
    pet->rmvFromTeam();
    pet->master = master;
    master->pet1 = pet;
    FakeSkill& s = GiveFakeSkill(pet, 5);
    pet->EnterAction<ActAutoAtk>();
    w.Seconds(0.05f);
    auto* act = pet->GetComponent<ActAutoAtk>();
    EXPECT_EQ(act->runAfterTarget.get(), master);
    EXPECT_TRUE(s.castDist.empty());  // no fighting while beyond the leash
    w.Seconds(0.5f);                  // 20 units a second covers the way
    ASSERT_TRUE(master->pet1_t_pos);
    EXPECT_LT(std::sqrt(Actor::distSqrXZ(pet, master->pet1_t_pos->transform().position())), 0.6f);
    w.Seconds(1.5f);
    EXPECT_FALSE(s.castDist.empty());  // back within the leash it fights
}

TEST(ActionsBehaviour, KnockBackSlowsAndReturnsToItsAction) {
    World w;
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster);
    GiveFakeSkill(m, 1);
    m->EnterAction<ActIdle>();
    ASSERT_TRUE(ActHitBack::Knock(*m, Vec3(0, 0, 1), 10));
    EXPECT_FALSE(ActHitBack::Knock(*m, Vec3(1, 0, 0), 10));  // already pushed
    w.Seconds(0.3f);
    // 10 u/s slowing by 100 u/s^2, stepped at 50 frames a second: 0.2 + 0.16
    // + ... + 0.04 = 0.6 units, then back to fighting.
    EXPECT_NEAR(m->transform().position().z, 0.6f, 1e-4);
    EXPECT_NE(m->GetComponent<ActAutoAtk>(), nullptr);
    EXPECT_EQ(m->curAction.get(), m->GetComponent<ActAutoAtk>());

    m->EnterAction<ActDeath>();
    EXPECT_FALSE(ActHitBack::Knock(*m, Vec3(0, 0, 1), 10));  // the dead are not pushed
}

TEST(ActionsBehaviour, PetsInterceptOnlyWhenAbleAndNotTwiceIn30Seconds) {
    World w;
    Actor* master = w.Unit("master", Vec3(0), Actor::team_hero);
    Actor* pet = w.Unit("pet", Vec3(2, 0, 0), -1);
    master->pet1 = pet;
    const Vec3 shot(0, 0, 1);
    EXPECT_FALSE(ActDefenseMaster::IfDefenseByPets(*master, shot));  // no ability
    ActDefenseMaster::ConnectModifier();
    amodifier dm(AAttri::dmaster);
    dm.t = amodifier::etype::add;
    ModifierTargets::inst().Dispatch(AAttri::dmaster, *pet, dm, false);
    ASSERT_TRUE(pet->DefenseMasterAct);

    pet->gameObject()->SetActive(false);
    EXPECT_FALSE(ActDefenseMaster::IfDefenseByPets(*master, shot));  // inactive
    pet->gameObject()->SetActive(true);
    EXPECT_TRUE(ActDefenseMaster::IfDefenseByPets(*master, shot));
    w.Seconds(0.2f);  // 39 u/s covers the 2.2 units, then it fights on
    EXPECT_NEAR(std::sqrt(Actor::distSqrXZ(pet, shot)), 0.f, 1e-3);
    EXPECT_EQ(pet->curAction.get(), pet->GetComponent<ActAutoAtk>());
    EXPECT_FALSE(ActDefenseMaster::IfDefenseByPets(*master, Vec3(5, 0, 0)));  // cooling down
    w.Seconds(30.f, 0.1f);
    pet->EnterAction<ActDeath>();
    EXPECT_FALSE(ActDefenseMaster::IfDefenseByPets(*master, Vec3(5, 0, 0)));  // dead
    ModifierTargets::inst().Dispatch(AAttri::dmaster, *pet, dm, true);
    EXPECT_FALSE(pet->DefenseMasterAct);
}

TEST(ActionsBehaviour, SteeringAwayBreaksTheCastAndRollingIsUnhurt) {
    World w;
    Actor* hero = w.Unit("hero", Vec3(0), Actor::team_hero);
    w.Unit("m", Vec3(0, 0, 2), Actor::team_monster);
    FakeSkill& s = GiveFakeSkill(hero, 5);
    s.hold = true;
    hero->EnterAction<ActAutoAtk>();
    w.Seconds(0.1f);
    ASSERT_EQ(s.castDist.size(), 1u);
    auto* walk = hero->EnterAction<ActWalk>();
    EXPECT_EQ(s.breaks, 1);
    EXPECT_EQ(hero->GetComponent<ActAutoAtk>()->doing, nullptr);
    walk->mdir = Vec3(1, 0, 0);
    World::Base(hero, AAttri::mspeed, 5);
    w.Seconds(1);
    EXPECT_NEAR(hero->transform().position().x, 5.f, 0.11f);

    hero->CurScrollAngry = 100;
    hero->EnterAction<ActScroll>()->mdir = Vec3(0, 0, -1);
    EXPECT_EQ(hero->CurScrollAngry, 0.f);
    EXPECT_GT(hero->mCurAttri.getv(AAttri::wd), 0.1f);
    w.Seconds(2.1f);  // the roll ends on its own
    EXPECT_EQ(hero->curAction.get(), hero->GetComponent<ActAutoAtk>());
    EXPECT_FLOAT_EQ(hero->mCurAttri.getv(AAttri::wd), 0.f);
}

}  // namespace
}  // namespace qv
