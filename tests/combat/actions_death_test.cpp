// Dying and reviving: spare lives revive with the collider back on, a paid
// revive is offered once per battle, and the last monster ends the level.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "actor_fixture.h"
#include "combat/actions/act_auto_atk.h"
#include "support/analytics_recorder.h"

namespace qv {
namespace {

using combat_test::World;

// Two deaths of one unit. The first uses up the spare life, so the unit returns to its fighting
// action with its collider on and nothing dropped. The second has no life left: the collider goes
// off and the drops are rolled exactly once.
TEST(ActionsDeath, SpareLifeRevivesWithColliderAndDropsOnlyAtTheEnd) {
    World w;
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster, 100);
    // A count of 2 gives one spare life, because the unit gets up after its first death and stays
    // down after its second.
    World::Base(m, AAttri::lifec, 2);
    int drops = 0;
    w.run.rollDrops = [&](Actor&) { ++drops; };
    m->EnterAction<ActDeath>();
    w.Seconds(2.1f);
    EXPECT_EQ(m->curAction.get(), m->GetComponent<ActAutoAtk>());
    EXPECT_TRUE(m->GetComponent<Collider>()->enabled());
    EXPECT_EQ(drops, 0);
    // No frame runs after this call, so the checks below show that a final death turns off the
    // collider and rolls drops within EnterAction itself.
    m->EnterAction<ActDeath>();
    EXPECT_FALSE(m->GetComponent<Collider>()->enabled());
    EXPECT_EQ(drops, 1);
}

TEST(ActionsDeath, PaidReviveOnceThenTheNextDeathLoses) {
    World w;
    Actor* hero = w.Unit("hero", Vec3(0), Actor::team_hero, 100);
    Actor::SetHero(hero);
    // Off adds one and on takes one away, so 0 at the end means the joystick was switched back on
    // as often as it was switched off.
    int dialogs = 0, joystickOff = 0;
    std::vector<int> outcomes;
    test_support::AnalyticsRecorder analytics;
    w.run.reviveDialog = [&](std::function<void(int)> cb) {
        ++dialogs;
        // The stub answers inside the call, so the whole revive is over when EnterAction returns
        // and the test needs no frames.
        cb(ActDeath::relife_gem);
    };
    w.run.passLvl = [&](int o) { outcomes.push_back(o); };
    w.run.enableJoystick = [&](bool on) { joystickOff += on ? -1 : 1; };

    // Emptied first so that the 100 read after the revive can only come from a refill.
    hero->mCurAttri.setv(AAttri::hp, 0);
    hero->EnterAction<ActDeath>();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(hero->isDead());
    EXPECT_TRUE(hero->AvoidHurt());
    EXPECT_TRUE(hero->GetComponent<Collider>()->enabled());  // the final death turned it off
    EXPECT_TRUE(hero->inTeamList());
    EXPECT_FLOAT_EQ(hero->mCurAttri.getv(AAttri::hp), 100);
    EXPECT_EQ(hero->GetComponent<ActDeath>()->RelifeCountUseCoin, 1);
    EXPECT_EQ(joystickOff, 0);
    EXPECT_THAT(analytics.Named("dead"),
                ::testing::ElementsAre("dead type=1 levelkey=1 minilevelkey=1 behavior=gem"));
    EXPECT_TRUE(outcomes.empty());

    // The action is entered directly rather than through damage, so the hero dies although
    // AvoidHurt was still true a moment ago.
    hero->EnterAction<ActDeath>();
    EXPECT_EQ(dialogs, 1);  // no second offer
    // Outcome 1 is the lost level; the last-monster test below expects 0 for a passed one.
    EXPECT_EQ(outcomes, std::vector<int>{1});
    EXPECT_TRUE(hero->isDead());
}

TEST(ActionsDeath, DecliningTheReviveLosesAndReports) {
    World w;
    Actor* hero = w.Unit("hero", Vec3(0), Actor::team_hero, 100);
    Actor::SetHero(hero);
    std::vector<int> outcomes;
    test_support::AnalyticsRecorder analytics;
    int hidden = 0;
    // Refusing takes the same path as having no revive left: the level is lost at once, and the
    // report names the behaviour autoskip.
    w.run.reviveDialog = [&](std::function<void(int)> cb) { cb(ActDeath::relife_no); };
    w.run.passLvl = [&](int o) { outcomes.push_back(o); };
    w.run.hideSkillSel = [&] { ++hidden; };
    hero->EnterAction<ActDeath>();
    EXPECT_EQ(outcomes, std::vector<int>{1});
    EXPECT_THAT(analytics.Named("dead"),
                ::testing::ElementsAre("dead type=1 levelkey=1 minilevelkey=1 behavior=autoskip"));
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(hero->isDead());
}

TEST(ActionsDeath, LastMonsterPassesTheLevelOnlyWhileFighting) {
    for (bool fight : {true, false}) {
        World w;
        // The count starts at 2 by hand to match the two monsters. The hook returns the new total,
        // 1 after the first death and 0 after the second, and only that 0 may end the level.
        int count = 2, npcs = 0;
        std::vector<int> outcomes;
        w.run.addMonsterCount = [&](int d) { return count += d; };
        w.run.fireing = [&] { return fight; };
        w.run.placeLvlNpcs = [&] { ++npcs; };
        w.run.passLvl = [&](int o) { outcomes.push_back(o); };
        Actor* a = w.Unit("a", Vec3(0), Actor::team_monster);
        Actor* b = w.Unit("b", Vec3(1, 0, 0), Actor::team_monster);
        a->EnterAction<ActDeath>();
        EXPECT_TRUE(outcomes.empty());
        b->EnterAction<ActDeath>();
        EXPECT_EQ(count, 0);
        // Outside a fight the count still falls to 0, but no NPCs are placed and no outcome is
        // sent.
        EXPECT_EQ(npcs, fight ? 1 : 0) << fight;
        EXPECT_EQ(outcomes, fight ? std::vector<int>{0} : std::vector<int>{}) << fight;
    }
}

}  // namespace
}  // namespace qv
