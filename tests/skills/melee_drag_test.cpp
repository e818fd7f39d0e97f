// The hook: grabbing, pulling, the unit in auto-attack, walls, and a hook
// whose caster or victim goes away.
#include <cmath>

#include "combat/actions/act_iced.h"
#include "melee_fixture.h"
#include "skills/melee/skill_drag.h"

namespace qv {
namespace {

using melee_test::Melee;
using melee_test::Row;
using skills_test::World;

// Hook speed 18, pulled to 2, hurting.
std::string HookRow() {
    // The last cell holds the hook's own arguments, beginning with the template's name; the tests
    // below swap single values in it.
    return Row(1, "drag", "", "0", "", "", 1, "hook_grab,0,18,2,1");
}

// A monster at the origin with the hook as its skill and a hero 10 units away along z. The action
// the hero starts in decides whether the hook can pull it.
struct Hook : Melee {
    Actor* mon;
    Actor* hero;
    SkillDrag* s;
    explicit Hook(bool autoAttack) : Melee(HookRow()) {
        mon = w.Unit("mon", Vec3(0), Actor::team_monster, {1});
        hero = w.Unit("hero", Vec3(0, 0, 10), Actor::team_hero);
        if (autoAttack)
            hero->EnterAction<ActAutoAtk>();
        else
            hero->EnterAction<ActIdle>();
        // Null if the row produced some other kind of skill, which the first test checks before
        // using it.
        s = dynamic_cast<SkillDrag*>(World::SkillOf(mon));
    }
};

TEST(Drag, GrabsFreezesAndPullsToDrag2Dist) {
    Hook h(false);
    ASSERT_NE(h.s, nullptr);
    h.Cast(h.s, h.hero);
    ASSERT_TRUE(h.w.Until([&] { return h.s->grabbed; }, 200));
    // Hook radius 0.5 meets the hero's front face at 9.5: reach about 9.
    EXPECT_NEAR(h.s->mcurdist, 9, 0.4f);
    EXPECT_NE(dynamic_cast<ActIced*>(h.hero->curAction.get()), nullptr);
    // Heroes start with 1000, so the hook has taken 10.
    EXPECT_EQ(World::Hp(h.hero), 990);
    // Noted at the moment of the grab, since the length of the pull is worked out from it.
    const float grabbedAt = h.s->mcurdist;
    // done.type stays -1 until the cast reports its end.
    ASSERT_TRUE(h.w.Until([&] { return h.done.type != -1; }, 300));
    EXPECT_EQ(h.done.type, Skill::cmpt_donext_immediately);
    // Pulled by the reach less drag2dist.
    EXPECT_NEAR(10 - Melee::Z(h.hero), grabbedAt - 2, 0.02f);
    EXPECT_NE(dynamic_cast<ActAutoAtk*>(h.hero->curAction.get()), nullptr);
    EXPECT_EQ(h.s->go.get(), nullptr);
    EXPECT_FALSE(h.s->enabled());
    // Still 990: the damage falls once, at the grab, and the pull adds none.
    EXPECT_EQ(World::Hp(h.hero), 990);
}

TEST(Drag, AUnitInAutoAttackIsHitButNotPulled) {
    Hook h(true);
    h.Cast(h.s, h.hero);
    ASSERT_TRUE(h.w.Until([&] { return h.done.type != -1; }, 300));
    EXPECT_EQ(World::Hp(h.hero), 990);
    EXPECT_NEAR(Melee::Z(h.hero), 10, 1e-3f);
    // The hit costs health as usual, but the grab never takes hold and the hero stays at z 10.
    EXPECT_FALSE(h.s->grabbed);
}

TEST(Drag, StopsAtAWallAndComesBackEmpty) {
    Hook h(false);
    h.w.Wall(Vec3(0, 0, 5), Vec2(6, 1));
    h.Cast(h.s, h.hero);
    float reach = 0;
    ASSERT_TRUE(h.w.Until(
        [&] {
            // Keeps the greatest distance seen, because the value at the end wouldn't tell how far
            // out the hook had got.
            reach = std::max(reach, h.s->mcurdist);
            return h.done.type != -1;
        },
        300));
    EXPECT_LT(reach, 4.5f);
    // The wall stands between the two, so the hero is neither hurt nor moved.
    EXPECT_EQ(World::Hp(h.hero), 1000);
    EXPECT_NEAR(Melee::Z(h.hero), 10, 1e-3f);
    EXPECT_EQ(h.done.type, Skill::cmpt_donext_immediately);
}

TEST(Drag, NothingToPullEndsTheCastAtOnce) {
    struct Case {
        const char* name;
        std::string args;
        float heroZ;
    };
    // Each case removes one thing that a pull needs. At 1.5 the hero is already nearer than the 2
    // it would be pulled to.
    const Case cases[] = {{"no speed", "hook_grab,0,0,2,1", 10},
                          {"already within drag2dist", "hook_grab,0,18,2,1", 1.5f},
                          {"no template", ",0,18,2,1", 10}};
    for (const Case& c : cases) {
        Melee m(Row(1, "drag", "", "0", "", "", 1, c.args));
        Actor* mon = m.w.Unit("mon", Vec3(0), Actor::team_monster, {1});
        Actor* hero = m.w.Unit("hero", Vec3(0, 0, c.heroZ), Actor::team_hero);
        m.Cast(World::SkillOf(mon), hero);
        // Read straight after the cast and before the frames below. The plain end is reported
        // here, unlike the one that follows a thrown hook.
        EXPECT_EQ(m.done.type, Skill::cmpt) << c.name;
        // Gives a late pull time to show itself.
        m.w.Frames(100);
        EXPECT_NEAR(Melee::Z(hero), c.heroZ, 1e-3f) << c.name;
    }
}

TEST(Drag, AGoneCasterOrVictimEndsThePullCleanly) {
    for (bool casterGoes : {true, false}) {
        Hook h(false);
        h.Cast(h.s, h.hero);
        ASSERT_TRUE(h.w.Until([&] { return h.s->grabbed; }, 200));
        // A few frames into the pull, so the removal interrupts it halfway.
        h.w.Frames(5);
        // Refs turn empty when their object is destroyed, so they can be tested afterwards where
        // the fixture's raw pointers could not.
        Ref<Actor> hero(h.hero);
        Ref<SkillDrag> skill(h.s);
        h.w.engine.Destroy((casterGoes ? h.mon : h.hero)->gameObject());
        h.w.Frames(100);
        if (casterGoes) {
            // The held hero is let go, not left frozen.
            ASSERT_TRUE(hero);
            EXPECT_NE(dynamic_cast<ActAutoAtk*>(hero->curAction.get()), nullptr);
            const float z = Melee::Z(hero.get());
            h.w.Frames(20);
            // With the hook gone nothing drags the hero on, so it stays about where it was let go.
            EXPECT_NEAR(Melee::Z(hero.get()), z, 0.2f);
        } else {
            ASSERT_TRUE(skill);
            // The caster lives on, so its cast still has to report an end and the hook object must
            // be cleared away.
            EXPECT_EQ(h.done.type, Skill::cmpt_donext_immediately);
            EXPECT_EQ(skill->go.get(), nullptr);
        }
    }
}

}  // namespace
}  // namespace qv
